// Calls of a hostile host, for the library's entries whether linked or
// loaded: slots and texts in the page past the end of a mapped file (mapped
// readable and writable, SIGBUS on any access), and file handles whose low
// 32 bits name an open descriptor. Each call must end with its code; a
// touch of that page would end the test instead. POSIX only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "abi/filter_library.h"
#include "document_builder.h"
#include "hostformat/byte_io.h"
#include "platform/file_mapping_past_end.h"
#include "support/host_file.h"

namespace rv12::testing {

// The memory-block functions that go with the entries.
struct HostBlocks {
    std::function<void*(const std::vector<uint8_t>&)> copy;
    std::function<bool(void*)> free;
};

inline std::vector<uint8_t> OneStyleDocument() {
    support::DocumentDef doc;
    doc.styles = {support::CharacterStyle("Body").FontWeight(700)};
    return support::BuildDocument(doc).bytes;
}

inline void CheckCallsPastTheEndOfAMappedFile(const FilterEntries& entries, const HostBlocks& blocks) {
    FileMappingPastEnd mapping;
    ASSERT_TRUE(mapping.Valid());
    uint8_t* const past = mapping.PastEnd();
    void** const pastSlot = reinterpret_cast<void**>(past);
    void** const straddlingSlot = reinterpret_cast<void**>(past - 2);
    auto* const pastLength = reinterpret_cast<uint32_t*>(past);
    const std::string text = " Body {font-weight: bold;}\r\n";
    void* document = blocks.copy(OneStyleDocument());
    ASSERT_NE(document, nullptr);

    // Export: an unusable handle slot ends memory output with 5; an
    // unusable length slot or host data block counts as absent.
    EXPECT_EQ(entries.exExport(document, RV12_MEMORY_OUTPUT, pastSlot, nullptr, nullptr), 5);
    EXPECT_EQ(entries.exExport(document, RV12_MEMORY_OUTPUT, straddlingSlot, nullptr, nullptr), 5);
    void* slot = nullptr;
    EXPECT_EQ(entries.exExport(document, RV12_MEMORY_OUTPUT, &slot, past - 100, pastLength), 0);
    EXPECT_NE(slot, nullptr);
    if (slot) {
        EXPECT_TRUE(blocks.free(slot));
    }
    {
        HostFile file;
        ASSERT_TRUE(file.Valid());
        EXPECT_EQ(entries.exExport(document, file.Handle(), nullptr, nullptr, pastLength), 0);
        EXPECT_EQ(file.Contents(), text);
    }

    // Import: an unusable slot ends with 9; a text that runs into the page
    // before its zero byte or zero unit is unreadable, 1.
    EXPECT_EQ(entries.exImport(0, 0, "p { color: red }", pastSlot, 0, 0), 9);
    EXPECT_EQ(entries.exImport(0, 0, "p { color: red }", straddlingSlot, 0, 0), 9);
    uint8_t* const tail = past - 8;
    std::memcpy(tail, "p{x:1}  ", 8);
    slot = &slot;
    EXPECT_EQ(entries.exImport(0, 0, tail, &slot, 0, 0), 1);
    EXPECT_EQ(slot, nullptr);
    const uint8_t wideTail[8] = {0xFF, 0xFE, 'p', 0, '{', 0, '}', 0};
    std::memcpy(tail, wideTail, 8);
    slot = &slot;
    EXPECT_EQ(entries.exImport(0, 0, tail, &slot, 0, 0), 1);
    EXPECT_EQ(slot, nullptr);

    // GetFilterInfo leaves a buffer alone that it cannot fill.
    WriteU32(tail, 56);
    entries.getFilterInfo(tail);
    EXPECT_EQ(ReadU32(tail), 56u);
    entries.getFilterInfo(past);

    EXPECT_TRUE(blocks.free(document));
}

// A handle outside the descriptor range names no file, even when its low 32
// bits are an open descriptor: the export ends with 5 and writes nothing.
inline void CheckHandlesOutsideTheDescriptorRange(const FilterEntries& entries,
                                                  const HostBlocks& blocks) {
#if UINTPTR_MAX <= 0xFFFFFFFFu
    GTEST_SKIP() << "a handle is no wider than a descriptor here";
#else
    HostFile file("kept");
    ASSERT_TRUE(file.Valid());
    const uintptr_t fd = reinterpret_cast<uintptr_t>(file.Handle());
    void* document = blocks.copy(OneStyleDocument());
    ASSERT_NE(document, nullptr);
    for (uintptr_t high : {uintptr_t(1) << 32, uintptr_t(1) << 62}) {
        uint32_t length = 7;
        EXPECT_EQ(
            entries.exExport(document, reinterpret_cast<void*>(high | fd), nullptr, nullptr, &length),
            5);
        EXPECT_EQ(length, 7u);
    }
    EXPECT_EQ(file.Contents(), "kept");
    EXPECT_TRUE(blocks.free(document));
#endif
}

}  // namespace rv12::testing

// Whole import calls: text in any of its three forms, the result slot, and
// every failure leaving a null handle and nothing allocated behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/filter_result.h"
#include "document_builder.h"
#include "filter/import_job.h"
#include "hostformat/byte_io.h"
#include "hostformat/style_block.h"
#include "support/block_dump.h"
#include "support/guarded_memory.h"
#ifndef _WIN32
#include "platform/fault_injection.h"
#endif

namespace rv12::testing {
namespace {

struct Outcome {
    int code = -1;
    void* handle = nullptr;
};

// Runs one job the way the entry point does; the slot starts with garbage.
Outcome RunJob(const void* text, void** slot = nullptr) {
    void* ownSlot = reinterpret_cast<void*>(uintptr_t(0x5A5A5A5A));
    if (slot == nullptr) slot = &ownSlot;
    Outcome outcome;
    try {
        ImportJob job(text, slot);
        job.Run();
        outcome.code = 0;
    } catch (const FilterError& error) {
        outcome.code = int(error.result);
    }
    if (slot == &ownSlot || outcome.code == 0) std::memcpy(&outcome.handle, slot, sizeof outcome.handle);
    return outcome;
}

std::string ImportToDump(const void* text) {
    const Outcome outcome = RunJob(text);
    EXPECT_EQ(outcome.code, 0);
    return outcome.code == 0 ? DumpAndFree(HGLOBAL(outcome.handle)) : "<failed>";
}

std::vector<uint8_t> BlockBytes(HGLOBAL block) {
    std::vector<uint8_t> bytes;
    const uint8_t* at = static_cast<const uint8_t*>(GlobalLock(block));
    if (at == nullptr) return bytes;
    bytes.assign(at, at + ReadU32(at + styleblock::kUsedSize));
    GlobalUnlock(block);
    return bytes;
}

std::vector<uint8_t> Utf16(const std::string& text, bool swapped) {
    return rv12::support::Utf16Text(text, swapped);
}

TEST(ImportJob, TypicalImport) {
    const Outcome outcome = RunJob("h1 { color: red; margin: 1pt }");
    ASSERT_EQ(outcome.code, 0);
    const DecodedBlock decoded = DecodeBlock(HGLOBAL(outcome.handle));
    EXPECT_EQ(decoded.header.used, 16u + 280u);
    EXPECT_EQ(decoded.header.firstRecord, 16u);
    EXPECT_EQ(decoded.header.constant, 100u);
    EXPECT_EQ(decoded.header.count, 1u);
    EXPECT_EQ(
        decoded.Dump(),
        "h1 type=1 text=0xff back=0x50000000 left=20 right=20 before=20 after=20 cf=0x180 pf=0x36");
    GlobalFree(HGLOBAL(outcome.handle));
}

TEST(ImportJob, Utf16EitherByteOrderAndAnsiGiveIdenticalBlocks) {
    const std::string css =
        "h1 { color: red; margin: 1pt 2pt } caf\xe9, p.note { font: bold 12pt 'Arial'; border: 1pt "
        "solid red }"
        " td { display: table-cell; padding: 2pt; background: #000080 }";
    const Outcome ansi = RunJob(css.c_str());
    ASSERT_EQ(ansi.code, 0);
    const std::string expected = DecodeBlock(HGLOBAL(ansi.handle)).Dump();
    EXPECT_NE(expected.find("caf\\u00e9"), std::string::npos) << expected;
    const std::vector<uint8_t> ansiBytes = BlockBytes(HGLOBAL(ansi.handle));
    GlobalFree(HGLOBAL(ansi.handle));

    for (bool swapped : {false, true}) {
        std::vector<uint8_t> text = Utf16(css, swapped);
        // The host need not align its text.
        std::vector<uint8_t> unaligned(text.size() + 1);
        std::memcpy(unaligned.data() + 1, text.data(), text.size());
        for (const uint8_t* start : {text.data(), unaligned.data() + 1}) {
            const Outcome wide = RunJob(start);
            ASSERT_EQ(wide.code, 0) << "swapped " << swapped;
            EXPECT_EQ(BlockBytes(HGLOBAL(wide.handle)), ansiBytes) << "swapped " << swapped;
            GlobalFree(HGLOBAL(wide.handle));
        }
    }
}

TEST(ImportJob, SheetsThatYieldNoRecord) {
    const Outcome commas = RunJob(", , { color: red }");
    ASSERT_EQ(commas.code, 0);
    const DecodedBlock decoded = DecodeBlock(HGLOBAL(commas.handle));
    EXPECT_EQ(decoded.header.used, 16u);
    EXPECT_EQ(decoded.header.count, 0u);
    GlobalFree(HGLOBAL(commas.handle));

    // Rules whose declarations were all refused still make their records.
    EXPECT_EQ(ImportToDump("p { margin: 0; color: nocolor }"), "p cf=0x100");
}

TEST(ImportJob, FailuresLeaveANullHandle) {
    const std::vector<uint8_t> onlyMark = Utf16("", false);
    const std::vector<uint8_t> swappedMark = Utf16("", true);
    struct Failure {
        const char* what;
        const void* text;
        int code;
    };
    const Failure failures[] = {
        {"null text", nullptr, 1},
        {"empty text", "", 1},
        {"only a byte-order mark", onlyMark.data(), 9},
        {"only a swapped byte-order mark", swappedMark.data(), 9},
        {"only comments", "/* nothing */ /* at all */", 9},
        {"at-rule without block", "@import url(x.css);", 9},
        {"blanks", "   ", 9},
    };
    for (const Failure& failure : failures) {
        const Outcome outcome = RunJob(failure.text);
        EXPECT_EQ(outcome.code, failure.code) << failure.what;
        EXPECT_EQ(outcome.handle, nullptr) << failure.what;
    }
}

TEST(ImportJob, UnusableResultSlotFailsWithoutWriting) {
    GuardedMemory readOnly(GuardedMemory::Access::ReadOnly);
    ASSERT_TRUE(readOnly.Valid());
    void** slot = reinterpret_cast<void**>(readOnly.End() - sizeof(void*));
    const void* marker = reinterpret_cast<void*>(uintptr_t(0x12345678));
    std::memcpy(slot, &marker, sizeof marker);
    readOnly.Seal();
    EXPECT_EQ(RunJob("p { color: red }", slot).code, 9);
    EXPECT_EQ(std::memcmp(slot, &marker, sizeof marker), 0);

    GuardedMemory none;
    ASSERT_TRUE(none.Valid());
    EXPECT_EQ(RunJob("p { color: red }", reinterpret_cast<void**>(none.Inaccessible())).code, 9);
    // A slot that straddles into the inaccessible page.
    EXPECT_EQ(RunJob("p { color: red }", reinterpret_cast<void**>(none.End() - 2)).code, 9);
}

// Text is probed before it is read: unreadable text fails with 1, and text
// that ends right before an unreadable page is read whole.
TEST(ImportJob, TextIsProbedBeforeItIsRead) {
    const std::string css = "p { color: red }";
    GuardedMemory memory;
    ASSERT_TRUE(memory.Valid());

    EXPECT_EQ(RunJob(memory.Inaccessible()).code, 1) << "unreadable text";

    // ANSI text: terminated at the page's last byte, then unterminated.
    uint8_t* ansi = memory.End() - (css.size() + 1);
    std::memcpy(ansi, css.c_str(), css.size() + 1);
    EXPECT_EQ(ImportToDump(ansi), "p type=1 text=0xff back=0x50000000 cf=0x180");
    memory.End()[-1] = ' ';
    const Outcome unterminated = RunJob(ansi);
    EXPECT_EQ(unterminated.code, 1);
    EXPECT_EQ(unterminated.handle, nullptr);
    memory.End()[-1] = 'p';
    EXPECT_EQ(RunJob(memory.End() - 1).code, 1) << "one byte before the unreadable page";

    for (bool swapped : {false, true}) {
        const std::vector<uint8_t> wide = Utf16(css, swapped);
        uint8_t* text = memory.End() - wide.size();
        std::memcpy(text, wide.data(), wide.size());
        EXPECT_EQ(ImportToDump(text), "p type=1 text=0xff back=0x50000000 cf=0x180")
            << "swapped " << swapped;
        // Without its zero unit the text runs into the unreadable page.
        text = memory.End() - (wide.size() - 2);
        std::memcpy(text, wide.data(), wide.size() - 2);
        const Outcome outcome = RunJob(text);
        EXPECT_EQ(outcome.code, 1) << "swapped " << swapped;
        EXPECT_EQ(outcome.handle, nullptr);
        // Odd start: the last unit would need a byte of the unreadable page.
        text = memory.End() - (wide.size() - 1);
        std::memcpy(text, wide.data(), wide.size() - 1);
        EXPECT_EQ(RunJob(text).code, 1) << "swapped " << swapped;
    }
}

TEST(ImportJob, LargeSheetsImportWhole) {
    std::string css;
    for (int i = 0; i < 3000; ++i)
        css += "s" + std::to_string(i) + " { margin-left: 1pt; color: red }\n";
    css += "s0 { font-weight: bold }";  // a late duplicate of a name moved into the block long ago
    const Outcome outcome = RunJob(css.c_str());
    ASSERT_EQ(outcome.code, 0);
    const DecodedBlock decoded = DecodeBlock(HGLOBAL(outcome.handle));
    ASSERT_EQ(decoded.records.size(), 3000u);
    EXPECT_EQ(
        decoded.records[0],
        "s0 type=1 weight=700 text=0xff back=0x50000000 left=20 cf=0x184 pf=0x2 [margin-left:4=20]");
    EXPECT_EQ(decoded.records[2999],
              "s2999 type=1 text=0xff back=0x50000000 left=20 cf=0x180 pf=0x2 [margin-left:4=20]");
    GlobalFree(HGLOBAL(outcome.handle));

    // One name longer than the buffer's first capacity, among others.
    const std::string longName(32766, 'n');
    const std::string withLong = "a { color: red } " + longName + " { color: red } " + longName +
                                 "x { color: red } b { margin: 0 }";
    const Outcome big = RunJob(withLong.c_str());
    ASSERT_EQ(big.code, 0);
    const DecodedBlock bigBlock = DecodeBlock(HGLOBAL(big.handle));
    ASSERT_EQ(bigBlock.records.size(), 3u);
    EXPECT_EQ(bigBlock.records[0], "a type=1 text=0xff back=0x50000000 cf=0x180");
    EXPECT_EQ(bigBlock.records[1], longName + " type=1 text=0xff back=0x50000000 cf=0x180");
    EXPECT_EQ(bigBlock.records[2], "b cf=0x100");
    GlobalFree(HGLOBAL(big.handle));
}

#ifndef _WIN32
// Every failing allocation, resize or lock of the block ends the call with
// 3, a null handle, and no block left alive.
TEST(ImportJob, BlockFailuresFreeEverything) {
    std::string css;
    for (int i = 0; i < 1000; ++i) css += "s" + std::to_string(i) + " { color: red }";
    using faults::Service;
    for (Service service : {Service::GlobalAlloc, Service::GlobalReAlloc, Service::GlobalLock}) {
        faults::Reset();
        const size_t liveBefore = faults::LiveBlocks();
        const Outcome ok = RunJob(css.c_str());
        ASSERT_EQ(ok.code, 0);
        const uint64_t calls = faults::CallCount(service);
        GlobalFree(HGLOBAL(ok.handle));
        ASSERT_GT(calls, 0u) << "service " << int(service);
        for (uint64_t k = 1; k <= calls; ++k) {
            faults::FailNthCall(service, k);
            const Outcome failed = RunJob(css.c_str());
            EXPECT_EQ(failed.code, 3) << "service " << int(service) << " call " << k;
            EXPECT_EQ(failed.handle, nullptr);
            EXPECT_EQ(faults::LiveBlocks(), liveBefore) << "service " << int(service) << " call " << k;
        }
    }
    faults::Reset();

    const size_t liveBefore = faults::LiveBlocks();
    for (const char* text : {static_cast<const char*>(nullptr), "", "/* */"}) RunJob(text);
    EXPECT_EQ(faults::LiveBlocks(), liveBefore);
}
#endif

}  // namespace
}  // namespace rv12::testing

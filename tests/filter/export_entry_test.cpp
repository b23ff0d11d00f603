// RV_Ex_Export and RV_Export as a host calls them: the document checks, the
// two output modes, hand-over and teardown, and every failure's code, with
// nothing reaching the host's slots and no block left behind on failure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document_builder.h"
#include "global_memory.h"
#include "hostformat/byte_io.h"
#include "platform/platform.h"
#include "rv12_css.h"
#include "support/guarded_memory.h"
#include "support/host_file.h"

#ifndef _WIN32
#include <unistd.h>

#include "platform/fault_injection.h"
#endif

namespace rv12::testing {
namespace {

using support::BuildDocument;
using support::CopyToGlobalMemory;
using support::DocumentDef;
using support::GlobalMemory;
using support::ParagraphStyle;

// Marker values for the two result slots. They are never handed out by a call in these tests, so
// finding them again afterwards shows that the call did not write there.
const HGLOBAL kUntouchedSlot = reinterpret_cast<HGLOBAL>(uintptr_t(0x5A5A5A5A));
constexpr uint32_t kUntouchedLength = 0xA5A5A5A5u;

size_t LiveBlocks() {
#ifdef _WIN32
    // There is no counter on Windows, so the fixture compares 0 with 0 there and the block check
    // says something only on the other platforms.
    return 0;
#else
    return faults::LiveBlocks();
#endif
}

struct Outcome {
    // Starts at a value none of the tests expects, so a code that was never assigned cannot pass.
    uint16_t code = 0xFFFF;
    HGLOBAL slot = kUntouchedSlot;
    uint32_t length = kUntouchedLength;
    std::string text;  // the handed-over block's text
};

// Memory output. A handed-over block is checked (text, a zero byte, the
// size) and freed.
Outcome ExportToMemory(HGLOBAL document, const void* hostData = nullptr) {
    Outcome out;
    out.code = RV_Ex_Export(document, INVALID_HANDLE_VALUE, &out.slot, hostData, &out.length);
    // The block is read and freed only after a success that really replaced the slot; the marker
    // must never reach GlobalFree. On a failure the marker stays in the outcome for the caller to
    // compare.
    if (out.code == 0 && out.slot != kUntouchedSlot && out.slot) {
        const std::vector<uint8_t> bytes = support::ReadGlobalMemory(out.slot);
        // The reported length leaves out the closing zero byte, so a text of n bytes comes in a
        // block of n + 1.
        EXPECT_EQ(bytes.size(), size_t(out.length) + 1);
        EXPECT_FALSE(bytes.empty());
        if (!bytes.empty()) {
            EXPECT_EQ(bytes.back(), 0);
            out.text.assign(bytes.begin(), bytes.end() - 1);
        }
        // GlobalFree returns null on success, and the outcome's slot is only a stale handle from
        // here on.
        EXPECT_EQ(GlobalFree(out.slot), nullptr);
    }
    return out;
}

Outcome ExportToFile(HGLOBAL document, HostFile& file) {
    Outcome out;
    // A real file handle selects file output, and then a null slot is accepted. The same null with
    // INVALID_HANDLE_VALUE is an error, as MemoryOutputNeedsAWritableSlot shows.
    out.code = RV_Ex_Export(document, file.Handle(), nullptr, nullptr, &out.length);
    return out;
}

// Returned by value, so that tests can add styles or change sections in their own copy before it
// is built.
DocumentDef StyledDocument() {
    DocumentDef definition;
    definition.styles.push_back(ParagraphStyle("Body Text").FaceName("Arial").FontHeight(-240));
    definition.styles.push_back(ParagraphStyle("Heading").Parent(1).FontWeight(700).SpaceBefore(240));
    definition.styles.push_back(support::CharacterStyle("Emphasis").Italic(1).TextColor(0x0000FF));
    return definition;
}

GlobalMemory Block(const DocumentDef& definition) {
    return CopyToGlobalMemory(BuildDocument(definition).bytes);
}
GlobalMemory Block(const std::vector<uint8_t>& bytes) { return CopyToGlobalMemory(bytes); }

// Counts the live blocks before a test and compares them after it. The locals of a test body are
// destroyed before TearDown runs, so document blocks held in a GlobalMemory are already gone, but
// a handle taken over from the export must be freed by the test itself.
class ExportEntry : public ::testing::Test {
protected:
    void SetUp() override {
        arrow_ = LoadCursorA(nullptr, IDC_ARROW);
        SetCursor(arrow_);
        liveBefore_ = LiveBlocks();
    }
    void TearDown() override {
        // Whatever the call did, the host's cursor is current again and no
        // block of the filter is left alive.
        EXPECT_EQ(GetCursor(), arrow_);
        EXPECT_EQ(LiveBlocks(), liveBefore_);
    }
    HCURSOR arrow_ = nullptr;
    size_t liveBefore_ = 0;
};

TEST_F(ExportEntry, DocumentChecksEndInTheirCodes) {
    const support::BuiltDocument built = BuildDocument(StyledDocument());
    const std::vector<uint8_t>& valid = built.bytes;
    struct Case {
        const char* what;
        size_t length;  // of the block, a prefix of the valid one
        int offset;     // of a 16-bit field set to value; -1 for none
        uint16_t value;
        uint16_t expected;
    };
    const size_t all = valid.size();
    // The cases show the order of the checks. Size comes before version: 14 bytes marked 1202 end
    // in 1, while 15 bytes with the same version end in 10. Versions 900 to 1201 are accepted, an
    // older one ends in 1 and a newer one in 10. The cuts further in pass the header and fail on
    // the sections, the style list or a record.
    const Case cases[] = {
        {"valid", all, -1, 0, 0},
        {"version 900", all, 0, 900, 0},
        {"version 1201", all, 0, 1201, 0},
        {"version 899", all, 0, 899, 1},
        {"version 1202", all, 0, 1202, 10},
        {"no sections", all, 2, 0, 1},
        {"section offset 13", all, 4, 13, 1},
        {"14-byte block", 14, -1, 0, 1},
        {"14-byte block of a new version", 14, 0, 1202, 1},
        {"15 bytes pass the size check", 15, 0, 1202, 10},
        {"section of kind 3", all, 16, 3, 1},
        {"truncated record", all - 1, -1, 0, 1},
        {"cut inside the style list", built.styleListOffset + 20, -1, 0, 1},
        {"cut inside the first record", built.firstRecordOffset + 100, -1, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(valid.begin(), valid.begin() + c.length);
        // The field is changed after the cut, so its offset has to lie within the shortened block.
        if (c.offset >= 0) WriteU16(&bytes[size_t(c.offset)], c.value);
        GlobalMemory document = Block(bytes);
        const Outcome out = ExportToMemory(document.Get());
        EXPECT_EQ(out.code, c.expected) << c.what;
        if (c.expected != 0) {
            // A failed call must leave both host slots alone, so the markers have to be there
            // still.
            EXPECT_EQ(out.slot, kUntouchedSlot) << c.what;
            EXPECT_EQ(out.length, kUntouchedLength) << c.what;
        } else {
            EXPECT_FALSE(out.text.empty()) << c.what;
        }
        // The host's block is never written to and is left unlocked.
        EXPECT_EQ(support::ReadGlobalMemory(document.Get()), bytes) << c.what;
        EXPECT_EQ(GlobalUnlock(document.Get()), FALSE) << c.what;
    }
}

TEST_F(ExportEntry, NullDocumentAllocatesNothing) {
#ifndef _WIN32
    // Clears the call counts, so that the zero below speaks for this one call.
    faults::Reset();
#endif
    EXPECT_EQ(ExportToMemory(nullptr).code, 1);
#ifndef _WIN32
    EXPECT_EQ(faults::CallCount(faults::Service::GlobalAlloc), 0u);
#endif
}

#ifndef _WIN32
// Handles the memory manager never made, or already freed, end in code 1.
TEST_F(ExportEntry, ForeignAndFreedHandlesAreRefused) {
    std::vector<uint8_t> bytes = BuildDocument(StyledDocument()).bytes;
    // This address points into a vector's memory, so it is readable but is no handle.
    EXPECT_EQ(ExportToMemory(reinterpret_cast<HGLOBAL>(bytes.data())).code, 1);
    // Release takes the handle away from its owner; otherwise the owner would free the block a
    // second time after the GlobalFree below.
    HGLOBAL freed = Block(bytes).Release();
    ASSERT_EQ(GlobalFree(freed), nullptr);
    EXPECT_EQ(ExportToMemory(freed).code, 1);
}
#endif

TEST_F(ExportEntry, EmptyStyleListGivesAOneByteBlock) {
    DocumentDef definition;
    GlobalMemory document = Block(definition);
    const Outcome out = ExportToMemory(document.Get());
    ASSERT_EQ(out.code, 0);
    // The helper has already checked that the block is one byte longer than the length, so the
    // block here is a single zero byte.
    EXPECT_EQ(out.length, 0u);
    EXPECT_EQ(out.text, "");

    definition.styles = StyledDocument().styles;
    // The document holds three styles, but its list now declares a size of 48. That counts as an
    // empty list and not as a fault: the code is 0 and the text is empty.
    definition.styleListSize = 48;
    GlobalMemory small = Block(definition);
    const Outcome none = ExportToMemory(small.Get());
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.text, "");
}

TEST_F(ExportEntry, MemoryOutputNeedsAWritableSlot) {
    GlobalMemory document = Block(StyledDocument());
#ifndef _WIN32
    // Reset only after the document block has been made, so that block is not counted in the check
    // for zero at the end.
    faults::Reset();
#endif
    uint32_t length = kUntouchedLength;
    EXPECT_EQ(RV_Ex_Export(document.Get(), INVALID_HANDLE_VALUE, nullptr, nullptr, &length), 5);
    EXPECT_EQ(length, kUntouchedLength);

    GuardedMemory readOnly(GuardedMemory::Access::ReadOnly);
    ASSERT_TRUE(readOnly.Valid());
    // The marker has to be stored before Seal, since the memory can no longer be written
    // afterwards.
    auto* slot = reinterpret_cast<HGLOBAL*>(readOnly.Begin());
    *slot = kUntouchedSlot;
    readOnly.Seal();
    EXPECT_EQ(RV_Ex_Export(document.Get(), INVALID_HANDLE_VALUE, slot, nullptr, &length), 5);
    EXPECT_EQ(*slot, kUntouchedSlot);
    // A slot whose last bytes are not writable is no slot either.
    GuardedMemory edge;
    ASSERT_TRUE(edge.Valid());
    edge.Seal();
    // Only the first two bytes of the slot lie inside the writable memory. A check of the first
    // byte alone would accept it, and storing the handle would run over the end.
    EXPECT_EQ(RV_Ex_Export(document.Get(), INVALID_HANDLE_VALUE,
                           reinterpret_cast<HGLOBAL*>(edge.End() - 2), nullptr, &length),
              5);
#ifndef _WIN32
    // No allocation in any of the three calls means the slot is checked before the output block is
    // made, so there is nothing to free on this way out.
    EXPECT_EQ(faults::CallCount(faults::Service::GlobalAlloc), 0u);
#endif
}

TEST_F(ExportEntry, FileAndMemoryOutputCarryTheSameText) {
    GlobalMemory document = Block(StyledDocument());
    const Outcome memory = ExportToMemory(document.Get());
    ASSERT_EQ(memory.code, 0);
    EXPECT_EQ(memory.length, memory.text.size());
    EXPECT_NE(memory.text.find(" Body_Text {"), std::string::npos) << memory.text;
    // The text ends with the last rule's line break, and the zero byte of the block is not part of
    // it.
    EXPECT_EQ(memory.text.substr(memory.text.size() - 3), "}\r\n");

    // The text replaces whatever followed the host's position.
    HostFile file("PREFIX and old text");
    ASSERT_TRUE(file.Valid());
    // The export starts at the position it finds: the six bytes of "PREFIX" stay, and " and old
    // text" is replaced by the sheet.
    file.Seek(6);
    const Outcome written = ExportToFile(document.Get(), file);
    ASSERT_EQ(written.code, 0);
    EXPECT_EQ(written.length, memory.length);
    EXPECT_EQ(file.Contents(), "PREFIX" + memory.text);
}

TEST_F(ExportEntry, EmptyExportCutsTheFileAtTheHostsPosition) {
    GlobalMemory document = Block(DocumentDef{});
    HostFile file("0123456789");
    ASSERT_TRUE(file.Valid());
    // With no text to write, the file is still cut at position 4, which leaves "0123".
    file.Seek(4);
    const Outcome out = ExportToFile(document.Get(), file);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.length, 0u);
    EXPECT_EQ(file.Contents(), "0123");
}

TEST_F(ExportEntry, FileFailures) {
    GlobalMemory document = Block(StyledDocument());
    // A header fault is found before the output is prepared: the file stays.
    std::vector<uint8_t> newer = BuildDocument(StyledDocument()).bytes;
    // 1202 is one above the newest accepted version, so the header check alone refuses the
    // document.
    WriteU16(&newer[0], 1202);
    GlobalMemory tooNew = Block(newer);
    {
        HostFile file("0123456789");
        file.Seek(4);
        EXPECT_EQ(ExportToFile(tooNew.Get(), file).code, 10);
        EXPECT_EQ(file.Contents(), "0123456789");
    }
    // A bad section is found after: the file is cut off, nothing written.
    DocumentDef badSection = StyledDocument();
    // The first section is a plain default one and the second has kind 3, so the fault is met only
    // while the sections are walked, after the header has passed.
    badSection.sections = {support::SectionDef{}, support::SectionDef{u"X", 3, 0}};
    GlobalMemory bad = Block(badSection);
    {
        HostFile file("0123456789");
        file.Seek(4);
        EXPECT_EQ(ExportToFile(bad.Get(), file).code, 1);
        // The six bytes behind the position are lost although the call failed. Moving the section
        // check or the cut would change this result for the host.
        EXPECT_EQ(file.Contents(), "0123");
    }
    // A file that cannot be cut off or written.
    {
        HostFile readOnly("0123456789", HostFile::Access::ReadOnly);
        ASSERT_TRUE(readOnly.Valid());
        // The handle itself is usable and only changing the file fails, so the code is that of an
        // output fault, 5, and the length slot is not written.
        const Outcome out = ExportToFile(document.Get(), readOnly);
        EXPECT_EQ(out.code, 5);
        EXPECT_EQ(out.length, kUntouchedLength);
        EXPECT_EQ(readOnly.Contents(), "0123456789");
    }
}

TEST_F(ExportEntry, ForbiddenNameCharacterStopsBeforeAnyText) {
    DocumentDef definition = StyledDocument();
    // The bad name comes after three good styles, yet none of their rules may appear in either
    // output.
    definition.styles.push_back(ParagraphStyle("a/b").FontWeight(700));
    definition.styles.push_back(ParagraphStyle("After").FontWeight(700));
    GlobalMemory document = Block(definition);
    const Outcome memory = ExportToMemory(document.Get());
    EXPECT_EQ(memory.code, 11);
    EXPECT_EQ(memory.slot, kUntouchedSlot);

    HostFile file("0123456789");
    file.Seek(2);
    EXPECT_EQ(ExportToFile(document.Get(), file).code, 11);
    // The names are checked after the file has been cut at position 2, so the call leaves "01" and
    // not the whole old content.
    EXPECT_EQ(file.Contents(), "01");
}

TEST_F(ExportEntry, HostDataAndLengthSlotAreOnlyUsedWhenUsable) {
    GlobalMemory document = Block(StyledDocument());
    const Outcome reference = ExportToMemory(document.Get());
    ASSERT_EQ(reference.code, 0);

    // Host data of fewer than 450 readable bytes, or none readable at all.
    GuardedMemory memory;
    ASSERT_TRUE(memory.Valid());
    memory.Seal();
    const uint8_t* hostData[] = {memory.End() - 449, memory.Inaccessible(), memory.End() - 450};
    for (const uint8_t* data : hostData) {
        const Outcome out = ExportToMemory(document.Get(), data);
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.text, reference.text);
    }

    // A length slot that cannot be written is skipped; the call succeeds.
    GuardedMemory readOnly(GuardedMemory::Access::ReadOnly);
    ASSERT_TRUE(readOnly.Valid());
    std::memcpy(readOnly.Begin(), &kUntouchedLength, 4);
    readOnly.Seal();
    HGLOBAL slot = nullptr;
    EXPECT_EQ(RV_Ex_Export(document.Get(), INVALID_HANDLE_VALUE, &slot, nullptr,
                           reinterpret_cast<uint32_t*>(readOnly.Begin())),
              0);
    EXPECT_EQ(support::ReadGlobalMemory(slot, reference.length),
              std::vector<uint8_t>(reference.text.begin(), reference.text.end()));
    EXPECT_EQ(GlobalFree(slot), nullptr);
    uint32_t stored;
    std::memcpy(&stored, readOnly.Begin(), 4);
    EXPECT_EQ(stored, kUntouchedLength);

    // Unaligned slots are host slots too.
    alignas(8) uint8_t slots[16] = {};
    auto* unalignedSlot = reinterpret_cast<HGLOBAL*>(slots + 1);
    auto* unalignedLength = reinterpret_cast<uint32_t*>(slots + 1 + sizeof(HGLOBAL));
    ASSERT_EQ(
        RV_Ex_Export(document.Get(), INVALID_HANDLE_VALUE, unalignedSlot, nullptr, unalignedLength), 0);
    HGLOBAL block;
    std::memcpy(&block, unalignedSlot, sizeof block);
    EXPECT_EQ(ReadU32(reinterpret_cast<uint8_t*>(unalignedLength)), reference.length);
    EXPECT_EQ(GlobalSize(block), reference.length + 1);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(ExportEntry, ThreeArgumentExportReportsNoLength) {
    GlobalMemory document = Block(StyledDocument());
    const Outcome reference = ExportToMemory(document.Get());
    HGLOBAL slot = nullptr;
    // With no length argument, the host can find the end of the text only by the block's size or
    // its zero byte, so the zero is compared as part of the content here.
    ASSERT_EQ(RV_Export(document.Get(), INVALID_HANDLE_VALUE, &slot), 0);
    const std::vector<uint8_t> bytes = support::ReadGlobalMemory(slot);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), reference.text + '\0');
    EXPECT_EQ(GlobalFree(slot), nullptr);
    EXPECT_EQ(RV_Export(nullptr, INVALID_HANDLE_VALUE, &slot), 1);
}

TEST_F(ExportEntry, LongSheetsComeOutWhole) {
    DocumentDef definition;
    for (int i = 0; i < 300; ++i)
        definition.styles.push_back(ParagraphStyle("Style number " + std::to_string(i))
                                        .FaceName("Times New Roman")
                                        .FontHeight(int16_t(-200 - i))
                                        .LeftIndent(int16_t(i)));
    GlobalMemory document = Block(definition);
    const Outcome memory = ExportToMemory(document.Get());
    ASSERT_EQ(memory.code, 0);
    ASSERT_GT(memory.text.size(), 3 * 8000u);
    EXPECT_NE(memory.text.find(" Style_number_299 {"), std::string::npos);
    HostFile file;
    EXPECT_EQ(ExportToFile(document.Get(), file).code, 0);
    EXPECT_EQ(file.Contents(), memory.text);
}

#ifndef _WIN32
// The k-th call of each service the export uses fails: the call ends in
// that failure's code, the slots stay untouched, no block survives, and the
// cursor is the host's again (checked by the fixture).
TEST_F(ExportEntry, EveryFailingServiceCallEndsCleanly) {
    using faults::Service;
    DocumentDef definition;
    for (int i = 0; i < 400; ++i)
        definition.styles.push_back(ParagraphStyle("S" + std::to_string(i)).FaceName("Arial"));
    GlobalMemory document = Block(definition);
    HostFile file;
    const int fd = int(reinterpret_cast<intptr_t>(file.Handle()));
    // The filter's own calls only, without the test's reading of the result.
    auto run = [&](bool toFile) {
        Outcome out;
        out.code = RV_Ex_Export(document.Get(), toFile ? file.Handle() : INVALID_HANDLE_VALUE,
                                toFile ? nullptr : &out.slot, nullptr, &out.length);
        if (out.code == 0 && !toFile) GlobalFree(out.slot);
        return out;
    };

    struct Case {
        Service service;
        bool toFile;
        uint16_t firstCode, laterCode;  // the first call, and every later one
    };
    // The first lock is the document's.
    const Case cases[] = {
        {Service::GlobalAlloc, false, 3, 3}, {Service::GlobalReAlloc, false, 3, 3},
        {Service::GlobalLock, false, 1, 3},  {Service::WriteFile, true, 5, 5},
        {Service::ShortWrite, true, 5, 5},   {Service::SetEndOfFile, true, 5, 5},
    };
    for (const Case& c : cases) {
        faults::Reset();
        ASSERT_EQ(run(c.toFile).code, 0);
        const uint64_t calls = faults::CallCount(c.service);
        ASSERT_GT(calls, 0u) << "service " << int(c.service);
        if (c.service == Service::WriteFile) {
            EXPECT_GE(calls, 2u) << "the text should leave in several pieces";
        }
        // The block is made at the text's size once, before any text.
        if (c.service == Service::GlobalReAlloc) {
            EXPECT_EQ(calls, 1u);
        }
        for (uint64_t k = 1; k <= calls; ++k) {
            lseek(fd, 0, SEEK_SET);
            faults::Reset();
            faults::FailNthCall(c.service, k);
            const Outcome failed = run(c.toFile);
            EXPECT_EQ(failed.code, k == 1 ? c.firstCode : c.laterCode)
                << "service " << int(c.service) << " call " << k;
            EXPECT_EQ(failed.slot, kUntouchedSlot);
            EXPECT_EQ(failed.length, kUntouchedLength);
            EXPECT_EQ(faults::LiveBlocks(), liveBefore_ + 1)
                << "service " << int(c.service) << " call " << k;
            EXPECT_EQ(GlobalUnlock(document.Get()), FALSE);
        }
    }
    faults::Reset();
}
#endif

}  // namespace
}  // namespace rv12::testing

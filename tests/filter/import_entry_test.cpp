// RV_Ex_Import's frame: one job per call, its code, the slot, the cursor.
// What the import makes of the text is tested with the import itself.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "rv12_css.h"
#include "support/guarded_memory.h"

namespace rv12::testing {
namespace {

// Calls RV_Ex_Import with good, null, empty and rule-less text, and with slots it cannot write to,
// and compares the returned code with what the slot then holds. The slot is preset to a
// recognizable value, so one set to null can be told from one left alone. On success the caller
// owns the block and frees it.
const HGLOBAL kUntouched = reinterpret_cast<HGLOBAL>(uintptr_t(0x5A5A5A5A));

TEST(ImportEntry, AnswersCodesAndLeavesANullHandleOnFailure) {
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    struct Case {
        const char* text;
        uint16_t expected;
    };
    for (const Case c :
         {Case{"p { color: red }", 0}, Case{nullptr, 1}, Case{"", 1}, Case{"/* nothing */", 9}}) {
        SetCursor(arrow);
        HGLOBAL slot = kUntouched;
        EXPECT_EQ(RV_Ex_Import(0, 0, c.text, &slot, 0, 0), c.expected) << (c.text ? c.text : "null");
        EXPECT_EQ(GetCursor(), arrow) << (c.text ? c.text : "null");
        if (c.expected == 0) {
            EXPECT_NE(slot, nullptr);
            EXPECT_GT(GlobalSize(slot), 16u);
            EXPECT_EQ(GlobalFree(slot), nullptr);
        } else {
            EXPECT_EQ(slot, nullptr) << (c.text ? c.text : "null");
        }
    }
}

TEST(ImportEntry, UnwritableSlotIsNeverWritten) {
    GuardedMemory readOnly(GuardedMemory::Access::ReadOnly);
    ASSERT_TRUE(readOnly.Valid());
    auto* slot = reinterpret_cast<HGLOBAL*>(readOnly.Begin());
    *slot = kUntouched;
    readOnly.Seal();
    EXPECT_EQ(RV_Ex_Import(0, 0, "p { color: red }", slot, 0, 0), 9);
    // Null text alone gives 1, as above; here the unwritable slot decides and the code is 9.
    EXPECT_EQ(RV_Ex_Import(0, 0, nullptr, slot, 0, 0), 9);
    EXPECT_EQ(*slot, kUntouched);
    EXPECT_EQ(RV_Ex_Import(0, 0, "p { color: red }", nullptr, 0, 0), 9);
}

// A text many pages long is read in spans: an inaccessible page after its
// zero byte changes nothing, one before it is invalid input, wherever the
// page lies among the spans; UTF-16 text alike.
TEST(ImportEntry, LongTextsEndAtTheirZeroWhateverFollows) {
    constexpr size_t kPages = 200;
    const std::string rule = "p.s { color: red }\n";
    struct Case {
        size_t hole;       // the inaccessible page
        size_t textPages;  // whole pages of text before its zero
        bool wide;
        uint16_t expected;
    };
    const Case cases[] = {
        {199, 150, false, 0}, {151, 150, false, 0}, {150, 150, false, 0}, {149, 150, false, 1},
        {5, 150, false, 1},   {1, 150, false, 1},   {199, 150, true, 0},  {150, 150, true, 0},
        {149, 150, true, 1},  {40, 150, true, 1},
    };
    for (const Case& c : cases) {
        MemoryWithAHole memory(kPages, c.hole);
        ASSERT_TRUE(memory.Valid());
        // Rules up to the zero byte (or unit) at the end of textPages pages;
        // the first rule starts on the first page's second byte, so that no
        // span starts on a page's first byte.
        uint8_t* const start = memory.Page(0) + 1;
        const size_t bytes = c.textPages * memory.PageBytes() - 1;
        const size_t unit = c.wide ? 2 : 1;
        const size_t zero = bytes - bytes % unit - unit;  // the terminator's offset from start
        size_t at = 0;
        // Nothing is written into the hole.
        auto set = [&](size_t offset, uint8_t byte) {
            uint8_t* const p = start + offset;
            if (p < memory.Hole() || p >= memory.Hole() + memory.PageBytes()) *p = byte;
        };
        auto put = [&](char ch) {
            set(at, uint8_t(ch));
            if (c.wide) set(at + 1, 0);
            at += unit;
        };
        if (c.wide) {
            set(0, 0xFF);
            set(1, 0xFE);
            at = 2;
        }
        size_t next = 0;
        while (at < zero) put(rule[next++ % rule.size()]);
        for (size_t k = 0; k < unit; ++k) set(zero + k, 0);
        HGLOBAL slot = kUntouched;
        const uint16_t code = RV_Ex_Import(0, 0, start, &slot, 0, 0);
        EXPECT_EQ(code, c.expected) << "hole " << c.hole << (c.wide ? " wide" : "");
        if (code == 0) {
            EXPECT_EQ(GlobalFree(slot), nullptr);
        } else {
            EXPECT_EQ(slot, nullptr);
        }
    }
}

}  // namespace
}  // namespace rv12::testing

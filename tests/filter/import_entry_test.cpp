// RV_Ex_Import's frame: one job per call, its code, the slot, the cursor.
// What the import makes of the text is tested with the import itself.
#include <gtest/gtest.h>

#include "support/guarded_memory.h"
#include "platform/platform.h"
#include "rv12_css.h"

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
    for (const Case c : {Case{"p { color: red }", 0}, Case{nullptr, 1}, Case{"", 1}, Case{"/* nothing */", 9}}) {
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

}  // namespace
}  // namespace rv12::testing

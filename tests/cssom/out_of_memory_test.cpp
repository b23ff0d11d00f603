#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "cssom/style_sheet.h"
#include "keywords/keywords.h"
#include "support/heap_faults.h"

namespace rv12 {
namespace {

using testing::HeapFault;

struct OutOfMemoryFixture : ::testing::Test {
    void SetUp() override {
        if (!testing::HeapFaultsAvailable())
            GTEST_SKIP() << "operator new belongs to the sanitizer runtime here";
    }

    static void Add(StyleSheet& sheet, const std::vector<const char*>& names) {
        sheet.BeginRule();
        for (const char* name : names) sheet.AddSelector(name);
        for (const char* name : names) sheet.AddDeclaration(prop::Color, name);
        sheet.KeepRule();
    }

    static size_t MatchCount(const StyleSheet& sheet, const char* name) {
        DeclarationList list;
        sheet.CollectMatchingDeclarations(name, list);
        return list.size();
    }
};

// Each allocation of building a rule in turn fails, after a lookup has made
// the index (so the rule is indexed as it is kept); the sheet must go on
// giving the answers it gave before, and take the rule once it succeeds.
TEST_F(OutOfMemoryFixture, SheetStaysConsistent) {
    StyleSheet sheet;
    Add(sheet, {"h1"});
    ASSERT_EQ(MatchCount(sheet, "h1"), 1u);
    const std::string longName(5000, 'n');
    long failures = 0;
    for (long succeeding = 0;; ++succeeding) {
        HeapFault fault(succeeding + 1);
        try {
            Add(sheet, {"h1", longName.c_str(), "h3", "h3"});
        } catch (const std::bad_alloc&) {
            ASSERT_TRUE(fault.Fired());
            ++failures;
            sheet.DropRule();
            EXPECT_EQ(sheet.GetRules().size(), 1u);
            EXPECT_EQ(MatchCount(sheet, "h3"), 0u);
            EXPECT_EQ(MatchCount(sheet, "h1"), 1u);
            continue;
        }
        ASSERT_FALSE(fault.Fired());
        break;
    }
    EXPECT_GT(failures, 2);
    ASSERT_EQ(sheet.GetRules().size(), 2u);
    EXPECT_EQ(MatchCount(sheet, "h1"), 5u);
    EXPECT_EQ(MatchCount(sheet, "h3"), 4u) << "a rule naming h3 twice contributes once";
    EXPECT_EQ(MatchCount(sheet, longName.c_str()), 4u);
}

// The index of rules by name is made at the first lookup; each of its
// allocations in turn fails, and the next lookup gives the full answer.
TEST_F(OutOfMemoryFixture, FirstLookupThatRunsOutOfMemoryLeavesTheSheetWhole) {
    for (bool resolveFirst : {false, true}) {
        StyleSheet sheet;
        Add(sheet, {"h1", "h2"});
        Add(sheet, {"a-name-beyond-any-small-buffer"});
        Add(sheet, {"h2", "h1"});
        long failures = 0;
        for (long succeeding = 0;; ++succeeding) {
            HeapFault fault(succeeding + 1);
            try {
                if (resolveFirst) {
                    ResolvedStyle style;
                    sheet.ResolveInto("h1", style);
                    ASSERT_FALSE(fault.Fired());
                    EXPECT_EQ(style.ValueRef(prop::Color), "h1");
                } else {
                    const size_t count = MatchCount(sheet, "h1");
                    ASSERT_FALSE(fault.Fired());
                    EXPECT_EQ(count, 4u);
                }
            } catch (const std::bad_alloc&) {
                ASSERT_TRUE(fault.Fired());
                ++failures;
                continue;
            }
            break;
        }
        EXPECT_GT(failures, 1) << "the index is made by the first lookup";
        EXPECT_EQ(MatchCount(sheet, "h2"), 4u);
        EXPECT_EQ(MatchCount(sheet, "a-name-beyond-any-small-buffer"), 1u);
        EXPECT_EQ(sheet.NameCount(), 3u);
    }
}

// Texts and declarations cost no allocation of their own: a sheet of many
// rules takes a few dozen allocations, not some per rule.
TEST_F(OutOfMemoryFixture, RulesCostNoAllocationEach) {
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i)
        names.push_back("a-selector-name-beyond-any-small-buffer-" + std::to_string(i));
    StyleSheet sheet;
    const HeapFault counting(0);
    for (const std::string& name : names) {
        sheet.BeginRule();
        sheet.AddSelector(name);
        sheet.AddDeclaration(prop::Color, "red");
        sheet.AddDeclaration(prop::FontFamily, "a font name beyond any small buffer");
        sheet.KeepRule();
    }
    ResolvedStyle style;
    sheet.ResolveInto("a-selector-name-beyond-any-small-buffer-5", style);
    EXPECT_LT(counting.Allocations(), 10000u / 10 + 200);
}

}  // namespace
}  // namespace rv12

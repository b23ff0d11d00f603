#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cssom/object_factory.h"
#include "cssom/style_sheet.h"
#include "keywords/keywords.h"
#include "recording.h"
#include "support/heap_faults.h"

namespace rv12 {
namespace {

using testing::HeapFault;
using testing::DeletionLog;
using testing::RecordingDeclaration;
using testing::RecordingSelector;

struct OutOfMemoryFixture : ::testing::Test {
    ObjectFactory& factory = ObjectFactory::Instance();
    DeletionLog log;

    void SetUp() override {
        if (!testing::HeapFaultsAvailable()) GTEST_SKIP() << "operator new belongs to the sanitizer runtime here";
    }

    // Built with no fault planned; a rule's objects note their deletion.
    void Lists(std::vector<const char*> names, SelectorList*& selectors,
               DeclarationList*& declarations) {
        selectors = factory.CreateSelectorList();
        declarations = factory.CreateDeclarationList();
        for (const char* name : names) {
            selectors->push_back(new RecordingSelector(name, log));
            declarations->push_back(new RecordingDeclaration(prop::Color, name, log));
        }
    }
};

TEST_F(OutOfMemoryFixture, CreateRuleFreesWhatItWasGiven) {
    SelectorList* selectors;
    DeclarationList* declarations;
    Lists({"h1", "h2"}, selectors, declarations);
    {
        HeapFault fault(1);
        EXPECT_THROW(factory.CreateRule(selectors, declarations), std::bad_alloc);
        ASSERT_TRUE(fault.Fired());
    }
    // Both lists were handed over: their elements are gone, none twice.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(OutOfMemoryFixture, CreateDeclarationFailsWhole) {
    for (long succeeding = 0;; ++succeeding) {
        Declaration* made = nullptr;
        HeapFault fault(succeeding + 1);
        try {
            made = factory.CreateDeclaration(prop::FontFamily,
                                             "'a font name too long for any small buffer'");
        } catch (const std::bad_alloc&) {
            ASSERT_TRUE(fault.Fired());
            continue;
        }
        ASSERT_FALSE(fault.Fired());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetValue(), "a font name too long for any small buffer");
        delete made;
        break;
    }
}

// Each allocation of AddRule and Resolve in turn fails; the sheet must go on
// giving the answers it gave before, and take the rule once it succeeds.
// A lookup has been made, so each later rule is indexed as it is added.
TEST_F(OutOfMemoryFixture, SheetStaysConsistent) {
    StyleSheet sheet;
    SelectorList* selectors;
    DeclarationList* declarations;
    Lists({"h1"}, selectors, declarations);
    sheet.AddRule(factory.CreateRule(selectors, declarations));
    std::unique_ptr<DeclarationList> first(sheet.GetMatchingDeclarations("h1"));
    ASSERT_EQ(first->size(), 1u);

    long failures = 0;
    for (long succeeding = 0;; ++succeeding) {
        log.clear();
        Lists({"h1", "a-new-name-beyond-any-small-buffer", "h3", "h3"}, selectors, declarations);
        StyleRule* rule = factory.CreateRule(selectors, declarations);
        HeapFault fault(succeeding + 1);
        try {
            sheet.AddRule(rule);
        } catch (const std::bad_alloc&) {
            ASSERT_TRUE(fault.Fired());
            ++failures;
            EXPECT_EQ(log.size(), 8u) << "the refused rule is freed";
            EXPECT_EQ(sheet.GetRules().size(), 1u);
            std::unique_ptr<DeclarationList> none(sheet.GetMatchingDeclarations("h3"));
            EXPECT_TRUE(none->empty());
            std::unique_ptr<DeclarationList> old(sheet.GetMatchingDeclarations("h1"));
            EXPECT_EQ(old->size(), 1u);
            continue;
        }
        ASSERT_FALSE(fault.Fired());
        break;
    }
    EXPECT_GT(failures, 0);
    ASSERT_EQ(sheet.GetRules().size(), 2u);

    for (long succeeding = 0;; ++succeeding) {
        HeapFault fault(succeeding + 1);
        ResolvedStyle* style = nullptr;
        try {
            style = sheet.Resolve("a-new-name-beyond-any-small-buffer");
        } catch (const std::bad_alloc&) {
            ASSERT_TRUE(fault.Fired());
            continue;
        }
        ASSERT_FALSE(fault.Fired());
        EXPECT_EQ(style->ValueRef(prop::Color), "h3");
        break;
    }
    std::unique_ptr<DeclarationList> h1(sheet.GetMatchingDeclarations("h1"));
    EXPECT_EQ(h1->size(), 5u);
    std::unique_ptr<DeclarationList> h3(sheet.GetMatchingDeclarations("h3"));
    EXPECT_EQ(h3->size(), 4u) << "a rule naming h3 twice contributes once";
}

// The index of rules by name is made at the first lookup; each of its
// allocations in turn fails, and the next lookup gives the full answer.
TEST_F(OutOfMemoryFixture, FirstLookupThatRunsOutOfMemoryLeavesTheSheetWhole) {
    for (bool resolveFirst : {false, true}) {
        StyleSheet sheet;
        for (const std::vector<const char*>& names :
             std::vector<std::vector<const char*>>{{"h1", "h2"}, {"a-name-beyond-any-small-buffer"}, {"h2", "h1"}}) {
            SelectorList* selectors;
            DeclarationList* declarations;
            Lists(names, selectors, declarations);
            sheet.AddRule(factory.CreateRule(selectors, declarations));
        }
        long failures = 0;
        for (long succeeding = 0;; ++succeeding) {
            HeapFault fault(succeeding + 1);
            try {
                if (resolveFirst) {
                    ResolvedStyle* style = sheet.Resolve("h1");
                    ASSERT_FALSE(fault.Fired());
                    EXPECT_EQ(style->ValueRef(prop::Color), "h1");
                } else {
                    std::unique_ptr<DeclarationList> list(sheet.GetMatchingDeclarations("h1"));
                    ASSERT_FALSE(fault.Fired());
                    EXPECT_EQ(list->size(), 4u);
                }
            } catch (const std::bad_alloc&) {
                ASSERT_TRUE(fault.Fired());
                ++failures;
                continue;
            }
            break;
        }
        EXPECT_GT(failures, 1) << "the index is made by the first lookup";
        std::unique_ptr<DeclarationList> h2(sheet.GetMatchingDeclarations("h2"));
        EXPECT_EQ(h2->size(), 4u);
        std::unique_ptr<DeclarationList> other(sheet.GetMatchingDeclarations("a-name-beyond-any-small-buffer"));
        EXPECT_EQ(other->size(), 1u);
        EXPECT_EQ(sheet.Resolve("h2")->ValueRef(prop::Color), "h1");
        EXPECT_TRUE(sheet.Resolve("h3")->IsEmpty());
    }
}

TEST(Allocations, CachedResolveAllocatesNothing) {
    ObjectFactory& factory = ObjectFactory::Instance();
    StyleSheet sheet;
    SelectorList* s = factory.CreateSelectorList();
    s->push_back(factory.CreateSelector("a-selector-name-beyond-any-small-buffer"));
    DeclarationList* d = factory.CreateDeclarationList();
    d->push_back(factory.CreateDeclaration(prop::Color, "red"));
    sheet.AddRule(factory.CreateRule(s, d));
    const std::string name = "a-selector-name-beyond-any-small-buffer";
    ResolvedStyle* style = sheet.Resolve(std::string_view(name));

    const HeapFault counting(0);
    EXPECT_EQ(sheet.Resolve(std::string_view(name)), style);
    EXPECT_EQ(sheet.Resolve(name.c_str()), style);
    EXPECT_EQ(style->ValueRef(prop::Color), "red");
    EXPECT_EQ(counting.Allocations(), 0u);
}

}  // namespace
}  // namespace rv12

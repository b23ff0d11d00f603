/*
 * Checks the objects the factory makes and who owns them. Selectors are compared by kind and text;
 * rules are built from heap lists filled with recording elements, whose destructors write to a
 * shared log. The log then shows what was destroyed and in which order, and an empty log shows
 * that nothing was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cssom/object_factory.h"
#include "recording.h"

namespace rv12 {
namespace {

using testing::DeletionLog;
using testing::RecordingDeclaration;
using testing::RecordingSelector;

TEST(Selector, KindsAndTexts) {
    ObjectFactory& factory = ObjectFactory::Instance();
    static const struct {
        const char* element;  // null: a simple selector of the class name
        const char* name;
        SelectorKind kind;
        const char* text;
    } kCases[] = {
        {nullptr, "h1", SelectorKind::Simple, "h1"},
        {nullptr, nullptr, SelectorKind::Simple, ""},
        {"p", "note", SelectorKind::Class, "p.note"},
        {"", "note", SelectorKind::Class, ".note"},
        {"p", "", SelectorKind::Class, "p."},
        {"", "", SelectorKind::Class, "."},
    };
    for (const auto& c : kCases) {
        std::unique_ptr<Selector> selector;
        if (c.element != nullptr) {
            selector.reset(factory.CreateClassSelector(c.element, c.name));
        } else {
            // A null name is passed on too, and must give a simple selector with empty text.
            selector.reset(factory.CreateSelector(c.name));
        }
        EXPECT_EQ(selector->GetKind(), c.kind) << c.text;
        EXPECT_EQ(selector->GetText(), c.text);
    }
    std::unique_ptr<ClassSelector> withClass(factory.CreateClassSelector("p", "note"));
    EXPECT_EQ(withClass->GetElement(), "p");
    EXPECT_EQ(withClass->GetClassName(), "note");

    std::unique_ptr<Selector> universal(factory.CreateUniversalSelector());
    EXPECT_EQ(universal->GetKind(), SelectorKind::Universal);
    EXPECT_EQ(universal->GetText(), "*");
}

// The recorders keep a reference to `log`, so whatever holds them must be destroyed before the
// fixture is.
struct RuleFixture : ::testing::Test {
    ObjectFactory& factory = ObjectFactory::Instance();
    DeletionLog log;

    // Both lists and their elements pass to the returned rule, which the caller must delete. Each
    // declaration gets the same property id, as the values alone tell them apart in the log.
    StyleRule* Rule(std::vector<const char*> selectors, std::vector<const char*> values) {
        SelectorList* s = factory.CreateSelectorList();
        for (const char* name : selectors) s->push_back(new RecordingSelector(name, log));
        DeclarationList* d = factory.CreateDeclarationList();
        for (const char* value : values) d->push_back(new RecordingDeclaration(24, value, log));
        return factory.CreateRule(s, d);
    }
};

TEST_F(RuleFixture, TakesOverListsInOrderAndSkipsNullEntries) {
    SelectorList* selectors = factory.CreateSelectorList();
    selectors->push_back(nullptr);
    selectors->push_back(new RecordingSelector("h1", log));
    selectors->push_back(new RecordingSelector("h2", log));
    DeclarationList* declarations = factory.CreateDeclarationList();
    declarations->push_back(new RecordingDeclaration(24, "red", log));
    declarations->push_back(nullptr);
    declarations->push_back(new RecordingDeclaration(2, "blue", log));
    std::unique_ptr<StyleRule> rule(factory.CreateRule(selectors, declarations));

    // Null entries keep their places: the list still has three elements, and "h1" stays at index
    // 1.
    ASSERT_EQ(rule->GetSelectors().size(), 3u);
    EXPECT_EQ(rule->GetSelectors()[1]->GetText(), "h1");
    EXPECT_EQ(rule->GetSelectors()[2]->GetText(), "h2");
    ASSERT_EQ(rule->GetDeclarations().size(), 3u);
    EXPECT_EQ(rule->GetDeclarations()[0]->GetValue(), "red");
    EXPECT_EQ(rule->GetDeclarations()[2]->GetValue(), "blue");
    // Building the rule must not destroy any element; the first entries appear only once the rule
    // goes.
    EXPECT_TRUE(log.empty());

    rule.reset();
    // Four entries for six list places: nulls are passed over in destruction, and the rest go last
    // to first, declarations before selectors.
    EXPECT_EQ(log, (DeletionLog{"declaration blue", "declaration red", "selector h2",
                                "selector h1"}));
}

TEST_F(RuleFixture, DestroysDeclarationsThenSelectorsEachLastToFirst) {
    delete Rule({"a", "b", "c"}, {"1", "2", "3"});
    EXPECT_EQ(log, (DeletionLog{"declaration 3", "declaration 2", "declaration 1", "selector c",
                                "selector b", "selector a"}));
}

TEST_F(RuleFixture, MissingListGivesEmptyRuleAndLeavesListsToCaller) {
    SelectorList* selectors = factory.CreateSelectorList();
    selectors->push_back(new RecordingSelector("h1", log));
    DeclarationList* declarations = factory.CreateDeclarationList();
    declarations->push_back(new RecordingDeclaration(24, "red", log));

    // All three rules are made before the loop body first runs. With either list missing, the
    // factory must neither take nor free the other one, or the same lists could not be used and
    // checked afterwards.
    for (StyleRule* made : {factory.CreateRule(selectors, nullptr),
                            factory.CreateRule(nullptr, declarations),
                            factory.CreateRule(nullptr, nullptr)}) {
        std::unique_ptr<StyleRule> rule(made);
        EXPECT_TRUE(rule->GetSelectors().empty());
        EXPECT_TRUE(rule->GetDeclarations().empty());
    }
    // The three rules are gone by now, and still no element has been destroyed.
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(selectors->size(), 1u);
    ASSERT_EQ(declarations->size(), 1u);

    // The lists still belong to the test, so it frees them itself. Here selectors come first in
    // the log simply because their list is deleted first.
    DeleteListAndElements(selectors);
    DeleteListAndElements(declarations);
    EXPECT_EQ(log, (DeletionLog{"selector h1", "declaration red"}));
    // A null list is accepted. The cast gives the call a list type, which a bare nullptr does not
    // carry.
    DeleteListAndElements(static_cast<SelectorList*>(nullptr));
}

}  // namespace
}  // namespace rv12

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "cssom/object_factory.h"
#include "cssom/style_sheet.h"
#include "keywords/keywords.h"
#include "recording.h"

namespace rv12 {
namespace {

using testing::DeletionLog;
using testing::RecordingDeclaration;
using testing::RecordingSelector;

struct Value {
    PropertyId id;
    const char* text;
};

// Rules whose selectors are made the way the parser makes them: "*" universal,
// a text with a dot a class selector, anything else a simple selector.
struct SheetFixture : ::testing::Test {
    ObjectFactory& factory = ObjectFactory::Instance();
    StyleSheet sheet;

    Selector* MakeSelector(const std::string& text) {
        if (text == "*") return factory.CreateUniversalSelector();
        const size_t dot = text.find('.');
        if (dot == std::string::npos) return factory.CreateSelector(text.c_str());
        return factory.CreateClassSelector(text.substr(0, dot).c_str(), text.c_str() + dot + 1);
    }

    void Add(std::vector<std::string> selectors, std::vector<Value> values) {
        SelectorList* s = factory.CreateSelectorList();
        for (const std::string& text : selectors) s->push_back(MakeSelector(text));
        DeclarationList* d = factory.CreateDeclarationList();
        for (const Value& v : values) d->push_back(factory.CreateDeclaration(v.id, v.text));
        sheet.AddRule(factory.CreateRule(s, d));
    }

    std::vector<std::string> Matching(const char* name) {
        std::unique_ptr<DeclarationList> list(sheet.GetMatchingDeclarations(name));
        std::vector<std::string> values;
        for (const Declaration* d : *list) {
            values.push_back(std::string(GetPropertyName(d->GetPropertyId())) + ":" + d->GetValue());
        }
        return values;
    }
};

struct CascadeFixture : SheetFixture {
    CascadeFixture() {
        Add({"h1"}, {{prop::Color, "red"}, {prop::FontSize, "10pt"}});
        Add({"h1"}, {{prop::Color, "blue"}});
        Add({"h2"}, {{prop::MarginTop, "1pt"}, {prop::MarginTop, "2pt"}});
        Add({"h3", "h4"}, {{prop::Color, "green"}});
        Add({"p"}, {{prop::Color, "black"}});
        Add({".note"}, {{prop::Color, "white"}});
        Add({"*"}, {{prop::Color, "gray"}});
        Add({"p.note"}, {{prop::FontWeight, "bold"}});
        Add({"H1"}, {{prop::Color, "yellow"}});
        Add({"h5", "h5"}, {{prop::TextIndent, "1pt"}});
        Add({"h6"}, {{prop::FontFamily, "''"}});
        Add({"h3"}, {{prop::Color, "purple"}});
        Add({"odd"}, {{0, "zero"}, {103, "beyond"}, {-3, "negative"}, {prop::Padding, "last"}});
    }
};

TEST_F(CascadeFixture, LaterValueWinsAndOnlyEqualTextsContribute) {
    static const struct {
        const char* name;
        PropertyId id;
        const char* value;
    } kCases[] = {
        {"h1", prop::Color, "blue"},        // later rule overrides
        {"h1", prop::FontSize, "10pt"},     // kept from the earlier rule
        {"h1", prop::FontWeight, ""},
        {"h2", prop::MarginTop, "2pt"},     // later declaration in one rule
        {"h3", prop::Color, "purple"},
        {"h4", prop::Color, "green"},       // the h3-only rule does not reach h4
        {"p", prop::Color, "black"},
        {".note", prop::Color, "white"},
        {"*", prop::Color, "gray"},
        {"p.note", prop::Color, ""},        // p, .note and * give nothing to p.note
        {"p.note", prop::FontWeight, "bold"},
        {"H1", prop::Color, "yellow"},      // letter case separates names
        {"H1", prop::FontSize, ""},
        {"h5", prop::TextIndent, "1pt"},
        {"h6", prop::FontFamily, ""},       // stored, but empty
        {"odd", 0, "zero"},
        {"odd", 103, "beyond"},
        {"odd", -3, "negative"},
        {"odd", prop::Padding, "last"},
        {"odd", prop::BackgroundAttachment, ""},
        {"h7", prop::Color, ""},
    };
    for (const auto& c : kCases) {
        ResolvedStyle* style = sheet.Resolve(c.name);
        ASSERT_NE(style, nullptr) << c.name;
        EXPECT_EQ(style->GetName(), c.name);
        EXPECT_EQ(style->ValueRef(c.id), c.value) << c.name << " property " << c.id;
        EXPECT_EQ(style->ValueRef(c.id), c.value) << c.name << " property " << c.id;
    }
    EXPECT_FALSE(sheet.Resolve("h6")->IsEmpty());
    EXPECT_FALSE(sheet.Resolve("odd")->IsEmpty());
    EXPECT_TRUE(sheet.Resolve("h7")->IsEmpty());
    EXPECT_TRUE(sheet.Resolve("")->IsEmpty());
    EXPECT_TRUE(sheet.Resolve("h1 ")->IsEmpty());
}

TEST_F(CascadeFixture, ResolveIsCachedPerExactName) {
    ResolvedStyle* first = sheet.Resolve("h1");
    EXPECT_EQ(sheet.Resolve("h1"), first);
    EXPECT_EQ(sheet.Resolve(std::string_view("h1 and more", 2)), first);
    EXPECT_EQ(sheet.Resolve(std::string("h1")), first);
    EXPECT_NE(sheet.Resolve("H1"), first);
    EXPECT_EQ(sheet.Resolve("H1"), sheet.Resolve("H1"));

    ResolvedStyle* nothing = sheet.Resolve("h9");
    EXPECT_EQ(sheet.Resolve("h9"), nothing);

    // Results are made once: rules added later do not reach them.
    Add({"h1"}, {{prop::Color, "olive"}, {prop::FontStyle, "italic"}});
    Add({"h9"}, {{prop::Color, "olive"}});
    EXPECT_EQ(sheet.Resolve("h1"), first);
    EXPECT_EQ(first->ValueRef(prop::Color), "blue");
    EXPECT_EQ(first->ValueRef(prop::FontStyle), "");
    EXPECT_TRUE(sheet.Resolve("h9")->IsEmpty());
    // A name looked up for the first time sees every rule.
    EXPECT_EQ(sheet.Resolve("h1x")->ValueRef(prop::Color), "");
    Add({"late", "h9"}, {{prop::Color, "teal"}});
    EXPECT_EQ(sheet.Resolve("late")->ValueRef(prop::Color), "teal");
    EXPECT_EQ(Matching("h9"), (std::vector<std::string>{"color:olive", "color:teal"}));
    EXPECT_EQ(Matching("h1"), (std::vector<std::string>{"color:red", "font-size:10pt", "color:blue", "color:olive",
                                                        "font-style:italic"}));
}

TEST_F(CascadeFixture, MatchingDeclarationsRepeatInSheetOrder) {
    static const struct {
        const char* name;
        std::vector<std::string> values;
    } kCases[] = {
        {"h1", {"color:red", "font-size:10pt", "color:blue"}},
        {"h2", {"margin-top:1pt", "margin-top:2pt"}},
        {"h3", {"color:green", "color:purple"}},
        {"h4", {"color:green"}},
        {"h5", {"text-indent:1pt"}},  // two equal selectors, one contribution
        {"p.note", {"font-weight:bold"}},
        {"*", {"color:gray"}},
        {"h7", {}},
        {"", {}},
    };
    for (const auto& c : kCases) EXPECT_EQ(Matching(c.name), c.values) << c.name;

    // The list holds the rule's own declarations, not copies.
    std::unique_ptr<DeclarationList> list(sheet.GetMatchingDeclarations(std::string_view("h4")));
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0], sheet.GetRules()[3]->GetDeclarations()[0]);
    list.reset(sheet.GetMatchingDeclarations(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(list->empty());
}

// A later value for an id takes the place of the earlier one, for the
// ids of the table and for those outside it alike.
TEST(ResolvedStyle, LaterValuesReplaceEarlierOnesPerId) {
    ObjectFactory& factory = ObjectFactory::Instance();
    SelectorList* selectors = factory.CreateSelectorList();
    selectors->push_back(factory.CreateSelector("x"));
    DeclarationList* declarations = factory.CreateDeclarationList();
    for (PropertyId id = 1; id <= prop::Count; ++id)
        declarations->push_back(factory.CreateDeclaration(id, ("v" + std::to_string(id)).c_str()));
    for (const auto& [id, value] : std::vector<std::pair<PropertyId, const char*>>{
             {prop::Color, "red"}, {prop::Color, "blue"}, {-32768, "low"}, {32767, "high"}, {-32768, "lower"}})
        declarations->push_back(factory.CreateDeclaration(id, value));
    StyleSheet sheet;
    sheet.AddRule(factory.CreateRule(selectors, declarations));

    const ResolvedStyle* style = sheet.Resolve("x");
    for (PropertyId id = 1; id <= prop::Count; ++id) {
        EXPECT_EQ(style->ValueRef(id), id == prop::Color ? "blue" : "v" + std::to_string(id));
    }
    EXPECT_EQ(style->ValueRef(-32768), "lower");
    EXPECT_EQ(style->ValueRef(32767), "high");
    EXPECT_EQ(style->ValueRef(0), "");
}

TEST(StyleSheet, NullRuleIsIgnored) {
    StyleSheet sheet;
    sheet.AddRule(nullptr);
    EXPECT_TRUE(sheet.GetRules().empty());
    EXPECT_TRUE(sheet.Resolve("h1")->IsEmpty());
}

TEST(StyleSheet, DestructionFreesRulesLastToFirst) {
    DeletionLog log;
    ObjectFactory& factory = ObjectFactory::Instance();
    {
        auto sheet = std::make_unique<StyleSheet>();
        for (const char* name : {"a", "b", "c"}) {
            SelectorList* s = factory.CreateSelectorList();
            s->push_back(new RecordingSelector(name, log));
            DeclarationList* d = factory.CreateDeclarationList();
            d->push_back(new RecordingDeclaration(prop::Color, std::string(name) + "1", log));
            d->push_back(new RecordingDeclaration(prop::Width, std::string(name) + "2", log));
            sheet->AddRule(factory.CreateRule(s, d));
        }
        EXPECT_EQ(sheet->Resolve("b")->ValueRef(prop::Width), "b2");
        EXPECT_TRUE(sheet->Resolve("z")->IsEmpty());
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (DeletionLog{"declaration c2", "declaration c1", "selector c",
                                "declaration b2", "declaration b1", "selector b",
                                "declaration a2", "declaration a1", "selector a"}));
}

}  // namespace
}  // namespace rv12

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cssom/style_sheet.h"
#include "cssom/text_arena.h"
#include "keywords/keywords.h"

namespace rv12 {
namespace {

struct Value {
    PropertyId id;
    const char* text;
};

struct SheetFixture : ::testing::Test {
    StyleSheet sheet;

    // Takes one rule through the whole sequence: begin, selectors, declarations, keep. The
    // selector strings die when the call returns, so the sheet has to hold copies of its own.
    void Add(std::vector<std::string> selectors, std::vector<Value> values) {
        sheet.BeginRule();
        for (const std::string& text : selectors) sheet.AddSelector(text);
        for (const Value& v : values) sheet.AddDeclaration(v.id, v.text);
        sheet.KeepRule();
    }

    std::vector<std::string> Matching(const char* name) {
        DeclarationList list;
        sheet.CollectMatchingDeclarations(name, list);
        std::vector<std::string> values;
        for (const Declaration& d : list)
            values.push_back(std::string(GetPropertyName(d.GetPropertyId())) + ":" +
                             std::string(d.GetValue()));
        return values;
    }

    // Resolves into a fresh style each time and copies the value out, because the style ends with
    // the call.
    std::string ValueOf(const char* name, PropertyId id) {
        ResolvedStyle style;
        sheet.ResolveInto(name, style);
        return std::string(style.ValueRef(id));
    }
};

// The order of these rules matters to the tests below: one picks rule 3, {"h3", "h4"}, by its
// index, and another expects name numbers that follow from the order of the selectors. New rules
// belong at the end, with those expectations adjusted.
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
        Add({"h6"}, {{prop::FontFamily, ""}});
        Add({"h3"}, {{prop::Color, "purple"}});
        // Ids such as 0, 103 and -3 must be stored and found like the named ones.
        Add({"odd"}, {{0, "zero"}, {103, "beyond"}, {-3, "negative"}, {prop::Padding, "last"}});
    }
};

TEST_F(CascadeFixture, LaterValueWinsAndOnlyEqualTextsContribute) {
    static const struct {
        const char* name;
        PropertyId id;
        const char* value;
    } kCases[] = {
        {"h1", prop::Color, "blue"},     // later rule overrides
        {"h1", prop::FontSize, "10pt"},  // kept from the earlier rule
        {"h1", prop::FontWeight, ""},
        {"h2", prop::MarginTop, "2pt"},  // later declaration in one rule
        {"h3", prop::Color, "purple"},
        {"h4", prop::Color, "green"},  // the h3-only rule does not reach h4
        {"p", prop::Color, "black"},
        {".note", prop::Color, "white"},
        {"*", prop::Color, "gray"},
        {"p.note", prop::Color, ""},  // p, .note and * give nothing to p.note
        {"p.note", prop::FontWeight, "bold"},
        {"H1", prop::Color, "yellow"},  // letter case separates names
        {"H1", prop::FontSize, ""},
        {"h5", prop::TextIndent, "1pt"},
        {"h6", prop::FontFamily, ""},  // stored, but empty
        {"odd", 0, "zero"},
        {"odd", 103, "beyond"},
        {"odd", -3, "negative"},
        {"odd", prop::Padding, "last"},
        {"odd", prop::BackgroundAttachment, ""},
        {"h7", prop::Color, ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ValueOf(c.name, c.id), c.value) << c.name << " property " << c.id;

    ResolvedStyle style;
    for (const char* name : {"h6", "odd"}) {
        sheet.ResolveInto(name, style);
        EXPECT_FALSE(style.IsEmpty()) << name;
    }
    for (const char* name : {"h7", "", "h1 "}) {
        sheet.ResolveInto(name, style);
        EXPECT_TRUE(style.IsEmpty()) << name;
    }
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

    // The list's values are the rule's own texts, not copies.
    DeclarationList list;
    sheet.CollectMatchingDeclarations("h4", list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GetValue().data(), sheet.DeclarationsOf(sheet.GetRules()[3])[0].GetValue().data());
}

// Names are numbered by first occurrence over every selector in order.
TEST_F(CascadeFixture, NamesAreNumberedInOrderOfFirstUse) {
    std::vector<std::string> texts;
    std::vector<uint32_t> numbers;
    for (size_t i = 0; i < sheet.AllSelectors().size(); ++i) {
        texts.emplace_back(sheet.AllSelectors()[i].GetText());
        numbers.push_back(sheet.NameOf(i));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"h1", "h1", "h2", "h3", "h4", "p", ".note", "*", "p.note",
                                               "H1", "h5", "h5", "h6", "h3", "odd"}));
    EXPECT_EQ(numbers, (std::vector<uint32_t>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 10, 2, 11}));
    EXPECT_EQ(sheet.NameCount(), 12u);
}

// Rules kept after the first lookup are indexed as they come.
TEST_F(CascadeFixture, RulesKeptAfterALookupJoinTheCascade) {
    // This lookup has to come before the rules are added: it makes the index exist, so that
    // keeping them must extend it.
    EXPECT_EQ(ValueOf("h1", prop::Color), "blue");
    Add({"h1"}, {{prop::Color, "olive"}, {prop::FontStyle, "italic"}});
    Add({"late", "h9"}, {{prop::Color, "teal"}});
    EXPECT_EQ(ValueOf("h1", prop::Color), "olive");
    EXPECT_EQ(ValueOf("late", prop::Color), "teal");
    EXPECT_EQ(Matching("h9"), (std::vector<std::string>{"color:teal"}));
    // Twelve names from the fixture plus "late" and "h9"; the added "h1" rule reuses its number.
    // "h9" is the last selector and so has number 13.
    EXPECT_EQ(sheet.NameCount(), 14u);
    EXPECT_EQ(sheet.NameOf(sheet.AllSelectors().size() - 1), 13u);
}

// The index made while a rule is being built: the rule's selectors, those
// of rules dropped around it and of rules kept after it each join the
// index as the text they are.
TEST(StyleSheetBuilding, AnIndexMadeMidRuleTakesEveryKeptSelector) {
    StyleSheet sheet;
    const auto rule = [&sheet](std::vector<const char*> selectors, const char* color, bool keep) {
        sheet.BeginRule();
        for (const char* text : selectors) sheet.AddSelector(text);
        sheet.AddDeclaration(prop::Color, color);
        if (keep) sheet.KeepRule();
    };
    const auto color = [&sheet](const char* name) {
        ResolvedStyle style;
        sheet.ResolveInto(name, style);
        return std::string(style.ValueRef(prop::Color));
    };
    rule({"dropped", "a"}, "red", false);
    rule({"a", "b#x"}, "green", true);
    rule({"b.x", "pending"}, "blue", false);  // left open
    EXPECT_EQ(color("a"), "green");
    EXPECT_EQ(color("pending"), "");
    sheet.KeepRule();
    rule({"late", "dropped"}, "black", false);
    rule({"later", "a"}, "white", true);
    EXPECT_EQ(color("b.x"), "blue");
    EXPECT_EQ(color("pending"), "blue");
    EXPECT_EQ(color("a"), "white");
    EXPECT_EQ(color("later"), "white");
    EXPECT_EQ(color("dropped"), "");
    EXPECT_EQ(color("late"), "");
    EXPECT_EQ(sheet.NameCount(), 4u);
}

// Only a lone star is universal. Otherwise the first dot splits the text, so "p.a.b" gives "p" and
// "a.b". Without a dot a '#' does the splitting and is stored as a dot: "p#intro" becomes
// "p.intro", while "a#b.c" has a dot and keeps its '#'.
TEST(StyleSheetBuilding, SelectorKindsAndTexts) {
    static const struct {
        const char* text;
        SelectorKind kind;
        const char* stored;
        const char* element;
        const char* className;
    } kCases[] = {
        {"h1", SelectorKind::Simple, "h1", "", ""},
        {"*", SelectorKind::Universal, "*", "", ""},
        {"**", SelectorKind::Simple, "**", "", ""},
        {"p.note", SelectorKind::Class, "p.note", "p", "note"},
        {".note", SelectorKind::Class, ".note", "", "note"},
        {"p.", SelectorKind::Class, "p.", "p", ""},
        {"p.a.b", SelectorKind::Class, "p.a.b", "p", "a.b"},
        {"p#intro", SelectorKind::Class, "p.intro", "p", "intro"},  // an id is read as a class
        {"a#b.c", SelectorKind::Class, "a#b.c", "a#b", "c"},        // the dot comes first
    };
    StyleSheet sheet;
    sheet.BeginRule();
    for (const auto& c : kCases) sheet.AddSelector(c.text);
    sheet.AddDeclaration(prop::Color, "red");
    sheet.KeepRule();
    // Fatal, because the loop indexes the selectors by the position of their case.
    ASSERT_EQ(sheet.AllSelectors().size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const auto& c = kCases[i];
        const Selector& selector = sheet.AllSelectors()[i];
        EXPECT_EQ(selector.GetKind(), c.kind) << c.text;
        EXPECT_EQ(selector.GetText(), c.stored) << c.text;
        // Element and class name are compared for class selectors alone; the empty strings in the
        // other rows are just fillers.
        if (c.kind != SelectorKind::Class) continue;
        EXPECT_EQ(selector.GetElement(), c.element) << c.text;
        EXPECT_EQ(selector.GetClassName(), c.className) << c.text;
    }
}

// A dropped rule leaves nothing behind; beginning a rule drops one not kept.
TEST(StyleSheetBuilding, OnlyKeptRulesRemain) {
    StyleSheet sheet;
    sheet.BeginRule();
    sheet.AddSelector("a");
    sheet.AddDeclaration(prop::Color, "red");
    sheet.DropRule();
    sheet.BeginRule();
    sheet.AddSelector("b");
    sheet.AddDeclaration(prop::Color, "green");
    EXPECT_EQ(sheet.PendingDeclarations().size(), 1u);
    sheet.BeginRule();
    sheet.AddSelector("c");
    sheet.AddDeclaration(prop::Color, "blue");
    sheet.KeepRule();
    sheet.BeginRule();  // a rule with neither selectors nor declarations
    sheet.KeepRule();
    sheet.BeginRule();
    sheet.AddSelector("d");

    ASSERT_EQ(sheet.GetRules().size(), 2u);
    ASSERT_EQ(sheet.AllSelectors().size(), 1u) << "the pending selector is not yet the sheet's";
    EXPECT_EQ(sheet.AllSelectors()[0].GetText(), "c");
    EXPECT_TRUE(sheet.SelectorsOf(sheet.GetRules()[1]).empty());
    EXPECT_TRUE(sheet.DeclarationsOf(sheet.GetRules()[1]).empty());
    DeclarationList list;
    for (const char* name : {"a", "b", "d"}) {
        sheet.CollectMatchingDeclarations(name, list);
        EXPECT_TRUE(list.empty()) << name;
    }
    sheet.CollectMatchingDeclarations("c", list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GetValue(), "blue");
}

// Texts are copied, end in a zero byte, and stay where they are as the
// sheet grows past many chunks; a value may hold a zero byte.
TEST(StyleSheetBuilding, TextsAreCopiesThatNeverMove) {
    StyleSheet sheet;
    std::vector<const char*> first;
    const std::string big(300000, 'x');
    for (int i = 0; i < 3000; ++i) {
        std::string name = "name" + std::to_string(i);
        // Rules 7, 1007 and 2007 get a value of 300000 bytes, so that large texts fall between
        // small ones.
        std::string value = i % 1000 == 7 ? big : "v" + std::to_string(i);
        sheet.BeginRule();
        sheet.AddSelector(name);
        // The address is noted while the rule is still pending, so the later comparison also
        // covers the step of keeping it.
        first.push_back(sheet.AddDeclaration(prop::Color, value).GetValue().data());
        // Overwrites the caller's strings in place. A sheet that had kept views of them would now
        // show question marks.
        name.assign(name.size(), '?');
        value.assign(value.size(), '?');
        sheet.KeepRule();
    }
    sheet.BeginRule();
    sheet.AddSelector("zero");
    // The length of 3 is given because a view made from the bare literal would end at the zero.
    sheet.AddDeclaration(prop::Content, std::string_view("a\0b", 3));
    sheet.KeepRule();

    for (int i = 0; i < 3000; ++i) {
        const StyleRule& rule = sheet.GetRules()[size_t(i)];
        const std::string_view name = sheet.SelectorsOf(rule)[0].GetText();
        const std::string_view value = sheet.DeclarationsOf(rule)[0].GetValue();
        ASSERT_EQ(name, "name" + std::to_string(i));
        // This reads one byte past the view, which is allowed only because stored texts are
        // followed by a zero.
        ASSERT_EQ(name.data()[name.size()], '\0');
        ASSERT_EQ(value.data(), first[size_t(i)]) << "moved";
        ASSERT_EQ(value, i % 1000 == 7 ? big : "v" + std::to_string(i));
        ASSERT_EQ(value.data()[value.size()], '\0');
    }
    EXPECT_EQ(sheet.DeclarationsOf(sheet.GetRules().back())[0].GetValue(), std::string_view("a\0b", 3));
}

// A rule's declarations stay one run, however many it has and wherever it
// starts, and earlier rules keep theirs where they were.
TEST(StyleSheetBuilding, RulesOfAnySizeKeepTheirDeclarationsTogether) {
    StyleSheet sheet;
    const size_t sizes[] = {200, 100, 100000, 1, 70000, 3};
    std::vector<const StoredDeclaration*> starts;
    for (size_t r = 0; r < std::size(sizes); ++r) {
        sheet.BeginRule();
        sheet.AddSelector("r" + std::to_string(r));
        for (size_t i = 0; i < sizes[r]; ++i)
            sheet.AddDeclaration(PropertyId(1 + i % 100), std::to_string(i));
        sheet.KeepRule();
        starts.push_back(sheet.DeclarationsOf(sheet.GetRules().back()).Stored());
    }
    for (size_t r = 0; r < std::size(sizes); ++r) {
        const DeclarationRun declarations = sheet.DeclarationsOf(sheet.GetRules()[r]);
        ASSERT_EQ(declarations.size(), sizes[r]);
        ASSERT_EQ(declarations.Stored(), starts[r]) << "moved";
        for (size_t i = 0; i < sizes[r]; ++i) {
            ASSERT_EQ(declarations[i].GetValue(), std::to_string(i)) << "rule " << r;
            ASSERT_EQ(declarations[i].GetPropertyId(), PropertyId(1 + i % 100));
        }
    }
}

// A value is stored by its place among the sheet's texts and its length in
// sixteen bits, or kept apart from that length on: either way it reads back
// as the same bytes, from the source where it lies in it.
TEST(StyleSheetBuilding, ValuesOfEveryLengthReadBackFromWhereTheyLie) {
    const size_t lengths[] = {0, 1, 65534, 65535, 65536, 300000};
    std::string source;
    for (const size_t length : lengths)
        source += std::string(length, char('a' + source.size() % 26)) + ';';
    StyleSheet sheet;
    sheet.ViewTextsOf(source);
    sheet.BeginRule();
    sheet.AddSelector("p");
    std::vector<std::string> copies;
    for (size_t i = 0, at = 0; i < std::size(lengths); at += lengths[i] + 1, ++i) {
        sheet.AddDeclaration(prop::Color, std::string_view(source).substr(at, lengths[i]));
        copies.push_back(std::string(lengths[i], char('A' + i)));
        sheet.AddDeclaration(prop::Content, copies.back());
    }
    sheet.KeepRule();
    const DeclarationRun declarations = sheet.DeclarationsOf(sheet.GetRules()[0]);
    ASSERT_EQ(declarations.size(), 2 * std::size(lengths));
    for (size_t i = 0, at = 0; i < std::size(lengths); at += lengths[i] + 1, ++i) {
        SCOPED_TRACE(lengths[i]);
        const Declaration viewed = declarations[2 * i];
        EXPECT_EQ(viewed.GetPropertyId(), prop::Color);
        EXPECT_EQ(viewed.GetValue().data(), source.data() + at);
        EXPECT_EQ(viewed.GetValue().size(), lengths[i]);
        const Declaration copied = declarations[2 * i + 1];
        EXPECT_EQ(copied.GetPropertyId(), prop::Content);
        EXPECT_EQ(copied.GetValue(), copies[i]);
        EXPECT_NE(copied.GetValue().data(), copies[i].data());
    }
}

// Texts within the viewed source are kept as views of it, others are
// copied; an id read as a class is written anew, the source left as it is.
TEST(StyleSheetBuilding, TextsOfTheViewedSourceAreViews) {
    const std::string source = "h1 p#intro p.note red";
    const std::string other = "h1";
    StyleSheet sheet;
    sheet.ViewTextsOf(source);
    sheet.BeginRule();
    const std::string_view text(source);
    sheet.AddSelector(text.substr(0, 2));
    sheet.AddSelector(text.substr(3, 7));
    sheet.AddSelector(text.substr(11, 6));
    sheet.AddSelector(other);
    sheet.AddDeclaration(prop::Color, text.substr(18, 3));
    sheet.AddDeclaration(prop::Color,
                         std::string_view(source.data() + 19, 3));  // runs past the source's end
    sheet.KeepRule();

    const Span<const Selector> selectors = sheet.AllSelectors();
    EXPECT_EQ(selectors[0].GetText().data(), source.data());
    EXPECT_EQ(selectors[1].GetText(), "p.intro");
    EXPECT_NE(selectors[1].GetText().data(), source.data() + 3);
    EXPECT_EQ(source, "h1 p#intro p.note red");
    EXPECT_EQ(selectors[2].GetText().data(), source.data() + 11);
    EXPECT_EQ(selectors[3].GetText(), "h1");
    EXPECT_NE(selectors[3].GetText().data(), other.data());
    const DeclarationRun declarations = sheet.DeclarationsOf(sheet.GetRules()[0]);
    EXPECT_EQ(declarations[0].GetValue().data(), source.data() + 18);
    EXPECT_EQ(declarations[1].GetValue(), std::string_view("ed\0", 3));
    EXPECT_NE(declarations[1].GetValue().data(), source.data() + 19);
}

// A later value for an id takes the place of the earlier one, for the ids of
// the table and for those outside it alike; a cleared style keeps nothing.
TEST(ResolvedStyle, LaterValuesReplaceEarlierOnesPerId) {
    StyleSheet sheet;
    sheet.BeginRule();
    sheet.AddSelector("x");
    std::vector<std::string> values;
    for (PropertyId id = 1; id <= prop::Count; ++id) sheet.AddDeclaration(id, "v" + std::to_string(id));
    for (const auto& [id, value] : std::vector<std::pair<PropertyId, const char*>>{{prop::Color, "red"},
                                                                                   {prop::Color, "blue"},
                                                                                   {-32768, "low"},
                                                                                   {32767, "high"},
                                                                                   {-32768, "lower"}})
        sheet.AddDeclaration(id, value);
    sheet.KeepRule();

    ResolvedStyle style;
    sheet.ResolveInto("x", style);
    for (PropertyId id = 1; id <= prop::Count; ++id)
        EXPECT_EQ(style.ValueRef(id), id == prop::Color ? "blue" : "v" + std::to_string(id));
    EXPECT_EQ(style.ValueRef(-32768), "lower");
    EXPECT_EQ(style.ValueRef(32767), "high");
    EXPECT_EQ(style.ValueRef(0), "");
    sheet.ResolveInto("y", style);
    EXPECT_TRUE(style.IsEmpty());
    EXPECT_EQ(style.ValueRef(prop::Color), "");
    EXPECT_EQ(style.ValueRef(32767), "");
}

// A sheet made in the room another gave up fills that room again, and has
// nothing of what the other held: names, rules, values, the index and texts
// in the arena and in the source it viewed are all as in a new sheet,
// whether the room was kept whole, in part or not at all.
TEST(StyleSheet, ASheetInTheRoomOfAnotherAnswersAsANewSheet) {
    const auto fill = [](StyleSheet& sheet, const std::string& source, int rules, const char* stem) {
        sheet.ViewTextsOf(source);
        for (int i = 0; i < rules; ++i) {
            sheet.BeginRule();
            sheet.AddSelector(std::string(stem) + std::to_string(i));
            sheet.AddSelector("h#x");  // rewritten into the arena
            sheet.AddDeclaration(prop::Color, std::string_view(source).substr(0, 3));  // a view
            sheet.AddDeclaration(prop::FontSize, std::to_string(i) + "pt");            // a copy
            sheet.KeepRule();
        }
        sheet.FinishBuilding();
        sheet.NameCount();  // the index too
    };
    const auto dump = [](const StyleSheet& sheet) {
        std::string out = std::to_string(sheet.GetRules().size()) + " rules, " +
                          std::to_string(sheet.NameCount()) + " names:";
        for (uint32_t name = 0; name < sheet.NameCount(); ++name) {
            ResolvedStyle style;
            sheet.ResolveInto(name, style);
            out += " " + std::string(sheet.NameText(name)) + "=" +
                   std::string(style.ValueRef(prop::Color)) + "/" +
                   std::string(style.ValueRef(prop::FontSize));
        }
        return out;
    };
    const std::string first = "red and more", second = "blue and more";
    for (const size_t keep : {size_t(0), size_t(4096), size_t(64) << 20}) {
        StyleSheet old;
        fill(old, first, 20000, "old");
        const size_t grown = old.RoomBytes();
        StyleSheet::Room room = old.ReleaseRoom(keep);
        EXPECT_EQ(old.RoomBytes(), 0u);
        EXPECT_TRUE(old.GetRules().empty());
        EXPECT_LE(room.Bytes(), std::min(keep, grown)) << keep;
        if (keep > grown) {
            EXPECT_EQ(room.Bytes(), grown) << "kept whole";
        }
        const size_t kept = room.Bytes();

        StyleSheet reused(std::move(room));
        EXPECT_EQ(reused.RoomBytes(), kept);
        EXPECT_TRUE(reused.GetRules().empty());
        EXPECT_EQ(reused.NameCount(), 0u);
        ResolvedStyle style;
        reused.ResolveInto("old1", style);
        EXPECT_TRUE(style.IsEmpty());

        StyleSheet fresh;
        fill(reused, second, 300, "new");
        fill(fresh, second, 300, "new");
        EXPECT_EQ(dump(reused), dump(fresh)) << keep;
        EXPECT_EQ(dump(reused).substr(0, 40), "300 rules, 301 names: new0=blu/0pt h.x=b");
        if (keep > grown) {
            EXPECT_LE(reused.RoomBytes(), kept) << "the smaller sheet takes no fresh room";
        }
    }
}

TEST(TextArena, StoresLargeAndEmptyTexts) {
    TextArena arena;
    const std::string_view empty = arena.Store("");
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.data()[0], '\0');
    const std::string large(5u << 20, 'y');
    const std::string_view stored = arena.Store(large);
    EXPECT_EQ(stored, large);
    EXPECT_NE(stored.data(), large.data());
    EXPECT_EQ(arena.Store("after").data()[5], '\0');
    EXPECT_LT(arena.Capacity(), large.size() + (2u << 20))
        << "one large text takes a chunk of its own size";
}

}  // namespace
}  // namespace rv12

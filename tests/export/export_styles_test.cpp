// Which records become rules, and the text the writer makes of them.
#include "export/export_styles.h"

#include <gtest/gtest.h>

#include "export/export_harness.h"
#include "hostformat/byte_io.h"
#include "keywords/keywords.h"

namespace rv12 {
namespace {

using support::CharacterStyle;
using support::ParagraphStyle;
using support::StyleDef;
using testing::ExportResult;
using testing::ExportText;
using testing::StringSink;

// Weight 700 yields exactly one declaration, "font-weight: bold;", so the expected line of a style
// made here depends on its name alone.
StyleDef Bold(std::string name) { return CharacterStyle(std::move(name)).FontWeight(700); }

TEST(ExportStyles, RecordsThatMakeNoRule) {
    struct Case {
        const char* what;
        std::vector<StyleDef> styles;
        const char* expected;
    };
    const Case kCases[] = {
        {"normal style", {Bold("[NORMAL]"), Bold("A")}, " A {font-weight: bold;}\r\n"},
        {"normal style in any letter case",
         {Bold("[Normal]"), Bold("A")},
         " A {font-weight: bold;}\r\n"},
        {"only the first normal style",
         {Bold("A"), Bold("[normal]"), Bold("[NORMAL]")},
         " A {font-weight: bold;}\r\n [NORMAL] {font-weight: bold;}\r\n"},
        {"a skipped type does not take the normal name",
         {Bold("[NORMAL]").Type(3), Bold("[NORMAL]")},
         ""},
        {"longer names are not normal",
         {Bold("[NORMAL]x"), Bold("x[NORMAL]")},
         " [NORMAL]x {font-weight: bold;}\r\n x[NORMAL] {font-weight: bold;}\r\n"},
        {"other types",
         {Bold("T0").Type(0), Bold("T3").Type(3), Bold("A")},
         " A {font-weight: bold;}\r\n"},
        {"empty name", {Bold(""), Bold("A")}, " A {font-weight: bold;}\r\n"},
        {"name that ends at once",
         {Bold(std::string("\0x", 2)), Bold("A")},
         " A {font-weight: bold;}\r\n"},
        {"no declarations leave no line",
         {Bold("A"), CharacterStyle("Empty"), Bold("B")},
         " A {font-weight: bold;}\r\n B {font-weight: bold;}\r\n"},
        {"nothing at all", {}, ""},
    };
    for (const Case& c : kCases) EXPECT_EQ(ExportText(c.styles), c.expected) << c.what;
}

// A list whose records do not fit, however it is cut, is refused before any
// rule is made.
TEST(ExportStyles, RecordsThatDoNotFitAreRefused) {
    support::DocumentDef doc;
    doc.styles = {
        ParagraphStyle("Body").FaceName("Arial"),
        CharacterStyle("Strong").FontWeight(700).Attribute(support::AttributeEntryDef::Plain(1, 2))};
    const support::BuiltDocument built = support::BuildDocument(doc);
    const StyleList full = testing::RecordsOf(built);
    const auto result = [](const StyleList& list) {
        try {
            StringSink sink;
            SheetWriter(list).Write(sink);
            EXPECT_EQ(sink.ruleEnds.size(), 2u);
        } catch (const FilterError& e) {
            return e.result;
        }
        return FilterResult::Success;
    };
    ASSERT_EQ(result(full), FilterResult::Success);
    for (size_t length = 0; length < full.bytes; ++length) {
        std::vector<uint8_t> cut(full.records, full.records + length);
        ASSERT_EQ(result(StyleList{cut.data(), cut.size(), full.count}), FilterResult::InvalidInput)
            << "length " << length;
    }
    EXPECT_EQ(result(StyleList{full.records, full.bytes, uint16_t(full.count + 1)}),
              FilterResult::InvalidInput);
    std::vector<uint8_t> bytes = built.bytes;
    WriteU32(&bytes[built.firstRecordOffset + record::kRecordSize], 0xFFFFFFFF);
    const StyleList oversized{bytes.data() + built.firstRecordOffset, full.bytes, full.count};
    EXPECT_EQ(result(oversized), FilterResult::InvalidInput);
}

TEST(ExportStyles, SelectorIsTheNameWithBlanksReplaced) {
    struct Case {
        const char* name;
        const char* selector;
    };
    static const Case kCases[] = {
        {"Heading 1", "Heading_1"}, {" lead", "_lead"}, {"a  b ", "a__b_"},
        {"p.note", "p.note"},       {"x;y:z", "x;y:z"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ExportText({Bold(c.name)}),
                  std::string(" ") + c.selector + " {font-weight: bold;}\r\n")
            << c.name;
    }
    // A name far beyond 99 bytes is written whole.
    const std::string longName(150, 'n');
    EXPECT_EQ(ExportText({Bold(longName)}), " " + longName + " {font-weight: bold;}\r\n");
    std::string longWithBlanks = std::string(60, 'a') + " " + std::string(60, 'b');
    EXPECT_EQ(ExportText({Bold(longWithBlanks)}),
              " " + std::string(60, 'a') + "_" + std::string(60, 'b') + " {font-weight: bold;}\r\n");
}

TEST(ExportStyles, ForbiddenNameCharacterEndsTheExportBeforeAnyText) {
    for (const char* bad : {"a#b", "a{", "}", "x/y", "@media", "back\\slash"}) {
        EXPECT_EQ(ExportResult({Bold("Good"), Bold(bad), Bold("Later")}), FilterResult::InvalidStyleName)
            << bad;
        StringSink sink;
        EXPECT_THROW(ExportText({Bold("Good"), Bold(bad)}, &sink), FilterError) << bad;
        EXPECT_EQ(sink.text, "") << bad;
        EXPECT_TRUE(sink.ruleEnds.empty()) << bad;
    }
    // Only names being written are checked.
    EXPECT_EQ(ExportResult({Bold("a/b").Type(3), Bold("[NORMAL]"), Bold("Good")}),
              FilterResult::Success);
    EXPECT_EQ(ExportResult({CharacterStyle("x/y").Type(3)}), FilterResult::Success);
}

TEST(ExportStyles, WriterFormsAndRuleEnds) {
    StringSink sink;
    // A height of -200 is 200 twips, and at 20 twips to the point that gives 10pt.
    const std::string text = ExportText({CharacterStyle("One").FaceName("Courier New").FontHeight(-200),
                                         Bold("Two"), CharacterStyle("Three").TextColor(0x00FF00)},
                                        &sink);
    EXPECT_EQ(text,
              " One {font-family: 'Courier New';font-size: 10pt;}\r\n"
              " Two {font-weight: bold;}\r\n"
              " Three {color: #00ff00;}\r\n");
    // The sink notes the text size at each RuleEnded, so every entry must be the offset just past
    // a line break. The three lines are 52, 27 and 26 bytes long, which makes the ends 52, 79 and
    // 105.
    const size_t first = text.find("\r\n") + 2;
    const std::vector<size_t> ends{first, text.find("\r\n", first) + 2, text.size()};
    EXPECT_EQ(sink.ruleEnds, ends);
}

// The face name is the one free text: it is quoted, and a pair of quotes of
// its own goes first.
TEST(ExportStyles, FaceNameIsQuotedOnce) {
    // A quote at both ends is dropped even if the two differ, as in "Arial' with a double and a
    // single quote. A quote at one end alone stays, and so does one in the middle. A name that is
    // a single quote is its own first and last character and leaves nothing. The last name has 31
    // characters and must not be shortened.
    const struct {
        const char* face;
        const char* expected;
    } kCases[] = {
        {"A B", "font-family: 'A B';"},
        {"'Arial'", "font-family: 'Arial';"},
        {"\"Arial'", "font-family: 'Arial';"},
        {"'Arial", "font-family: ''Arial';"},
        {"''", "font-family: '';"},
        {"'", "font-family: '';"},
        {"a'b", "font-family: 'a'b';"},
        {"0123456789012345678901234567890", "font-family: '0123456789012345678901234567890';"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(testing::DeclarationsOf(CharacterStyle("s").FaceName(c.face)), c.expected) << c.face;
}

// Many rules: more than 6000 bytes in all, RuleEnded after every line and
// nowhere else, lines in list order.
TEST(ExportStyles, LongTextEndsEveryRule) {
    std::vector<StyleDef> styles;
    std::string expected;
    for (int i = 0; i < 400; ++i) {
        const std::string name = "Style " + std::to_string(i);
        // The face name is set after the height but comes first in the rule: the writer's order
        // counts, not the order of these calls.
        styles.push_back(CharacterStyle(name).FontHeight(int16_t(-20 - i)).FaceName("Times New Roman"));
        expected += " Style_" + std::to_string(i) + " {font-family: 'Times New Roman';font-size: ";
        char size[16];
        // One twip is 5 hundredths of a point. At i = 1 the height is 21 twips, which is 1 and a
        // remainder of 1, written "05", so 1.05pt. At i = 2 the remainder gives "10", trimmed to
        // 1.1pt.
        const int twips = 20 + i;
        std::snprintf(size, sizeof size, "%d", twips / 20);
        std::string points = size;
        // A remainder of zero must skip this block. Otherwise the fraction would be "00" and the
        // trimming loop would empty the string and then call back() on it.
        if (twips % 20) {
            std::snprintf(size, sizeof size, "%02d", (twips % 20) * 5);
            std::string fraction = size;
            while (fraction.back() == '0') fraction.pop_back();
            points += "." + fraction;
        }
        expected += points + "pt;}\r\n";
    }
    StringSink sink;
    const std::string text = ExportText(styles, &sink);
    ASSERT_GT(text.size(), 6000u);
    EXPECT_EQ(text, expected);
    ASSERT_EQ(sink.ruleEnds.size(), styles.size());
    // The matching count alone would still allow an end in the middle of a line, so the three
    // bytes before each end are checked as well.
    for (size_t end : sink.ruleEnds) EXPECT_EQ(text.compare(end - 3, 3, "}\r\n"), 0) << end;
}

}  // namespace
}  // namespace rv12

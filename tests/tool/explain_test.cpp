// What explain finds on the whole way from text to host styles, where it
// places each finding, and which fields it gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "explain/explain.h"
#include "explain/findings_report.h"
#include "text/text_input.h"

namespace rv12css {
namespace {

// "line:column kind" per finding.
std::vector<std::string> Spots(const std::vector<Finding>& findings) {
    std::vector<std::string> spots;
    for (const Finding& f : findings)
        spots.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + " " +
                        KindName(f.kind));
    return spots;
}

// Gives one JSON object per line. The tests stream it into their failure messages, so a failed
// check shows which findings there were.
std::string Dump(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& f : findings) text += FindingJson(f).dump() + "\n";
    return text;
}

// Copies the matching findings in their given order, so element 0 is the first of its kind that
// Explain returned. Because they are copies, a caller can pass the temporary result of Explain and
// loop over what comes back after that temporary is gone.
std::vector<Finding> OfKind(const std::vector<Finding>& findings, FindingKind kind) {
    std::vector<Finding> found;
    for (const Finding& f : findings)
        if (f.kind == kind) found.push_back(f);
    return found;
}

// Takes the way of a file's bytes: with no encoding given, ReadCssText chooses one, and its
// CssText goes on to Explain. The tests about zeros and lost characters need this step, since
// their findings depend on the encoding chosen; the others pass a string to Explain directly.
std::vector<Finding> ExplainBytes(const std::string& bytes) {
    return Explain(ReadCssText(std::vector<uint8_t>(bytes.begin(), bytes.end()), std::nullopt));
}

TEST(Explain, PlacesDropsByLineAndColumn) {
    const std::string css =
        "@import url(x.css);\n"
        "h1 {\n"
        "  font-weight: bold !important;\n"
        "\tmargin: 0;\n"
        "  border: thin solid red;\n"
        "}\n";
    // One written value can give several findings at the same place, because a shorthand stands
    // for several properties: the 0 of margin is listed four times at 4:10, once for each side.
    // The shorthand itself is reported at its name, 4:2, ahead of them.
    const std::vector<std::string> expected = {
        "1:1 at-rule",        "3:16 refused-value", "4:2 empty-shorthand", "4:10 refused-value",
        "4:10 refused-value", "4:10 refused-value", "4:10 refused-value",  "5:11 refused-value",
        "5:11 refused-value", "5:11 refused-value", "5:11 refused-value",  "5:16 refused-value",
        "5:16 refused-value", "5:22 no-field",      "5:22 no-field"};
    const std::vector<Finding> findings = Explain(css);
    EXPECT_EQ(Spots(findings), expected);
    // Index 1 is the bold at 3:16 and index 3 the first of the four zeros at 4:10, so these checks
    // rely on the order asserted just above.
    EXPECT_NE(findings[1].message.find("\"!important\""), std::string::npos) << findings[1].message;
    EXPECT_NE(findings[3].message.find("no length"), std::string::npos) << findings[3].message;
    // The fields say what the message says; a finding in a rule names its selectors.
    EXPECT_EQ(findings[1].property, "font-weight");
    // The field leaves out the exclamation mark that the message shows.
    EXPECT_EQ(findings[1].value, "bold important");
    EXPECT_EQ(findings[1].selector, "h1");
    // The @import at index 0 stands outside a rule, so there is no selector to name.
    EXPECT_EQ(findings[0].selector, "");
}

// The findings go to the sink one by one as they are made, yet in text
// order: the conversion of a name reaches the declarations of every rule
// of that name, after the parse's findings in the rules between; what one
// declaration gives several styles stands together; what a write back
// loses stands at the style's first selector.
TEST(Explain, HandsOnFindingsInTextOrder) {
    const std::string css =
        "a, b { letter-spacing: 1px }\n"
        "p { colour: red }\n"
        "a { text-transform: uppercase; float: left }\n"
        "@media print { q { color: red } }\n";
    struct Recorder : FindingSink {
        std::vector<Finding> got;
        void Put(Finding&& f) override { got.push_back(std::move(f)); }
    } recorder;
    Explain(ReadCssText(std::vector<uint8_t>(css.begin(), css.end()), std::nullopt), recorder);
    const std::vector<Finding>& got = recorder.got;
    ASSERT_FALSE(got.empty());
    for (size_t i = 1; i < got.size(); ++i) EXPECT_LE(got[i - 1].offset, got[i].offset) << Dump(got);
    const std::vector<std::string> spots = Spots(got);
    const auto at = [&](const std::string& spot) {
        return size_t(std::find(spots.begin(), spots.end(), spot) - spots.begin());
    };
    EXPECT_LT(at("2:5 unknown-property"), at("3:21 no-field")) << Dump(got);
    // letter-spacing reaches a and b: two findings side by side, a's first.
    ASSERT_LT(at("1:24 no-field") + 1, got.size()) << Dump(got);
    EXPECT_EQ(got[at("1:24 no-field")].selector, "a");
    EXPECT_EQ(got[at("1:24 no-field") + 1].selector, "b");
    // What a write back loses of a (its float) stands at its first selector.
    ASSERT_LT(at("1:1 not-written-back"), got.size()) << Dump(got);
    EXPECT_EQ(got[at("1:1 not-written-back")].selector, "a");
    EXPECT_EQ(Dump(got), Dump(Explain(css)));
}

// One case per thing that keeps a text from reaching the host as written:
// the finding of that kind, where it stands, and a piece of its message.
TEST(Explain, FollowsTheTextIntoTheHostsStyles) {
    static const struct {
        const char* css;
        FindingKind kind;
        const char* spot;      // line:column
        const char* message;   // a piece of it
        const char* property;  // the fields, where the finding has them
        const char* value;
        const char* selector;
    } cases[] = {
        // The text as a whole.
        {"", FindingKind::EmptyText, "1:1", "import fails with result 1", "", "", ""},
        {"/* only a comment */\n", FindingKind::NoRules, "2:1", "result 9", "", "", ""},
        // Braces that do not pair.
        {"p {color:red}\n}\nh1 {color:blue}", FindingKind::StrayBrace, "2:1",
         "the next selector, \"}h1\"", "", "", "}h1"},
        {"p {color:red}\n}\nh1 {color:blue}", FindingKind::NoStyle, "2:1", "its name holds \"}\"", "",
         "", "}h1"},
        {".a { .b {color:red} } h2 {color:blue}", FindingKind::NestedBlock, "1:9",
         "ends at the first \"}\" (1:19)", "", "", ".a"},
        {".a { .b {color:red} } h2 {color:blue}", FindingKind::StrayBrace, "1:21", "\"}h2\"", "", "",
         "}h2"},
        // Selectors the import renames, or makes no style of.
        {"ul li {color:red}", FindingKind::RenamedSelector, "1:1",
         "\"ul li\" is read as the style name \"ulli\"", "", "", "ulli"},
        {"h1 > p {color:red}", FindingKind::RenamedSelector, "1:1", "\"h1>p\"", "", "", "h1>p"},
        {"p, #intro {color:red}", FindingKind::RenamedSelector, "1:4", "an id is read as a class", "",
         "", ".intro"},
        {"a#b.c {color:red}", FindingKind::NoStyle, "1:1", "holds \"#\"", "", "", "a#b.c"},
        {"@media print { h1 {color:red} }", FindingKind::NoStyle, "1:1", "holds \"@\"", "", "",
         "@mediaprint"},
        {"h1 {color:red}\nh2, h1 {color:blue}", FindingKind::RepeatedSelector, "2:5",
         "first used at 1:1", "", "", "h1"},
        // Declarations the parser keeps and the import does not convert.
        {"p {text-transform: uppercase}", FindingKind::NoField, "1:20", "no field", "text-transform",
         "uppercase", "p"},
        {"p {letter-spacing: 2pt}", FindingKind::NoField, "1:20", "no field", "letter-spacing", "2pt",
         "p"},
        {"p {font-variant: small-caps}", FindingKind::NoField, "1:18", "no field", "font-variant",
         "small-caps", "p"},
        {"p {padding-left: 2pt}", FindingKind::NoField, "1:18", "no field", "padding-left", "2pt", "p"},
        {"td {display: table-cell; text-indent: 1em}", FindingKind::NoField, "1:39", "in this style",
         "text-indent", "1em", "td"},
        {"p {font-size: 18pt !important}", FindingKind::RefusedInConversion, "1:15",
         "\"!important\" is not understood", "font-size", "18pt important", "p"},
        {"p {color: rgba(1,2,3,0.5)}", FindingKind::RefusedInConversion, "1:11", "no color", "color",
         "rgba(1,2,3,0.5)", "p"},
        // A block dropped before the rule does not take its declaration's place.
        {"{font-size: 1px}\np {font-size: 12}", FindingKind::RefusedInConversion, "2:15",
         "a number without a unit", "font-size", "12", "p"},
        {"p {font-size: 12}", FindingKind::RefusedInConversion, "1:15", "a number without a unit",
         "font-size", "12", "p"},
        {"p {margin-left: -1pt}", FindingKind::RefusedInConversion, "1:17", "no negative value",
         "margin-left", "-1pt", "p"},
        {"p {margin-left: 2em}", FindingKind::RefusedInConversion, "1:17", "no length in this unit",
         "margin-left", "2em", "p"},
        {"p {text-align: Center}", FindingKind::RefusedInConversion, "1:16",
         "keywords count only as written", "text-align", "Center", "p"},
        {"em {font-style: oblique}", FindingKind::RefusedInConversion, "1:17", "no such keyword",
         "font-style", "oblique", "em"},
        {"p {font-size: 0pt}", FindingKind::RefusedInConversion, "1:15", "0 stores nothing", "font-size",
         "0pt", "p"},
        {"p {border-top-width: thin; border-top-style: solid}", FindingKind::RefusedInConversion, "1:22",
         "a width of 0 draws no line", "border-top-width", "thin", "p"},
        {"p {border-top-style: solid}", FindingKind::RefusedInConversion, "1:22", "without a width",
         "border-top-style", "solid", "p"},
        {"td {display: table-cell; background-color: rgb(1,2)}", FindingKind::RefusedInConversion,
         "1:44", "no color", "background-color", "rgb(1,2)", "td"},
        {"p {font-family: 'A Very Long Font Family Name That Goes On'}", FindingKind::CutFontName,
         "1:18", "the host gets \"A Very Long Font Family Name Tha\"", "font-family",
         "A Very Long Font Family Name That Goes On", "p"},
        {"p {font-size: 2000pt}", FindingKind::ChangedValue, "1:15", "limited", "font-size", "2000pt",
         "p"},
        {"p {border-left-width: 2pt; border-top-width: 1pt}", FindingKind::ChangedValue, "1:23",
         "one line width for all its sides: 1pt", "border-left-width", "2pt", "p"},
        {"span {vertical-align: middle}", FindingKind::ChangedValue, "1:23", "a table cell",
         "vertical-align", "middle", "span"},
        {"li {margin-left: 1in; list-style-type: disc}", FindingKind::ChangedValue, "1:18",
         "hanging indent", "margin-left", "1in", "li"},
        // Styles the export skips.
        {"p {display: none; color: red}", FindingKind::NotExported, "1:1", "(display: none)", "", "",
         "p"},
        {"p {;}", FindingKind::NotExported, "1:1", "no declaration for it is left", "", "", "p"},
    };
    for (const auto& c : cases) {
        const std::vector<Finding> all = Explain(c.css);
        const std::vector<Finding> found = OfKind(all, c.kind);
        ASSERT_FALSE(found.empty()) << KindName(c.kind) << " in " << c.css << ":\n" << Dump(all);
        const Finding& f = found[0];
        EXPECT_EQ(std::to_string(f.line) + ":" + std::to_string(f.column), c.spot) << c.css << "\n"
                                                                                   << Dump(all);
        EXPECT_NE(f.message.find(c.message), std::string::npos) << c.css << ": " << f.message;
        EXPECT_EQ(f.property, c.property) << c.css;
        EXPECT_EQ(f.value, c.value) << c.css;
        EXPECT_EQ(f.selector, c.selector) << c.css;
    }
}

// Values that reach the host as written give no finding (what a write back
// loses of them is another matter, below).
TEST(Explain, LeavesWhatIsConvertedAlone) {
    for (const char* css :
         {"h1 {color: red; margin: 1pt}", "p {text-align: left; height: auto; float: none}",
          "li {list-style: disc outside}", "td {display: table-cell; padding-left: 2pt}",
          "p {border: 1pt solid red}", "p, p {color: red}"}) {
        const std::vector<Finding> findings = Explain(css);
        const std::vector<Finding> unexpected = [&] {
            std::vector<Finding> kept;
            for (const Finding& f : findings)
                if (f.kind != FindingKind::RepeatedSelector && f.kind != FindingKind::NotWrittenBack &&
                    !(f.kind == FindingKind::NoField && f.property.find("-color") != std::string::npos))
                    kept.push_back(f);
            return kept;
        }();
        EXPECT_TRUE(unexpected.empty()) << css << ":\n" << Dump(unexpected);
    }
}

TEST(Explain, ReportsEachNameOnlyFromItsSecondSelectorOn) {
    static const struct {
        const char* css;
        std::vector<std::string> repeats;
    } cases[] = {
        {"h1 {color:red}\nh2, h1 {color:blue}",
         {"selector \"h1\" repeats the name first used at 1:1: no second style is made (the rules for "
          "the name merge into the first)"}},
        // An id part is read as a class part: p#x and p.x are one name.
        {"p.x {color:red} p#x {color:red}",
         {"selector \"p.x\" repeats the name first used at 1:1: no second "
          "style is made (the rules for the name merge into the first)"}},
        // A block that makes no rule takes no name.
        {"h1 {} h1 {color:red}", {}},
        {"h1 {;} h1 {color:red}",
         {"selector \"h1\" repeats the name first used at 1:1: no second style is "
          "made (the rules for the name merge into the first)"}},
        {"H1 {color:red} h1 {color:red}", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> messages;
        for (const Finding& f : OfKind(Explain(c.css), FindingKind::RepeatedSelector))
            messages.push_back(f.message);
        EXPECT_EQ(messages, c.repeats) << c.css;
    }
}

TEST(Explain, FindsSelectorsPastCommentsSemicolonsAndAtRules) {
    const std::string css =
        "/* a { } */ a\n"
        "/* { */ , b {color:red}\n"
        "x; @page { margin: 1in }\n"
        "b , /* c */ a {color:red}\n"
        "@page {color:red}\n";
    std::vector<std::string> repeats;
    for (const Finding& f : OfKind(Explain(css), FindingKind::RepeatedSelector))
        repeats.push_back(std::to_string(f.line) + ":" + std::to_string(f.column));
    // "@page" holds "@", so it makes no style and repeats nothing.
    EXPECT_EQ(repeats, (std::vector<std::string>{"4:1", "4:13"}));
}

// The filter reads up to the first zero, in ANSI text and in UTF-16 alike.
TEST(Explain, NamesAZeroThatEndsTheText) {
    static const struct {
        // Given with its length, since a string made from the literal alone would end at the first
        // zero. In the first row 14 characters of rule, a line break, the zero and 15 more make
        // 31; an edit of the text has to change the number too.
        std::string bytes;
        const char* spot;
        // The wording follows the encoding: the first text is handed on as ANSI, so a byte ends
        // it, while the valid UTF-8 in the second makes it UTF-16, where a character does.
        const char* message;
    } cases[] = {
        {std::string("h1 {color:red}\n\0h2 {color:blue}", 31), "2:1", "a zero byte ends the text here"},
        {std::string("h1 {color:\xC3\xA9}\n\0h2 {}", 20), "2:1", "a zero character ends the text here"},
        // Zeros at the end lose nothing.
        {std::string("h1 {color:red}\0\0", 16), "", ""},
    };
    for (const auto& c : cases) {
        const std::vector<Finding> found = OfKind(ExplainBytes(c.bytes), FindingKind::NulByte);
        // An empty spot marks a row that expects no finding, and it has to be left before found[0]
        // is read.
        if (*c.spot == 0) {
            EXPECT_TRUE(found.empty()) << Dump(found);
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(std::to_string(found[0].line) + ":" + std::to_string(found[0].column), c.spot);
        EXPECT_NE(found[0].message.find(c.message), std::string::npos) << found[0].message;
    }
}

TEST(Explain, NamesSelectorsTooLongForAStyle) {
    // One character more than the longest name that makes a style. Together with the 32766
    // characters below it fixes the limit from both sides, so a limit moved by one either way
    // fails the test.
    const std::string css = std::string(32767, 'a') + " {color:red}";
    const std::vector<Finding> found = OfKind(Explain(css), FindingKind::NoStyle);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].message.find("32,766"), std::string::npos) << found[0].message;
    EXPECT_TRUE(OfKind(Explain(std::string(32766, 'a') + " {color:red}"), FindingKind::NoStyle).empty());
}

// Characters of UTF-8 or UTF-16 text that the code page cannot carry, and
// what the filter reads instead; the rest of the text stays in step.
TEST(Explain, NamesCharactersTheCodePageCannotCarry) {
    const std::string utf8 =
        "p { font-family: M\xC3\xBCller }\n/* \xE4\xB8\xAD\xE6\x96\x87 */ h1 {color:red}\n"
        ".x\xF0\x9F\x98\x80 {color:red}";
    const std::vector<Finding> all = ExplainBytes(utf8);
    const std::vector<Finding> lost = OfKind(all, FindingKind::LostCharacter);
    ASSERT_EQ(lost.size(), 2u) << Dump(all);
    EXPECT_EQ(lost[0].line, 2u);
    EXPECT_EQ(lost[0].column, 4u);
    EXPECT_EQ(lost[0].value, "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_NE(lost[0].message.find("U+4E2D U+6587"), std::string::npos) << lost[0].message;
    EXPECT_NE(lost[0].message.find("reads \"??\""), std::string::npos) << lost[0].message;
    // A character beyond U+FFFF is one finding (the code page makes one or
    // two "?" of its two units).
    EXPECT_EQ(std::to_string(lost[1].line) + ":" + std::to_string(lost[1].column), "3:3");
    EXPECT_NE(
        lost[1].message.find("(U+1F600) cannot be carried by the ANSI code page: the filter reads \"?"),
        std::string::npos)
        << lost[1].message;
    // The code page's characters arrive as themselves, and show as UTF-8.
    const std::vector<Finding> styles = OfKind(all, FindingKind::RenamedSelector);
    EXPECT_TRUE(styles.empty()) << Dump(styles);
    EXPECT_TRUE(OfKind(ExplainBytes("p { font-family: M\xC3\xBC"
                                    "ller }"),
                       FindingKind::LostCharacter)
                    .empty());
}

TEST(Explain, ShowsAnsiTextAsUtf8) {
    const std::vector<Finding> found =
        OfKind(Explain("p {colour: M\xFCller}"), FindingKind::UnknownProperty);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].selector, "p");
    for (const Finding& f : Explain("h\xE9 {text-transform: none}"))
        EXPECT_EQ(f.selector, "h\xC3\xA9") << f.message;
}

}  // namespace
}  // namespace rv12css

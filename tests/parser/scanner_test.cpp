#include <gtest/gtest.h>

#include <string>

#include "parser/byte_classes.h"
#include "parser/css_parser.h"
#include "parser/rule_scanner.h"
#include "support/sheet_dump.h"

namespace rv12 {
namespace {

using testing::DumpSheet;
using testing::ParseAndDump;

struct TextCase {
    const char* css;
    const char* expected;
};

TEST(RuleScanner, CutsTextIntoRules) {
    static const TextCase cases[] = {
        {"h1 { color: red }", "h1{color:red}"},
        {"h1, h2 {color:red}", "h1,h2{color:red}"},
        {"div p {color:red}", "divp{color:red}"},
        {"h1 {color:red} h2 {color:blue}", "h1{color:red} h2{color:blue}"},
        {"h1{color:red}h1{color:blue}", "h1{color:red} h1{color:blue}"},
        // Whitespace and control bytes never reach a selector text.
        {"h\x01"
         "1\t\r\n{color:red}",
         "h1{color:red}"},
        {"h1 {color:\tred;\r\nfont-size:12pt}", "h1{color:red;font-size:12pt}"},
        // ";" in a selector text drops what came before it.
        {"h1; h2 {color:red}", "h2{color:red}"},
        {"a;b;c{color:red}", "c{color:red}"},
        // A stray "}" is selector text.
        {"h1 {color:red}} h2 {color:blue}", "h1{color:red} }h2{color:blue}"},
        {"h1 {color:red}}", "h1{color:red}"},
        // Unfinished pieces at the end are dropped; earlier rules stay.
        {"h1 {color:red", ""},
        {"h1 {", ""},
        {"h1 {color:red} h2", "h1{color:red}"},
        {"h1 {color:red} h2 {color:blue", "h1{color:red}"},
        // Empty blocks make no rule; a block without one usable declaration does.
        {"h1 {}", ""},
        {"h1 { }", ""},
        {"h1 { ; }", "h1{}"},
        {"h1 {colour:red}", "h1{}"},
        // No selector text: the block is dropped. Only commas: a rule without selectors.
        {"{color:red} h1 {color:blue}", "h1{color:blue}"},
        {",{color:red}", "{color:red}"},
        // The scanner knows no strings.
        {"p { content: '}' ; color: red }", "p{}"},
        {"a\"{\"b {color:red}", "a\"{}"},
        // 0x80 and up are ordinary selector bytes.
        {"M\xFCller {color:red}", "M\xFCller{color:red}"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ParseAndDump(c.css), c.expected) << "css: " << c.css;
}

TEST(RuleScanner, SkipsNestedComments) {
    static const TextCase cases[] = {
        {"h1/* x */{color:red}", "h1{color:red}"},
        {"h1 {color:red/* x */}", "h1{color:red}"},
        {"h1 {color:/* } */red}", "h1{color:red}"},
        {"/* a /* b */ c */ h1 {color:red}", "h1{color:red}"},
        {"/**/h1{color:red}", "h1{color:red}"},
        {"/* a */ /* b */h1{color:red}", "h1{color:red}"},
        // An unclosed comment swallows the rest of the text.
        {"h1 {color:red} /* open h2 {color:blue}", "h1{color:red}"},
        {"h1 {color:red /* open }", ""},
        // "/*/" opens a comment and does not close it.
        {"/*/ h1 {color:red}", ""},
        {"/*/ */h1 {color:red}", "h1{color:red}"},
        // A nested opener needs its own closer.
        {"/* /* */ h1 {color:red}", ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ParseAndDump(c.css), c.expected) << "css: " << c.css;
}

TEST(RuleScanner, DropsAtRulesEndedBySemicolonAndReadsTheirBlocksAsRules) {
    static const TextCase cases[] = {
        {"@import url(x.css); h1 {color:red}", "h1{color:red}"},
        {"@charset \"x\";h1{color:red}", "h1{color:red}"},
        {"h1 {color:red} @import x", "h1{color:red}"},
        // An at-rule with a block is not skipped: its text becomes a selector.
        {"@media print { h1 { color: red } }", "@mediaprint{}"},
        {"@page { margin: 1in }",
         "@page{margin-top:1in;margin-bottom:1in;margin-right:1in;margin-left:1in}"},
        {"h1 @x {color:red}", "h1@x{color:red}"},
        {"@media print { h1 { color: red } } h2 {color:blue}", "@mediaprint{} }h2{color:blue}"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ParseAndDump(c.css), c.expected) << "css: " << c.css;
}

// Each step as "<state>:<text>"; "end:<text>" for the step that the end of
// the text cut short. A block read in place is shown without its control
// bytes, as the declaration reader reads it.
std::string TraceSteps(const char* css) {
    RuleScanner scanner(css);
    std::string trace;
    for (;;) {
        const bool finished = scanner.Step();
        const ScannedText& gathered = scanner.Gathered();
        std::string text;
        for (char c : gathered.text)
            if (!gathered.inPlace || !IsControlByte(c)) text += c;
        if (!finished) return trace + "end:" + text;
        switch (scanner.State()) {
            case ScannerState::ReadSelector: trace += "selector:"; break;
            case ScannerState::AtRule: trace += "at:"; break;
            case ScannerState::ReadBlock: trace += "open:"; break;
            case ScannerState::RuleComplete: trace += "block:"; break;
        }
        trace += text + "|";
    }
}

TEST(RuleScanner, GathersSelectorAndBlockTexts) {
    static const TextCase cases[] = {
        {"h1 { color: red }", "open:h1|block:color: red |end:"},
        {"  /* x */ h1 , h2{a}", "open:h1,h2|block:a|end:"},
        // Blocks keep spaces and lose every other control byte.
        {"h1 {color:\tred;\r\nfont-size:12pt}", "open:h1|block:color:red;font-size:12pt|end:"},
        {"h1 {  \x7f a\x1b"
         "b }",
         "open:h1|block: ab |end:"},
        {"h1 { a /* } */ b }", "open:h1|block:a  b |end:"},
        {"@import url(x.css); h1 {a}", "at:@importurl(x.css)|open:h1|block:a|end:"},
        {"@media print { h1 { color: red } }", "open:@mediaprint|block:h1 { color: red |end:}"},
        {"h1; h2 {a}", "open:h2|block:a|end:"},
        {"h1 {a} h2", "open:h1|block:a|end:h2"},
        {"h1 {a", "open:h1|end:a"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(TraceSteps(c.css), c.expected) << "css: " << c.css;
}

TEST(RuleScanner, ParseAnswersMinusOneOnlyForAnEmptyText) {
    static const char* const scannedTexts[] = {
        " \r\n\t ", "/* only a comment */", "@import x;", "garbage", "}}}", "h1 {color:red"};
    for (const char* css : scannedTexts) {
        StyleSheet sheet;
        CssParser parser;
        EXPECT_EQ(parser.Parse(css, sheet), 0) << "css: " << css;
        EXPECT_TRUE(sheet.GetRules().empty()) << "css: " << css;
    }
    StyleSheet sheet;
    CssParser parser;
    EXPECT_EQ(parser.Parse("", sheet), -1);
    EXPECT_EQ(parser.Parse(nullptr, sheet), -1);
    EXPECT_TRUE(sheet.GetRules().empty());
}

TEST(RuleScanner, ZeroTerminatedTextEndsAtItsZero) {
    static const char css[] = "h1 {color:red}\0h2 {color:blue}";
    StyleSheet sheet;
    CssParser parser;
    ASSERT_EQ(parser.Parse(css, sheet), 0);
    EXPECT_EQ(DumpSheet(sheet), "h1{color:red}");
}

TEST(RuleScanner, EachParseStartsAfresh) {
    // The first text ends inside a block and inside an at-rule; neither state
    // may leak into the next parse by the same parser.
    CssParser parser;
    StyleSheet first;
    ASSERT_EQ(parser.Parse("h1 { color: red", first), 0);
    StyleSheet second;
    ASSERT_EQ(parser.Parse("x} h2 {color:blue}", second), 0);
    EXPECT_EQ(DumpSheet(second), "x}h2{color:blue}");
    StyleSheet third;
    ASSERT_EQ(parser.Parse("@import x", third), 0);
    StyleSheet fourth;
    ASSERT_EQ(parser.Parse("h3; h4 {color:red}", fourth), 0);
    EXPECT_EQ(DumpSheet(fourth), "h4{color:red}");
}

TEST(RuleScanner, ScannersShareNoState) {
    RuleScanner a("h1 {color:red}");
    RuleScanner b("h2 {color:blue}");
    ASSERT_TRUE(a.Step());
    ASSERT_TRUE(b.Step());
    EXPECT_EQ(a.Gathered().text, "h1");
    EXPECT_EQ(b.Gathered().text, "h2");
    ASSERT_TRUE(a.Step());
    EXPECT_EQ(a.Gathered().text, "color:red");
}

}  // namespace
}  // namespace rv12

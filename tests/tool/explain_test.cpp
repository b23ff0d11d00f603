// Where explain places what the parser drops, and which selector names it
// reports as taken already.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explain.h"
#include "result_text.h"

namespace rv12css {
namespace {

// "line:column kind" per finding.
std::vector<std::string> Spots(const std::string& css) {
    std::vector<std::string> spots;
    for (const Finding& f : Explain(css))
        spots.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + " " + f.kind);
    return spots;
}

std::vector<std::string> RepeatMessages(const std::string& css) {
    std::vector<std::string> messages;
    for (const Finding& f : Explain(css))
        if (f.kind == "repeated-selector") messages.push_back(f.message);
    return messages;
}

TEST(Explain, PlacesDropsByLineAndColumn) {
    const std::string css =
        "@import url(x.css);\n"
        "h1 {\n"
        "  font-weight: bold !important;\n"
        "\tmargin: 0;\n"
        "  border: thin solid red;\n"
        "}\n";
    const std::vector<std::string> expected = {
        "1:1 at-rule",       "3:16 refused-value", "4:2 empty-shorthand", "4:10 refused-value",
        "4:10 refused-value", "4:10 refused-value", "4:10 refused-value", "5:11 refused-value",
        "5:11 refused-value", "5:11 refused-value", "5:11 refused-value", "5:16 refused-value",
        "5:16 refused-value"};
    EXPECT_EQ(Spots(css), expected);
    const std::vector<Finding> findings = Explain(css);
    EXPECT_NE(findings[1].message.find("\"!important\""), std::string::npos) << findings[1].message;
    EXPECT_NE(findings[3].message.find("no length"), std::string::npos) << findings[3].message;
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
        {"p.x {color:red} p#x {color:red}", {"selector \"p.x\" repeats the name first used at 1:1: no second "
                                             "style is made (the rules for the name merge into the first)"}},
        // A block that makes no rule takes no name.
        {"h1 {} h1 {color:red}", {}},
        {"h1 {;} h1 {color:red}", {"selector \"h1\" repeats the name first used at 1:1: no second style is "
                                   "made (the rules for the name merge into the first)"}},
        {"H1 {color:red} h1 {color:red}", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(RepeatMessages(c.css), c.repeats) << c.css;
}

TEST(Explain, FindsSelectorsPastCommentsSemicolonsAndAtRules) {
    const std::string css =
        "/* a { } */ a\n"
        "/* { */ , b {color:red}\n"
        "x; @page { margin: 1in }\n"
        "b , /* c */ a {color:red}\n"
        "@page {color:red}\n";
    std::vector<std::string> repeats;
    for (const Finding& f : Explain(css))
        if (f.kind == "repeated-selector") repeats.push_back(std::to_string(f.line) + ":" + std::to_string(f.column));
    // An at-rule with a block is read as a rule: "@page" is a name like any other.
    EXPECT_EQ(repeats, (std::vector<std::string>{"4:1", "4:13", "5:1"}));
}

TEST(Explain, ReadsTextAsTheImportDoes) {
    const std::string ansi = "h1 {colour: red}";
    std::vector<uint8_t> little = {0xFF, 0xFE}, big = {0xFE, 0xFF};
    for (char c : ansi) {
        little.insert(little.end(), {uint8_t(c), 0});
        big.insert(big.end(), {0, uint8_t(c)});
    }
    little.insert(little.end(), {0, 0, 'x', 0});
    EXPECT_EQ(ParserText(little), ansi);
    EXPECT_EQ(ParserText(big), ansi);
    std::vector<uint8_t> withZero(ansi.begin(), ansi.end());
    withZero.insert(withZero.end(), {0, 'x'});
    EXPECT_EQ(ParserText(withZero), ansi);
    const std::vector<Finding> findings = Explain(ParserText(big));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].column, 5u);
    EXPECT_EQ(Spots("\xEF\xBB\xBFh1 {colour: red}"), (std::vector<std::string>{"1:1 utf8-mark", "1:8 unknown-property"}));
}

TEST(ResultText, NamesEveryCodeForItsCall) {
    static const struct {
        uint16_t code;
        Call call;
        const char* text;
    } cases[] = {
        {1, Call::Import, "invalid input"},
        {3, Call::Export, "out of memory"},
        {5, Call::Export, "output error"},
        {8, Call::Import, "not supported"},
        {9, Call::Import, "the CSS text holds no rules"},
        {9, Call::Export, "general failure"},
        {10, Call::Export, "the document's format version is too new"},
        {11, Call::Export, "style name contains a character that CSS selectors cannot carry"},
        {2, Call::Export, "a result code the filter does not define"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultMeaning(c.code, c.call).rfind(c.text, 0), 0u) << c.code;
        EXPECT_NE(FailureText(c.code, c.call).find("failed with result " + std::to_string(c.code) + ": " + c.text),
                  std::string::npos)
            << c.code;
    }
}

}  // namespace
}  // namespace rv12css

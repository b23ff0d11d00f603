#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/shorthands.h"
#include "parser/value_tests.h"
#include "support/sheet_dump.h"

namespace rv12 {
namespace {

using testing::DumpBlock;

// An empty expected text means that the block leaves no declaration at all, which is how a refused
// value shows.
struct BlockCase {
    const char* block;
    const char* expected;
};

// Uses EXPECT, not ASSERT, so one run reports each failing block; the message names the block
// because the rows share one line of code.
void ExpectBlocks(const BlockCase* begin, const BlockCase* end) {
    for (const BlockCase* c = begin; c != end; ++c)
        EXPECT_EQ(DumpBlock(c->block), c->expected) << "block: " << c->block;
}

TEST(ShorthandExpansion, SplitWordsDropsOuterQuotesAndCutsAtSpaces) {
    static const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"a b", "[a][b]"},    {"a   b ", "[a][b]"}, {"'a b'", "[a][b]"},
        {"\"a b'", "[a][b]"}, {"'a", "['a]"},       {"'", ""},
        {"''", ""},           {"A'b", "[A'b]"},
    };
    for (const auto& c : cases) {
        std::string out;
        for (std::string_view word : SplitWords(c.value)) out += "[" + std::string(word) + "]";
        EXPECT_EQ(out, c.expected) << "value: " << c.value;
    }
}

TEST(ShorthandExpansion, BoxRuleGivesWordsToSidesInItsOrder) {
    static const BlockCase cases[] = {
        // Order of addition: the rule's rows, not top-right-bottom-left.
        {"margin: 1pt", "margin-top:1pt;margin-bottom:1pt;margin-right:1pt;margin-left:1pt"},
        {"margin: 1pt 2pt", "margin-top:1pt;margin-bottom:1pt;margin-right:2pt;margin-left:2pt"},
        {"margin: 1pt 2pt 3pt", "margin-top:1pt;margin-right:2pt;margin-left:2pt;margin-bottom:3pt"},
        {"margin: 1pt 2pt 3pt 4pt", "margin-top:1pt;margin-right:2pt;margin-bottom:3pt;margin-left:4pt"},
        {"margin: 1pt 2pt 3pt 4pt 5pt", ""},
        {"margin: 0", ""},
        {"margin: 1pt 0", "margin-top:1pt;margin-bottom:1pt"},
        {"margin: '1pt   2pt'", "margin-top:1pt;margin-bottom:1pt;margin-right:2pt;margin-left:2pt"},
        {"padding: 1pt 2pt 3pt 4pt",
         "padding-top:1pt;padding-right:2pt;padding-bottom:3pt;padding-left:4pt"},
        {"border-width: thin 2pt",
         "border-top-width:thin;border-bottom-width:thin;border-right-width:2pt;border-left-width:2pt"},
        {"border-style: solid dotted none",
         "border-top-style:solid;border-right-style:dotted;border-left-style:dotted;border-bottom-style:"
         "none"},
        {"border-color: red",
         "border-top-color:red;border-bottom-color:red;border-right-color:red;border-left-color:red"},
        {"border-color: red 12pt", "border-top-color:red;border-bottom-color:red"},
    };
    ExpectBlocks(std::begin(cases), std::end(cases));
}

// The box rule checks a word once for all the sides it goes to: the four
// longhands of each box shorthand must take the same values.
TEST(ShorthandExpansion, TheLonghandsOfABoxShorthandTakeTheSameValues) {
    static const PropertyId groups[][4] = {
        {prop::MarginTop, prop::MarginRight, prop::MarginBottom, prop::MarginLeft},
        {prop::PaddingTop, prop::PaddingRight, prop::PaddingBottom, prop::PaddingLeft},
        {prop::BorderTopWidth, prop::BorderRightWidth, prop::BorderBottomWidth, prop::BorderLeftWidth},
        {prop::BorderTopStyle, prop::BorderRightStyle, prop::BorderBottomStyle, prop::BorderLeftStyle},
        {prop::BorderTopColor, prop::BorderRightColor, prop::BorderBottomColor, prop::BorderLeftColor},
    };
    for (const auto& group : groups) {
        for (const PropertyId id : group) {
            EXPECT_EQ(DescribeAcceptedValues(id), DescribeAcceptedValues(group[0]))
                << GetPropertyName(id);
            for (const char* word : {"1pt", "THIN", "solid", "red", "#fff", "auto", "12", "-1em"})
                EXPECT_EQ(IsValidValue(id, word), IsValidValue(group[0], word))
                    << GetPropertyName(id) << " " << word;
        }
    }
}

TEST(ShorthandExpansion, BorderGroupsWordsByCountsAndPosition) {
    static const BlockCase cases[] = {
        {"border: 1pt solid red",
         "border-top-width:1pt;border-bottom-width:1pt;border-right-width:1pt;border-left-width:1pt;"
         "border-top-style:solid;border-bottom-style:solid;border-right-style:solid;border-left-style:"
         "solid;"
         "border-top-color:red;border-bottom-color:red;border-right-color:red;border-left-color:red"},
        // Widths would be "solid", styles "1pt": both refused.
        {"border: solid 1pt red",
         "border-top-color:red;border-bottom-color:red;border-right-color:red;border-left-color:red"},
        // "thin" is no length: styles get "thin", colors "solid" and "red".
        {"border: thin solid red", "border-right-color:red;border-left-color:red"},
        {"border: 1pt SOLID",
         "border-top-width:1pt;border-bottom-width:1pt;border-right-width:1pt;border-left-width:1pt;"
         "border-top-style:SOLID;border-bottom-style:SOLID;border-right-style:SOLID;border-left-style:"
         "SOLID"},
        {"border: 1pt 2pt 3pt 4pt 5pt solid",
         "border-top-style:solid;border-bottom-style:solid;border-right-style:solid;border-left-style:"
         "solid"},
        {"border: red blue",
         "border-top-color:red;border-bottom-color:red;border-right-color:blue;border-left-color:blue"},
        {"border-top: 1pt solid red",
         "border-top-width:1pt;border-top-style:solid;border-top-color:red"},
        {"border-top: red", "border-top-color:red"},
        {"border-top: solid", "border-top-style:solid"},
        {"border-top: thin solid red", ""},
        {"border-right: 1pt dashed blue extra",
         "border-right-width:1pt;border-right-style:dashed;border-right-color:blue"},
        {"border-bottom: 2pt none", "border-bottom-width:2pt;border-bottom-style:none"},
        {"border-left: 1pt red", "border-left-width:1pt;border-left-color:red"},
    };
    ExpectBlocks(std::begin(cases), std::end(cases));
}

TEST(ShorthandExpansion, ListStyleBackgroundAndTextDecoration) {
    static const BlockCase cases[] = {
        {"list-style: square inside", "list-style-type:square;list-style-position:inside"},
        {"list-style: outside decimal-leading-zero",
         "list-style-position:outside;list-style-type:decimal-leading-zero"},
        {"list-style: disc circle", "list-style-type:disc;list-style-type:circle"},
        {"list-style: none", ""},
        {"list-style: hebrew", ""},
        {"list-style: Square", ""},
        {"background: url(a.png) no-repeat #ff0000", "background-color:#ff0000"},
        {"background: url(a.png)", ""},
        {"background: red blue", "background-color:red"},
        {"background: Red", ""},
        {"text-decoration: underline overline", "text-decoration:underline"},
        {"text-decoration: blink", ""},
        {"text-decoration: line-through underline", "text-decoration:line-through underline"},
        {"text-decoration: none", "text-decoration:none"},
        {"text-decoration: Underline", ""},
    };
    ExpectBlocks(std::begin(cases), std::end(cases));
}

// A quoted name runs to its closing quote, or to the end if there is none; an unquoted one stops
// at the first space or comma, so Times New Roman gives Times.
TEST(ShorthandExpansion, FontFamilyTakesTheFirstName) {
    static const BlockCase cases[] = {
        {"font-family: 'Arial', 'Times'", "font-family:Arial"},
        {"font-family: \"Courier New\"", "font-family:Courier New"},
        {"font-family: \"Arial\"", "font-family:Arial"},
        {"font-family: 'Arial", "font-family:Arial"},
        {"font-family: 'Times New Roman', serif", "font-family:Times New Roman"},
        {"font-family: Times New Roman, serif", "font-family:Times"},
        {"font-family: Arial,Helvetica", "font-family:Arial"},
        {"font-family: M\xFCller, serif", "font-family:M\xFCller"},
        // An empty name makes no declaration, and no later name is tried.
        {"font-family: '', Arial", ""},
        {"font-family: ' ', Arial", ""},
        // Nothing but quotes once the outer pair is gone: no name either.
        {"font-family: '\"'", ""},
        {"font-family: '\" \"'", ""},
        {"font-family: \"'\"", ""},
    };
    ExpectBlocks(std::begin(cases), std::end(cases));
}

TEST(ShorthandExpansion, FontSortsWordsIntoLonghands) {
    static const BlockCase cases[] = {
        {"font: bold italic 12pt/14pt Arial, sans-serif",
         "font-weight:bold;font-style:italic;font-size:12pt;line-height:14pt;font-family:Arial"},
        {"font: 12pt/1.2 Arial", "font-size:12pt;font-family:Arial"},
        {"font: 12pt 'Times New Roman', serif", "font-size:12pt;font-family:Times New Roman"},
        {"font: x-large Arial", "font-family:x-large"},
        {"font: 12pt 'Foo Normal Bar'", "font-size:12pt;font-family:Foo Normal Bar;font-style:normal"},
        {"font: BOLD 12PT Arial", "font-weight:bold;font-size:12pt;font-family:Arial"},
        {"font: small-caps 900 12 Arial",
         "font-variant:small-caps;font-weight:900;font-size:12;font-family:Arial"},
        {"font: normal 10pt Arial Black", "font-style:normal;font-size:10pt;font-family:Arial"},
        // An unclosed quote gives the font shorthand no family.
        {"font: 12pt 'Arial", "font-size:12pt"},
        {"font: 12pt 'Arial Narrow", "font-size:12pt;font-family:Narrow"},
        {"font: 12pt Mono 'Arial'", "font-size:12pt;font-family:Mono"},
        {"font: 12pt '\"' Arial", "font-size:12pt"},
    };
    ExpectBlocks(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace rv12

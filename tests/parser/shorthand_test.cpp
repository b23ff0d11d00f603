#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/sheet_dump.h"
#include "parser/shorthands.h"

namespace rv12 {
namespace {

using test::DumpBlock;

struct BlockCase {
    const char* block;
    const char* expected;
};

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
        {"\"a b'", "[a][b]"}, {"'a", "['a]"},     {"'", ""},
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
        {"margin: 1pt", "47:1pt;49:1pt;48:1pt;50:1pt"},
        {"margin: 1pt 2pt", "47:1pt;49:1pt;48:2pt;50:2pt"},
        {"margin: 1pt 2pt 3pt", "47:1pt;48:2pt;50:2pt;49:3pt"},
        {"margin: 1pt 2pt 3pt 4pt", "47:1pt;48:2pt;49:3pt;50:4pt"},
        {"margin: 1pt 2pt 3pt 4pt 5pt", ""},
        {"margin: 0", ""},
        {"margin: 1pt 0", "47:1pt;49:1pt"},
        {"margin: '1pt   2pt'", "47:1pt;49:1pt;48:2pt;50:2pt"},
        {"padding: 1pt 2pt 3pt 4pt", "61:1pt;62:2pt;63:3pt;64:4pt"},
        {"border-width: thin 2pt", "16:thin;18:thin;17:2pt;19:2pt"},
        {"border-style: solid dotted none", "12:solid;13:dotted;15:dotted;14:none"},
        {"border-color: red", "8:red;10:red;9:red;11:red"},
        {"border-color: red 12pt", "8:red;10:red"},
    };
    ExpectBlocks(std::begin(cases), std::end(cases));
}

TEST(ShorthandExpansion, BorderGroupsWordsByCountsAndPosition) {
    static const BlockCase cases[] = {
        {"border: 1pt solid red",
         "16:1pt;18:1pt;17:1pt;19:1pt;"
         "12:solid;14:solid;13:solid;15:solid;"
         "8:red;10:red;9:red;11:red"},
        // Widths would be "solid", styles "1pt": both refused.
        {"border: solid 1pt red", "8:red;10:red;9:red;11:red"},
        // "thin" is no length: styles get "thin", colors "solid" and "red".
        {"border: thin solid red", "9:red;11:red"},
        {"border: 1pt SOLID", "16:1pt;18:1pt;17:1pt;19:1pt;12:SOLID;14:SOLID;13:SOLID;15:SOLID"},
        {"border: 1pt 2pt 3pt 4pt 5pt solid", "12:solid;14:solid;13:solid;15:solid"},
        {"border: red blue", "8:red;10:red;9:blue;11:blue"},
        {"border-top: 1pt solid red", "16:1pt;12:solid;8:red"},
        {"border-top: red", "8:red"},
        {"border-top: solid", "12:solid"},
        {"border-top: thin solid red", ""},
        {"border-right: 1pt dashed blue extra", "17:1pt;13:dashed;9:blue"},
        {"border-bottom: 2pt none", "18:2pt;14:none"},
        {"border-left: 1pt red", "19:1pt;11:red"},
    };
    ExpectBlocks(std::begin(cases), std::end(cases));
}

TEST(ShorthandExpansion, ListStyleBackgroundAndTextDecoration) {
    static const BlockCase cases[] = {
        {"list-style: square inside", "46:square;45:inside"},
        {"list-style: outside decimal-leading-zero", "45:outside;46:decimal-leading-zero"},
        {"list-style: disc circle", "46:disc;46:circle"},
        {"list-style: none", ""},
        {"list-style: hebrew", ""},
        {"list-style: Square", ""},
        {"background: url(a.png) no-repeat #ff0000", "2:#ff0000"},
        {"background: url(a.png)", ""},
        {"background: red blue", "2:red"},
        {"background: Red", ""},
        {"text-decoration: underline overline", "75:underline"},
        {"text-decoration: blink", ""},
        {"text-decoration: line-through underline", "75:line-through underline"},
        {"text-decoration: none", "75:none"},
        {"text-decoration: Underline", ""},
    };
    ExpectBlocks(std::begin(cases), std::end(cases));
}

TEST(ShorthandExpansion, FontFamilyTakesTheFirstName) {
    static const BlockCase cases[] = {
        {"font-family: 'Arial', 'Times'", "33:Arial"},
        {"font-family: \"Courier New\"", "33:Courier New"},
        {"font-family: \"Arial\"", "33:Arial"},
        {"font-family: 'Arial", "33:Arial"},
        {"font-family: 'Times New Roman', serif", "33:Times New Roman"},
        {"font-family: Times New Roman, serif", "33:Times"},
        {"font-family: Arial,Helvetica", "33:Arial"},
        {"font-family: M\xFCller, serif", "33:M\xFCller"},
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
         "39:bold;37:italic;34:12pt;43:14pt;33:Arial"},
        {"font: 12pt/1.2 Arial", "34:12pt;33:Arial"},
        {"font: 12pt 'Times New Roman', serif", "34:12pt;33:Times New Roman"},
        {"font: x-large Arial", "33:x-large"},
        {"font: 12pt 'Foo Normal Bar'", "34:12pt;33:Foo Normal Bar;37:normal"},
        {"font: BOLD 12PT Arial", "39:bold;34:12pt;33:Arial"},
        {"font: small-caps 900 12 Arial", "38:small-caps;39:900;34:12;33:Arial"},
        {"font: normal 10pt Arial Black", "37:normal;34:10pt;33:Arial"},
        // An unclosed quote gives the font shorthand no family.
        {"font: 12pt 'Arial", "34:12pt"},
        {"font: 12pt 'Arial Narrow", "34:12pt;33:Narrow"},
        {"font: 12pt Mono 'Arial'", "34:12pt;33:Mono"},
        {"font: 12pt '\"' Arial", "34:12pt"},
    };
    ExpectBlocks(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace rv12

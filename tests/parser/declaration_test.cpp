#include <gtest/gtest.h>

#include <string>

#include "parser/value_tests.h"
#include "support/sheet_dump.h"

namespace rv12 {
namespace {

using testing::DumpBlock;

// A block's text without its braces, and the dump it must give: the kept declarations joined by
// ";", or "null" when there is no text at all.
struct BlockCase {
    const char* block;
    const char* expected;
};

TEST(DeclarationParsing, CleansPairsAndChecksValues) {
    static const BlockCase cases[] = {
        {"color: Red", "color:Red"},
        {"COLOR: red", "color:red"},
        {"Color: RED", "color:RED"},
        {"color : red ;", "color:red"},
        {"color:     red", "color:red"},
        {"color: red; font-size: 12pt", "color:red;font-size:12pt"},
        {"color: red; color: blue", "color:red;color:blue"},
        // "!" is dropped, so "!important" is one more word of the value.
        {"font-weight: bold !important", ""},
        {"width: 12pt !important", "width:12pt important"},
        {"margin-left: 0", ""},
        {"width: .5in", ""},
        {"text-indent: -1.5em", "text-indent:-1.5em"},
        {"width: 50%", "width:50%"},
        {"width: 12PT", "width:12PT"},
        {"font-size: 12", "font-size:12"},
        {"background-image: url(a.png)", ""},
        {"font-family: Times:Bold", "font-family:TimesBold"},
        // Only name bytes make a name; other bytes vanish from it.
        {"col_or: red", "color:red"},
        {"colour: red", ""},
        // Bytes outside the value classes vanish from values.
        {"color: r_e@d", "color:red"},
        // Bytes 0x80 and up are kept: a face name keeps its letters.
        {"font-family: M\xFCller", "font-family:M\xFCller"},
        {"quotes: \xAB \xBB", "quotes:\xAB \xBB"},
        // Each space inside a value stays.
        {"quotes: a  b ", "quotes:a  b"},
        {"color red", ""},
        {":red", ""},
        {"color:", ""},
        {"color: red; :blue; width 1pt; font-size: 12pt", "color:red;font-size:12pt"},
        {";;;", ""},
        {"", "null"},
        {"outline: thin solid red", ""},
        {"outline-width: hidden", ""},
        {"display: TABLE-CELL", "display:TABLE-CELL"},
        // A custom property's pair, whatever its name and value hold, ends at its ";".
        {"--main: red; color: blue", "color:blue"},
        {"--a; color: red", "color:red"},
        {"--x y: z: w; color: red", "color:red"},
        {"--:red;color:red", "color:red"},
        {"--color:red", ""},
        {"- -color: red; color: red", "color:red"},
        {"-webkit-color: red; color: red", "color:red"},
    };
    for (const BlockCase& c : cases) EXPECT_EQ(DumpBlock(c.block), c.expected) << "block: " << c.block;
}

// The table matches without regard to letter case: "RED" and "2MM" pass here although IsColor and
// IsLength refuse capitals, so a value must be lowered before it reaches them. Similar properties
// can still differ: "invert" suits outline-color but not color, and a bare "12" suits font-size
// but not width.
TEST(DeclarationParsing, ValueTableAcceptsWhatEachPropertyTakes) {
    static const struct {
        PropertyId id;
        const char* value;
        bool accepted;
    } cases[] = {
        {prop::BackgroundAttachment, "fixed", true},
        {prop::BackgroundAttachment, "auto", false},
        {prop::BackgroundColor, "#fff", true},
        {prop::BorderLeftColor, "RED", true},
        {prop::TextDecorationColor, "rgb(1,2,3)", true},
        {prop::Color, "invert", false},
        {prop::BorderCollapse, "separate", true},
        {prop::BorderCollapse, "none", false},
        {prop::BorderSpacing, "1pt", true},
        {prop::MarginTop, "auto", false},
        {prop::PaddingLeft, "2MM", true},
        {prop::Width, "12", false},
        {prop::BorderTopStyle, "groove", true},
        {prop::OutlineStyle, "outset", true},
        {prop::BorderTopStyle, "thin", false},
        {prop::BorderBottomWidth, "thick", true},
        {prop::OutlineWidth, "2px", true},
        {prop::BorderTopWidth, "solid", false},
        {prop::Top, "auto", true},
        {prop::Height, "1in", true},
        {prop::Left, "none", false},
        {prop::CaptionSide, "bottom", true},
        {prop::CaptionSide, "left", false},
        {prop::Clear, "both", true},
        {prop::Clear, "auto", false},
        {prop::Direction, "rtl", true},
        {prop::Display, "list-item", true},
        {prop::Display, "table-caption", true},
        {prop::Display, "compact", false},
        {prop::Display, "marker", false},
        {prop::EmptyCells, "hide", true},
        {prop::Float, "right", true},
        {prop::Float, "both", false},
        {prop::FontFamily, "anything at all", true},
        {prop::Quotes, "x", true},
        {prop::TextDecoration, "", false},
        {prop::FontSize, "12", true},
        {prop::FontSize, "9pt", true},
        {prop::FontSize, "large", false},
        {prop::FontStyle, "Oblique", true},
        {prop::FontStyle, "bold", false},
        {prop::FontVariant, "small-caps", true},
        {prop::FontWeight, "900", true},
        {prop::FontWeight, "light", true},
        {prop::FontWeight, "950", false},
        {prop::LetterSpacing, "normal", true},
        {prop::LineHeight, "14pt", true},
        {prop::LineHeight, "1.2", false},
        {prop::WordSpacing, "auto", false},
        {prop::ListStylePosition, "inside", true},
        {prop::ListStyleType, "georgian", true},
        {prop::ListStyleType, "hebrew", false},
        {prop::ListStyleType, "none", true},
        {prop::Orphans, "2", true},
        {prop::Widows, "-2", false},
        {prop::OutlineColor, "invert", true},
        {prop::OutlineColor, "blue", true},
        {prop::Overflow, "scroll", true},
        {prop::PageBreakBefore, "always", true},
        {prop::PageBreakAfter, "left", true},
        {prop::PageBreakInside, "always", false},
        {prop::PageBreakInside, "avoid", true},
        {prop::Position, "fixed", true},
        {prop::TableLayout, "fixed", true},
        {prop::TextAlign, "justify", true},
        {prop::TextAlign, "-konq-center", false},
        {prop::TextTransform, "capitalize", true},
        {prop::UnicodeBidi, "bidi-override", true},
        {prop::VerticalAlign, "text-bottom", true},
        {prop::VerticalAlign, "center", false},
        {prop::Visibility, "collapse", true},
        {prop::WhiteSpace, "nowrap", true},
        {prop::ZIndex, "auto", true},
        {prop::ZIndex, "10", true},
        {prop::ZIndex, "1pt", false},
        // Properties the import does not use take nothing.
        {prop::BackgroundImage, "none", false},
        {prop::Cursor, "auto", false},
        {prop::MarkerOffset, "1pt", false},
        {prop::Margin, "1pt", false},
        {prop::Outline, "thin", false},
        {0, "red", false},
    };
    // The message carries both id and value, since many properties have several rows.
    for (const auto& c : cases)
        EXPECT_EQ(IsValidValue(c.id, c.value), c.accepted)
            << "property " << c.id << ", value " << c.value;
}

TEST(DeclarationParsing, DescribesAcceptedValuesFromTheValueTable) {
    EXPECT_EQ(DescribeAcceptedValues(prop::MarginTop), "a length (pt, px, pc, in, cm, em, mm or %)");
    EXPECT_EQ(DescribeAcceptedValues(prop::BorderTopWidth),
              "thin, medium, thick or a length (pt, px, pc, in, cm, em, mm or %)");
    EXPECT_EQ(DescribeAcceptedValues(prop::CaptionSide), "top or bottom");
    EXPECT_EQ(DescribeAcceptedValues(prop::FontSize),
              "a length (pt, px, pc, in, cm, em, mm or %) or an integer");
    EXPECT_EQ(DescribeAcceptedValues(prop::OutlineColor),
              "invert or a color (a name, #rgb, #rrggbb or rgb(...))");
    EXPECT_EQ(DescribeAcceptedValues(prop::Cursor), "nothing (the import does not use it)");
}

// A capital anywhere in a value is lowered before the checks, whether the
// value is short or long; bytes of 0x80 and up are no capitals.
TEST(ValueTests, ValuesAreCheckedLoweredWhereverTheirCapitalsAre) {
    static const struct {
        PropertyId id;
        const char* keyword;
    } cases[] = {
        {prop::WhiteSpace, "pre"},
        {prop::ListStyleType, "disc"},
        {prop::ListStyleType, "circle"},
        {prop::ListStyleType, "armenian"},
        {prop::ListStyleType, "lower-roman"},
        {prop::ListStyleType, "decimal-leading-zero"},
    };
    for (const auto& c : cases) {
        const std::string keyword = c.keyword;
        for (size_t i = 0; i < keyword.size(); ++i) {
            std::string value = keyword;
            if (value[i] == '-') continue;
            value[i] = char(value[i] - 'a' + 'A');
            EXPECT_TRUE(IsValidValue(c.id, value)) << value;
            EXPECT_FALSE(IsValidValue(c.id, value + "x")) << value;
        }
    }
    EXPECT_TRUE(IsValidValue(prop::Width, "12345678901234.5PT"));
    EXPECT_FALSE(IsValidValue(prop::ListStyleType, "\xC4isc"));  // 0xC4 is no "D"
    EXPECT_FALSE(IsValidValue(prop::ListStyleType, "lower-rom\xC1n"));
}

// One text and the answer expected for it; shared by the value tests below.
struct TestCase {
    const char* text;
    bool expected;
};

TEST(ValueTests, IsLength) {
    static const TestCase cases[] = {
        {"12pt", true},   {"12px", true},  {"1pc", true},    {"1in", true},    {"2cm", true},
        {"2em", true},    {"5mm", true},   {"50%", true},    {"-1.5em", true}, {"1.2.3mm", true},
        {"5%x", true},    {"12ptx", true}, {"-pt", true},    {"12PT", false},  {"0", false},
        {"12", false},    {"", false},     {"pt", false},    {".5in", false},  {"12p", false},
        {"12 pt", false}, {"-", false},    {"--1pt", false}, {"12ex", false},  {"+1pt", false},
    };
    for (const TestCase& c : cases) EXPECT_EQ(IsLength(c.text), c.expected) << "text: " << c.text;
}

TEST(ValueTests, IsInteger) {
    static const TestCase cases[] = {
        {"12", true},   {"0", true},    {"007", true}, {"-1", false},
        {"1.0", false}, {"12a", false}, {" 1", false}, {"", false},
    };
    for (const TestCase& c : cases) EXPECT_EQ(IsInteger(c.text), c.expected) << "text: " << c.text;
}

TEST(ValueTests, IsColor) {
    static const TestCase cases[] = {
        {"red", true},   {"blue", true},    {"red \t", true},      {"Red", false},
        {"#fff", true},  {"#FfFfFf", true}, {"#fff ", true},       {"#ffff", false},
        {"#ggg", false}, {"#ff", false},    {"#", false},          {"rgb(1,2,3)", true},
        {"rgbx", true},  {"rgb", true},     {"RGB(1,2,3)", false}, {"rg", false},
        {"", false},     {"redd", false},   {"12pt", false},
    };
    for (const TestCase& c : cases) EXPECT_EQ(IsColor(c.text), c.expected) << "text: " << c.text;
}

TEST(ValueTests, IsBorderStyleLowersFirst) {
    static const TestCase cases[] = {
        {"none", true},      {"hidden", true},   {"DOTTED", true},
        {"Outset", true},    {"inherit", false}, {"thin", false},
        {"xx-small", false}, {"", false},        {"solidsolidsolidsolidsolid", false},
    };
    for (const TestCase& c : cases) EXPECT_EQ(IsBorderStyle(c.text), c.expected) << "text: " << c.text;
}

}  // namespace
}  // namespace rv12

#include "units/color.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "platform/platform.h"

namespace rv12 {
namespace {

// One input and its number; kNoColor as the number means that the text must be refused.
struct ColorCase {
    const char* text;
    ColorValue expected;
};

// Takes pointer and count because the tables differ in length. A mismatch does not stop the loop,
// and the quotes in the message make trailing spaces visible.
void ExpectColors(const ColorCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(ParseColor(cases[i].text), cases[i].expected) << "text: \"" << cases[i].text << "\"";
    }
}

TEST(ParseColor, NamesIgnoreCaseAndTrailingSpace) {
    static const ColorCase kCases[] = {
        {"red", 0x000000FF},       {"RED", 0x000000FF},
        {"Red", 0x000000FF},       {"navy", 0x00800000},
        {"indigo", 0x0082004B},    {"crimson", 0x003C14DC},
        {"grey", 0x00808080},      {"gray", 0x00808080},
        {"lime", 0x0000FF00},      {"red  \t\r\n\v\f", 0x000000FF},
        {"  red", kNoColor},  // leading white space is not removed
        {"transparent", kNoColor}, {"inherit", kNoColor},
        {"reddish", kNoColor},     {"", kNoColor},
        {" \t ", kNoColor},
    };
    ExpectColors(kCases, std::size(kCases));
    EXPECT_EQ(ParseColor(static_cast<const char*>(nullptr)), kNoColor);
}

TEST(ParseColor, HashForms) {
    static const ColorCase kCases[] = {
        {"#ff0000", 0x000000FF},
        {"#F00", 0x000000FF},
        {"#FF0000", 0x000000FF},
        {"#000080", 0x00800000},
        {"#4b0082", 0x0082004B},
        {"#123", 0x00332211},
        {"#ff0000 ", 0x000000FF},
        {"#12345", kNoColor},
        {"#1234567", kNoColor},
        {"#", kNoColor},
        {"#12", kNoColor},
        // Read like a base-16 strtol of the six characters.
        {"#zzzzzz", 0},           // no digit: black
        {"#ff00zz", 0x0000FF00},  // digits stop at the first non-digit: 0xff00
        {"# 00080", 0x00800000},  // leading white space skipped
        {"#0x00ff", 0x00FF0000},  // prefix skipped
        {"#0xzzzz", 0},           // a prefix without digits reads the "0"
        {"#+0000f", 0x000F0000},
        {"#-00001", 0x00FFFFFF},  // negated: the low 24 bits of -1
        {"#-10000", 0x000000FF},  // -0x10000: red is the high byte 0xff
        {"#0-1234", 0},
    };
    ExpectColors(kCases, std::size(kCases));
}

TEST(ParseColor, RgbForms) {
    static const ColorCase kCases[] = {
        {"rgb(255,0,0)", 0x000000FF},
        {"RGB( 255 , 0 , 0 )", 0x000000FF},
        {"rgb(1,2,3)", 0x00030201},
        {"rgb(1,2,3x", 0x00030201},    // nothing after the third number is examined
        {"rgb(300,0,0)", 0x000000FF},  // limited to 255
        {"rgb(100%,50%,0%)", 0x000080FF},
        {"rgb(50.5%,0,0)", 129},
        {"rgb(1.5,0,0)", 4},  // a decimal point also means percent
        {"rgb(99.8%,0,0)", 254},
        {"rgb(99.99%,0,0)", 255},
        {"rgb(50%,128,0)", 0x0000FF80},  // 128 read as a percentage, limited
        {"rgb(50%,20%,30)", 0x004D3380},
        {"rgb(255,0,0", kNoColor},  // must not end right after a number
        {"rgb(1,2,3 ", kNoColor},   // trailing space removed first
        {"rgb(1,2,3%", kNoColor},
        {"rgb(10,20%,30)", kNoColor},  // percent after a plain first component
        {"rgb(1,2.5,3)", kNoColor},
        {"rgb(1.,0,0)", kNoColor},
        {"rgb(1.", kNoColor},
        {"rgb(1", kNoColor},
        {"rgb(", kNoColor},
        {"rgb(,0,0)", kNoColor},
        {"rgb(-1,0,0)", kNoColor},
        {"rgb(1 2 3)", kNoColor},
        {"rgb(1%%,2,3)", kNoColor},
        {"rgb (1,2,3)", kNoColor},
        {"rgb", kNoColor},
    };
    ExpectColors(kCases, std::size(kCases));
}

// Components are computed as with unbounded integers: long digit runs
// neither wrap nor divide by zero, and every fraction digit counts.
TEST(ParseColor, RgbLongNumbersAreExact) {
    // 4294967296 is 2 to the 32nd and would wrap to 0 in 32 bits; here it is limited to 255. For
    // the last rows, 10/51 percent of 255 is exactly 0.5, so the value ending in 2549 lies just
    // below and gives 0, and the one ending in 2550 lies just above and gives 1.
    static const ColorCase kCases[] = {
        {"rgb(1.000000000000000000000000000000%,0,0)", 3},
        {"rgb(4294967296,0,0)", 255},
        {"rgb(4294967296%,0,0)", 255},
        {"rgb(99999999999999999999999999999999,1,2)", 0x000201FF},
        {"rgb(0.0000000000000000000000000000001%,0,0)", 0},
        // 10/51 percent is exactly where 0 turns into 1.
        {"rgb(0.1960784313725490196078431372549%,0,0)", 0},
        {"rgb(0.1960784313725490196078431372550%,0,0)", 1},
        {"rgb(0%,100.196%,100.0000000000000000000000000000000000000001%)", 0x00FFFF00},
    };
    ExpectColors(kCases, std::size(kCases));
}

TEST(ParseColor, ViewReadsUpToZeroByte) {
    EXPECT_EQ(ParseColor(std::string_view("red\0xyz", 7)), 0x000000FF);
    EXPECT_EQ(ParseColor(std::string_view("#ff0000junk", 7)), 0x000000FF);
    // The zero byte after texts of every length up to past two words, and
    // bytes after it that would make no color.
    for (size_t after = 0; after <= 20; ++after) {
        for (const std::string color : {"red", "#00f", "#0000ff", "rgb(255,0,0)"}) {
            const std::string text = color + std::string(1, '\0') + std::string(after, 'x');
            EXPECT_EQ(ParseColor(std::string_view(text)), ParseColor(color.c_str()))
                << color << " and " << after << " bytes after its zero";
        }
    }
    EXPECT_EQ(ParseColor(std::string_view("\0red", 4)), kNoColor);
}

// A color keyword and the index that GetSysColor takes for it.
struct SystemColorCase {
    const char* name;
    int index;
};

constexpr SystemColorCase kSystemColors[] = {
    {"activeborder", 10},    {"activecaption", 2},      {"appworkspace", 12},     {"background", 1},
    {"buttonface", 15},      {"buttonhighlight", 20},   {"buttontext", 18},       {"captiontext", 9},
    {"greytext", 17},        {"highlight", 13},         {"highlighttext", 14},    {"inactiveborder", 11},
    {"inactivecaption", 3},  {"infobackground", 24},    {"infotext", 23},         {"menu", 4},
    {"menutext", 7},         {"scrollbar", 0},          {"threeddarkshadow", 21}, {"threedface", 15},
    {"threedhighlight", 20}, {"threedlightshadow", 22}, {"threedshadow", 16},     {"window", 5},
    {"windowframe", 6},      {"windowtext", 8},
};

TEST(ColorText, RedGreenBlueInLowerCaseWithoutTheTopByte) {
    EXPECT_EQ(ColorText(0x000000FF), "#ff0000");
    EXPECT_EQ(ColorText(0x00ABCDEF), "#efcdab");
    // The top byte 0x50 is ignored; the low byte 03 is red and comes first.
    EXPECT_EQ(ColorText(0x50010203), "#030201");
    char buffer[kColorTextSize];
    // The returned length excludes the terminator, which the next check needs in the buffer.
    EXPECT_EQ(ColorText(0x00102030, buffer), 7u);
    EXPECT_STREQ(buffer, "#302010");
}

TEST(FormatSystemColor, RedGreenBlueInLowerCaseHex) {
    // If each listed color had equal red and blue, swapping the two would go unnoticed, so the
    // palette must hold at least one that differs.
    bool sawUnequalRedBlue = false;
    for (const SystemColorCase& c : kSystemColors) {
        const DWORD color = GetSysColor(c.index);
        const unsigned red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
        // Room for "#", six digits and the terminator.
        char expected[8];
        std::snprintf(expected, sizeof expected, "#%02x%02x%02x", red, green, blue);
        EXPECT_EQ(FormatSystemColor(c.index), expected) << "index " << c.index;
        sawUnequalRedBlue = sawUnequalRedBlue || red != blue;
    }
    EXPECT_TRUE(sawUnequalRedBlue) << "palette cannot show the byte order";
}

TEST(ColorTable, SystemColorsComeFromThePalette) {
    const ColorTable& table = ColorTable::Get();
    for (const SystemColorCase& c : kSystemColors) {
        const std::string* text = table.Find(c.name);
        // Stops the test on a missing name, because the text is dereferenced next.
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(*text, FormatSystemColor(c.index)) << c.name;
        // Formatting and parsing back gives the palette's own 0x00BBGGRR.
        EXPECT_EQ(ParseColor(c.name), static_cast<ColorValue>(GetSysColor(c.index) & 0xFFFFFF))
            << c.name;
    }
    // Upper case and a trailing space are handled by the parser, since the table itself finds just
    // the exact name.
    EXPECT_EQ(ParseColor("WINDOW "), static_cast<ColorValue>(GetSysColor(COLOR_WINDOW) & 0xFFFFFF));
}

TEST(ColorTable, NamedColorTexts) {
    static const struct {
        const char* name;
        const char* text;
    } kNamed[] = {
        {"black", "#000000"},  {"green", "#008000"},   {"silver", "#c0c0c0"}, {"lime", "#00ff00"},
        {"gray", "#808080"},   {"grey", "#808080"},    {"olive", "#808000"},  {"white", "#ffffff"},
        {"yellow", "#ffff00"}, {"maroon", "#800000"},  {"navy", "#000080"},   {"red", "#ff0000"},
        {"blue", "#0000ff"},   {"purple", "#800080"},  {"teal", "#008080"},   {"fuchsia", "#ff00ff"},
        {"aqua", "#00ffff"},   {"crimson", "#dc143c"}, {"indigo", "#4b0082"},
    };
    const ColorTable& table = ColorTable::Get();
    for (const auto& c : kNamed) {
        const std::string* text = table.Find(c.name);
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(*text, c.text) << c.name;
    }
}

// The table neither folds case, trims nor accepts a prefix; a caller has to prepare the name
// first.
TEST(ColorTable, FindIsExact) {
    const ColorTable& table = ColorTable::Get();
    EXPECT_TRUE(table.Contains("red"));
    EXPECT_FALSE(table.Contains("Red"));
    EXPECT_FALSE(table.Contains("red "));
    EXPECT_FALSE(table.Contains("re"));
    // The length of 4 includes the zero byte, which counts as a character here, whereas ParseColor
    // stops at it.
    EXPECT_FALSE(table.Contains(std::string_view("red\0", 4)));
    EXPECT_FALSE(table.Contains(""));
    EXPECT_FALSE(table.Contains("transparent"));
}

}  // namespace
}  // namespace rv12

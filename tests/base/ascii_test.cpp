#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/ascii.h"

namespace rv12 {
namespace {

TEST(Ascii, OnlyLettersFold) {
    static const struct {
        const char* text;
        const char* other;
        bool equal;
    } kCases[] =
        {
            {"red", "red", true},   {"red", "RED", true},    {"Red", "rEd", true},
            {"red", "red ", false}, {"red", "re", false},    {"", "", true},
            {"a-b", "a\rb", false},                           // '\r' | 0x20 is '-': only letters fold
            {"a@b", "a`b", false},                            // '@' and '`' differ by 0x20 too
            {"[x]", "{x}", false},  {"\xC0", "\xE0", false},  // beyond ASCII: by value
        };
    for (const auto& c : kCases) {
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.text, c.other), c.equal)
            << "«" << c.text << "» vs «" << c.other << "»";
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.other, c.text), c.equal)
            << "«" << c.other << "» vs «" << c.text << "»";
    }
    EXPECT_FALSE(EqualsIgnoringAsciiCase(std::string_view("re\0d", 4), "re"));
}

TEST(Ascii, WideUnitsFoldOnlyInAscii) {
    EXPECT_TRUE(EqualsIgnoringAsciiCase(std::u16string_view(u"[normal]"), "[NORMAL]"));
    EXPECT_TRUE(EqualsIgnoringAsciiCase(std::u16string_view(u"[NoRmAl]"), "[NORMAL]"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(std::u16string_view(u"[NORMAL] "), "[NORMAL]"));
    // A unit whose low byte is a letter is no letter.
    EXPECT_FALSE(EqualsIgnoringAsciiCase(std::u16string_view(u"\u014E"), "N"));
    // Where char is signed, "\xC3" widens to 0xFFC3, so bytes must be widened as unsigned values
    // for these two to differ.
    EXPECT_FALSE(EqualsIgnoringAsciiCase(std::u16string_view(u"\uFFC3"), "\xC3"));
    EXPECT_EQ(LowerAscii(u'Z'), u'z');
    // 0x15A has the low byte of 'Z' and must come back unchanged.
    EXPECT_EQ(LowerAscii(char16_t(0x5A + 0x100)), char16_t(0x15A));
}

}  // namespace
}  // namespace rv12

// The ANSI code page as the filter converts, held to the bytes Windows
// gives: a table made once under Windows (code_page/cp1252.txt) against
// this build's conversions, every unit, surrogate pair and byte; and the
// characters that Windows would map to look-alikes without being told not to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/code_page/table.h"
#include "platform/platform.h"

namespace rv12::testing {
namespace {

std::string CommittedTable() {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "code_page" / "cp1252.txt";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path.string();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Hex(const std::string& bytes) {
    std::string text;
    char piece[4];
    for (unsigned char b : bytes) {
        std::snprintf(piece, sizeof piece, "%02X", b);
        text += piece;
    }
    return text.empty() ? "(nothing)" : text;
}

std::string Hex(const WideString& units) {
    std::string text;
    char piece[8];
    for (WCHAR u : units) {
        std::snprintf(piece, sizeof piece, "%04X", unsigned(u));
        text += piece;
    }
    return text.empty() ? "(nothing)" : text;
}

TEST(CodePageTable, EveryUnitPairAndByteConvertsAsOnWindows) {
    const std::string text = CommittedTable();
    CodePageTable expected;
    ASSERT_EQ(ParseTable(text, expected), "");
    // The format reads back what it writes.
    ASSERT_EQ(FormatTable(expected), text);

    const CodePageTable measured = MeasureCodePage();
    ASSERT_EQ(measured.codePage, expected.codePage) << "the system's ANSI code page is not the table's";
    int differences = 0;
    for (size_t u = 0; u < expected.unitBytes.size() && differences < 20; ++u) {
        if (measured.unitBytes[u] == expected.unitBytes[u]) continue;
        ++differences;
        ADD_FAILURE() << "unit " << Hex(WideString(1, WCHAR(u))) << " gives "
                      << Hex(measured.unitBytes[u]) << ", Windows " << Hex(expected.unitBytes[u]);
    }
    for (size_t b = 0; b < expected.byteUnits.size() && differences < 20; ++b) {
        if (measured.byteUnits[b] == expected.byteUnits[b]) continue;
        ++differences;
        ADD_FAILURE() << "byte " << Hex(std::string(1, char(b))) << " gives "
                      << Hex(measured.byteUnits[b]) << ", Windows " << Hex(expected.byteUnits[b]);
    }
    EXPECT_EQ(Hex(measured.pairBytes), Hex(expected.pairBytes));
    EXPECT_EQ(FirstPairNotGiving(expected.pairBytes), "");
}

// A table that leaves a unit out or says two things of one cannot pass.
TEST(CodePageTable, ParserRefusesIncompleteAndOverlappingTables) {
    CodePageTable table;
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"code-page 1252\nunit 0000-FFFE 3F\nbyte 00-FF =\npair 3F3F\n", "no line for unit FFFF"},
        {"code-page 1252\nunit 0000-FFFF 3F\nunit 0041 41\nbyte 00-FF =\npair 3F\n",
         "line 3: covered twice: 0041"},
        {"code-page 1252\nunit 0000-FFFF =\nbyte 00-FF =\npair 3F\n",
         "line 2: no byte of that value: 0100"},
        {"code-page 1252\nunit 0000-FFFF 3F\nbyte 00-FF 41\npair 3F\n", "line 3: bad conversion"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseTable(c.text, table), c.error) << c.text;
}

// The characters Windows maps to CSS syntax, digits or letters when asked
// with no flags. Exactly: "?", both ways round, in both builds.
TEST(CodePage, NoLookAlikes) {
    const struct {
        char16_t unit;
        const char* bestFit;  // what a conversion with best fit would give
    } cases[] = {
        {0xFF1B, ";"},  {0xFF5B, "{"}, {0xFF0F, "/"}, {0x2215, "/"}, {0x2044, "/"}, {0xFF03, "#"},
        {0xFF3C, "\\"}, {0x02BC, "'"}, {0x3000, " "}, {0x2212, "-"}, {0xFF11, "1"}, {0x0100, "A"},
    };
    for (const auto& c : cases) {
        const WideString wide = {WCHAR('a'), WCHAR(c.unit), WCHAR('b')};
        std::string ansi;
        ASSERT_TRUE(ToAnsi(wide.data(), wide.size(), ansi)) << Hex(wide);
        EXPECT_EQ(ansi, "a?b") << Hex(wide) << " must not become " << c.bestFit;
        EXPECT_EQ(UnitsWithoutAnsiForm(wide.data(), wide.size()), std::vector<size_t>{1}) << Hex(wide);
    }
}

TEST(CodePage, ConversionsBothWays) {
    const struct {
        WideString wide;
        std::string ansi;
        std::vector<size_t> replaced;
    } cases[] = {
        {{WCHAR('c'), WCHAR('a'), WCHAR('f'), WCHAR(0xE9)}, "caf\xe9", {}},
        {{WCHAR(0x20AC), WCHAR(0x0178), WCHAR(0x0081)}, "\x80\x9f\x81", {}},
        {{WCHAR('?'), WCHAR(0x4E00), WCHAR(0)}, std::string("??\0", 3), {1}},
        // Each unit of a surrogate pair on its own, paired or not.
        {{WCHAR(0xD83D), WCHAR(0xDE00), WCHAR('a'), WCHAR(0xDC00), WCHAR(0xD800)},
         "??a??",
         {0, 1, 3, 4}},
        {{}, "", {}},
    };
    for (const auto& c : cases) {
        std::string ansi = "stale";
        ASSERT_TRUE(ToAnsi(c.wide.data(), c.wide.size(), ansi)) << Hex(c.wide);
        EXPECT_EQ(Hex(ansi), Hex(c.ansi)) << Hex(c.wide);
        EXPECT_EQ(UnitsWithoutAnsiForm(c.wide.data(), c.wide.size()), c.replaced) << Hex(c.wide);
    }

    WideString wide;
    ASSERT_TRUE(ToWide("\x80\x9f\xe9", wide));
    EXPECT_EQ(Hex(wide), Hex(WideString{WCHAR(0x20AC), WCHAR(0x0178), WCHAR(0xE9), WCHAR(0)}));
    ASSERT_TRUE(ToWide("a\0b", 3, wide));
    EXPECT_EQ(Hex(wide), Hex(WideString{WCHAR('a'), WCHAR(0), WCHAR('b')}));
}

// UTF-8 as the import reads it after the mark: well-formed forms of every
// length, and each ill-formed sequence one U+FFFD that takes no more bytes
// than its broken form, so the text after it survives.
TEST(CodePage, Utf8ToWide) {
    const struct {
        std::string utf8;
        WideString wide;
    } cases[] = {
        {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", {WCHAR('a'), 0xE9, 0x20AC, 0xD83D, 0xDE00}},
        {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", {0xFFFF, 0xDBFF, 0xDFFF}},
        {std::string("a\0b", 3), {WCHAR('a'), 0, WCHAR('b')}},
        {"\xe9t\xe9", {0xFFFD, WCHAR('t'), 0xFFFD}},             // code page bytes
        {"\xc3", {0xFFFD}},                                      // cut at the end
        {"\xe2\x82;x", {0xFFFD, WCHAR(';'), WCHAR('x')}},        // cut before a ";"
        {"\xf0\x9f\x98{", {0xFFFD, WCHAR('{')}},                 // cut before a "{"
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},                          // overlong "/"
        {"\xe0\x80\xaf", {0xFFFD, 0xFFFD, 0xFFFD}},              // overlong "/"
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
        {"\xf4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
        {"\xf8\x88\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"\x80\xbf", {0xFFFD, 0xFFFD}},  // stray continuations
        {"", {}},
    };
    for (const auto& c : cases) {
        WideString wide = {WCHAR('x')};
        Utf8ToWide(c.utf8.data(), c.utf8.size(), wide);
        EXPECT_EQ(Hex(wide), Hex(c.wide)) << Hex(c.utf8);
    }
}

// The system calls as the filter relies on them: a size query, and a buffer
// too small failing instead of cutting.
TEST(CodePage, SizeQueryAndShortBuffer) {
    const WCHAR wide[] = {0x4E00, 'a', 0x20AC, 0};
    char out[8] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0, nullptr, nullptr),
              4);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, out, 3, nullptr, nullptr), 0);
    BOOL usedDefault = FALSE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, out, 8, nullptr, &usedDefault),
              4);
    EXPECT_STREQ(out, "?a\x80");
    EXPECT_TRUE(usedDefault);

    const char bytes[] = "\x80z";
    WCHAR units[4] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes, -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes, -1, units, 2), 0);
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes, -1, units, 4), 3);
    EXPECT_EQ(units[0], 0x20AC);
    EXPECT_EQ(units[1], 'z');
}

// Texts convert as their bytes do one by one: each byte, at each place of
// texts long and short (converted in pieces of different sizes).
TEST(CodePage, EveryByteAtEveryPlaceOfATextConvertsAsAlone) {
    WCHAR alone[256] = {};
    for (int b = 1; b < 256; ++b) {
        const char byte = char(b);
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &byte, 1, &alone[b], 1), 1);
    }
    for (const std::string plain : {"abcdefghijklmnopqrstuvwxyz0123456789-_.#", "abcdefghijklmnopq",
                                    "abcdefghijklmnop", "abcdefghijklmno", "abc"}) {
        for (int b = 1; b < 256; ++b) {
            for (size_t at = 0; at < plain.size(); ++at) {
                std::string text = plain;
                text[at] = char(b);
                WideString units(text.size(), WCHAR(0));
                ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), &units[0],
                                              int(units.size())),
                          int(text.size()));
                for (size_t i = 0; i < text.size(); ++i) {
                    const WCHAR expected = i == at ? alone[b] : WCHAR(uint8_t(plain[i]));
                    ASSERT_EQ(units[i], expected)
                        << "byte " << b << " at " << at << " of " << plain << ", unit " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace rv12::testing

#include "units/length.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "base/decimal_number.h"

namespace rv12 {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// The number is compared even when the unit is None, so rejected text has to come back as exactly
// 0, not as whatever digits were read before the rejection.
struct LengthCase {
    std::string text;
    double number;
    LengthUnit unit;
};

// Shared by the ParseLength tests. A failure is reported at the same source line whichever row
// caused it, so the messages carry the text to tell the rows apart.
void ExpectLengths(const LengthCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const LengthValue v = ParseLength(cases[i].text);
        // Exact comparison: the reader must give the correctly rounded double.
        EXPECT_EQ(v.number, cases[i].number) << "text: \"" << cases[i].text << "\"";
        EXPECT_EQ(v.unit, cases[i].unit) << "text: \"" << cases[i].text << "\"";
    }
}

TEST(ParseLength, NumbersAndUnits) {
    static const LengthCase kCases[] = {
        {"12pt", 12, LengthUnit::Point},
        {"12PT", 12, LengthUnit::Point},
        {"3px", 3, LengthUnit::Pixel},
        {"2Cm", 2, LengthUnit::Centimetre},
        {"7mm", 7, LengthUnit::Millimetre},
        {"1pc", 1, LengthUnit::Pica},
        {".5in", 0.5, LengthUnit::Inch},
        {"1.5em", 1.5, LengthUnit::Em},
        {"50%", 50, LengthUnit::Percent},
        {"0.1pt", 0.1, LengthUnit::Point},
        {"2.675pt", 2.675, LengthUnit::Point},
        {"5.pt", 5, LengthUnit::Point},
        {".pt", 0, LengthUnit::Point},
        {"1.2.3pt", 1.2, LengthUnit::Point},
        {"007.50pt", 7.5, LengthUnit::Point},
        {"123456789012345pt", 123456789012345.0, LengthUnit::Point},
        {"0000000000000012pt", 12, LengthUnit::Point},
        // Everything before the number is ignored, apart from a "-" right before it.
        {"-18pt", -18, LengthUnit::Point},
        {"x-18pt", -18, LengthUnit::Point},
        {"--18pt", -18, LengthUnit::Point},
        {"-x18pt", 18, LengthUnit::Point},
        {"-.5in", -0.5, LengthUnit::Inch},
        {"abc12px", 12, LengthUnit::Pixel},
        // Correct rounding of long and halfway decimals.
        // The text ends at its first zero byte.
        {std::string("12pt\0x", 6), 12, LengthUnit::Point},
        {std::string("-3px\0\0", 6), -3, LengthUnit::Pixel},
        {std::string("5%\0pt", 5), 5, LengthUnit::Percent},
        {std::string("ab7em\0", 6), 7, LengthUnit::Em},
        {"0.1000000000000000055511151231257827021181583404541015625pt", 0.1, LengthUnit::Point},
        {"9007199254740993pt", 9007199254740992.0, LengthUnit::Point},
        {"99999999999999999999999999pt", 1e26, LengthUnit::Point},
    };
    ExpectLengths(kCases, std::size(kCases));
}

// Fractions of every count of digits up to past the fifteen that are read
// as a whole number over a power of ten, signed and not, zeros among them:
// each reads as the general decimal reader reads it, to the bit.
TEST(ParseLength, FractionsReadAsTheDecimalReaderReadsThem) {
    uint64_t state = 12345;
    const auto digit = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return char('0' + (state >> 33) % 10);
    };
    for (int whole = 0; whole <= 16; ++whole) {
        for (int fraction = 1; fraction <= 17; ++fraction) {
            for (int round = 0; round < 40; ++round) {
                std::string number = round % 2 == 0 ? "" : "-";
                for (int i = 0; i < whole; ++i) number += round < 4 ? '0' : digit();
                number += '.';
                for (int i = 0; i < fraction; ++i) number += round < 8 && round >= 4 ? '0' : digit();
                double expected = 0;
                ReadDecimal(number.data(), number.data() + number.size(), expected,
                            std::chars_format::fixed);
                const LengthValue v = ParseLength(number + "pt");
                ASSERT_EQ(v.unit, LengthUnit::Point) << number;
                ASSERT_EQ(v.number, expected) << number;
                ASSERT_EQ(std::signbit(v.number), std::signbit(expected)) << number;
            }
        }
    }
}

TEST(ParseLength, NoUsableLength) {
    static const LengthCase kCases[] = {
        {"12", 0, LengthUnit::None},
        {"1.5", 0, LengthUnit::None},
        {"12 pt", 0, LengthUnit::None},
        {"12pt ", 0, LengthUnit::None},
        {"12ptx", 0, LengthUnit::None},
        {"12p", 0, LengthUnit::None},
        {"1e3pt", 0, LengthUnit::None},
        {"12ex", 0, LengthUnit::None},
        {"", 0, LengthUnit::None},
        {"pt", 0, LengthUnit::None},
        {"thin", 0, LengthUnit::None},
        {"auto", 0, LengthUnit::None},
        {"medium ", 0, LengthUnit::None},
        {"xx-smallest", 0, LengthUnit::None},
        {"-", 0, LengthUnit::None},
        {"-pt", 0, LengthUnit::None},
        {"12%%", 0, LengthUnit::None},
        {"12p%", 0, LengthUnit::None},
        {std::string("12\0pt", 5), 0, LengthUnit::None},
        {std::string("12p\0t", 5), 0, LengthUnit::None},
        {std::string("\0"
                     "12pt",
                     5),
         0, LengthUnit::None},
        {std::string("-\0"
                     "1pt",
                     5),
         0, LengthUnit::None},
    };
    ExpectLengths(kCases, std::size(kCases));
}

// ParseLength matches keywords in either case and gives 0 as the number, so its result says that
// the text is a keyword but not which one.
TEST(ParseLength, FontSizeKeywords) {
    static const LengthCase kCases[] = {
        {"xx-small", 0, LengthUnit::FontSizeKeyword}, {"x-small", 0, LengthUnit::FontSizeKeyword},
        {"small", 0, LengthUnit::FontSizeKeyword},    {"medium", 0, LengthUnit::FontSizeKeyword},
        {"MEDIUM", 0, LengthUnit::FontSizeKeyword},   {"large", 0, LengthUnit::FontSizeKeyword},
        {"x-large", 0, LengthUnit::FontSizeKeyword},  {"XX-Large", 0, LengthUnit::FontSizeKeyword},
    };
    ExpectLengths(kCases, std::size(kCases));
    EXPECT_TRUE(IsFontSizeKeyword("x-small"));
    EXPECT_FALSE(IsFontSizeKeyword("X-small"));  // callers lower-case first
    // "smaller" begins with the keyword "small", so this fails if the match is ever loosened to a
    // prefix.
    EXPECT_FALSE(IsFontSizeKeyword("smaller"));
    EXPECT_FALSE(IsFontSizeKeyword(""));
}

TEST(ParseLength, OutOfRangeNumbersStaySafe) {
    // 400 nines are close to 1e400, above the largest double of about 1.8e308, so the number
    // becomes infinity. The tiny text is 1e-401, below the smallest positive double, and becomes
    // 0.
    const std::string nines(400, '9');
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const LengthCase cases[] = {
        {nines + "pt", kInf, LengthUnit::Point},
        {"-" + nines + "pt", -kInf, LengthUnit::Point},
        {tiny + "pt", 0, LengthUnit::Point},
    };
    ExpectLengths(cases, std::size(cases));
    // Converting an infinite double to an integer is undefined in C++, so ToTwips has to limit the
    // value before any cast.
    EXPECT_EQ(ToTwips(ParseLength(nines + "pt").number, LengthUnit::Point), kInt64Max);
    EXPECT_EQ(ToTwips(ParseLength("-" + nines + "in").number, LengthUnit::Inch), kInt64Min);
    // All the way to a 16-bit record field.
    const LengthValue huge = ParseLength("99999999999999999999999999pt");
    // 1e26 points are 2e27 twips, past the 64-bit maximum, so ToTwips limits first and the clamp
    // narrows that to 32767. Keeping only the low 16 bits of the 64-bit maximum would give -1.
    EXPECT_EQ(ClampToInt16(ToTwips(huge.number, huge.unit)), 32767);
}

struct TwipsCase {
    double number;
    LengthUnit unit;
    int64_t expected;
};

TEST(ToTwips, PerUnit) {
    static const TwipsCase kCases[] = {
        {12, LengthUnit::Point, 240},
        {-18, LengthUnit::Point, -360},
        {1, LengthUnit::Pixel, 15},
        {16, LengthUnit::Pixel, 240},
        {1, LengthUnit::Centimetre, 566},
        {1, LengthUnit::Millimetre, 56},
        {1, LengthUnit::Pica, 240},
        {1, LengthUnit::Inch, 1440},
        {0.5, LengthUnit::Inch, 720},
        {0.3, LengthUnit::Inch, 432},
        {2.54, LengthUnit::Centimetre, 1440},
        {25.4, LengthUnit::Millimetre, 1440},
        // Truncation toward zero, not down.
        {-1, LengthUnit::Millimetre, -56},
        {-0.04, LengthUnit::Point, 0},
        {-0.3, LengthUnit::Inch, -432},
        // Each product rounded to double in this order; another order or
        // wider intermediates give the neighbouring value.
        {1.4, LengthUnit::Pixel, 20},
        {41.91, LengthUnit::Centimetre, 23759},
        {266.7, LengthUnit::Millimetre, 15120},
        {22.9, LengthUnit::Inch, 32975},
        {0, LengthUnit::FontSizeKeyword, -220},
        {1, LengthUnit::FontSizeKeyword, -264},
        {1.5, LengthUnit::Em, 0},
        {50, LengthUnit::Percent, 0},
        {5, LengthUnit::None, 0},
    };
    for (const TwipsCase& c : kCases) {
        EXPECT_EQ(ToTwips(c.number, c.unit), c.expected)
            << c.number << " in unit " << static_cast<int>(c.unit);
    }
}

TEST(ToTwips, NonFiniteAndHugeAreLimited) {
    static const TwipsCase kCases[] = {
        {std::nan(""), LengthUnit::Point, 0},           {std::nan(""), LengthUnit::FontSizeKeyword, 0},
        {kInf, LengthUnit::Point, kInt64Max},           {-kInf, LengthUnit::Inch, kInt64Min},
        {1e300, LengthUnit::Centimetre, kInt64Max},     {-1e300, LengthUnit::Pica, kInt64Min},
        {1e10, LengthUnit::FontSizeKeyword, kInt64Min}, {kInf, LengthUnit::Em, 0},
    };
    for (const TwipsCase& c : kCases) {
        EXPECT_EQ(ToTwips(c.number, c.unit), c.expected)
            << c.number << " in unit " << static_cast<int>(c.unit);
    }
}

// One input is checked against three widths. 40000 fits the unsigned field but not the signed one,
// where its low bits would read as -25536; negative inputs become 0 when unsigned.
TEST(Clamping, SaturatesInsteadOfKeepingLowBits) {
    static const struct {
        int64_t in;
        int16_t out16;
        uint16_t outU16;
        // The minimum is written as -2147483647 - 1 in the rows because 2147483648 does not fit an
        // int before the minus sign is applied.
        int32_t out32;
    } kCases[] = {
        {0, 0, 0, 0},
        {12345, 12345, 12345, 12345},
        {-12345, -12345, 0, -12345},
        {32767, 32767, 32767, 32767},
        {32768, 32767, 32768, 32768},
        {-32768, -32768, 0, -32768},
        {-32769, -32768, 0, -32769},
        {40000, 32767, 40000, 40000},  // margin-left (and border width): 2000pt
        {-40000, -32768, 0, -40000},   // font size 2000pt, negated by the caller
        {65535, 32767, 65535, 65535},
        {65536, 32767, 65535, 65536},
        {2147483648LL, 32767, 65535, 2147483647},
        {-2147483649LL, -32768, 0, -2147483647 - 1},
        {kInt64Max, 32767, 65535, 2147483647},
        {kInt64Min, -32768, 0, -2147483647 - 1},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ClampToInt16(c.in), c.out16) << c.in;
        EXPECT_EQ(ClampToUInt16(c.in), c.outU16) << c.in;
        EXPECT_EQ(ClampToInt32(c.in), c.out32) << c.in;
    }
    EXPECT_EQ(ClampToInt16(ToTwips(2000, LengthUnit::Point)), 32767);
    // The sign is changed while the value is still 64 bits wide: -40000 clamps to -32768, whereas
    // negating an already clamped 32767 would give -32767.
    EXPECT_EQ(ClampToInt16(-ToTwips(2000, LengthUnit::Point)), -32768);
}

TEST(Clamping, TruncateToInt32) {
    static const struct {
        double in;
        int32_t out;
    } kCases[] = {
        {2.9, 2},
        {-2.9, -2},
        {150.0, 150},
        {2147483647.9, 2147483647},
        {-2147483648.9, -2147483647 - 1},
        {1e10, 2147483647},
        {-1e10, -2147483647 - 1},
        {kInf, 2147483647},
        {-kInf, -2147483647 - 1},
        {std::nan(""), 0},
    };
    for (const auto& c : kCases) EXPECT_EQ(TruncateToInt32(c.in), c.out) << c.in;
}

TEST(LengthUnit, AbsoluteUnits) {
    static const struct {
        LengthUnit unit;
        bool absolute;
    } kCases[] = {
        {LengthUnit::None, false},      {LengthUnit::Point, true},
        {LengthUnit::Pixel, true},      {LengthUnit::Em, false},
        {LengthUnit::Centimetre, true}, {LengthUnit::Millimetre, true},
        {LengthUnit::Pica, true},       {LengthUnit::Inch, true},
        {LengthUnit::Percent, false},   {LengthUnit::FontSizeKeyword, false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(IsAbsoluteUnit(c.unit), c.absolute) << static_cast<int>(c.unit);
}

}  // namespace
}  // namespace rv12

#include "export/format_fixed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace rv12 {
namespace {

TEST(FormatFixed, WritesQuotientWithTrimmedFraction) {
    struct Case {
        int32_t value;
        int32_t divisor;
        const char* expected;
    };
    static const Case kCases[] = {
        {1200, 100, "12"},
        {1250, 100, "12.5"},
        {1415, 100, "14.15"},
        {5, 100, "0.05"},
        {50, 100, "0.5"},
        {-1800, 100, "-18"},
        {-25, 100, "-0.25"},
        {0, 100, "0"},
        {150, 1, "150"},
        {-7, 1, "-7"},
        {1001, 1000, "1.001"},
        {1010, 1000, "1.01"},
        {99, 10, "9.9"},
        {2147483647, 100, "21474836.47"},
        {INT32_MIN, 100, "-21474836.48"},
        {INT32_MIN, 1, "-2147483648"},
    };
    for (const Case& c : kCases) {
        char buffer[kFormatFixedBufferSize];
        std::memset(buffer, 'x', sizeof buffer);
        const size_t length = FormatFixed(c.value, buffer, c.divisor);
        EXPECT_STREQ(buffer, c.expected) << c.value << " / " << c.divisor;
        EXPECT_EQ(length, std::strlen(c.expected)) << c.value << " / " << c.divisor;
        EXPECT_EQ(FormatFixedLength(c.value, c.divisor), length) << c.value << " / " << c.divisor;
    }
}

// The memory output is sized by these lengths before any text is written.
TEST(FormatFixed, LengthWithoutWritingMatchesTheText) {
    static const int64_t kValues[] = {0,
                                      1,
                                      9,
                                      10,
                                      99,
                                      100,
                                      101,
                                      110,
                                      1000,
                                      4294967295,
                                      4294967296,
                                      int64_t(INT32_MIN) * 5,
                                      int64_t(INT32_MAX) * 5,
                                      INT64_MIN,
                                      INT64_MAX};
    static const int32_t kDivisors[] = {0, 1, 10, 100, 1000};
    for (const int64_t value : kValues) {
        for (const int64_t signedValue : {value, ~value}) {
            for (const int32_t divisor : kDivisors) {
                char buffer[kFormatFixedBufferSize];
                EXPECT_EQ(FormatFixedLength(signedValue, divisor),
                          FormatFixed(signedValue, buffer, divisor))
                    << signedValue << " / " << divisor;
            }
        }
    }
}

TEST(FormatFixed, LengthTextIsTwipsAsPoints) {
    // 283 twips are 283 * 5 = 1415 hundredths of a point, hence 14.15.
    EXPECT_EQ(LengthText(283), "14.15");
    EXPECT_EQ(LengthText(-360), "-18");
    EXPECT_EQ(LengthText(1), "0.05");
    EXPECT_EQ(LengthText(65535), "3276.75");
}

}  // namespace
}  // namespace rv12

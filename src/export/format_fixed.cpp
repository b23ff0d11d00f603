// Fixed-point number texts: lengths as points with up to two decimals.
#include "export/format_fixed.h"

#include <cstring>

namespace rv12 {
namespace {

// Digits of v in reverse order; returns their count.
size_t ReversedDigits(uint64_t v, char* out) {
    size_t n = 0;
    do {
        out[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return n;
}

// "00" to "99", two characters each.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// v in decimal at out, two digits a division; returns the count.
size_t WriteDecimal(uint64_t v, char* out) {
    char digits[20];
    size_t start = sizeof digits;
    while (v >= 100) {
        start -= 2;
        std::memcpy(digits + start, kDigitPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        start -= 2;
        std::memcpy(digits + start, kDigitPairs + 2 * v, 2);
    } else {
        digits[--start] = char('0' + v);
    }
    std::memcpy(out, digits + start, sizeof digits - start);
    return sizeof digits - start;
}

// Works in 64 bits so that neither negating INT32_MIN nor scaling a length
// can overflow.
size_t FormatFixed64(int64_t value, char* buffer, int64_t divisor) {
    if (divisor < 1) divisor = 1;
    size_t length = 0;
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    if (value < 0) buffer[length++] = '-';

    // Every length (points in hundredths) and every percentage: the text's
    // two fraction digits come from the pair table, a trailing zero dropped.
    if (divisor == 1 || divisor == 100) {
        const uint64_t remainder = divisor == 1 ? 0 : magnitude % 100;
        length += WriteDecimal(divisor == 1 ? magnitude : magnitude / 100, buffer + length);
        if (remainder != 0) {
            buffer[length++] = '.';
            buffer[length++] = kDigitPairs[2 * remainder];
            if (remainder % 10 != 0) buffer[length++] = kDigitPairs[2 * remainder + 1];
        }
        buffer[length] = '\0';
        return length;
    }

    char digits[24];
    size_t count = ReversedDigits(magnitude / uint64_t(divisor), digits);
    while (count > 0) buffer[length++] = digits[--count];

    const uint64_t remainder = magnitude % uint64_t(divisor);
    if (remainder != 0) {
        size_t fractionDigits = 0;
        for (int64_t d = divisor; d > 1; d /= 10) ++fractionDigits;
        count = ReversedDigits(remainder, digits);
        buffer[length++] = '.';
        for (size_t i = count; i < fractionDigits; ++i) buffer[length++] = '0';
        while (count > 0) buffer[length++] = digits[--count];
        // The remainder is not 0, so a non-zero digit stops this before the point.
        while (buffer[length - 1] == '0') --length;
    }
    buffer[length] = '\0';
    return length;
}

// The number of decimal digits of v.
size_t DigitCount(uint64_t v) {
    size_t n = 1;
    while (v >= 100) {
        v /= 100;
        n += 2;
    }
    return v >= 10 ? n + 1 : n;
}

}  // namespace

size_t FormatFixed(int32_t value, char* buffer, int32_t divisor) {
    return FormatFixed64(value, buffer, divisor);
}

size_t FormatFixed(int64_t value, char* buffer, int32_t divisor) {
    return FormatFixed64(value, buffer, divisor);
}

std::string LengthText(int32_t twips) {
    char buffer[kFormatFixedBufferSize];
    const size_t length = FormatFixed64(int64_t(twips) * 5, buffer, 100);
    return std::string(buffer, length);
}

size_t FormatFixedLength(int64_t value, int32_t divisor) {
    const uint64_t divisor64 = divisor < 1 ? 1 : uint64_t(divisor);
    const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    size_t length = (value < 0 ? 1 : 0) + DigitCount(magnitude / divisor64);
    uint64_t remainder = magnitude % divisor64;
    if (remainder == 0) return length;
    if (divisor64 == 100) return length + (remainder % 10 != 0 ? 3 : 2);
    // The point and the fraction's digits up to its last non-zero one.
    size_t fractionDigits = 0;
    for (uint64_t d = divisor64; d > 1; d /= 10) ++fractionDigits;
    while (remainder % 10 == 0) {
        remainder /= 10;
        --fractionDigits;
    }
    return length + 1 + fractionDigits;
}

}  // namespace rv12

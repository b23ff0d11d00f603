// Length texts to a number and unit, units to twips, and the narrowing of
// twips into record fields.
#include "units/length.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

#include "base/ascii.h"
#include "base/decimal_number.h"
#include "base/inlining.h"

namespace rv12 {

namespace {

// Turns a length text into a number and unit, that pair into whole twips, and twips into the
// narrower integers of a record. ParseLength isolates the digits, hands them to ReadNumber and
// gives the rest of the text to UnitOf; ToTwips scales the result and the clamps narrow it. No
// step keeps state or reports an error: text that cannot be read comes out as number 0 with unit
// None, and values that are too large stop at the end of the target range.
constexpr std::string_view kFontSizeKeywords[] = {
    "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large",
};
// Length of xx-small and xx-large. It sizes the buffer in ParseLength, so a longer keyword needs a
// larger value here.
constexpr size_t kLongestKeyword = 8;

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The unit of the text after a number: "%", or one of pt px cm mm pc in em
// in any letter case.
RV12_ALWAYS_INLINE LengthUnit UnitOf(std::string_view unitText) {
    if (unitText.size() == 1) return unitText[0] == '%' ? LengthUnit::Percent : LengthUnit::None;
    if (unitText.size() != 2) return LengthUnit::None;
    const char second = LowerAscii(unitText[1]);
    switch (LowerAscii(unitText[0])) {
        case 'p':
            if (second == 't') return LengthUnit::Point;
            if (second == 'x') return LengthUnit::Pixel;
            if (second == 'c') return LengthUnit::Pica;
            return LengthUnit::None;
        case 'c': return second == 'm' ? LengthUnit::Centimetre : LengthUnit::None;
        case 'm': return second == 'm' ? LengthUnit::Millimetre : LengthUnit::None;
        case 'i': return second == 'n' ? LengthUnit::Inch : LengthUnit::None;
        case 'e': return second == 'm' ? LengthUnit::Em : LengthUnit::None;
        default: return LengthUnit::None;
    }
}

// "-"? digits ("." digits)?, stopping where that form ends; locale-free and
// correctly rounded. Too large a number reads as infinity, too small as zero.
RV12_ALWAYS_INLINE double ReadNumber(const char* begin, const char* end) {
    // Most numbers are small whole ones: those are exact as they are read.
    const bool negative = begin != end && *begin == '-';
    const char* p = negative ? begin + 1 : begin;
    uint64_t whole = 0;
    const char* digits = p;
    while (p != end && *p >= '0' && *p <= '9' && p - digits < 15)
        whole = whole * 10 + uint64_t(*p++ - '0');
    if (p != digits && (p == end || (*p == '.' && (p + 1 == end || p[1] < '0' || p[1] > '9')) ||
                        (*p != '.' && (*p < '0' || *p > '9')))) {
        const double magnitude = double(whole);
        return negative ? -magnitude : magnitude;
    }
    // Next most are short fractions ("1.5", ".25"): with all their digits,
    // fifteen at most, a whole number m below 2^53 and k of them after the
    // point, m / 10^k divides two exact doubles, which rounds the quotient
    // correctly, as the full reading does.
    if (p != end && *p == '.' && p + 1 != end && p[1] >= '0' && p[1] <= '9') {
        static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const char* q = p + 1;
        uint64_t scaled = whole;
        while (q != end && *q >= '0' && *q <= '9' && (p - digits) + (q - p - 1) < 15)
            scaled = scaled * 10 + uint64_t(*q++ - '0');
        if (q == end || *q < '0' || *q > '9') {
            const double magnitude = double(scaled) / kTens[q - p - 1];
            return negative ? -magnitude : magnitude;
        }
    }
    double value = 0;
    const auto result = ReadDecimal(begin, end, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        const bool negative = *begin == '-';
        bool overflow = false;
        for (const char* p = begin; p != result.ptr && *p != '.'; ++p) {
            if (*p >= '1' && *p <= '9') overflow = true;
        }
        const double magnitude = overflow ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }
    if (result.ec != std::errc()) return 0;
    return value;
}

}  // namespace

bool IsFontSizeKeyword(std::string_view lowered) {
    for (std::string_view keyword : kFontSizeKeywords) {
        if (lowered == keyword) return true;
    }
    return false;
}

LengthValue ParseLength(std::string_view text) {
    // Most lengths start with their number, or with a "-" right before it:
    // the number's run holds no zero byte, so only the unit's bytes are
    // looked at for one.
    const size_t lead = !text.empty() && text[0] == '-' ? 1 : 0;
    if (lead < text.size() && IsNumberChar(text[lead])) {
        size_t runEnd = lead + 1;
        while (runEnd < text.size() && IsNumberChar(text[runEnd])) ++runEnd;
        size_t unitEnd = runEnd;
        while (unitEnd < text.size() && unitEnd - runEnd < 3 && text[unitEnd] != '\0') ++unitEnd;
        LengthValue result;
        if (unitEnd - runEnd > 2 || unitEnd == runEnd) return result;
        const LengthUnit unit = UnitOf(text.substr(runEnd, unitEnd - runEnd));
        if (unit == LengthUnit::None) return result;
        result.number = ReadNumber(text.data(), text.data() + runEnd);
        result.unit = unit;
        return result;
    }

    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);

    size_t runBegin = 0;
    while (runBegin < text.size() && !IsNumberChar(text[runBegin])) ++runBegin;

    LengthValue result;
    if (runBegin == text.size()) {
        if (text.size() <= kLongestKeyword) {
            char lowered[kLongestKeyword];
            for (size_t i = 0; i < text.size(); ++i) lowered[i] = LowerAscii(text[i]);
            if (IsFontSizeKeyword(std::string_view(lowered, text.size()))) {
                result.unit = LengthUnit::FontSizeKeyword;
            }
        }
        return result;
    }

    size_t runEnd = runBegin;
    while (runEnd < text.size() && IsNumberChar(text[runEnd])) ++runEnd;
    if (runEnd == text.size()) return result;  // a number without unit is not a length

    const LengthUnit unit = UnitOf(text.substr(runEnd));
    if (unit == LengthUnit::None) return result;

    const size_t numberBegin = (runBegin > 0 && text[runBegin - 1] == '-') ? runBegin - 1 : runBegin;
    result.number = ReadNumber(text.data() + numberBegin, text.data() + runEnd);
    result.unit = unit;
    return result;
}

namespace {

constexpr double kPerPixel = 0.010416666666666666;  // nearest double to 1/96
constexpr double kPer254 = 0.003937007874015748;    // nearest double to 1/254

// Truncation toward zero, limited to the int64 range; NaN gives 0.
int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // The int64 maximum has no exact double, so the limit is 2^63 itself; casting a value at or
    // beyond it would be undefined.
    if (value >= kTwoTo63) return std::numeric_limits<int64_t>::max();
    if (value <= -kTwoTo63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

}  // namespace

int64_t ToTwips(double number, LengthUnit unit) {
    // Each product is kept in its own variable so it is rounded to double
    // before the next one.
    double twips = 0;
    switch (unit) {
        case LengthUnit::Point: twips = number * 20; break;
        case LengthUnit::Pixel: {
            const double scaled = number * 1440;
            twips = scaled * kPerPixel;
            break;
        }
        case LengthUnit::Centimetre: {
            const double scaled = number * 144000;
            twips = scaled * kPer254;
            break;
        }
        case LengthUnit::Millimetre: {
            const double scaled = number * 14400;
            twips = scaled * kPer254;
            break;
        }
        case LengthUnit::Pica: twips = number * 240; break;
        case LengthUnit::Inch: {
            const double scaled = number * 365760;
            twips = scaled * kPer254;
            break;
        }
        case LengthUnit::FontSizeKeyword: twips = -220 * std::pow(1.2, number); break;
        case LengthUnit::None:
        case LengthUnit::Em:
        case LengthUnit::Percent: return 0;
    }
    return TruncateToInt64(twips);
}

// Going through int64 first makes NaN 0 and infinity the int32 limit; 2.9 gives 2 and -2.9 gives
// -2.
int32_t TruncateToInt32(double number) { return ClampToInt32(TruncateToInt64(number)); }

}  // namespace rv12

// CSS length texts to a number and unit, and absolute lengths to twips.
#pragma once

#include <cstdint>
#include <string_view>

namespace rv12 {

enum class LengthUnit : int {
    None = 0,
    Point = 1,
    Pixel = 2,
    Em = 3,
    Centimetre = 4,
    Millimetre = 5,
    Pica = 6,
    Inch = 7,
    Percent = 8,
    FontSizeKeyword = 9,
};

struct LengthValue {
    double number = 0;
    LengthUnit unit = LengthUnit::None;
};

// Never fails: unreadable text gives number 0, unit None. Reads up to the
// first zero byte, like a zero-terminated text.
LengthValue ParseLength(std::string_view text);

// Twips truncated toward zero; 0 for None, Em and Percent. Each product is
// rounded to double. Non-finite or out-of-range results are limited to the
// int64 range (never an undefined conversion).
int64_t ToTwips(double number, LengthUnit unit);

// True for pt, px, cm, mm, pc and in.
inline bool IsAbsoluteUnit(LengthUnit unit) {
    return unit >= LengthUnit::Point && unit <= LengthUnit::Inch && unit != LengthUnit::Em;
}

// Saturating narrowing for the record's fields.
inline int16_t ClampToInt16(int64_t twips) {
    return twips > INT16_MAX   ? int16_t(INT16_MAX)
           : twips < INT16_MIN ? int16_t(INT16_MIN)
                               : int16_t(twips);
}
// For the unsigned 16-bit widths (frameWidth, the TablePayload's sides).
inline uint16_t ClampToUInt16(int64_t twips) {
    return twips > UINT16_MAX ? uint16_t(UINT16_MAX) : twips < 0 ? uint16_t(0) : uint16_t(twips);
}
inline int32_t ClampToInt32(int64_t twips) {
    return twips > INT32_MAX   ? int32_t(INT32_MAX)
           : twips < INT32_MIN ? int32_t(INT32_MIN)
                               : int32_t(twips);
}
// Truncation of a relative number toward zero, limited to int32.
int32_t TruncateToInt32(double number);

// "xx-small" .. "xx-large" in order; built at load.
bool IsFontSizeKeyword(std::string_view lowered);

}  // namespace rv12

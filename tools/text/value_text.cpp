#include "value_text.h"

#include <cstdint>
#include <cstdio>

#include "base/ascii.h"

namespace rv12css {

std::string PointsText(int64_t twips) {
    // Hundredths of a point: 5 per twip.
    const bool negative = twips < 0;
    const uint64_t hundredths = uint64_t(negative ? -twips : twips) * 5;
    std::string text = negative ? "-" : "";
    text += std::to_string(hundredths / 100);
    const unsigned fraction = unsigned(hundredths % 100);
    if (fraction != 0) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02u", fraction);
        text += '.';
        text += digits[0];
        if (digits[1] != '0') text += digits[1];
    }
    return text + "pt";
}

std::optional<int64_t> ParsePoints(const std::string& text) {
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    int64_t whole = 0;
    size_t digits = 0;
    while (i < text.size() && rv12::IsAsciiDigit(text[i])) {
        whole = whole * 10 + (text[i++] - '0');
        if (++digits > 9) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    int64_t hundredths = whole * 100;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int64_t scale = 10;
        size_t fractionDigits = 0;
        while (i < text.size() && rv12::IsAsciiDigit(text[i])) {
            if (++fractionDigits > 2) return std::nullopt;
            hundredths += (text[i++] - '0') * scale;
            scale /= 10;
        }
        if (fractionDigits == 0) return std::nullopt;
    }
    if (text.compare(i, std::string::npos, "pt") != 0) return std::nullopt;
    if (hundredths % 5 != 0) return std::nullopt;
    const int64_t twips = hundredths / 5;
    return negative ? -twips : twips;
}

std::optional<uint32_t> ParseColorText(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    uint32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const int digit = rv12::HexDigitValue(text[i]);
        if (digit < 0) return std::nullopt;
        rgb = (rgb << 4) | uint32_t(digit);
    }
    // rrggbb to 0x00BBGGRR.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

std::string HexText(uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

std::optional<int64_t> ParseNumberText(const std::string& text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (text.size() > 18) return std::nullopt;
        uint64_t value = 0;
        for (size_t i = 2; i < text.size(); ++i) {
            const int digit = rv12::HexDigitValue(text[i]);
            if (digit < 0) return std::nullopt;
            value = (value << 4) | uint64_t(digit);
        }
        // Sixteen digits may pass what 64 signed bits hold: it stays above
        // every range rather than wrapping to a negative number.
        return value > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(value);
    }
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    if (i == text.size() || text.size() - i > 12) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!rv12::IsAsciiDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace rv12css

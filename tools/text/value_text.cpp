#include "value_text.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace rv12css {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit of either case, or -1.
int HexDigit(char c) {
    const size_t at = std::string_view("0123456789abcdef").find(c >= 'A' && c <= 'F' ? char(c + 32) : c);
    return at == std::string_view::npos ? -1 : int(at);
}

}  // namespace

std::optional<int64_t> ParsePoints(const std::string& text) {
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    int64_t whole = 0;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        whole = whole * 10 + (text[i++] - '0');
        if (++digits > 9) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    int64_t hundredths = whole * 100;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int64_t scale = 10;
        size_t fractionDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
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
        const int digit = HexDigit(text[i]);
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
            const int digit = HexDigit(text[i]);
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
        if (!IsDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace rv12css

// ASCII letter case and digits, the same in every locale: only A to Z and a
// to z fold, every other byte or unit (those of 0x80 and up included) stays as
// it is.
#pragma once

#include <string_view>

namespace rv12 {

template <class Char>
constexpr Char LowerAscii(Char c) {
    return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

// Equal once both are lowered; other is ASCII (a literal of the caller's).
template <class Char>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<Char> text, std::string_view other) {
    if (text.size() != other.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != Char(static_cast<unsigned char>(LowerAscii(other[i])))) return false;
    }
    return true;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view other) {
    return EqualsIgnoringAsciiCase<char>(text, other);
}

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit of either case, -1 for any other byte.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace rv12

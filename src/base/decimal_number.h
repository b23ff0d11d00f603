// A decimal number read as std::from_chars reads a double, the same on every
// build. WebAssembly's C++ library has no from_chars for doubles; there the
// number's form is found here and converted by strtod, which rounds
// correctly as well (the C locale is the only one there: the point is
// "."), with from_chars' answer for a number out of range: the value left
// as it was, result_out_of_range. The forms are those the callers give:
// "-"? digits ("." digits)? and, but for chars_format::fixed, an exponent.
#pragma once

#include <charconv>
#include <system_error>

#if defined(__wasm__)
#include <cmath>
#include <cstdlib>
#include <string>
#endif

namespace rv12 {

inline std::from_chars_result ReadDecimal(const char* first, const char* last, double& value,
                                          std::chars_format format = std::chars_format::general) {
#if defined(__wasm__)
    const auto isDigit = [](const char* p, const char* end) {
        return p != end && *p >= '0' && *p <= '9';
    };
    const char* p = first != last && *first == '-' ? first + 1 : first;
    const char* digits = p;
    while (isDigit(p, last)) ++p;
    bool anyDigit = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = p + 1;
        const char* q = fraction;
        while (isDigit(q, last)) ++q;
        if (anyDigit || q != fraction) p = q;
        anyDigit = anyDigit || q != fraction;
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (format != std::chars_format::fixed && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (isDigit(q, last)) {
            while (isDigit(q, last)) ++q;
            p = q;
        }
    }
    const double read = std::strtod(std::string(first, p).c_str(), nullptr);
    bool nonZero = false;
    for (const char* d = first; d != p && *d != 'e' && *d != 'E'; ++d)
        nonZero = nonZero || (*d >= '1' && *d <= '9');
    if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc()};
#else
    return std::from_chars(first, last, value, format);
#endif
}

}  // namespace rv12

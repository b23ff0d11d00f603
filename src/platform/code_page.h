// Text between UTF-16 and the system's ANSI code page, the one way every
// part of the filter converts. A character without an exact ANSI form
// becomes the code page's default character ("?"), never a look-alike: a
// full-width ";" or "{" must not turn into CSS syntax, nor a "/" into one
// that a style name may not hold. Both builds give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace rv12 {

// The count units (or bytes) at the pointer, a zero among them converted
// like any other. False, with an empty result, when the system refuses the
// conversion.
bool ToAnsi(const WCHAR* units, size_t count, std::string& ansi);
bool ToWide(const char* bytes, size_t count, WideString& wide);
// The text up to and including its terminating zero.
bool ToWide(const char* zeroTerminated, WideString& wide);

// UTF-8 bytes to UTF-16 units, the same in both builds (the system's own
// conversion differs between versions). Each ill-formed sequence (a stray
// byte, a cut or overlong form, a surrogate, a value past U+10FFFF) becomes
// U+FFFD, one for each maximal part of it as Unicode recommends: a broken
// byte costs that character alone, never the syntax after it.
void Utf8ToWide(const char* bytes, size_t count, WideString& wide);

// UTF-16 units to UTF-8, the same in both builds; a lone surrogate becomes
// U+FFFD. Inline, for the programs beside the filter: the filter itself
// never writes UTF-8.
inline std::string Utf16ToUtf8(const char16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    const auto put = [&out](uint32_t cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    };
    for (size_t i = 0; i < count; ++i) {
        const uint32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            put(0x10000 + ((unit - 0xD800) << 10) + (uint32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            put(0xFFFD);
        } else {
            put(unit);
        }
    }
    return out;
}

// Offsets of the units that have no exact ANSI form, in order: where ToAnsi
// puts the default character.
std::vector<size_t> UnitsWithoutAnsiForm(const WCHAR* units, size_t count);

}  // namespace rv12

// Fixed byte classes of the CSS scanner and the declaration reader. They do
// not depend on the system's locale, so a text parses the same everywhere.
#pragma once

#include <cstdint>

#include "base/ascii.h"

namespace rv12 {

class ByteClasses {
public:
    enum : uint8_t {
        kWhitespace = 1,  // HT, LF, VT, FF, CR, space
        kControl = 2,     // 0x00 to 0x1F and 0x7F
        kNameByte = 4,    // letters, digits, "-"
        kValueByte = 8,   // letters, digits, # . - ( ) , " ' % / and 0x80 to 0xFF
        // Where the scanner's runs of plainly kept bytes end.
        kBlockStop = 16,     // "/", "}" and control bytes
        kSelectorStop = 32,  // "/", "{", ";", "@", whitespace and control bytes
        // Where a run of value bytes that a value keeps as they are ends: any
        // byte that is neither a value byte nor a space.
        kValueStop = 64,
        // What ends a step of the declaration reader: ":", ";", and the bytes
        // that may follow a block ("}" and the zero).
        kPairMark = 128,
    };

    constexpr ByteClasses() : classes_() {
        for (int c = 0; c < 256; ++c) {
            uint8_t bits = 0;
            if (c == ' ' || (c >= 0x09 && c <= 0x0D)) bits |= kWhitespace;
            if (c < 0x20 || c == 0x7F) bits |= kControl;
            const bool alnum =
                (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            if (alnum || c == '-') bits |= kNameByte;
            // Bytes 0x80 and up are kept in values: they are the non-ASCII
            // letters of face names in the ANSI code page.
            if (alnum || c == '#' || c == '.' || c == '-' || c == '(' || c == ')' || c == ',' ||
                c == '"' || c == '\'' || c == '%' || c == '/' || c >= 0x80)
                bits |= kValueByte;
            if (c == '/' || c == '}' || (bits & kControl)) bits |= kBlockStop;
            if (c == '/' || c == '{' || c == ';' || c == '@' || (bits & (kWhitespace | kControl)))
                bits |= kSelectorStop;
            if (!(bits & kValueByte) && c != ' ') bits |= kValueStop;
            if (c == ':' || c == ';' || c == '}' || c == 0) bits |= kPairMark;
            classes_[c] = bits;
        }
    }

    constexpr bool Has(char c, uint8_t bits) const {
        return (classes_[static_cast<unsigned char>(c)] & bits) != 0;
    }

private:
    uint8_t classes_[256];
};

inline constexpr ByteClasses kByteClasses{};

inline bool IsWhitespaceByte(char c) { return kByteClasses.Has(c, ByteClasses::kWhitespace); }
inline bool IsControlByte(char c) { return kByteClasses.Has(c, ByteClasses::kControl); }
inline bool IsNameByte(char c) { return kByteClasses.Has(c, ByteClasses::kNameByte); }
inline bool IsValueByte(char c) { return kByteClasses.Has(c, ByteClasses::kValueByte); }
inline bool IsBlockStop(char c) { return kByteClasses.Has(c, ByteClasses::kBlockStop); }
inline bool IsSelectorStop(char c) { return kByteClasses.Has(c, ByteClasses::kSelectorStop); }
inline bool IsValueStop(char c) { return kByteClasses.Has(c, ByteClasses::kValueStop); }

}  // namespace rv12

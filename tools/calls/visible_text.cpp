#include "visible_text.h"

#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace rv12css {
namespace {

void AppendEscape(std::string& out, const char* form, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, form, value);
    out += text;
}

// The length of the well-formed UTF-8 character at the start of text, and
// its code point; 0 when the first byte starts none.
size_t DecodeOne(std::string_view text, char32_t& c) {
    const uint8_t lead = uint8_t(text[0]);
    size_t extra;
    char32_t lowest;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, c = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, c = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, c = lead & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() <= extra) return 0;
    for (size_t k = 1; k <= extra; ++k) {
        if ((uint8_t(text[k]) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (uint8_t(text[k]) & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
    return extra + 1;
}

}  // namespace

bool IsBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string VisibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) {
        char32_t c = 0;
        const size_t length = DecodeOne(utf8.substr(at), c);
        if (length == 0) {
            AppendEscape(out, "\\x%02X", uint8_t(utf8[at]));
            ++at;
            continue;
        }
        // A line end of CR and LF is a line end; a CR alone goes back over the line.
        const bool lineEnd = c == '\r' && at + 1 < utf8.size() && utf8[at + 1] == '\n';
        if ((c < 0x20 && c != '\t' && c != '\n' && !lineEnd) || c == 0x7F)
            AppendEscape(out, "\\x%02X", unsigned(c));
        else if ((c >= 0x80 && c < 0xA0) || IsBidiControl(c))
            AppendEscape(out, "\\u%04X", unsigned(c));
        else
            out.append(utf8.substr(at, length));
        at += length;
    }
    return out;
}

bool StandardOutputIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(STDOUT_FILENO) != 0;
#endif
}

}  // namespace rv12css

#include "html_text.h"

#include <cstdint>
#include <cstdio>

#include "calls/visible_text.h"
#include "document_builder.h"

namespace rv12css {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
const char kReplacementUtf8[] = "\xEF\xBF\xBD";

bool IsControl(char32_t c) { return (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c < 0xA0); }

}  // namespace

bool Utf8Reader::Next(char32_t& c, std::string_view& bytes) {
    if (at_ >= text_.size()) return false;
    const size_t start = at_;
    const uint8_t lead = uint8_t(text_[at_++]);
    size_t extra = 0;
    char32_t value = lead;
    char32_t lowest = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, value = lead & 0x07, lowest = 0x10000;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        extra = 2, value = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        extra = 1, value = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0x80) {
        extra = 0, value = kReplacement;
    }
    size_t taken = 0;
    while (taken < extra && at_ + taken < text_.size() && (uint8_t(text_[at_ + taken]) & 0xC0) == 0x80) {
        value = (value << 6) | (uint8_t(text_[at_ + taken]) & 0x3F);
        ++taken;
    }
    if (taken < extra || value < lowest || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
        value = kReplacement;
    } else {
        at_ += taken;
    }
    c = value;
    bytes = text_.substr(start, at_ - start);
    return true;
}

std::string CodePointUtf8(char32_t c) {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return kReplacementUtf8;
    if (c < 0x10000) return rv12::support::Utf16ToUtf8(std::u16string(1, char16_t(c)));
    const char32_t v = c - 0x10000;
    return rv12::support::Utf16ToUtf8({char16_t(0xD800 + (v >> 10)), char16_t(0xDC00 + (v & 0x3FF))});
}

void AppendEscaped(std::string& out, std::string_view utf8) {
    Utf8Reader reader(utf8);
    char32_t c;
    std::string_view bytes;
    while (reader.Next(c, bytes)) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                if (c == kReplacement || IsControl(c)) {
                    out += kReplacementUtf8;
                } else if (IsBidiControl(c)) {
                    // Shown, not obeyed: it would turn the page's own text around.
                    char mark[16];
                    std::snprintf(mark, sizeof mark, "\\u%04X", unsigned(c));
                    out += mark;
                } else {
                    out.append(bytes);
                }
        }
    }
}

std::string Escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendEscaped(out, utf8);
    return out;
}

std::string CssString(std::string_view utf8) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out = "\"";
    Utf8Reader reader(utf8);
    char32_t c;
    std::string_view bytes;
    while (reader.Next(c, bytes)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == ' ' || c == '-' || c == '_';
        if (plain) {
            out += char(c);
            continue;
        }
        // A NUL is no character in CSS either.
        if (c == 0) c = kReplacement;
        out += '\\';
        std::string hex;
        for (char32_t v = c; v != 0; v >>= 4) hex.insert(hex.begin(), kDigits[v & 15]);
        out += hex;
        out += ' ';
    }
    return out + "\"";
}

}  // namespace rv12css

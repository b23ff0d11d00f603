// Text for the reports and the preview page: the code page's bytes as UTF-8,
// and escapes. Everything that comes from a CSS file passes through one of
// these before it reaches the page: element text and attribute values are
// escaped, and CSS strings are built from escapes, so no input can open a
// tag, end an attribute or end a style block.
#pragma once

#include <string>
#include <string_view>

#include "diagnostics/code_page_text.h"

namespace rv12css {

// Bytes of the ANSI code page (what the filter reads) as UTF-8.
using rv12::diagnostics::AnsiToUtf8;

// A code point as UTF-8; U+FFFD for NUL and for what is no character.
std::string CodePointUtf8(char32_t c);

// UTF-8 escaped for element text and for double-quoted attribute values:
// &, <, >, " and ' become character references; control characters other
// than tab and line feed, and malformed UTF-8, become U+FFFD; bidi controls
// are shown as "\u202E", never obeyed.
void AppendEscaped(std::string& out, std::string_view utf8);
std::string Escaped(std::string_view utf8);

// A double-quoted CSS string of UTF-8 text in which only letters, digits,
// blanks, "-" and "_" stand as themselves; every other character is a hex
// escape ("\22 " for a quote). Malformed UTF-8 becomes U+FFFD.
std::string CssString(std::string_view utf8);

// The code points of UTF-8 text, leniently: a malformed sequence yields
// U+FFFD and decoding goes on after its first byte.
class Utf8Reader {
public:
    explicit Utf8Reader(std::string_view text) : text_(text) {}
    // False at the end; otherwise the next code point and the bytes it took.
    bool Next(char32_t& c, std::string_view& bytes);

private:
    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace rv12css

// Text between the ANSI code page the filter reads and the UTF-8 and UTF-16
// the tool shows, converted the one way the filter converts.
#pragma once

#include <string>
#include <string_view>

namespace rv12::diagnostics {

// Bytes of the code page as UTF-16 units; empty when the system refuses them.
std::u16string AnsiToUtf16(std::string_view ansi);
// The same as UTF-8; ASCII text is returned as it is.
std::string AnsiToUtf8(std::string_view ansi);
// UTF-16 units as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace rv12::diagnostics

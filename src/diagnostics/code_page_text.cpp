#include "diagnostics/code_page_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/code_page.h"
#include "platform/platform.h"

namespace rv12::diagnostics {

std::u16string AnsiToUtf16(std::string_view ansi) {
    if (ansi.empty()) return std::u16string();
    WideString wide(ansi.size(), WCHAR(0));
    const int units =
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), &wide[0], int(wide.size()));
    if (units <= 0) return std::u16string();
    return std::u16string(wide.begin(), wide.begin() + units);
}

std::string AnsiToUtf8(std::string_view ansi) {
    if (std::all_of(ansi.begin(), ansi.end(), [](char c) { return uint8_t(c) < 0x80; }))
        return std::string(ansi);
    return Utf16ToUtf8(AnsiToUtf16(ansi));
}

std::string Utf16ToUtf8(std::u16string_view units) {
    return rv12::Utf16ToUtf8(units.data(), units.size());
}

}  // namespace rv12::diagnostics

// CSS colors in the forms browsers read, to the "#rrggbb" the import reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "prepare/value_tokens.h"

namespace rv12::prepare {

struct CssColor {
    double red = 0, green = 0, blue = 0;  // 0 to 255
    double alpha = 1;                     // 0 to 1
};

// The color one component of a value stands for: a hash of 3, 4, 6 or 8
// digits, rgb(), rgba(), hsl(), hsla(), hwb() in their comma and space
// forms, a named color or "transparent". tokens[first, end) is the component.
// "currentcolor" is the caller's (it needs the rule).
std::optional<CssColor> ReadColor(const std::vector<Token>& tokens, size_t first, size_t end);

// A color with alpha below 1 is laid over white, the page the host prints on:
// each channel becomes alpha * channel + (1 - alpha) * 255, rounded.
std::string HexText(const CssColor& color);

// The sRGB value of a CSS named color (lower case), or nothing.
std::optional<CssColor> NamedColor(std::string_view lowerName);

}  // namespace rv12::prepare

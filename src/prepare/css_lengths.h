// CSS lengths in the units browsers read, and calc(), min(), max() and
// clamp() of them, in CSS pixels; written back in points, which the import
// reads exactly (20 twips each).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "prepare/value_tokens.h"

namespace rv12::prepare {

// What relative lengths are measured against, in CSS pixels.
struct LengthBasis {
    double rootFontSize = 16;                           // rem
    double fontSize = 16;                               // em: the rule's font size, else the root's
    double viewportWidth = 1280, viewportHeight = 800;  // vw, vh, vmin, vmax
};

// A Dimension token in pixels: px, pt, pc, in, cm, mm, q, rem, em, ex, ch,
// vw, vh, vmin, vmax. Nothing for other units.
std::optional<double> DimensionPixels(const Token& token, const LengthBasis& basis);

// calc(), min(), max(), clamp() (the Function token at index) of lengths and
// numbers, in pixels; nothing when a term is a percentage or no length, or
// when the result is no length.
std::optional<double> MathPixels(const std::vector<Token>& tokens, size_t index,
                                 const LengthBasis& basis);

// Whether the function's name is one of those MathPixels reads.
bool IsMathFunction(const Token& token);

// "12pt", "10.5pt", "-0.75pt": pixels as points, at most three decimals.
std::string PointsText(double pixels);

// The absolute size of a font-size keyword ("medium" 16px), nothing for
// other words. "smaller" and "larger" are relative, not here.
std::optional<double> FontSizeKeywordPixels(std::string_view lowerWord);

// Border width keywords: "thin" 1px, "medium" 3px, "thick" 5px.
std::optional<double> BorderWidthKeywordPixels(std::string_view lowerWord);

}  // namespace rv12::prepare

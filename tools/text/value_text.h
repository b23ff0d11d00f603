// Record values as a person writes them, and back: twips as points, colors
// as #rrggbb, raw numbers in hexadecimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "diagnostics/value_texts.h"

namespace rv12css {

// Twips as points with at most two decimals (1/20 pt is 0.05pt): 283 gives
// "14.15pt", -360 "-18pt".
using rv12::diagnostics::PointsText;
// "14.15pt" back to 283. Nothing for a text that is no such length or not a
// whole number of twips.
std::optional<int64_t> ParsePoints(const std::string& text);

// 0x00BBGGRR as "#rrggbb" (the filter's own formatter).
using rv12::diagnostics::ColorText;
// "#rrggbb" (either letter case) back to 0x00BBGGRR.
std::optional<uint32_t> ParseColorText(const std::string& text);

// "0x" and lower-case hexadecimal digits, at least digits of them.
std::string HexText(uint64_t value, int digits = 1);
// A decimal number (optionally negative) or "0x" hexadecimal.
std::optional<int64_t> ParseNumberText(const std::string& text);

}  // namespace rv12css

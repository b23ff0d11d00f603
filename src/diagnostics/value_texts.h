// Record values as the tool shows them: twips as points, colors as the
// filter's own formatter writes them.
#pragma once

#include <cstdint>
#include <string>

namespace rv12::diagnostics {

// Twips as points with at most two decimals (1/20 pt is 0.05pt): 283 gives
// "14.15pt", -360 "-18pt".
std::string PointsText(int64_t twips);

// 0x00BBGGRR as "#rrggbb".
std::string ColorText(uint32_t color);

}  // namespace rv12::diagnostics

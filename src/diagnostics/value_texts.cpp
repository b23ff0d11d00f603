#include "diagnostics/value_texts.h"

#include <cstdio>

#include "units/color.h"

namespace rv12::diagnostics {

std::string PointsText(int64_t twips) {
    // Hundredths of a point: 5 per twip.
    const bool negative = twips < 0;
    const uint64_t hundredths = uint64_t(negative ? -twips : twips) * 5;
    std::string text = negative ? "-" : "";
    text += std::to_string(hundredths / 100);
    const unsigned fraction = unsigned(hundredths % 100);
    if (fraction != 0) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02u", fraction);
        text += '.';
        text += digits[0];
        if (digits[1] != '0') text += digits[1];
    }
    return text + "pt";
}

std::string ColorText(uint32_t color) { return rv12::ColorText(color); }

}  // namespace rv12::diagnostics

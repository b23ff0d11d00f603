// Per-side reading of the box properties from the values that apply to a
// name: for each side the last declaration of its property, as the cascade
// kept it.
#pragma once

#include <cstdint>

#include "base/side.h"
#include "cssom/style_sheet.h"
#include "keywords/keywords.h"
#include "units/length.h"

namespace rv12 {

// The properties of each side, in side order.
constexpr PropertyId kBorderWidth[kSideCount] = {prop::BorderLeftWidth, prop::BorderTopWidth,
                                                 prop::BorderRightWidth, prop::BorderBottomWidth};
constexpr PropertyId kBorderStyle[kSideCount] = {prop::BorderLeftStyle, prop::BorderTopStyle,
                                                 prop::BorderRightStyle, prop::BorderBottomStyle};
constexpr PropertyId kPadding[kSideCount] = {prop::PaddingLeft, prop::PaddingTop, prop::PaddingRight,
                                             prop::PaddingBottom};
constexpr PropertyId kMargin[kSideCount] = {prop::MarginLeft, prop::MarginTop, prop::MarginRight,
                                            prop::MarginBottom};

// Line kinds of a frame side.
constexpr int kNoStyleGiven = 0, kNoLine = 2, kSingleLine = 6, kDoubleLine = 7;

struct FrameResult {
    int64_t sideWidth[kSideCount] = {-1, -1, -1, -1};  // twips; -1 not given
    int lineKind[kSideCount] = {};
    int64_t combinedWidth = 0;
    uint16_t sidesMask = 0;  // frameFlags bits
    bool found = false;
};

struct PaddingResult {
    int64_t side[kSideCount] = {-1, -1, -1, -1};  // twips; -1 not given
    bool found = false;
};

struct MarginResult {
    double number[kSideCount] = {-1, -1, -1, -1};
    LengthUnit unit[kSideCount] = {};
    bool AllEqual() const;
};

// A side's value is the one its property resolved to; an empty one is not given.
FrameResult ReadFrame(const ResolvedStyle& style);
PaddingResult ReadPadding(const ResolvedStyle& style);
MarginResult ReadMargins(const ResolvedStyle& style);

// Twips of an absolute length, -1 for every other unit.
int64_t AbsoluteTwipsOr(const LengthValue& length, int64_t otherwise);

}  // namespace rv12

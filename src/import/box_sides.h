// Per-side reading of the box properties from every declaration that matches
// a name, in style-sheet order: a later declaration for a side wins.
#pragma once

#include <cstdint>

#include "base/side.h"
#include "cssom/rule.h"
#include "units/length.h"

namespace rv12 {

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

FrameResult ReadFrame(const DeclarationList& declarations);
PaddingResult ReadPadding(const DeclarationList& declarations);
MarginResult ReadMargins(const DeclarationList& declarations);

// Twips of an absolute length, -1 for every other unit.
int64_t AbsoluteTwipsOr(const LengthValue& length, int64_t otherwise);

}  // namespace rv12

// The box properties of a name read side by side from its declarations.
#include "import/box_sides.h"

#include <algorithm>

#include "hostformat/style_record.h"
#include "keywords/keywords.h"

namespace rv12 {

namespace {

// The side a property addresses, or -1.
int BorderStyleSide(PropertyId id) {
    switch (id) {
        case prop::BorderLeftStyle: return kLeft;
        case prop::BorderTopStyle: return kTop;
        case prop::BorderRightStyle: return kRight;
        case prop::BorderBottomStyle: return kBottom;
        default: return -1;
    }
}

int BorderWidthSide(PropertyId id) {
    switch (id) {
        case prop::BorderLeftWidth: return kLeft;
        case prop::BorderTopWidth: return kTop;
        case prop::BorderRightWidth: return kRight;
        case prop::BorderBottomWidth: return kBottom;
        default: return -1;
    }
}

int PaddingSide(PropertyId id) {
    switch (id) {
        case prop::PaddingLeft: return kLeft;
        case prop::PaddingTop: return kTop;
        case prop::PaddingRight: return kRight;
        case prop::PaddingBottom: return kBottom;
        default: return -1;
    }
}

int MarginSide(PropertyId id) {
    switch (id) {
        case prop::MarginLeft: return kLeft;
        case prop::MarginTop: return kTop;
        case prop::MarginRight: return kRight;
        case prop::MarginBottom: return kBottom;
        default: return -1;
    }
}

int LineKindOf(std::string_view value) {
    switch (LookupValueId(value)) {
        case kw::Dotted:
        case kw::Dashed:
        case kw::Solid:
        case kw::Groove:
        case kw::Ridge:
        case kw::Inset:
        case kw::Outset: return kSingleLine;
        case kw::Double: return kDoubleLine;
        default:  // "none", "hidden", and keywords written with capitals
            return kNoLine;
    }
}

// frameFlags bit of each side, in side order.
constexpr uint16_t kSideFrameBit[kSideCount] = {record::kFrameLeft, record::kFrameTop,
                                                record::kFrameRight, record::kFrameBottom};

}  // namespace

int64_t AbsoluteTwipsOr(const LengthValue& length, int64_t otherwise) {
    return IsAbsoluteUnit(length.unit) ? ToTwips(length.number, length.unit) : otherwise;
}

FrameResult ReadFrame(const DeclarationList& declarations) {
    FrameResult frame;
    for (const Declaration& declaration : declarations) {
        const PropertyId id = declaration.GetPropertyId();
        const int styleSide = BorderStyleSide(id);
        const int widthSide = BorderWidthSide(id);
        if (styleSide < 0 && widthSide < 0) continue;
        const std::string_view value = declaration.GetValue();
        if (widthSide >= 0) {
            int64_t width = 1;
            if (!value.empty()) {
                const LengthValue length = ParseLength(value);
                width = ToTwips(length.number, length.unit);
            }
            frame.sideWidth[widthSide] = width;
        } else {
            frame.lineKind[styleSide] = value.empty() ? kNoLine : LineKindOf(value);
        }
    }

    int running = 0;
    for (int side = 0; side < kSideCount; ++side) {
        int64_t& width = frame.sideWidth[side];
        const int kind = frame.lineKind[side];
        if (width > 0 && kind == kNoLine) {
            width = 0;
            frame.found = true;
        } else if (width > 0) {
            if (running == 0) {
                frame.combinedWidth = width;
                running = kind;
            } else {
                frame.combinedWidth = std::min(frame.combinedWidth, width);
                if (running != kind) running = kSingleLine;
            }
            frame.sidesMask |= kSideFrameBit[side];
            frame.found = true;
        } else if (width == 0) {
            frame.found = true;
        }
    }
    if (frame.found)
        frame.sidesMask |= running == kDoubleLine ? record::kFrameDouble : record::kFrameSingle;
    return frame;
}

PaddingResult ReadPadding(const DeclarationList& declarations) {
    PaddingResult padding;
    for (const Declaration& declaration : declarations) {
        const int side = PaddingSide(declaration.GetPropertyId());
        if (side < 0 || declaration.GetValue().empty()) continue;
        // A relative value for a side takes back an earlier length.
        padding.side[side] = AbsoluteTwipsOr(ParseLength(declaration.GetValue()), -1);
    }
    for (int64_t side : padding.side) padding.found = padding.found || side != -1;
    return padding;
}

MarginResult ReadMargins(const DeclarationList& declarations) {
    MarginResult margins;
    for (const Declaration& declaration : declarations) {
        const int side = MarginSide(declaration.GetPropertyId());
        if (side < 0) continue;
        const LengthValue length = ParseLength(declaration.GetValue());
        margins.number[side] = length.number;
        margins.unit[side] = length.unit;
    }
    return margins;
}

bool MarginResult::AllEqual() const {
    for (int side = 1; side < kSideCount; ++side) {
        if (number[side] != number[0] || unit[side] != unit[0]) return false;
    }
    return true;
}

}  // namespace rv12

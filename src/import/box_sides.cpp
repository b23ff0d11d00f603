// The box properties of a name read side by side from its declarations.
#include "import/box_sides.h"

#include <algorithm>

#include "hostformat/style_record.h"
#include "keywords/keywords.h"

namespace rv12 {

namespace {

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

// Lengths of the sides one after another. The sides a shorthand gave share
// its words, the very same bytes, and each of them is read once.
// Only the sides read so far are filled: the entries are left unset, so
// that a record's frame, padding and margins cost no clearing of room that
// most records never use.
class SideLengths {
public:
    LengthValue Of(std::string_view text) {
        for (size_t i = 0; i < count_; ++i)
            if (read_[i].data == text.data() && read_[i].size == text.size())
                return LengthValue{read_[i].number, read_[i].unit};
        const LengthValue length = ParseLength(text);
        if (count_ < kSideCount)
            read_[count_++] = Read{text.data(), text.size(), length.number, length.unit};
        return length;
    }

private:
    struct Read {
        const char* data;
        size_t size;
        double number;
        LengthUnit unit;
    };
    Read read_[kSideCount];
    size_t count_ = 0;
};

// frameFlags bit of each side, in side order.
constexpr uint16_t kSideFrameBit[kSideCount] = {record::kFrameLeft, record::kFrameTop,
                                                record::kFrameRight, record::kFrameBottom};

}  // namespace

// A negative absolute length is converted too: -5pt gives -100, not the fallback. Callers passing
// -1 therefore test for below 0 rather than for -1 itself.
int64_t AbsoluteTwipsOr(const LengthValue& length, int64_t otherwise) {
    return IsAbsoluteUnit(length.unit) ? ToTwips(length.number, length.unit) : otherwise;
}

FrameResult ReadFrame(const ResolvedStyle& style) {
    FrameResult frame;
    SideLengths lengths;
    for (int side = 0; side < kSideCount; ++side) {
        const std::string_view width = style.ValueRef(kBorderWidth[side]);
        if (!width.empty()) {
            const LengthValue length = lengths.Of(width);
            frame.sideWidth[side] = ToTwips(length.number, length.unit);
        }
        const std::string_view lineStyle = style.ValueRef(kBorderStyle[side]);
        if (!lineStyle.empty()) frame.lineKind[side] = LineKindOf(lineStyle);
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

PaddingResult ReadPadding(const ResolvedStyle& style) {
    PaddingResult padding;
    SideLengths lengths;
    for (int side = 0; side < kSideCount; ++side) {
        const std::string_view value = style.ValueRef(kPadding[side]);
        // A relative value takes the side back to not given.
        if (!value.empty()) padding.side[side] = AbsoluteTwipsOr(lengths.Of(value), -1);
    }
    for (int64_t side : padding.side) padding.found = padding.found || side != -1;
    return padding;
}

MarginResult ReadMargins(const ResolvedStyle& style) {
    MarginResult margins;
    SideLengths lengths;
    for (int side = 0; side < kSideCount; ++side) {
        const std::string_view value = style.ValueRef(kMargin[side]);
        if (value.empty()) continue;
        const LengthValue length = lengths.Of(value);
        margins.number[side] = length.number;
        margins.unit[side] = length.unit;
    }
    return margins;
}

// Compares number and unit, not length: 12pt and 1pc are both 240 twips yet count as different.
// With no margin declared the initial values match and the result is true, so callers must still
// check that the length is usable.
bool MarginResult::AllEqual() const {
    for (int side = 1; side < kSideCount; ++side) {
        if (number[side] != number[0] || unit[side] != unit[0]) return false;
    }
    return true;
}

}  // namespace rv12

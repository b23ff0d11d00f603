// The reduction of a style against its parent, and the list-style-type a
// list is written as.
#include "export/drop_inherited.h"

#include <cstring>

namespace rv12 {
namespace {

using namespace record;
using namespace drop;

bool SameFaceName(const StyleRecordView& a, const StyleRecordView& b) {
    return a.faceNameLength == b.faceNameLength &&
           std::memcmp(a.faceName, b.faceName, a.faceNameLength) == 0;
}

// The list-style-types a list can be written as, each once.
enum ListLook : uint8_t {
    kDecimalLook,
    kLowerAlphaLook,
    kUpperAlphaLook,
    kUpperRomanLook,
    kLowerRomanLook,
    kCircleLook,
    kSquareLook,
    kDiscLook
};
constexpr const char* kListLookTexts[] = {"decimal",     "lower-alpha", "upper-alpha", "upper-roman",
                                          "lower-roman", "circle",      "square",      "disc"};

// Numbering by listType, bullets by bulletChar.
ListLook LookOf(uint16_t listType, uint8_t bulletChar) {
    switch (listType) {
        case kDecimal: return kDecimalLook;
        case kLowerAlpha: return kLowerAlphaLook;
        case kUpperAlpha: return kUpperAlphaLook;
        case kUpperRoman: return kUpperRomanLook;
        case kLowerRoman: return kLowerRomanLook;
        default: break;
    }
    // Every other type, none included, reads as bullets.
    if (bulletChar == kBulletCircle) return kCircleLook;
    if (bulletChar == kBulletSquare) return kSquareLook;
    return kDiscLook;
}

// Whether two lists of one listType come out alike: the same bullet, and
// both hanging or neither.
bool SameListLook(const StyleRecordView& own, const StyleRecordView& parent) {
    return LookOf(own.listType, own.bulletChar) == LookOf(parent.listType, parent.bulletChar) &&
           (own.firstLineIndent < 0) == (parent.firstLineIndent < 0);
}

}  // namespace

const char* ListStyleTypeText(uint16_t listType, uint8_t bulletChar) {
    return kListLookTexts[LookOf(listType, bulletChar)];
}

// Every test looks at the stored values alone, so the bits do not depend on
// the order in which they are cleared.
DroppedAttributes InheritedAttributes(const StyleRecordView& r, const StyleRecordView& parent) {
    DroppedAttributes d = 0;
    const auto bit = [&d](bool same, uint32_t which) {
        if (same) d |= which;
    };
    bit(r.fontHeight == parent.fontHeight, kDropFontHeight);
    bit(SameFaceName(r, parent), kDropFaceName);
    bit(r.fontWeight == parent.fontWeight, kDropFontWeight);
    bit(r.italic == parent.italic, kDropItalic);
    bit(r.underline == parent.underline, kDropUnderline);
    bit(r.strikeOut == parent.strikeOut, kDropStrikeOut);
    bit(r.textColor == parent.textColor, kDropTextColor);
    bit(r.backColor == parent.backColor, kDropBackColor);
    bit(r.paraAlign == parent.paraAlign, kDropParaAlign);
    bit(r.leftIndent == parent.leftIndent, kDropLeftIndent);
    bit(r.rightIndent == parent.rightIndent, kDropRightIndent);
    bit(r.firstLineIndent == parent.firstLineIndent, kDropFirstLineIndent);
    bit(r.spaceBefore == parent.spaceBefore, kDropSpaceBefore);
    bit(r.spaceAfter == parent.spaceAfter, kDropSpaceAfter);
    // Single spacing is the default whatever the parent says.
    bit(r.lineSpacing == parent.lineSpacing || r.lineSpacing == kSingleSpacing, kDropLineSpacing);
    // The width is written with the sides only, so a width of its own keeps
    // the frame even where the sides and the line are the parent's.
    bit(r.frameFlags == parent.frameFlags && r.frameWidth == parent.frameWidth, kDropFrameFlags);
    bit(r.frameWidth == parent.frameWidth, kDropFrameWidth);
    bit(r.framePadding == parent.framePadding, kDropFramePadding);
    // As a width keeps the frame, a bullet or a hanging first line of its own
    // keeps the list. The other list parameters are neither written nor
    // compared, so they are not read.
    bit(r.listType == parent.listType && SameListLook(r, parent), kDropListType);
    bit(r.bulletChar == parent.bulletChar, kDropBulletChar);
    return d;
}

}  // namespace rv12

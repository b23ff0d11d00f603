// The reduction of a style against its parent, and the list-style-type a
// list is written as.
#include "export/drop_inherited.h"

#include <cstring>
#include <string_view>


namespace rv12 {
namespace {

using namespace record;

bool SameFaceName(const StyleRecordView& a, const StyleRecordView& b) {
    return a.faceNameLength == b.faceNameLength && std::memcmp(a.faceName, b.faceName, a.faceNameLength) == 0;
}

// Whether two lists of one listType come out alike: the same bullet, and
// both hanging or neither.
bool SameListLook(const StyleRecordView& own, const StyleRecordView& parent) {
    return std::string_view(ListStyleTypeText(own.listType, own.bulletChar)) ==
               ListStyleTypeText(parent.listType, parent.bulletChar) &&
           (own.firstLineIndent < 0) == (parent.firstLineIndent < 0);
}

// The attributes a reduction can clear, one bit each.
enum : uint32_t {
    kDropFontHeight = 1u << 0,
    kDropFaceName = 1u << 1,
    kDropFontWeight = 1u << 2,
    kDropItalic = 1u << 3,
    kDropUnderline = 1u << 4,
    kDropStrikeOut = 1u << 5,
    kDropTextColor = 1u << 6,
    kDropBackColor = 1u << 7,
    kDropParaAlign = 1u << 8,
    kDropLeftIndent = 1u << 9,
    kDropRightIndent = 1u << 10,
    kDropFirstLineIndent = 1u << 11,
    kDropSpaceBefore = 1u << 12,
    kDropSpaceAfter = 1u << 13,
    kDropLineSpacing = 1u << 14,
    kDropFrameFlags = 1u << 15,
    kDropFrameWidth = 1u << 16,
    kDropFramePadding = 1u << 17,
    kDropListType = 1u << 18,
    kDropBulletChar = 1u << 19,
};
static_assert(kAllDroppedAttributes == (kDropBulletChar << 1) - 1, "every bit a reduction can set");

}  // namespace

const char* ListStyleTypeText(uint16_t listType, uint8_t bulletChar) {
    switch (listType) {
        case kDecimal: return "decimal";
        case kLowerAlpha: return "lower-alpha";
        case kUpperAlpha: return "upper-alpha";
        case kUpperRoman: return "upper-roman";
        case kLowerRoman: return "lower-roman";
        default: break;
    }
    // Every other type, none included, reads as bullets.
    if (bulletChar == kBulletCircle) return "circle";
    if (bulletChar == kBulletSquare) return "square";
    return "disc";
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

void ClearDropped(StyleRecordView& r, DroppedAttributes d) {
    if (d == 0) return;
    if (d & kDropFontHeight) {
        r.charFlags &= ~cf::FontHeight;
        r.fontHeight = 0;
    }
    if (d & kDropFaceName) {
        r.faceNameLength = 0;
        r.charFlags &= ~cf::FaceName;
    }
    if (d & kDropFontWeight) {
        r.charFlags &= ~cf::FontWeight;
        r.fontWeight = 0;
    }
    if (d & kDropItalic) {
        r.charFlags &= ~cf::Italic;
        r.italic = 0;
    }
    if (d & kDropUnderline) {
        r.charFlags &= ~cf::Underline;
        r.underline = 0;
    }
    if (d & kDropStrikeOut) {
        r.charFlags &= ~cf::StrikeOut;
        r.strikeOut = 0;
    }
    if (d & kDropTextColor) {
        r.charFlags &= ~cf::TextColor;
        r.textColor = kAutoTextColor;
    }
    if (d & kDropBackColor) {
        r.charFlags &= ~cf::BackColor;
        r.backColor = kNoBackground;
    }
    if (d & kDropParaAlign) r.paraAlign = 0;
    if (d & kDropLeftIndent) r.leftIndent = 0;
    if (d & kDropRightIndent) r.rightIndent = 0;
    if (d & kDropFirstLineIndent) r.firstLineIndent = 0;
    if (d & kDropSpaceBefore) r.spaceBefore = 0;
    if (d & kDropSpaceAfter) r.spaceAfter = 0;
    if (d & kDropLineSpacing) r.lineSpacing = 0;
    if (d & kDropFrameFlags) r.frameFlags = 0;
    if (d & kDropFrameWidth) r.frameWidth = 0;
    if (d & kDropFramePadding) r.framePadding = 0;
    if (d & kDropListType) r.listType = kNoList;
    if (d & kDropBulletChar) r.bulletChar = 0;
}

ExportStyle::ExportStyle(const StyleRecordView& record, DroppedAttributes dropped)
    : fields(record),
      stored(record),
      italicInherited((dropped & kDropItalic) != 0),
      paddingInherited((dropped & kDropFramePadding) != 0) {
    ClearDropped(fields, dropped);
}

}  // namespace rv12

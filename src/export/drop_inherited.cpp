// The reduction of a style against its parent, and the list-style-type a
// list is written as.
#include "export/drop_inherited.h"

#include <string_view>

namespace rv12 {
namespace {

using namespace record;

bool SameFaceName(const StyleRecordFields& a, const StyleRecordFields& b) {
    for (size_t i = 0; i < kFaceNameBytes; ++i) {
        if (a.faceName[i] != b.faceName[i]) return false;
        if (a.faceName[i] == 0) return true;
    }
    return true;
}

template <typename T>
void ClearIfSame(T& value, T parentValue, T absent = T(0)) {
    if (value == parentValue) value = absent;
}

// Whether two lists of one listType come out alike: the same bullet, and
// both hanging or neither.
bool SameListLook(const StyleRecordFields& own, const StyleRecordFields& parent) {
    return std::string_view(ListStyleTypeText(own.listType, own.bulletChar)) ==
               ListStyleTypeText(parent.listType, parent.bulletChar) &&
           (own.firstLineIndent < 0) == (parent.firstLineIndent < 0);
}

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

void DropInherited(ExportStyle& style, const StyleRecordFields& parent) {
    StyleRecordFields& r = style.fields;

    if (r.fontHeight == parent.fontHeight) {
        r.charFlags &= ~cf::FontHeight;
        r.fontHeight = 0;
    }
    if (SameFaceName(r, parent)) {
        r.faceName.fill(0);
        r.faceNameWide.fill(0);
        r.charFlags &= ~cf::FaceName;
    }
    if (r.fontWeight == parent.fontWeight) {
        r.charFlags &= ~cf::FontWeight;
        r.fontWeight = 0;
    }
    if (r.italic == parent.italic) {
        r.charFlags &= ~cf::Italic;
        r.italic = 0;
        style.italicInherited = true;
    }
    if (r.underline == parent.underline) {
        r.charFlags &= ~cf::Underline;
        r.underline = 0;
    }
    if (r.strikeOut == parent.strikeOut) {
        r.charFlags &= ~cf::StrikeOut;
        r.strikeOut = 0;
    }
    if (r.textColor == parent.textColor) {
        r.charFlags &= ~cf::TextColor;
        r.textColor = kAutoTextColor;
    }
    if (r.backColor == parent.backColor) {
        r.charFlags &= ~cf::BackColor;
        r.backColor = kNoBackground;
    }

    ClearIfSame(r.paraAlign, parent.paraAlign);
    ClearIfSame(r.leftIndent, parent.leftIndent);
    ClearIfSame(r.rightIndent, parent.rightIndent);
    ClearIfSame(r.firstLineIndent, parent.firstLineIndent);
    ClearIfSame(r.spaceBefore, parent.spaceBefore);
    ClearIfSame(r.spaceAfter, parent.spaceAfter);
    ClearIfSame(r.lineSpacing, parent.lineSpacing);
    // Single spacing is the default whatever the parent says.
    ClearIfSame(r.lineSpacing, kSingleSpacing);
    // The width is written with the sides only, so a width of its own keeps
    // the frame even where the sides and the line are the parent's.
    if (r.frameFlags == parent.frameFlags && r.frameWidth == parent.frameWidth) r.frameFlags = 0;
    ClearIfSame(r.frameWidth, parent.frameWidth);
    if (r.framePadding == parent.framePadding) {
        r.framePadding = 0;
        style.paddingInherited = true;
    }
    // As a width keeps the frame, a bullet or a hanging first line of its own
    // keeps the list. Its own bullet and indent are the stored ones: the
    // indent may have been cleared above.
    if (r.listType == parent.listType && SameListLook(style.stored, parent)) r.listType = kNoList;
    ClearIfSame(r.listParam1, parent.listParam1);
    ClearIfSame(r.listParam3, parent.listParam3);
    ClearIfSame(r.listParam5, parent.listParam5);
    ClearIfSame(r.listParam6, parent.listParam6);
    ClearIfSame(r.bulletChar, parent.bulletChar);
    ClearIfSame(r.listParam7, parent.listParam7);
}

}  // namespace rv12

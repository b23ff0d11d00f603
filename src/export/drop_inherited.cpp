#include "export/drop_inherited.h"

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

}  // namespace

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
    ClearIfSame(r.lineSpacing, uint16_t(100));
    ClearIfSame(r.frameFlags, parent.frameFlags);
    ClearIfSame(r.frameWidth, parent.frameWidth);
    if (r.framePadding == parent.framePadding) {
        r.framePadding = 0;
        style.paddingInherited = true;
    }
    ClearIfSame(r.listType, parent.listType, uint16_t(1));
    ClearIfSame(r.listParam1, parent.listParam1);
    ClearIfSame(r.listParam3, parent.listParam3);
    ClearIfSame(r.listParam5, parent.listParam5);
    ClearIfSame(r.listParam6, parent.listParam6);
    ClearIfSame(r.bulletChar, parent.bulletChar);
    ClearIfSame(r.listParam7, parent.listParam7);
}

}  // namespace rv12

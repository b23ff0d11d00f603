// Removing from a style what it shares with the style it is based on.
#pragma once

#include <cstdint>

#include "hostformat/style_record.h"

namespace rv12 {

// The attributes a reduction cleared, one bit each: with the record's own
// bytes they give back the reduced state, so no copy of it need be kept.
using DroppedAttributes = uint32_t;
// The bits InheritedAttributes can set; the ones above are free for its callers.
constexpr DroppedAttributes kAllDroppedAttributes = (1u << 20) - 1;

// The attributes a reduction can clear, one bit each.
namespace drop {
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
}  // namespace drop

// The export's working copies of one record's fixed part.
struct ExportStyle {
    explicit ExportStyle(const StyleRecordView& record) : fields(record), stored(record) {}
    // The record reduced by what InheritedAttributes found the parent shares.
    ExportStyle(const StyleRecordView& record, DroppedAttributes dropped);

    StyleRecordView fields;  // reduced: what decides which declarations are made
    // As the record holds them. A declaration that is made takes its parts
    // from here: a border's width, a list's bullet and hanging indent may
    // equal the parent's while the border or list itself does not.
    StyleRecordView stored;
    // The parent's italic was the same. A paragraph style's italic counts
    // without a flag bit, so this is what keeps it from writing font-style.
    bool italicInherited = false;
    // Likewise for the padding, which counts by its paraFlags bit.
    bool paddingInherited = false;
};

// What of style (as stored) equals the parent (in the state the parent is
// in now), and single line spacing. A frame counts only when its line width
// is the parent's too, a list only when it would be written as the parent's
// is. paraFlags is never cleared.
DroppedAttributes InheritedAttributes(const StyleRecordView& style, const StyleRecordView& parent);

// Clears in fields what dropped names, as a reduction does. Inline, as is
// the reduced ExportStyle: both run for every style of an export, twice.
inline void ClearDropped(StyleRecordView& r, DroppedAttributes d) {
    using namespace record;
    using namespace drop;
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

inline ExportStyle::ExportStyle(const StyleRecordView& record, DroppedAttributes dropped)
    : fields(record),
      stored(record),
      italicInherited((dropped & drop::kDropItalic) != 0),
      paddingInherited((dropped & drop::kDropFramePadding) != 0) {
    ClearDropped(fields, dropped);
}

// The list-style-type of a list: numbering by listType, bullets by bulletChar.
const char* ListStyleTypeText(uint16_t listType, uint8_t bulletChar);

}  // namespace rv12

// Every number of a style record's fixed part, written once. The record's
// reader and writer, its view for the export, the export's reduction, the
// test document builder and the tool's field list are all made from these
// rows, so a field is added or renamed here (with its offset and flag bit
// in the public formats header) and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rv12_css_formats.h"

// The fields that place and size a record, in record order:
//   X(name, Name, type, offset)
// Name names its offset (record::kName).
#define RV12_RECORD_KEY_FIELDS(X)                                  \
    X(recordSize, RecordSize, uint32_t, RV12_RECORD_RECORD_SIZE)   \
    X(styleType, StyleType, uint16_t, RV12_RECORD_STYLE_TYPE)      \
    X(parentIndex, ParentIndex, int16_t, RV12_RECORD_PARENT_INDEX) \
    X(nameSize, NameSize, uint16_t, RV12_RECORD_NAME_SIZE)         \
    X(charFlags, CharFlags, uint32_t, RV12_RECORD_CHAR_FLAGS)      \
    X(paraFlags, ParaFlags, uint32_t, RV12_RECORD_PARA_FLAGS)

// The attributes of a style, in record order (the face name, two arrays of
// its own, is apart: RV12_RECORD_FACE_NAME_FIELDS):
//   X(name, Setter, type, offset, group, flag, unset, reduction, label, shown)
// name      the field in StyleRecordFields and StyleRecordView, the key of
//           the tool's JSON and the word for its flag bit;
// Setter    the document builder's setter, and the name of its offset
//           (record::kSetter) and of the export's bit for it;
// type      how the record stores it;
// group     Character or Paragraph: whose flag word holds its bit;
// flag      its charFlags or paraFlags bit, 0 for none;
// unset     the host's "not set" value;
// reduction what the export makes of it against the parent style: Same
//           clears it when it equals the parent's, Kept leaves it alone (the
//           export neither writes nor compares it), Spacing, Frame and List
//           are rules of their own (export/drop_inherited.cpp);
// label     what the tool calls it;
// shown     how the tool shows and reads it (its FieldKind).
#define RV12_RECORD_ATTRIBUTE_FIELDS(X)                                                                 \
    X(fontHeight, FontHeight, int16_t, RV12_RECORD_FONT_HEIGHT, Character, RV12_CF_FONT_HEIGHT, 0,      \
      Same, "font size", FontHeight)                                                                    \
    X(fontWeight, FontWeight, uint16_t, RV12_RECORD_FONT_WEIGHT, Character, RV12_CF_FONT_WEIGHT, 0,     \
      Same, "font weight", Weight)                                                                      \
    X(italic, Italic, uint8_t, RV12_RECORD_ITALIC, Character, RV12_CF_ITALIC, 0, Same, "italic",        \
      Italic)                                                                                           \
    X(underline, Underline, uint8_t, RV12_RECORD_UNDERLINE, Character, RV12_CF_UNDERLINE, 0, Same,      \
      "underline", Underline)                                                                           \
    X(strikeOut, StrikeOut, uint8_t, RV12_RECORD_STRIKE_OUT, Character, RV12_CF_STRIKE_OUT, 0, Same,    \
      "strike-through", StrikeOut)                                                                      \
    X(textColor, TextColor, uint32_t, RV12_RECORD_TEXT_COLOR, Character, RV12_CF_TEXT_COLOR,            \
      RV12_TEXT_COLOR_AUTOMATIC, Same, "text color", TextColor)                                         \
    X(backColor, BackColor, uint32_t, RV12_RECORD_BACK_COLOR, Character, RV12_CF_BACK_COLOR,            \
      RV12_BACK_COLOR_NONE, Same, "background", BackColor)                                              \
    X(paraAlign, ParaAlign, uint16_t, RV12_RECORD_PARA_ALIGN, Paragraph, RV12_PF_PARA_ALIGN, 0, Same,   \
      "alignment", Alignment)                                                                           \
    X(leftIndent, LeftIndent, int16_t, RV12_RECORD_LEFT_INDENT, Paragraph, RV12_PF_LEFT_INDENT, 0,      \
      Same, "left indent", SignedTwips)                                                                 \
    X(rightIndent, RightIndent, int16_t, RV12_RECORD_RIGHT_INDENT, Paragraph, RV12_PF_RIGHT_INDENT, 0,  \
      Same, "right indent", SignedTwips)                                                                \
    X(firstLineIndent, FirstLineIndent, int16_t, RV12_RECORD_FIRST_LINE_INDENT, Paragraph,              \
      RV12_PF_FIRST_LINE_INDENT, 0, Same, "first line indent", SignedTwips)                             \
    X(spaceBefore, SpaceBefore, int16_t, RV12_RECORD_SPACE_BEFORE, Paragraph, RV12_PF_SPACE_BEFORE, 0,  \
      Same, "space before", SignedTwips)                                                                \
    X(spaceAfter, SpaceAfter, int16_t, RV12_RECORD_SPACE_AFTER, Paragraph, RV12_PF_SPACE_AFTER, 0,      \
      Same, "space after", SignedTwips)                                                                 \
    X(lineSpacing, LineSpacing, uint16_t, RV12_RECORD_LINE_SPACING, Paragraph, RV12_PF_LINE_SPACING, 0, \
      Spacing, "line spacing", LineSpacing)                                                             \
    X(frameFlags, FrameFlags, uint16_t, RV12_RECORD_FRAME_FLAGS, Paragraph, RV12_PF_FRAME_FLAGS, 0,     \
      Frame, "frame lines", FrameSides)                                                                 \
    X(frameWidth, FrameWidth, uint16_t, RV12_RECORD_FRAME_WIDTH, Paragraph, RV12_PF_FRAME_WIDTH, 0,     \
      Same, "frame line width", Twips)                                                                  \
    X(framePadding, FramePadding, uint16_t, RV12_RECORD_FRAME_PADDING, Paragraph,                       \
      RV12_PF_FRAME_PADDING, 0, Same, "frame padding", Twips)                                           \
    X(listType, ListType, uint16_t, RV12_RECORD_LIST_TYPE, Paragraph, RV12_PF_LIST_TYPE,                \
      RV12_LIST_NONE, List, "list type", ListType)                                                      \
    X(listParam1, ListParam1, uint16_t, RV12_RECORD_LIST_PARAM1, Paragraph, RV12_PF_LIST_PARAM1, 0,     \
      Kept, "list parameter 1", Number)                                                                 \
    X(listParam2, ListParam2, uint8_t, RV12_RECORD_LIST_PARAM2, Paragraph, RV12_PF_LIST_PARAM2, 0,      \
      Kept, "list parameter 2", Number)                                                                 \
    X(listParam3, ListParam3, uint16_t, RV12_RECORD_LIST_PARAM3, Paragraph, 0, 0, Kept,                 \
      "list parameter 3", Number)                                                                       \
    X(listParam4, ListParam4, uint16_t, RV12_RECORD_LIST_PARAM4, Paragraph, RV12_PF_LIST_PARAM4, 0,     \
      Kept, "list parameter 4", Number)                                                                 \
    X(listParam5, ListParam5, uint16_t, RV12_RECORD_LIST_PARAM5, Paragraph, 0, 0, Kept,                 \
      "list parameter 5", Number)                                                                       \
    X(listParam6, ListParam6, uint16_t, RV12_RECORD_LIST_PARAM6, Paragraph, RV12_PF_LIST_PARAM6, 0,     \
      Kept, "list parameter 6", Number)                                                                 \
    X(bulletChar, BulletChar, uint8_t, RV12_RECORD_BULLET_CHAR, Paragraph, RV12_PF_BULLET_CHAR, 0,      \
      Same, "bullet", Bullet)                                                                           \
    X(listParam7, ListParam7, uint16_t, RV12_RECORD_LIST_PARAM7, Paragraph, RV12_PF_LIST_PARAM7, 0,     \
      Kept, "list parameter 7", Number)

// The face name: ANSI bytes, and the same name in UTF-16 units; charFlags
// bit RV12_CF_FACE_NAME stands for both.
//   X(name, element type, offset, elements)
#define RV12_RECORD_FACE_NAME_FIELDS(X)                                      \
    X(faceName, uint8_t, RV12_RECORD_FACE_NAME, RV12_RECORD_FACE_NAME_BYTES) \
    X(faceNameWide, uint16_t, RV12_RECORD_FACE_NAME_WIDE, RV12_RECORD_FACE_NAME_WIDE_UNITS)

// The export views and reduces every attribute but those it keeps.
#define RV12_RECORD_IF_VIEWED_Kept(...)
#define RV12_RECORD_IF_VIEWED_Same(...) __VA_ARGS__
#define RV12_RECORD_IF_VIEWED_Spacing(...) __VA_ARGS__
#define RV12_RECORD_IF_VIEWED_Frame(...) __VA_ARGS__
#define RV12_RECORD_IF_VIEWED_List(...) __VA_ARGS__
#define RV12_RECORD_IF_VIEWED(reduction, ...) RV12_RECORD_IF_VIEWED_##reduction(__VA_ARGS__)

namespace rv12::record {

enum class FieldGroup { Character, Paragraph };

// The table checked against the public header: in record order, every field
// after the one before it, none past the fixed part.
namespace layout {

struct Extent {
    size_t offset, size;
};

#define RV12_RECORD_KEY_EXTENT(name, Name, type, offset) Extent{offset, sizeof(type)},
#define RV12_RECORD_ATTRIBUTE_EXTENT(name, Setter, type, offset, ...) Extent{offset, sizeof(type)},
#define RV12_RECORD_FACE_EXTENT(name, type, offset, elements) Extent{offset, sizeof(type) * (elements)},
constexpr Extent kKeys[] = {RV12_RECORD_KEY_FIELDS(RV12_RECORD_KEY_EXTENT)};
constexpr Extent kAttributes[] = {RV12_RECORD_ATTRIBUTE_FIELDS(RV12_RECORD_ATTRIBUTE_EXTENT)};
constexpr Extent kFaceName[] = {RV12_RECORD_FACE_NAME_FIELDS(RV12_RECORD_FACE_EXTENT)};
#undef RV12_RECORD_KEY_EXTENT
#undef RV12_RECORD_ATTRIBUTE_EXTENT
#undef RV12_RECORD_FACE_EXTENT

template <size_t N>
constexpr bool InOrder(const Extent (&fields)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (fields[i].offset + fields[i].size > RV12_RECORD_FIXED_SIZE) return false;
        if (i > 0 && fields[i - 1].offset + fields[i - 1].size > fields[i].offset) return false;
    }
    return true;
}

// No two fields of the whole table share a byte.
constexpr bool Apart(const Extent& a, const Extent& b) {
    return a.offset + a.size <= b.offset || b.offset + b.size <= a.offset;
}
template <size_t N, size_t M>
constexpr bool ApartAll(const Extent (&a)[N], const Extent (&b)[M]) {
    for (const Extent& x : a)
        for (const Extent& y : b)
            if (!Apart(x, y)) return false;
    return true;
}

static_assert(InOrder(kKeys) && InOrder(kAttributes) && InOrder(kFaceName),
              "the table's fields stand in record order and within the fixed part");
static_assert(ApartAll(kKeys, kAttributes) && ApartAll(kKeys, kFaceName) &&
                  ApartAll(kAttributes, kFaceName),
              "no two fields of the table share a byte");

// Every flag bit once in its word.
#define RV12_RECORD_FLAG_OF(name, Setter, type, offset, group, flag, ...) \
    {FieldGroup::group, uint32_t(flag)},
struct Flag {
    FieldGroup group;
    uint32_t bit;
};
constexpr Flag kFlags[] = {{FieldGroup::Character, RV12_CF_FACE_NAME},
                           RV12_RECORD_ATTRIBUTE_FIELDS(RV12_RECORD_FLAG_OF)};
#undef RV12_RECORD_FLAG_OF
constexpr bool FlagsOnce() {
    for (const Flag& a : kFlags)
        for (const Flag& b : kFlags)
            if (&a != &b && a.group == b.group && a.bit != 0 && (a.bit & b.bit) != 0) return false;
    return true;
}
static_assert(FlagsOnce(), "no two fields share a flag bit");

}  // namespace layout
}  // namespace rv12::record

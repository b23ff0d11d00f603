// The host's StyleRecord: a 274-byte fixed part, the UTF-16 name, then
// AttributeEntry items. One layout for the export's reader and the import's writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hostformat/byte_io.h"
#include "hostformat/record_fields.h"
#include "rv12_css_formats.h"

namespace rv12::record {

// Offsets of the fixed part (the public header's, under shorter names).
#define RV12_RECORD_OFFSET(name, Name, type, offset, ...) constexpr size_t k##Name = offset;
RV12_RECORD_KEY_FIELDS(RV12_RECORD_OFFSET)
RV12_RECORD_ATTRIBUTE_FIELDS(RV12_RECORD_OFFSET)
#undef RV12_RECORD_OFFSET
constexpr size_t kFaceName = RV12_RECORD_FACE_NAME;  // ANSI bytes
constexpr size_t kFaceNameBytes = RV12_RECORD_FACE_NAME_BYTES;
constexpr size_t kFaceNameWide = RV12_RECORD_FACE_NAME_WIDE;  // UTF-16 units
constexpr size_t kFaceNameWideUnits = RV12_RECORD_FACE_NAME_WIDE_UNITS;
constexpr size_t kFixedSize = RV12_RECORD_FIXED_SIZE;  // the name starts here
// nameSize is 16 bits and counts the zero unit too.
constexpr size_t kMaxNameUnits = RV12_RECORD_NAME_MAX_UNITS;

// Characters CSS cannot carry in a style name here. The export refuses a
// style whose name holds one; the import makes no style of a selector that
// holds one, since such texts come from at-rule preludes, stray braces and
// escapes and a document holding them could never be exported again.
constexpr char kNameCharactersCssCannotCarry[] = RV12_NAME_CHARACTERS_REFUSED;

// The same as a table over the ASCII range; none of them lies beyond it.
constexpr auto kNameCharacterRefused = [] {
    std::array<bool, 0x80> refused{};
    for (const char* c = kNameCharactersCssCannotCarry; *c != 0; ++c)
        refused[size_t(uint8_t(*c))] = true;
    return refused;
}();
// Whether a character of a name (a byte of its ANSI text or a UTF-16 unit)
// is one of them.
constexpr bool IsNameCharacterCssCannotCarry(uint32_t c) { return c < 0x80 && kNameCharacterRefused[c]; }

constexpr uint16_t kParagraphStyle = RV12_STYLE_PARAGRAPH;
constexpr uint16_t kCharacterStyle = RV12_STYLE_CHARACTER;

// Markers.
constexpr uint32_t kAutoTextColor = RV12_TEXT_COLOR_AUTOMATIC;
constexpr uint32_t kNoBackground = RV12_BACK_COLOR_NONE;
constexpr uint32_t kWindowBackground = RV12_BACK_COLOR_WINDOW;
constexpr uint32_t kWindowBackgroundAlt = RV12_BACK_COLOR_WINDOW_ALT;

// charFlags bits.
namespace cf {
constexpr uint32_t FaceName = RV12_CF_FACE_NAME, FontHeight = RV12_CF_FONT_HEIGHT,
                   FontWeight = RV12_CF_FONT_WEIGHT, Italic = RV12_CF_ITALIC,
                   Underline = RV12_CF_UNDERLINE, StrikeOut = RV12_CF_STRIKE_OUT,
                   TextColor = RV12_CF_TEXT_COLOR, BackColor = RV12_CF_BACK_COLOR;
}
// paraFlags bits.
namespace pf {
constexpr uint32_t ParaAlign = RV12_PF_PARA_ALIGN, LeftIndent = RV12_PF_LEFT_INDENT,
                   RightIndent = RV12_PF_RIGHT_INDENT, FirstLineIndent = RV12_PF_FIRST_LINE_INDENT,
                   SpaceBefore = RV12_PF_SPACE_BEFORE, SpaceAfter = RV12_PF_SPACE_AFTER,
                   LineSpacing = RV12_PF_LINE_SPACING, FrameFlags = RV12_PF_FRAME_FLAGS,
                   FrameWidth = RV12_PF_FRAME_WIDTH, FramePadding = RV12_PF_FRAME_PADDING,
                   ListType = RV12_PF_LIST_TYPE, ListParam1 = RV12_PF_LIST_PARAM1,
                   ListParam6 = RV12_PF_LIST_PARAM6, BulletChar = RV12_PF_BULLET_CHAR,
                   ListParam7 = RV12_PF_LIST_PARAM7, ListParam2 = RV12_PF_LIST_PARAM2,
                   ListParam4 = RV12_PF_LIST_PARAM4;
}

// fontWeight.
constexpr uint16_t kWeightBold = RV12_WEIGHT_BOLD, kWeightNormal = RV12_WEIGHT_NORMAL;
// paraAlign.
constexpr uint16_t kAlignMask = RV12_ALIGN_MASK, kAlignRight = RV12_ALIGN_RIGHT,
                   kAlignCenter = RV12_ALIGN_CENTER, kAlignJustify = RV12_ALIGN_JUSTIFY,
                   kKeepLinesTogether = RV12_ALIGN_KEEP_LINES_TOGETHER;
// lineSpacing bit 15: exact twips in bits 0..14; otherwise percent.
constexpr uint16_t kExactSpacing = RV12_LINE_SPACING_EXACTLY;
constexpr uint16_t kSpacingAmount = RV12_LINE_SPACING_AMOUNT;
constexpr uint16_t kSingleSpacing = RV12_LINE_SPACING_SINGLE;
// frameFlags.
constexpr uint16_t kFrameLeft = RV12_FRAME_LEFT, kFrameRight = RV12_FRAME_RIGHT,
                   kFrameTop = RV12_FRAME_TOP, kFrameBottom = RV12_FRAME_BOTTOM,
                   kFrameSingle = RV12_FRAME_SINGLE, kFrameDouble = RV12_FRAME_DOUBLE;
// listType.
constexpr uint16_t kNoList = RV12_LIST_NONE, kBullets = RV12_LIST_BULLETS, kDecimal = RV12_LIST_DECIMAL,
                   kLowerAlpha = RV12_LIST_LOWER_ALPHA, kUpperAlpha = RV12_LIST_UPPER_ALPHA,
                   kUpperRoman = RV12_LIST_UPPER_ROMAN, kLowerRoman = RV12_LIST_LOWER_ROMAN;
// bulletChar.
constexpr uint8_t kBulletDisc = RV12_BULLET_DISC, kBulletCircle = RV12_BULLET_CIRCLE,
                  kBulletSquare = RV12_BULLET_SQUARE;
// The list parameters the import writes.
constexpr uint16_t kListParam1Numbered = RV12_IMPORT_LIST_PARAM1_NUMBERED;
constexpr uint8_t kListParam2Listed = RV12_IMPORT_LIST_PARAM2;
constexpr uint16_t kListParam4Numbered = RV12_IMPORT_LIST_PARAM4_NUMBERED;
constexpr uint16_t kListParam6Bullets = RV12_IMPORT_LIST_PARAM6_BULLETS;
constexpr uint16_t kListParam6Numbered = RV12_IMPORT_LIST_PARAM6_NUMBERED;
constexpr uint16_t kListParam7Bullets = RV12_IMPORT_LIST_PARAM7_BULLETS;

}  // namespace rv12::record

namespace rv12 {

// The named fields of a record's fixed part, decoded into the reader's own
// memory: the export reduces these copies, never the host's bytes.
struct StyleRecordFields {
#define RV12_RECORD_MEMBER(name, Name, type, ...) type name = 0;
    RV12_RECORD_KEY_FIELDS(RV12_RECORD_MEMBER)
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_RECORD_MEMBER)
#undef RV12_RECORD_MEMBER
#define RV12_RECORD_ARRAY(name, type, offset, elements) std::array<type, elements> name{};
    RV12_RECORD_FACE_NAME_FIELDS(RV12_RECORD_ARRAY)
#undef RV12_RECORD_ARRAY
};

// fixedPart must have record::kFixedSize readable bytes.
StyleRecordFields ReadStyleRecordFields(const uint8_t* fixedPart);
// Writes the named fields; the unused ranges are left as they are.
void WriteStyleRecordFields(const StyleRecordFields& fields, uint8_t* fixedPart);

// One record of a sequence, known to lie inside its block: size bytes from
// data, of which the fixed part and nameSize name bytes come first.
struct RecordSpan {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint16_t nameSize = 0;
};

// Walks count records laid back to back in records..records+bytes. Each
// record is checked before it is handed out: its fixed part, its name and
// its recordSize must fit in what is left of the bytes. A record that does
// not fit throws FilterError{InvalidInput}; nothing outside is read.
class RecordSequence {
public:
    RecordSequence(const uint8_t* records, size_t bytes, uint32_t count);
    // False once count records have been handed out.
    bool Next(RecordSpan& record);

private:
    const uint8_t* next_;
    size_t bytesLeft_;
    uint32_t recordsLeft_;
};

// All count records at once, in order (one pass; index i is position i + 1).
std::vector<RecordSpan> IndexRecords(const uint8_t* records, size_t bytes, uint32_t count);

// The name's UTF-16 units before its zero unit (all of them when the name
// has none); an odd last byte is not part of a unit.
std::u16string ReadRecordName(const RecordSpan& record);
// The same into name, whose room is reused.
void ReadRecordName(const RecordSpan& record, std::u16string& name);

// The fields of a record's fixed part that a writer of its text reads, and
// nothing else: the face name stays in the record's bytes, unconverted.
struct StyleRecordView {
    uint32_t charFlags = 0;
    uint32_t paraFlags = 0;
    uint16_t styleType = 0;
    int16_t parentIndex = 0;
#define RV12_RECORD_VIEWED(name, Name, type, offset, group, flag, unset, reduction, ...) \
    RV12_RECORD_IF_VIEWED(reduction, type name = 0;)
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_RECORD_VIEWED)
#undef RV12_RECORD_VIEWED
    const uint8_t* faceName = nullptr;  // faceNameLength bytes, no zero among them
    uint8_t faceNameLength = 0;
};

// The bytes before the first zero byte of a face name's room (all of them
// when it holds none), found a word at a time: face names differ in length
// from style to style, so a loop that stops at the zero would be mispredicted
// at its end for nearly every record.
inline uint8_t FaceNameLength(const uint8_t* room) {
    static_assert(record::kFaceNameBytes % 8 == 0 && record::kFaceNameBytes < 64, "whole words");
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    uint64_t zeros = uint64_t(1) << record::kFaceNameBytes;  // bit i: byte i is zero
    for (size_t at = 0; at < record::kFaceNameBytes; at += 8) {
        const uint64_t word = ReadU64(room + at);
        // The high bit of every zero byte; a byte above a zero one may be
        // marked too, never one below it, so the lowest mark is exact.
        const uint64_t marks = (word - kOnes) & ~word & kHighs;
        // Byte j's mark to bit j of the top byte (the products never overlap).
        zeros |= (((marks >> 7) * 0x0102040810204080u) >> 56) << at;
    }
    return uint8_t(__builtin_ctzll(zeros));
}

// fixedPart must have record::kFixedSize readable bytes, which faceName then
// points into. Inline: the export views every record at least twice.
inline StyleRecordView ViewStyleRecord(const uint8_t* p) {
    using namespace record;
    StyleRecordView f;
    f.charFlags = ReadU32(p + kCharFlags);
    f.paraFlags = ReadU32(p + kParaFlags);
    f.styleType = ReadU16(p + kStyleType);
    f.parentIndex = ReadI16(p + kParentIndex);
#define RV12_RECORD_VIEW(name, Name, type, offset, group, flag, unset, reduction, ...) \
    RV12_RECORD_IF_VIEWED(reduction, f.name = ReadField<type>(p + offset);)
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_RECORD_VIEW)
#undef RV12_RECORD_VIEW
    f.faceName = p + kFaceName;
    f.faceNameLength = FaceNameLength(f.faceName);
    return f;
}

}  // namespace rv12

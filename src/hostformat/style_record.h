// The host's StyleRecord: a 274-byte fixed part, the UTF-16 name, then
// AttributeEntry items. One layout for the export's reader and the import's writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rv12::record {

// Offsets of the fixed part.
constexpr size_t kRecordSize = 0;       // u32
constexpr size_t kStyleType = 4;        // u16: 1 paragraph, 2 character
constexpr size_t kParentIndex = 8;      // i16, 1-based
constexpr size_t kFontHeight = 10;      // i16, negative twips
constexpr size_t kFontWeight = 18;      // u16
constexpr size_t kItalic = 20;          // u8
constexpr size_t kUnderline = 21;       // u8
constexpr size_t kStrikeOut = 22;       // u8
constexpr size_t kFaceName = 28;        // 32 bytes ANSI
constexpr size_t kFaceNameBytes = 32;
constexpr size_t kFaceNameWide = 76;    // 32 UTF-16 units
constexpr size_t kFaceNameWideUnits = 32;
constexpr size_t kTextColor = 142;      // u32
constexpr size_t kBackColor = 146;      // u32
constexpr size_t kParaAlign = 150;      // u16
constexpr size_t kLeftIndent = 152;     // i16
constexpr size_t kRightIndent = 154;    // i16
constexpr size_t kFirstLineIndent = 156;  // i16
constexpr size_t kSpaceBefore = 158;    // i16
constexpr size_t kSpaceAfter = 160;     // i16
constexpr size_t kLineSpacing = 162;    // u16
constexpr size_t kFrameFlags = 164;     // u16
constexpr size_t kFrameWidth = 166;     // u16
constexpr size_t kFramePadding = 168;   // u16
constexpr size_t kListType = 212;       // u16
constexpr size_t kListParam1 = 214;     // u16
constexpr size_t kListParam2 = 216;     // u8
constexpr size_t kListParam3 = 217;     // u16 (odd offset)
constexpr size_t kListParam4 = 219;     // u16 (odd offset)
constexpr size_t kListParam5 = 221;     // u16 (odd offset)
constexpr size_t kListParam6 = 223;     // u16 (odd offset)
constexpr size_t kBulletChar = 225;     // u8
constexpr size_t kListParam7 = 226;     // u16
constexpr size_t kNameSize = 246;       // u16, bytes incl. zero unit
constexpr size_t kCharFlags = 248;      // u32
constexpr size_t kParaFlags = 252;      // u32
constexpr size_t kFixedSize = 274;      // the name starts here

// Characters CSS cannot carry in a style name here. The export refuses a
// style whose name holds one; the import makes no style of a selector that
// holds one, since such texts come from at-rule preludes, stray braces and
// escapes and a document holding them could never be exported again.
constexpr char kNameCharactersCssCannotCarry[] = "#{}/@\\";

constexpr uint16_t kParagraphStyle = 1;
constexpr uint16_t kCharacterStyle = 2;

// Markers.
constexpr uint32_t kAutoTextColor = 0x40000000;
constexpr uint32_t kNoBackground = 0x80000000;
constexpr uint32_t kWindowBackground = 0x40000000;
constexpr uint32_t kWindowBackgroundAlt = 0x50000000;

// charFlags bits.
namespace cf {
constexpr uint32_t FaceName = 0x1, FontHeight = 0x2, FontWeight = 0x4, Italic = 0x8,
                   Underline = 0x10, StrikeOut = 0x20, TextColor = 0x80, BackColor = 0x100;
}
// paraFlags bits.
namespace pf {
constexpr uint32_t ParaAlign = 0x1, LeftIndent = 0x2, RightIndent = 0x4, FirstLineIndent = 0x8,
                   SpaceBefore = 0x10, SpaceAfter = 0x20, LineSpacing = 0x40, FrameFlags = 0x80,
                   FrameWidth = 0x100, FramePadding = 0x200, ListType = 0x800,
                   ListParam1 = 0x1000, ListParam6 = 0x8000, BulletChar = 0x10000,
                   ListParam7 = 0x20000, ListParam2 = 0x40000, ListParam4 = 0x80000;
}

// paraAlign.
constexpr uint16_t kAlignMask = 0xC000, kAlignRight = 0x4000, kAlignCenter = 0x8000,
                   kAlignJustify = 0xC000, kKeepLinesTogether = 0x0001;
// lineSpacing bit 15: exact twips in bits 0..14.
constexpr uint16_t kExactSpacing = 0x8000;
// frameFlags.
constexpr uint16_t kFrameLeft = 0x1, kFrameRight = 0x2, kFrameTop = 0x4, kFrameBottom = 0x8,
                   kFrameSingle = 0x20, kFrameDouble = 0x40;

// AttributeEntry: size, id, value, unit, reserved (u32 each), then an i32
// payload (size 24) or a 32-byte TablePayload (size 52).
constexpr size_t kEntryHeaderSize = 20;
constexpr size_t kEntryWithPayloadSize = 24;
constexpr size_t kEntryWithTableSize = 52;
constexpr size_t kTablePayloadSize = 32;

}  // namespace rv12::record

namespace rv12 {

// The named fields of a record's fixed part, decoded into the reader's own
// memory: the export reduces these copies, never the host's bytes.
struct StyleRecordFields {
    uint32_t recordSize = 0;
    uint16_t styleType = 0;
    int16_t parentIndex = 0;
    int16_t fontHeight = 0;
    uint16_t fontWeight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    std::array<uint8_t, record::kFaceNameBytes> faceName{};
    std::array<uint16_t, record::kFaceNameWideUnits> faceNameWide{};
    uint32_t textColor = 0;
    uint32_t backColor = 0;
    uint16_t paraAlign = 0;
    int16_t leftIndent = 0;
    int16_t rightIndent = 0;
    int16_t firstLineIndent = 0;
    int16_t spaceBefore = 0;
    int16_t spaceAfter = 0;
    uint16_t lineSpacing = 0;
    uint16_t frameFlags = 0;
    uint16_t frameWidth = 0;
    uint16_t framePadding = 0;
    uint16_t listType = 0;
    uint16_t listParam1 = 0;
    uint8_t listParam2 = 0;
    uint16_t listParam3 = 0;
    uint16_t listParam4 = 0;
    uint16_t listParam5 = 0;
    uint16_t listParam6 = 0;
    uint8_t bulletChar = 0;
    uint16_t listParam7 = 0;
    uint16_t nameSize = 0;
    uint32_t charFlags = 0;
    uint32_t paraFlags = 0;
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

// One AttributeEntry: its size bytes from data and the five header fields;
// a payload, when there is one, follows the header.
struct AttributeEntryView {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t id = 0;
    uint32_t value = 0;
    uint32_t unit = 0;
    uint32_t reserved = 0;
};

// Steps over the attribute entries between the name and the record's end.
// An entry shorter than its 20-byte header or reaching past the record
// throws FilterError{InvalidInput}.
class AttributeEntrySequence {
public:
    explicit AttributeEntrySequence(const RecordSpan& record);
    bool Next(AttributeEntryView& entry);

private:
    const uint8_t* next_;
    size_t bytesLeft_;
};

}  // namespace rv12

// The fixed part of a style record read and written field by field, the walk
// over a sequence of records and their names.
#include "hostformat/style_record.h"

#include <cstring>

#include "base/filter_result.h"
#include "hostformat/byte_io.h"

namespace rv12 {

using namespace record;

// Moves record fields between host bytes and plain structs, and walks records packed back to back.
// RecordSequence checks the sizes a record states before handing out a span; IndexRecords collects
// those spans, and the name readers rely on them without checking again. The field reader and
// writer take a bare pointer and check nothing, so their callers must provide the whole fixed
// part. The two cover the same fields, and a field added to one must be added to the other.
StyleRecordFields ReadStyleRecordFields(const uint8_t* p) {
    StyleRecordFields f;
    f.recordSize = ReadU32(p + kRecordSize);
    f.styleType = ReadU16(p + kStyleType);
    f.parentIndex = ReadI16(p + kParentIndex);
    f.fontHeight = ReadI16(p + kFontHeight);
    f.fontWeight = ReadU16(p + kFontWeight);
    f.italic = p[kItalic];
    f.underline = p[kUnderline];
    f.strikeOut = p[kStrikeOut];
    for (size_t i = 0; i < kFaceNameBytes; ++i) f.faceName[i] = p[kFaceName + i];
    for (size_t i = 0; i < kFaceNameWideUnits; ++i) f.faceNameWide[i] = ReadU16(p + kFaceNameWide + 2 * i);
    f.textColor = ReadU32(p + kTextColor);
    f.backColor = ReadU32(p + kBackColor);
    f.paraAlign = ReadU16(p + kParaAlign);
    f.leftIndent = ReadI16(p + kLeftIndent);
    f.rightIndent = ReadI16(p + kRightIndent);
    f.firstLineIndent = ReadI16(p + kFirstLineIndent);
    f.spaceBefore = ReadI16(p + kSpaceBefore);
    f.spaceAfter = ReadI16(p + kSpaceAfter);
    f.lineSpacing = ReadU16(p + kLineSpacing);
    f.frameFlags = ReadU16(p + kFrameFlags);
    f.frameWidth = ReadU16(p + kFrameWidth);
    f.framePadding = ReadU16(p + kFramePadding);
    f.listType = ReadU16(p + kListType);
    f.listParam1 = ReadU16(p + kListParam1);
    f.listParam2 = p[kListParam2];
    f.listParam3 = ReadU16(p + kListParam3);
    f.listParam4 = ReadU16(p + kListParam4);
    f.listParam5 = ReadU16(p + kListParam5);
    f.listParam6 = ReadU16(p + kListParam6);
    f.bulletChar = p[kBulletChar];
    f.listParam7 = ReadU16(p + kListParam7);
    f.nameSize = ReadU16(p + kNameSize);
    f.charFlags = ReadU32(p + kCharFlags);
    f.paraFlags = ReadU32(p + kParaFlags);
    return f;
}

// Record and name sizes are stored as given; the caller must make them match the name and entries
// that follow the fixed part.
void WriteStyleRecordFields(const StyleRecordFields& f, uint8_t* p) {
    WriteU32(p + kRecordSize, f.recordSize);
    WriteU16(p + kStyleType, f.styleType);
    WriteU16(p + kParentIndex, uint16_t(f.parentIndex));
    // The cast keeps the bit pattern: -240 is stored as 0xFF10, which ReadI16 turns back into
    // -240.
    WriteU16(p + kFontHeight, uint16_t(f.fontHeight));
    WriteU16(p + kFontWeight, f.fontWeight);
    p[kItalic] = f.italic;
    p[kUnderline] = f.underline;
    p[kStrikeOut] = f.strikeOut;
    for (size_t i = 0; i < kFaceNameBytes; ++i) p[kFaceName + i] = f.faceName[i];
    for (size_t i = 0; i < kFaceNameWideUnits; ++i) WriteU16(p + kFaceNameWide + 2 * i, f.faceNameWide[i]);
    WriteU32(p + kTextColor, f.textColor);
    WriteU32(p + kBackColor, f.backColor);
    WriteU16(p + kParaAlign, f.paraAlign);
    WriteU16(p + kLeftIndent, uint16_t(f.leftIndent));
    WriteU16(p + kRightIndent, uint16_t(f.rightIndent));
    WriteU16(p + kFirstLineIndent, uint16_t(f.firstLineIndent));
    WriteU16(p + kSpaceBefore, uint16_t(f.spaceBefore));
    WriteU16(p + kSpaceAfter, uint16_t(f.spaceAfter));
    WriteU16(p + kLineSpacing, f.lineSpacing);
    WriteU16(p + kFrameFlags, f.frameFlags);
    WriteU16(p + kFrameWidth, f.frameWidth);
    WriteU16(p + kFramePadding, f.framePadding);
    WriteU16(p + kListType, f.listType);
    WriteU16(p + kListParam1, f.listParam1);
    p[kListParam2] = f.listParam2;
    WriteU16(p + kListParam3, f.listParam3);
    WriteU16(p + kListParam4, f.listParam4);
    WriteU16(p + kListParam5, f.listParam5);
    WriteU16(p + kListParam6, f.listParam6);
    p[kBulletChar] = f.bulletChar;
    WriteU16(p + kListParam7, f.listParam7);
    WriteU16(p + kNameSize, f.nameSize);
    WriteU32(p + kCharFlags, f.charFlags);
    WriteU32(p + kParaFlags, f.paraFlags);
}

// Null records count as zero bytes, so a nonzero count fails in the first Next instead of reading
// through null.
RecordSequence::RecordSequence(const uint8_t* records, size_t bytes, uint32_t count)
    : next_(records), bytesLeft_(records ? bytes : 0), recordsLeft_(count) {}

bool RecordSequence::Next(RecordSpan& record) {
    // Tested before the bytes, so whatever follows the last record is ignored.
    if (recordsLeft_ == 0) return false;
    // The sizes read next lie in the fixed part, so it must be present first.
    if (bytesLeft_ < kFixedSize) Fail(FilterResult::InvalidInput);
    const uint32_t size = ReadU32(next_ + kRecordSize);
    // The name size sets the smallest record size allowed: 12 name bytes need at least 274 + 12 =
    // 286.
    const uint16_t nameSize = ReadU16(next_ + kNameSize);
    // Compared in 64 bits: recordSize may be anything up to 4 GiB.
    if (uint64_t(size) < uint64_t(kFixedSize) + nameSize || uint64_t(size) > uint64_t(bytesLeft_))
        Fail(FilterResult::InvalidInput);
    record.data = next_;
    record.size = size;
    record.nameSize = nameSize;
    // Stepping by the record's size also passes over its attribute entries. The size is at least
    // the fixed part, so each step advances, and at most bytesLeft_, so the subtraction cannot
    // wrap.
    next_ += size;
    bytesLeft_ -= size;
    --recordsLeft_;
    return true;
}

// The spans point into the caller's bytes, which must outlive them. One bad record throws, and no
// partial list is returned. For 1,000 bytes and a huge count, room for 1000 / 274 + 1 = 4 spans is
// reserved.
std::vector<RecordSpan> IndexRecords(const uint8_t* records, size_t bytes, uint32_t count) {
    std::vector<RecordSpan> spans;
    // Every record takes at least the fixed part, so bytes bounds the count
    // worth reserving even when count is a lie.
    spans.reserve(count < bytes / kFixedSize ? count : bytes / kFixedSize + 1);
    RecordSequence sequence(records, bytes, count);
    RecordSpan span;
    while (sequence.Next(span)) spans.push_back(span);
    return spans;
}

std::u16string ReadRecordName(const RecordSpan& record) {
    std::u16string name;
    ReadRecordName(record, name);
    return name;
}

// The span must come from a checked walk, since nameSize is not compared with the record's size
// here.
void ReadRecordName(const RecordSpan& record, std::u16string& name) {
    const uint8_t* units = record.data + kFixedSize;
    // Rounds down, so 7 name bytes give 3 units.
    const size_t unitCount = record.nameSize / 2;
    size_t length = 0;
    while (length < unitCount && ReadU16(units + 2 * length) != 0) ++length;
    // Sets the final length at once, which also cuts off what a longer earlier name left in the
    // reused string. Units are copied unchanged, unpaired surrogates included.
    name.resize(length);
    for (size_t i = 0; i < length; ++i) name[i] = char16_t(ReadU16(units + 2 * i));
}

}  // namespace rv12

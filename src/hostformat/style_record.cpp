// The fixed part of a style record read and written field by field, the walk
// over a sequence of records and their names.
#include "hostformat/style_record.h"

#include <cstring>

#include "base/filter_result.h"
#include "hostformat/byte_io.h"

namespace rv12 {

using namespace record;

StyleRecordFields ReadStyleRecordFields(const uint8_t* p) {
    StyleRecordFields f;
#define RV12_RECORD_READ(name, Name, type, offset, ...) f.name = ReadField<type>(p + offset);
    RV12_RECORD_KEY_FIELDS(RV12_RECORD_READ)
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_RECORD_READ)
#undef RV12_RECORD_READ
#define RV12_RECORD_READ_ARRAY(name, type, offset, elements) \
    for (size_t i = 0; i < elements; ++i) f.name[i] = ReadField<type>(p + offset + sizeof(type) * i);
    RV12_RECORD_FACE_NAME_FIELDS(RV12_RECORD_READ_ARRAY)
#undef RV12_RECORD_READ_ARRAY
    return f;
}

void WriteStyleRecordFields(const StyleRecordFields& f, uint8_t* p) {
#define RV12_RECORD_WRITE(name, Name, type, offset, ...) WriteField(p + offset, f.name);
    RV12_RECORD_KEY_FIELDS(RV12_RECORD_WRITE)
    RV12_RECORD_ATTRIBUTE_FIELDS(RV12_RECORD_WRITE)
#undef RV12_RECORD_WRITE
#define RV12_RECORD_WRITE_ARRAY(name, type, offset, elements) \
    for (size_t i = 0; i < elements; ++i) WriteField(p + offset + sizeof(type) * i, f.name[i]);
    RV12_RECORD_FACE_NAME_FIELDS(RV12_RECORD_WRITE_ARRAY)
#undef RV12_RECORD_WRITE_ARRAY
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

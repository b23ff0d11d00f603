// The attribute entries' walk, their names and the TablePayload's reader
// and writer.
#include "hostformat/attribute_entry.h"

#include "base/filter_result.h"
#include "hostformat/byte_io.h"

namespace rv12 {

// Walks the variable-length entries at the end of a style record and converts entry headers and
// table payloads between bytes and fields. The walk keeps a cursor and a count of bytes left,
// which move together; each entry's own size field leads to the next. A record too short for its
// fixed part and name starts with a count of zero, so Next ends at once and the cursor is never
// read. Readers and writers use the same offset constants, which keeps both directions in step.
AttributeEntrySequence::AttributeEntrySequence(const RecordSpan& record)
    : next_(record.data + record::kFixedSize + record.nameSize),
      bytesLeft_(record.size >= record::kFixedSize + record.nameSize
                     ? record.size - record::kFixedSize - record.nameSize
                     : 0) {}

// Returns false only when the entries end exactly at the record's end. With 44 bytes left, entries
// of 24 and 20 bytes leave 20, then 0, and the third call returns false; 8 stray bytes would throw
// instead. The view points into the record, so it is valid only as long as the record's bytes are.
bool AttributeEntrySequence::Next(AttributeEntryView& entry) {
    if (bytesLeft_ == 0) return false;
    // Makes sure that all five header fields can be read before the size is.
    if (bytesLeft_ < entry::kHeaderSize) Fail(FilterResult::InvalidInput);
    const uint32_t size = ReadU32(next_ + entry::kSize);
    // The lower bound also keeps the walk moving, as a size of 0 would return the same entry
    // forever; the upper bound keeps the subtraction below from wrapping. The caller's view is
    // still unchanged when this throws.
    if (size < entry::kHeaderSize || size > bytesLeft_) Fail(FilterResult::InvalidInput);
    entry.data = next_;
    entry.size = size;
    entry.id = ReadU32(next_ + entry::kId);
    entry.value = ReadU32(next_ + entry::kValue);
    entry.unit = ReadU32(next_ + entry::kUnit);
    entry.reserved = ReadU32(next_ + entry::kReserved);
    // Stepping by the stored size passes over any payload, so entries with an unknown id or
    // payload need no special handling.
    next_ += size;
    bytesLeft_ -= size;
    return true;
}

// The texts are literals that nobody frees. Names with spaces, such as "all margins", describe an
// entry and are not CSS property names; callers must also be ready for null.
const char* AttributeEntryName(uint32_t id) {
    switch (id) {
        case entry::kDisplay: return "display";
        case entry::kRelativeFontSize: return "relative font size";
        case entry::kAllMargins: return "all margins";
        case entry::kMarginLeft: return "margin-left";
        case entry::kMarginTop: return "margin-top";
        case entry::kMarginRight: return "margin-right";
        case entry::kMarginBottom: return "margin-bottom";
        case entry::kWhiteSpace: return "white-space";
        case entry::kWidth: return "width";
        case entry::kRelativeTextIndent: return "relative text indent";
        case entry::kPosition: return "position";
        case entry::kTop: return "top";
        case entry::kLeft: return "left";
        case entry::kRight: return "right";
        case entry::kBottom: return "bottom";
        case entry::kHeight: return "height";
        case entry::kFloat: return "float";
        case entry::kPageBreakAfter: return "page-break-after";
        case entry::kPageBreakBefore: return "page-break-before";
        default: return nullptr;
    }
}

TablePayload ReadTablePayload(const uint8_t* bytes) {
    TablePayload payload;
    for (int side = 0; side < table::kSideCount; ++side) {
        // Each side takes two bytes, so the right side, index 2, lies 4 bytes into its array.
        payload.borderWidth[side] = ReadU16(bytes + table::kBorderWidths + 2 * side);
        payload.padding[side] = ReadU16(bytes + table::kPaddings + 2 * side);
    }
    payload.background = ReadU32(bytes + table::kBackground);
    payload.verticalAlign = ReadU32(bytes + table::kVerticalAlign);
    payload.reserved = ReadU32(bytes + table::kReserved);
    payload.flags = ReadU32(bytes + table::kFlags);
    return payload;
}

// Mirrors ReadTablePayload field by field, reserved and flags included, so a payload read and
// written back keeps these values. Going through offsets keeps the struct's own memory layout out
// of the format.
void WriteTablePayload(const TablePayload& payload, uint8_t* bytes) {
    for (int side = 0; side < table::kSideCount; ++side) {
        WriteU16(bytes + table::kBorderWidths + 2 * side, payload.borderWidth[side]);
        WriteU16(bytes + table::kPaddings + 2 * side, payload.padding[side]);
    }
    WriteU32(bytes + table::kBackground, payload.background);
    WriteU32(bytes + table::kVerticalAlign, payload.verticalAlign);
    WriteU32(bytes + table::kReserved, payload.reserved);
    WriteU32(bytes + table::kFlags, payload.flags);
}

}  // namespace rv12

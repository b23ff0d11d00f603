#include "diagnostics/host_bytes.h"

#include "base/filter_result.h"
#include "hostformat/attribute_entry.h"
#include "hostformat/byte_io.h"
#include "hostformat/document_block.h"
#include "hostformat/document_shape.h"
#include "hostformat/style_block.h"

namespace rv12::diagnostics {

uint16_t ReadU16(const uint8_t* at) { return rv12::ReadU16(at); }
uint32_t ReadU32(const uint8_t* at) { return rv12::ReadU32(at); }
int32_t ReadI32(const uint8_t* at) { return rv12::ReadI32(at); }
void WriteU16(uint8_t* at, uint16_t value) { rv12::WriteU16(at, value); }
void WriteU32(uint8_t* at, uint32_t value) { rv12::WriteU32(at, value); }

StyleRecordFields ReadRecordFields(const uint8_t* fixedPart) { return ReadStyleRecordFields(fixedPart); }

void WriteRecordFields(const StyleRecordFields& fields, uint8_t* fixedPart) {
    WriteStyleRecordFields(fields, fixedPart);
}

bool IsStyleBlock(const uint8_t* bytes, size_t size) {
    if (size < styleblock::kHeaderSize) return false;
    const uint32_t used = rv12::ReadU32(bytes + styleblock::kUsedSize);
    return used >= styleblock::kHeaderSize && used <= size &&
           rv12::ReadU32(bytes + styleblock::kFirstRecord) == styleblock::kHeaderSize &&
           rv12::ReadU32(bytes + styleblock::kConstant) == styleblock::kConstantValue;
}

bool IsDocumentBlock(const uint8_t* bytes, size_t size) {
    if (size <= kDocumentHeaderSize) return false;
    DocumentHeader header = ReadDocumentHeader(bytes);
    header.formatVersion = kLowestFormatVersion;
    if (CheckDocumentHeader(header) != FilterResult::Success) return false;
    try {
        FindStyleList(bytes, size, header);
        return true;
    } catch (const FilterError&) {
        return false;
    }
}

std::optional<std::vector<RecordSpan>> RecordsOf(const uint8_t* records, size_t bytes, uint32_t count) {
    try {
        return IndexRecords(records, bytes, count);
    } catch (const FilterError&) {
        return std::nullopt;
    }
}

std::vector<uint8_t> DocumentAround(const uint8_t* records, size_t bytes, size_t count,
                                    size_t& firstRecord) {
    DocumentOffsets offsets;
    std::vector<uint8_t> document = BuildDocumentBlock(DocumentShape{}, records, bytes, count, &offsets);
    firstRecord = offsets.firstRecord;
    return document;
}

const char* AttributeEntryName(uint32_t id) { return rv12::AttributeEntryName(id); }

}  // namespace rv12::diagnostics

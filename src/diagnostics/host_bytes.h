// The host's bytes as the tool reads and edits them: little-endian fields, a
// record's fixed part by the field table, what a block of bytes is, the
// records of a style block and the names of attribute entries. The tool
// knows the layouts by the public header's constants; the bytes are read
// here, the way the filter reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "hostformat/style_record.h"

namespace rv12::diagnostics {

uint16_t ReadU16(const uint8_t* at);
uint32_t ReadU32(const uint8_t* at);
int32_t ReadI32(const uint8_t* at);
void WriteU16(uint8_t* at, uint16_t value);
void WriteU32(uint8_t* at, uint32_t value);

// Every field of a record's fixed part, by the field table.
StyleRecordFields ReadRecordFields(const uint8_t* fixedPart);
void WriteRecordFields(const StyleRecordFields& fields, uint8_t* fixedPart);

// A style block's header: its used size within the bytes, its first record
// right after the header, its constant.
bool IsStyleBlock(const uint8_t* bytes, size_t size);
// A document block of any format version whose header leads to its style
// list without leaving its bytes (the filter judges the rest).
bool IsDocumentBlock(const uint8_t* bytes, size_t size);

// Where each of count records stands in the bytes; nothing when they do not
// fit.
std::optional<std::vector<RecordSpan>> RecordsOf(const uint8_t* records, size_t bytes, uint32_t count);

// A document block of the default shape (one section "Text") around count
// records back to back, and where the first of them stands in it. Throws
// std::invalid_argument for more records than a document holds.
std::vector<uint8_t> DocumentAround(const uint8_t* records, size_t bytes, size_t count,
                                    size_t& firstRecord);

// "paddings" for an attribute entry's id; nothing for an id the filter
// does not know.
const char* AttributeEntryName(uint32_t id);

}  // namespace rv12::diagnostics

// The StyleBlock's layout: a 16-byte header (used size, offset of the first
// record, the constant 100, the record count), then the records back to
// back. One reader and one header writer for the import and every program
// that reads what it made.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rv12_css_formats.h"

namespace rv12 {

namespace styleblock {
constexpr size_t kUsedSize = RV12_STYLE_BLOCK_USED_SIZE;        // u32: header + every recordSize
constexpr size_t kFirstRecord = RV12_STYLE_BLOCK_FIRST_RECORD;  // u32: always 16
constexpr size_t kConstant = RV12_STYLE_BLOCK_CONSTANT;         // u32: always 100
constexpr size_t kRecordCount = RV12_STYLE_BLOCK_RECORD_COUNT;  // u32
constexpr size_t kHeaderSize = RV12_STYLE_BLOCK_HEADER_SIZE;
constexpr uint32_t kConstantValue = RV12_STYLE_BLOCK_CONSTANT_VALUE;
}  // namespace styleblock

// The records of a style block, as its header gives them: records..+bytes
// runs from the first record to the used size.
struct StyleBlockRecords {
    const uint8_t* records = nullptr;
    size_t bytes = 0;
    uint32_t count = 0;
    uint32_t usedSize = 0;
};

// Reads the header of a block of size bytes. Throws FilterError{InvalidInput}
// when the header does not fit, the used size exceeds the block or the first
// record lies beyond the used size. The records themselves are checked by
// whoever walks them (RecordSequence).
StyleBlockRecords ReadStyleBlock(const uint8_t* block, size_t size);

// Writes the 16-byte header: the used size, 16, 100 and the count.
void WriteStyleBlockHeader(uint8_t* header, uint32_t usedSize, uint32_t recordCount);

}  // namespace rv12

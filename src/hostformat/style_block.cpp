// The style block's header: the bounded reader and the writer.
#include "hostformat/style_block.h"

#include "base/filter_result.h"
#include "hostformat/byte_io.h"

namespace rv12 {

// Turns a style block's header into a bounded range of records, and writes the header for a new
// block. The reader does not look at the constant field.
StyleBlockRecords ReadStyleBlock(const uint8_t* block, size_t size) {
    if (block == nullptr || size < styleblock::kHeaderSize) Fail(FilterResult::InvalidInput);
    StyleBlockRecords result;
    result.usedSize = ReadU32(block + styleblock::kUsedSize);
    const uint32_t first = ReadU32(block + styleblock::kFirstRecord);
    result.count = ReadU32(block + styleblock::kRecordCount);
    // Together the tests put first inside the block and keep usedSize - first from wrapping. Equal
    // values pass and give zero record bytes.
    if (result.usedSize > size || first > result.usedSize) Fail(FilterResult::InvalidInput);
    result.records = block + first;
    result.bytes = result.usedSize - first;
    return result;
}

void WriteStyleBlockHeader(uint8_t* header, uint32_t usedSize, uint32_t recordCount) {
    WriteU32(header + styleblock::kUsedSize, usedSize);
    // The first record's offset is the header's size, so records must follow the header directly.
    WriteU32(header + styleblock::kFirstRecord, uint32_t(styleblock::kHeaderSize));
    WriteU32(header + styleblock::kConstant, styleblock::kConstantValue);
    WriteU32(header + styleblock::kRecordCount, recordCount);
}

}  // namespace rv12

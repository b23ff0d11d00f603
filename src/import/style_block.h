// The StyleBlock handed to the host: a 16-byte header, then the records back
// to back. The writer owns the global block until Finish hands it over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace rv12 {

namespace styleblock {
constexpr size_t kUsedSize = 0;       // u32: header + every recordSize
constexpr size_t kFirstRecord = 4;    // u32: always 16
constexpr size_t kConstant = 8;       // u32: always 100
constexpr size_t kRecordCount = 12;   // u32
constexpr size_t kHeaderSize = 16;
constexpr uint32_t kConstantValue = 100;
}  // namespace styleblock

class StyleBlockWriter {
public:
    StyleBlockWriter() = default;
    // Frees a block that was never handed over.
    ~StyleBlockWriter();
    StyleBlockWriter(const StyleBlockWriter&) = delete;
    StyleBlockWriter& operator=(const StyleBlockWriter&) = delete;

    // Grows the block by exactly n bytes and copies them to its end.
    void Append(const uint8_t* bytes, size_t n);
    // Bytes in use, header included.
    size_t Fill() const { return fill_; }
    // Writes the header and gives up the block (allocating the bare header
    // when nothing was appended).
    HGLOBAL Finish(uint32_t recordCount);

private:
    HGLOBAL block_ = nullptr;
    size_t fill_ = styleblock::kHeaderSize;
};

}  // namespace rv12

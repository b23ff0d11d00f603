// The StyleBlock handed to the host, made in a moveable global memory block:
// the records are appended as they come, the header is written last. The
// writer owns the block until Finish hands it over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hostformat/style_block.h"
#include "platform/platform.h"

namespace rv12 {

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

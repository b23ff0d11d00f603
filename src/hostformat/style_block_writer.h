// The StyleBlock handed to the host, made in a moveable global memory block:
// the records are appended as they come into a block that grows
// geometrically, and at the hand-over the block is trimmed to the bytes in
// use and the header written. The writer owns the block until Finish hands
// it over.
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

    // Copies n bytes to the end of the block, growing it when they do not fit.
    void Append(const uint8_t* bytes, size_t n);
    // Bytes in use, header included.
    size_t Fill() const { return fill_; }
    // What the block is expected to hold in the end: a growth goes towards
    // it (up to 64 MB, or four usual steps at once beyond that) when that is
    // more than the usual step, so that a block whose size can be foreseen
    // is moved (and counted twice) once or twice, not at every step. Growth
    // stays geometric. A guess beyond 64 MB is followed only once it is firm
    // (it rests on a fair share of what the block will hold), and then up to
    // sixteen usual steps at once, so that a large block is not moved late to
    // a larger one: it is there twice for the moment it moves.
    void ExpectFinalSize(size_t bytes, bool firm = false) {
        expected_ = bytes;
        firm_ = firm;
    }
    // Room for bytes in all (header included) when they are known to be
    // the last: a block too small grows to exactly that, so that neither a
    // step beyond them nor the trim at the hand-over costs anything.
    void ReserveFinal(size_t bytes);
    // Trims the block to Fill() bytes, writes the header and gives up the
    // block (allocating the bare header when nothing was appended).
    HGLOBAL Finish(uint32_t recordCount);

    // Bytes the block holds now.
    size_t Capacity() const { return capacity_; }

private:
    void Reserve(size_t needed);
    void Resize(size_t capacity);

    HGLOBAL block_ = nullptr;
    size_t fill_ = styleblock::kHeaderSize;
    size_t capacity_ = 0;
    size_t expected_ = 0;
    bool firm_ = false;
    static constexpr size_t kForeseenAllowance = size_t(64) << 20;
};

}  // namespace rv12

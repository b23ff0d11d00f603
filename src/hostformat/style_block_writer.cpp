// The import's style block in global memory: grown geometrically as records
// arrive, trimmed to the bytes in use and given its header when it is handed
// over.
#include "hostformat/style_block_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/filter_result.h"
#include "platform/guards.h"

namespace rv12 {

namespace {
constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

uint8_t* LockOrFail(BlockLock& lock, HGLOBAL block) {
    void* bytes = lock.Lock(block);
    if (bytes == nullptr) Fail(FilterResult::OutOfMemory);
    return static_cast<uint8_t*>(bytes);
}

}  // namespace

StyleBlockWriter::~StyleBlockWriter() {
    if (block_ != nullptr) GlobalFree(block_);
}

void StyleBlockWriter::Append(const uint8_t* bytes, size_t n) {
    if (n == 0) return;
    // The header's size field is 32 bits wide.
    if (n > std::numeric_limits<uint32_t>::max() - fill_) Fail(FilterResult::OutOfMemory);
    const size_t newFill = fill_ + n;
    if (newFill > capacity_) Reserve(newFill);
    BlockLock lock;
    std::memcpy(LockOrFail(lock, block_) + fill_, bytes, n);
    fill_ = newFill;
}

void StyleBlockWriter::Reserve(size_t needed) {
    // Growing by half again keeps the bytes moved by reallocation linear in
    // the block's final size, where an allocator moves the block on resize.
    const size_t most = std::numeric_limits<uint32_t>::max();
    size_t capacity = capacity_ <= most - capacity_ / 2 ? capacity_ + capacity_ / 2 : most;
    if (capacity < needed) capacity = needed;
    // A foreseen size is a guess: a step towards it goes no further than
    // 64 MB or four usual steps (sixteen for a firm guess), whichever is
    // more, so that a guess far too large costs a bounded amount of room.
    if (capacity < expected_ && (firm_ || expected_ <= kForeseenAllowance)) {
        const size_t steps = firm_ ? 16 : 4;
        const size_t bound =
            std::max(capacity <= most / steps ? steps * capacity : most, kForeseenAllowance);
        capacity = std::min({expected_, bound, most});
    }
    Resize(capacity);
}

void StyleBlockWriter::ReserveFinal(size_t bytes) {
    if (bytes > std::numeric_limits<uint32_t>::max()) Fail(FilterResult::OutOfMemory);
    if (bytes > capacity_) Resize(bytes);
}

void StyleBlockWriter::Resize(size_t capacity) {
    if (block_ == nullptr) {
        block_ = GlobalAlloc(kBlockFlags, capacity);
        if (block_ == nullptr) Fail(FilterResult::OutOfMemory);
    } else {
        // On failure the old block stays valid and is still ours.
        HGLOBAL resized = GlobalReAlloc(block_, capacity, kBlockFlags);
        if (resized == nullptr) Fail(FilterResult::OutOfMemory);
        block_ = resized;
    }
    capacity_ = capacity;
}

HGLOBAL StyleBlockWriter::Finish(uint32_t recordCount) {
    // The host sees exactly the bytes in use, as GlobalSize reports them.
    if (block_ == nullptr || capacity_ != fill_) Resize(fill_);
    {
        BlockLock lock;
        uint8_t* header = LockOrFail(lock, block_);
        WriteStyleBlockHeader(header, uint32_t(fill_), recordCount);
    }
    HGLOBAL handedOver = block_;
    block_ = nullptr;
    return handedOver;
}

}  // namespace rv12

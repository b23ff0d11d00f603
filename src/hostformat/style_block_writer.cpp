// The import's style block in global memory: grown by exactly what is
// appended, its header written when it is handed over.
#include "hostformat/style_block_writer.h"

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
    const size_t newSize = fill_ + n;
    if (block_ == nullptr) {
        block_ = GlobalAlloc(kBlockFlags, newSize);
        if (block_ == nullptr) Fail(FilterResult::OutOfMemory);
    } else {
        // On failure the old block stays valid and is still ours.
        HGLOBAL grown = GlobalReAlloc(block_, newSize, kBlockFlags);
        if (grown == nullptr) Fail(FilterResult::OutOfMemory);
        block_ = grown;
    }
    BlockLock lock;
    std::memcpy(LockOrFail(lock, block_) + fill_, bytes, n);
    fill_ = newSize;
}

HGLOBAL StyleBlockWriter::Finish(uint32_t recordCount) {
    if (block_ == nullptr) {
        block_ = GlobalAlloc(kBlockFlags, styleblock::kHeaderSize);
        if (block_ == nullptr) Fail(FilterResult::OutOfMemory);
    }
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

// The export's output: the buffering sink and its file and memory targets.
#include "filter/output_sink.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/filter_result.h"
#include "platform/guards.h"

namespace rv12 {
namespace {
constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
}

void FileOutput::Prepare() {
    if (!SetEndOfFile(file_)) Fail(FilterResult::OutputError);
}

void FileOutput::Write(const char* data, size_t size) {
    DWORD written = 0;
    if (!WriteFile(file_, data, DWORD(size), &written, nullptr) || written != size)
        Fail(FilterResult::OutputError);
}

MemoryOutput::~MemoryOutput() {
    if (block_) GlobalFree(block_);
}

void MemoryOutput::Prepare() {
    block_ = GlobalAlloc(kBlockFlags, 1);
    if (!block_) Fail(FilterResult::OutOfMemory);
    capacity_ = 1;
    textSize_ = 0;
}

void MemoryOutput::Reserve(uint64_t textSize) {
    // The host's count of the text is 32 bits wide.
    if (textSize >= std::numeric_limits<uint32_t>::max() - textSize_) return;
    Grow(textSize_ + size_t(textSize) + 1);
}

void MemoryOutput::Grow(size_t capacity) {
    if (capacity <= capacity_) return;
    HGLOBAL grown = GlobalReAlloc(block_, capacity, kBlockFlags);
    if (!grown) Fail(FilterResult::OutOfMemory);
    block_ = grown;
    capacity_ = capacity;
}

void MemoryOutput::Write(const char* data, size_t size) {
    if (size == 0) return;
    if (size > std::numeric_limits<size_t>::max() - textSize_ - 1) Fail(FilterResult::OutOfMemory);
    const size_t needed = textSize_ + size + 1;
    if (needed > capacity_) {
        // Doubling keeps the number of resizes (each may move the block)
        // logarithmic in the text's length; bytes beyond the text stay zero.
        const size_t doubled =
            capacity_ <= std::numeric_limits<size_t>::max() / 2 ? capacity_ * 2 : needed;
        Grow(std::max(needed, doubled));
    }
    BlockLock lock;
    auto* bytes = static_cast<char*>(lock.Lock(block_));
    if (!bytes) Fail(FilterResult::OutOfMemory);
    std::memcpy(bytes + textSize_, data, size);
    textSize_ += size;
}

HGLOBAL MemoryOutput::Release() {
    if (block_ && capacity_ != textSize_ + 1) {
        // The host gets a block of exactly the text and its zero byte.
        HGLOBAL trimmed = GlobalReAlloc(block_, textSize_ + 1, kBlockFlags);
        if (!trimmed) Fail(FilterResult::OutOfMemory);
        block_ = trimmed;
        capacity_ = textSize_ + 1;
    }
    HGLOBAL block = block_;
    block_ = nullptr;
    capacity_ = 0;
    textSize_ = 0;
    return block;
}

void OutputSink::Append(const char* data, size_t size) {
    while (size > 0) {
        if (fill_ == kBufferSize) Flush();
        const size_t piece = std::min(size, kBufferSize - fill_);
        std::memcpy(buffer_ + fill_, data, piece);
        fill_ += piece;
        data += piece;
        size -= piece;
    }
}

char* OutputSink::Room(size_t size) {
    return size <= sizeof buffer_ - fill_ ? buffer_ + fill_ : nullptr;
}

void OutputSink::Commit(size_t size) {
    if (size <= kBufferSize - fill_) {
        fill_ += size;
        return;
    }
    // What Append does with a piece that does not fit: fill the buffer, move
    // it out whole, keep the rest.
    const size_t rest = size - (kBufferSize - fill_);
    fill_ = kBufferSize;
    Flush();
    std::memmove(buffer_, buffer_ + kBufferSize, rest);
    fill_ = rest;
}

void OutputSink::RuleEnded() {
    if (fill_ >= kFlushThreshold) Flush();
}

void OutputSink::Flush() {
    if (fill_ == 0) return;
    // The count the host receives is 32 bits wide.
    if (fill_ > std::numeric_limits<uint32_t>::max() - totalWritten_) Fail(FilterResult::OutOfMemory);
    target_.Write(buffer_, fill_);
    totalWritten_ += uint32_t(fill_);
    fill_ = 0;
}

}  // namespace rv12

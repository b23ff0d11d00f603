#include "filter/output_sink.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "filter/filter_result.h"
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
}

void MemoryOutput::Write(const char* data, size_t size) {
    if (size > std::numeric_limits<size_t>::max() - textSize_ - 1) Fail(FilterResult::OutOfMemory);
    HGLOBAL grown = GlobalReAlloc(block_, textSize_ + size + 1, kBlockFlags);
    if (!grown) Fail(FilterResult::OutOfMemory);
    block_ = grown;
    BlockLock lock;
    auto* bytes = static_cast<char*>(lock.Lock(block_));
    if (!bytes) Fail(FilterResult::OutOfMemory);
    std::memcpy(bytes + textSize_, data, size);
    textSize_ += size;
}

HGLOBAL MemoryOutput::Release() {
    HGLOBAL block = block_;
    block_ = nullptr;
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

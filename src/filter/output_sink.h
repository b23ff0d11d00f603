// The export's output: text gathers in a fixed buffer and moves out in
// pieces of 6000 bytes or more, into the host's file or into a global memory
// block that is handed to the host on success.
#pragma once

#include <cstddef>
#include <cstdint>

#include "export/text_sink.h"
#include "platform/platform.h"

namespace rv12 {

// Where flushed text goes. Write throws FilterError with the failure's code.
class OutputTarget {
public:
    virtual ~OutputTarget() = default;
    virtual void Write(const char* data, size_t size) = 0;
};

// The host's open file, written from the position the host gave it.
class FileOutput final : public OutputTarget {
public:
    explicit FileOutput(HANDLE file) : file_(file) {}
    // Cuts the file off at its current position; OutputError when that fails.
    void Prepare();
    // One write; OutputError when it fails or comes up short.
    void Write(const char* data, size_t size) override;

private:
    HANDLE file_;
};

// A moveable, zero-initialised block that always holds the text so far and
// one zero byte. Owns the block until Release; frees it otherwise.
class MemoryOutput final : public OutputTarget {
public:
    MemoryOutput() = default;
    ~MemoryOutput() override;
    MemoryOutput(const MemoryOutput&) = delete;
    MemoryOutput& operator=(const MemoryOutput&) = delete;

    // Allocates the one-byte block; OutOfMemory when that fails.
    void Prepare();
    // Makes room for a text of this many bytes and its zero byte, so that
    // writing it resizes nothing; a text too long to hand over is left to
    // Write. OutOfMemory when the block cannot be resized.
    void Reserve(uint64_t textSize);
    // Copies after the text, growing the block by doubling when the text and
    // its zero byte would not fit; every byte beyond the text is zero.
    // OutOfMemory when it cannot be resized or locked (the block stays with
    // this object).
    void Write(const char* data, size_t size) override;
    // The block, cut to the text and its zero byte, now the caller's; null
    // when there is none. OutOfMemory when it cannot be cut (the block stays
    // with this object).
    HGLOBAL Release();

private:
    void Grow(size_t capacity);

    HGLOBAL block_ = nullptr;
    size_t capacity_ = 0;  // the block's size
    size_t textSize_ = 0;
};

// Gathers text in a fixed buffer and moves it to its target in pieces of
// 6000 bytes or more: between rules once that much has gathered, and when
// the writer is done. The target is the caller's and outlives the sink.
class OutputSink final : public TextSink {
public:
    static constexpr size_t kBufferSize = 8000;
    static constexpr size_t kFlushThreshold = 6000;
    static constexpr size_t kRoomBeyondBuffer = 4096;

    explicit OutputSink(OutputTarget& target) : target_(target) {}
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    // A piece that does not fit moves the buffer out first, so nothing
    // ever lands beyond the buffer.
    void Append(const char* data, size_t size) override;
    void RuleEnded() override;
    // Up to kRoomBeyondBuffer bytes beyond the buffer's 8000 for a writer to
    // fill; Commit moves the buffer out and keeps what lies beyond, exactly
    // as Append of those bytes would.
    char* Room(size_t size) override;
    void Commit(size_t size) override;
    // Moves whatever is buffered out; the target's failure leaves the
    // count as it was.
    void Flush();

    // Text bytes that have reached the target.
    uint32_t TotalWritten() const { return totalWritten_; }

private:
    OutputTarget& target_;
    uint32_t totalWritten_ = 0;
    size_t fill_ = 0;
    char buffer_[kBufferSize + kRoomBeyondBuffer];
};

}  // namespace rv12

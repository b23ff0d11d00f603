// Records are assembled here and moved into the StyleBlock in large pieces,
// so the global block is resized rarely. The buffer starts small and doubles
// up to its full size before it moves records out, so that a small sheet
// takes little room and a large one moves its records in the same pieces.
// A short text's records move into the block as they come, so that they do
// not pile up beside it: its block stays small, on the C heap, where growing
// it is cheap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "hostformat/style_block_writer.h"

namespace rv12 {

class RecordBuffer {
public:
    static constexpr size_t kFirstCapacity = 1024;
    // Full, the buffer moves its complete records into the block.
    static constexpr size_t kCapacity = 64000;
    // A text shorter than this keeps the buffer at its first size.
    static constexpr size_t kShortText = 8192;

    // Takes no room until the first bytes arrive.
    explicit RecordBuffer(StyleBlockWriter& block);
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;

    // Starts a new, empty current record after the ones already held.
    void BeginRecord();
    // Adds n bytes to the current record. When they do not fit, a buffer
    // below kCapacity grows towards it; a full one moves the complete
    // records into the block first, and a record that still does not fit
    // grows the buffer to twice its capacity, or to what it needs if more.
    void AppendToRecord(const uint8_t* bytes, size_t n) { std::memcpy(MakeRoom(n), bytes, n); }
    // Adds n bytes to the current record, as AppendToRecord does, and
    // returns where they start, for the caller to write before anything
    // else is added; a part of them known only at the record's end (its
    // fixed part) is written with OverwriteRecordStart then.
    uint8_t* ExtendRecord(size_t n) { return MakeRoom(n); }
    // Copies bytes over the start of the current record (its fixed part).
    void OverwriteRecordStart(const uint8_t* bytes, size_t n);
    size_t CurrentRecordBytes() const { return currentBytes_; }

    // Sizes the buffer for a sheet of textBytes bytes; before any record.
    void SizeFor(size_t textBytes);

    enum class Flush { CompleteOnly, All };
    void FlushRecords(Flush which);

    uint32_t RecordCount() const { return recordCount_; }
    size_t Capacity() const { return capacity_; }
    size_t BytesUsed() const { return used_; }

private:
    // Adds n bytes to the current record and returns where they start:
    // inline where they fit, as nearly all do.
    uint8_t* MakeRoom(size_t n) {
        if (start_ == nullptr || n > capacity_ - used_) return MakeRoomGrowing(n);
        uint8_t* const room = start_.get() + used_;
        currentBytes_ += n;
        used_ += n;
        return room;
    }
    // MakeRoom where the bytes do not fit as things are.
    uint8_t* MakeRoomGrowing(size_t n);
    // Moves the bytes held into new room of the capacity given.
    void GrowTo(size_t capacity);

    StyleBlockWriter& block_;
    std::unique_ptr<uint8_t[]> start_;
    size_t capacity_ = kFirstCapacity;  // held, or to be taken first
    size_t fullCapacity_ = kCapacity;
    size_t used_ = 0;
    size_t currentStart_ = 0;  // offset of the current record
    size_t currentBytes_ = 0;
    uint32_t recordCount_ = 0;
};

}  // namespace rv12

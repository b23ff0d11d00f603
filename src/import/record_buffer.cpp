// The buffer in which records are made before they move into the block.
#include "import/record_buffer.h"

#include <cstring>
#include <limits>
#include <new>

namespace rv12 {

RecordBuffer::RecordBuffer(StyleBlockWriter& block) : block_(block) {}

void RecordBuffer::SizeFor(size_t textBytes) {
    fullCapacity_ = textBytes < kShortText ? kFirstCapacity : kCapacity;
}

void RecordBuffer::BeginRecord() {
    ++recordCount_;
    currentStart_ = used_;
    currentBytes_ = 0;
}

uint8_t* RecordBuffer::MakeRoomGrowing(size_t n) {
    if (n > std::numeric_limits<size_t>::max() - used_) throw std::bad_alloc();
    if (start_ == nullptr) GrowTo(capacity_);
    if (used_ + n > capacity_ && capacity_ < fullCapacity_) {
        const size_t doubled = 2 * capacity_ > used_ + n ? 2 * capacity_ : used_ + n;
        GrowTo(doubled < fullCapacity_ ? doubled : fullCapacity_);
    }
    if (used_ + n > capacity_) {
        if (currentStart_ != 0) FlushRecords(Flush::CompleteOnly);
        if (used_ + n > capacity_) {
            // Doubling keeps a record that keeps growing linear to copy.
            const size_t needed = used_ + n;
            const size_t doubled =
                capacity_ <= std::numeric_limits<size_t>::max() / 2 ? 2 * capacity_ : needed;
            GrowTo(doubled > needed ? doubled : needed);
        }
    }
    uint8_t* const room = start_.get() + currentStart_ + currentBytes_;
    currentBytes_ += n;
    used_ += n;
    return room;
}

void RecordBuffer::GrowTo(size_t capacity) {
    std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity]);
    if (used_ != 0) std::memcpy(grown.get(), start_.get(), used_);
    start_ = std::move(grown);
    capacity_ = capacity;
}

void RecordBuffer::OverwriteRecordStart(const uint8_t* bytes, size_t n) {
    if (currentBytes_ == 0) return;
    std::memcpy(start_.get() + currentStart_, bytes, n < currentBytes_ ? n : currentBytes_);
}

void RecordBuffer::FlushRecords(Flush which) {
    const size_t n = which == Flush::All ? used_ : used_ - currentBytes_;
    if (n == 0) return;
    block_.Append(start_.get(), n);
    if (which == Flush::All) {
        currentBytes_ = 0;
    } else {
        // The two ranges overlap when the current record is longer than what was flushed.
        std::memmove(start_.get(), start_.get() + n, currentBytes_);
    }
    used_ = currentBytes_;
    currentStart_ = 0;
}

}  // namespace rv12

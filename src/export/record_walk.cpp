// The record walk: the records' places, and prefetching ahead of a walk.
#include "export/record_walk.h"

#include <algorithm>
#include <limits>

#include "base/filter_result.h"
#include "hostformat/byte_io.h"
#include "hostformat/style_record.h"

namespace rv12 {
namespace {

// How many records ahead the walks ask for the records they will read: a
// large document is many times the caches, and a style's parent may lie
// anywhere before it.
constexpr size_t kRecordsAhead = 8;
// How far ahead of the record it checks the first walk asks for bytes.
constexpr size_t kBytesAhead = 2048;
constexpr size_t kCacheLine = 64;

// Asks for the cache lines of a record's fixed part and its name's first
// units.
void PrefetchRecord(const uint8_t* record) {
    constexpr size_t kRead = record::kFixedSize + 16;
    for (size_t at = 0; at < kRead; at += kCacheLine) __builtin_prefetch(record + at);
    __builtin_prefetch(record + kRead - 1);
}

}  // namespace

RecordWalk::RecordWalk(const StyleList& list) : records_(list.records) {
    if (list.count == 0) return;
    // Records are found by 32-bit offsets; a host's documents never come near.
    if (list.bytes > std::numeric_limits<uint32_t>::max()) Fail(FilterResult::OutOfMemory);
    // Every record takes at least the fixed part, so bytes bounds the count
    // worth reserving even when count is a lie.
    entries_.reserve(std::min<size_t>(list.count, list.bytes / record::kFixedSize + 1));
    RecordSequence sequence(list.records, list.bytes, list.count);
    RecordSpan span;
    size_t asked = 0;  // the bytes asked for so far
    while (sequence.Next(span)) {
        const size_t offset = size_t(span.data - records_);
        entries_.push_back({uint32_t(offset), 0});
        const size_t wanted = std::min<size_t>(list.bytes, offset + span.size + kBytesAhead);
        for (; asked < wanted; asked += kCacheLine) __builtin_prefetch(records_ + asked);
    }
}

void RecordWalk::AskAhead(size_t index, bool parents) const {
    const size_t count = entries_.size();
    if (index + 2 * kRecordsAhead < count) PrefetchRecord(Record(entries_[index + 2 * kRecordsAhead]));
    // That record was asked for a while ago, so its parent index is at hand.
    if (parents && index + kRecordsAhead < count) {
        const int parentIndex = ReadI16(Record(entries_[index + kRecordsAhead]) + record::kParentIndex);
        if (const Entry* parent = Parent(parentIndex)) PrefetchRecord(Record(*parent));
    }
}

}  // namespace rv12

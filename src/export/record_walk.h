// The walk over a style list's records: each record found once, in list
// order, and the cache lines a walk reads soon asked for ahead of it. The
// rules of what is written live in export_styles; this is only how the
// records are reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hostformat/document_block.h"

namespace rv12 {

class RecordWalk {
public:
    // One record: where it starts among the records, and a word its users
    // keep for it.
    struct Entry {
        uint32_t offset;
        uint32_t state;
    };

    // Checks every record (FilterError{InvalidInput} for one that does not
    // fit) and keeps its place, so that a parent is found by index and never
    // by walking the list again.
    explicit RecordWalk(const StyleList& list);

    size_t Count() const { return entries_.size(); }
    Entry& At(size_t index) { return entries_[index]; }
    const Entry& At(size_t index) const { return entries_[index]; }
    const uint8_t* Record(const Entry& entry) const { return records_ + entry.offset; }
    // The entry of a style's parent index (one-based, 1 the list's own
    // first entry), or null for one outside the list.
    const Entry* Parent(int parentIndex) const {
        return parentIndex >= 2 && size_t(parentIndex) <= entries_.size()
                   ? &entries_[size_t(parentIndex) - 1]
                   : nullptr;
    }
    // For a walk standing at index: asks for a record further ahead, and
    // with parents the parent of a nearer one. Only a hint: nothing is read.
    void AskAhead(size_t index, bool parents) const;

private:
    const uint8_t* records_ = nullptr;
    std::vector<Entry> entries_;
};

}  // namespace rv12

// Small values in chunks that never move, appended in runs: the open run
// always lies in one chunk, so that a closed run is one span for as long as
// the store lives. Growing copies nothing but the open run, and the room
// beyond what is used stays below one chunk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "base/span.h"

namespace rv12 {

template <class T>
class RunStore {
    static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                  "runs are moved by copying their bytes");

public:
    RunStore() = default;
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;

    // Adds to the open run; the run may move to a new chunk (the references
    // to its elements with it), a closed run never does.
    T& Append(const T& value) {
        if (used_ == capacity_) NewChunk();
        return *new (chunk_ + used_++) T(value);
    }
    Span<const T> Open() const { return Span<const T>(chunk_ + runStart_, used_ - runStart_); }
    // Ends the open run; the next starts empty.
    Span<const T> Close() {
        const Span<const T> run = Open();
        runStart_ = used_;
        return run;
    }
    void DropOpen() { used_ = runStart_; }

private:
    // Chunks grow from a few hundred elements to a limit, so that small
    // sheets stay small and large ones take few chunks.
    static constexpr size_t kFirstChunk = 256;
    static constexpr size_t kLargestChunk = 65536;

    void NewChunk() {
        const size_t open = used_ - runStart_;
        if (open > SIZE_MAX / sizeof(T) / 4) throw std::bad_alloc();
        const size_t size = std::max(nextChunk_, 2 * open);
        if (chunks_.size() == chunks_.capacity())
            chunks_.reserve(chunks_.empty() ? 8 : 2 * chunks_.size());
        // Raw room: elements are made only as they are appended.
        Chunk chunk(static_cast<T*>(::operator new(size * sizeof(T))));
        if (open != 0)
            std::memcpy(static_cast<void*>(chunk.get()), chunk_ + runStart_, open * sizeof(T));
        chunks_.push_back(std::move(chunk));
        chunk_ = chunks_.back().get();
        capacity_ = size;
        used_ = open;
        runStart_ = 0;
        nextChunk_ = std::min(2 * nextChunk_, kLargestChunk);
    }

    struct FreeRoom {
        void operator()(T* room) const { ::operator delete(room); }
    };
    using Chunk = std::unique_ptr<T, FreeRoom>;

    std::vector<Chunk> chunks_;
    T* chunk_ = nullptr;
    size_t capacity_ = 0;
    size_t used_ = 0;
    size_t runStart_ = 0;
    size_t nextChunk_ = kFirstChunk;
};

}  // namespace rv12

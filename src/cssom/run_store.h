// Small values in chunks that never move, appended in runs: the open run
// always lies in one chunk, so that a closed run is one span for as long as
// the store lives. Growing copies nothing but the open run, and the room
// beyond what is used stays below one chunk. Emptied, the store keeps its
// chunks for the values to come, up to a bound its owner sets.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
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
    // The chunks move with their values; the store moved from is left empty.
    RunStore(RunStore&& other) noexcept { Swap(other); }
    RunStore& operator=(RunStore&& other) noexcept {
        RunStore(std::move(other)).Swap(*this);
        return *this;
    }
    void Swap(RunStore& other) noexcept {
        chunks_.swap(other.chunks_);
        auto theirs = std::tie(other.inUse_, other.chunk_, other.capacity_, other.used_, other.runStart_,
                               other.nextChunk_);
        std::tie(inUse_, chunk_, capacity_, used_, runStart_, nextChunk_).swap(theirs);
    }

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

    // Forgets every value; the chunks are kept, in order, and filled again
    // before any new one is taken. Earlier runs are not to be used after.
    void Clear() {
        chunk_ = nullptr;
        capacity_ = used_ = runStart_ = 0;
        nextChunk_ = kFirstChunk;
        inUse_ = 0;
    }
    // Bytes of the chunks held, in use or kept.
    size_t RoomBytes() const {
        size_t bytes = 0;
        for (const Chunk& chunk : chunks_) bytes += chunk.size * sizeof(T);
        return bytes;
    }
    // Empties the store and keeps of its chunks, in order, those that fit
    // in bytes; frees the others.
    void ClearKeeping(size_t bytes) {
        Clear();
        size_t kept = 0;
        while (kept < chunks_.size() && chunks_[kept].size * sizeof(T) <= bytes) {
            bytes -= chunks_[kept].size * sizeof(T);
            ++kept;
        }
        chunks_.erase(chunks_.begin() + std::ptrdiff_t(kept), chunks_.end());
        if (kept == 0) std::vector<Chunk>().swap(chunks_);
    }

private:
    // Chunks grow from a few dozen elements to a limit, so that small
    // sheets stay small and large ones take few chunks.
    static constexpr size_t kFirstChunk = 64;
    static constexpr size_t kLargestChunk = 65536;

    void NewChunk() {
        const size_t open = used_ - runStart_;
        if (open > SIZE_MAX / sizeof(T) / 4) throw std::bad_alloc();
        const size_t size = std::max(nextChunk_, 2 * open);
        // The next kept chunk serves when it is large enough; one too small
        // gives its place to a new one.
        if (inUse_ == chunks_.size() || chunks_[inUse_].size < size) {
            if (inUse_ == chunks_.size() && chunks_.size() == chunks_.capacity())
                chunks_.reserve(chunks_.empty() ? 8 : 2 * chunks_.size());
            // Raw room: elements are made only as they are appended.
            Chunk chunk{Room(static_cast<T*>(::operator new(size * sizeof(T)))), size};
            if (inUse_ == chunks_.size())
                chunks_.push_back(std::move(chunk));
            else
                chunks_[inUse_] = std::move(chunk);
        }
        T* const room = chunks_[inUse_].room.get();
        if (open != 0) std::memcpy(static_cast<void*>(room), chunk_ + runStart_, open * sizeof(T));
        chunk_ = room;
        capacity_ = chunks_[inUse_].size;
        ++inUse_;
        used_ = open;
        runStart_ = 0;
        nextChunk_ = std::min(2 * nextChunk_, kLargestChunk);
    }

    struct FreeRoom {
        void operator()(T* room) const { ::operator delete(room); }
    };
    using Room = std::unique_ptr<T, FreeRoom>;
    struct Chunk {
        Room room;
        size_t size;  // elements
    };

    std::vector<Chunk> chunks_;
    size_t inUse_ = 0;  // chunks_[0, inUse_) have been filled since the store was emptied
    T* chunk_ = nullptr;
    size_t capacity_ = 0;
    size_t used_ = 0;
    size_t runStart_ = 0;
    size_t nextChunk_ = kFirstChunk;
};

}  // namespace rv12

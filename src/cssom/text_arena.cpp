// Chunks taken as texts need them.
#include "cssom/text_arena.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <tuple>

namespace rv12 {

char* TextArena::Allocate(size_t size) {
    if (size >= SIZE_MAX / 2) throw std::bad_alloc();
    const size_t needed = size + 1;
    if (needed > left_) {
        const size_t chunk = std::max(needed, nextChunk_);
        // The next kept chunk serves when it is large enough; one too small
        // gives its place to a new one.
        if (inUse_ == chunks_.size() || chunks_[inUse_].size < chunk) {
            if (inUse_ == chunks_.size() && chunks_.size() == chunks_.capacity())
                chunks_.reserve(chunks_.empty() ? 8 : 2 * chunks_.size());
            Chunk made{std::unique_ptr<char[]>(new char[chunk]), chunk};
            if (inUse_ == chunks_.size())
                chunks_.push_back(std::move(made));
            else
                chunks_[inUse_] = std::move(made);
        }
        next_ = chunks_[inUse_].room.get();
        left_ = chunks_[inUse_].size;
        capacity_ += left_;
        ++inUse_;
        nextChunk_ = std::min(2 * nextChunk_, kLargestChunk);
    }
    char* out = next_;
    out[size] = '\0';
    next_ += needed;
    left_ -= needed;
    return out;
}

std::string_view TextArena::Store(std::string_view text) {
    char* out = Allocate(text.size());
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    return std::string_view(out, text.size());
}

bool TextArena::PositionOfLast(const char* text, uint32_t& position) const {
    const size_t chunk = inUse_ - 1;
    const size_t offset = size_t(text - chunks_[chunk].room.get());
    if (offset >> kOffsetBits != 0 || chunk >> (kPositionBits - kOffsetBits) != 0) return false;
    position = uint32_t(chunk << kOffsetBits | offset);
    return true;
}

void TextArena::Swap(TextArena& other) noexcept {
    chunks_.swap(other.chunks_);
    auto theirs = std::tie(other.inUse_, other.next_, other.left_, other.nextChunk_, other.capacity_);
    std::tie(inUse_, next_, left_, nextChunk_, capacity_).swap(theirs);
}

size_t TextArena::RoomBytes() const {
    size_t bytes = 0;
    for (const Chunk& chunk : chunks_) bytes += chunk.size;
    return bytes;
}

void TextArena::ClearKeeping(size_t bytes) {
    size_t kept = 0;
    while (kept < chunks_.size() && chunks_[kept].size <= bytes) {
        bytes -= chunks_[kept].size;
        ++kept;
    }
    chunks_.erase(chunks_.begin() + std::ptrdiff_t(kept), chunks_.end());
    if (kept == 0) std::vector<Chunk>().swap(chunks_);
    inUse_ = 0;
    next_ = nullptr;
    left_ = 0;
    nextChunk_ = kFirstChunk;
    capacity_ = 0;
}

}  // namespace rv12

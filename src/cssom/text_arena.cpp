// Chunks taken as texts need them.
#include "cssom/text_arena.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace rv12 {

char* TextArena::Allocate(size_t size) {
    if (size >= SIZE_MAX / 2) throw std::bad_alloc();
    const size_t needed = size + 1;
    if (needed > left_) {
        const size_t chunk = std::max(needed, nextChunk_);
        if (chunks_.size() == chunks_.capacity())
            chunks_.reserve(chunks_.empty() ? 8 : 2 * chunks_.size());
        chunks_.emplace_back(new char[chunk]);
        next_ = chunks_.back().get();
        left_ = chunk;
        capacity_ += chunk;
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
    const size_t chunk = chunks_.size() - 1;
    const size_t offset = size_t(text - chunks_.back().get());
    if (offset >> kOffsetBits != 0 || chunk >> (kPositionBits - kOffsetBits) != 0) return false;
    position = uint32_t(chunk << kOffsetBits | offset);
    return true;
}

}  // namespace rv12

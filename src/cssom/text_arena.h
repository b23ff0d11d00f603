// The texts of a style sheet, copied into a few large chunks that never
// move, so that a selector or a value costs no allocation of its own and its
// view stays valid as long as the arena (or until it is emptied: it then
// keeps its chunks for the texts to come, up to a bound its owner sets).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace rv12 {

class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    // The chunks move with their texts; the arena moved from is left empty.
    TextArena(TextArena&& other) noexcept { Swap(other); }
    TextArena& operator=(TextArena&& other) noexcept {
        TextArena(std::move(other)).Swap(*this);
        return *this;
    }
    void Swap(TextArena& other) noexcept;

    // A copy of the text followed by a zero byte; the view leaves the zero out.
    std::string_view Store(std::string_view text);
    // Room for size bytes and a zero after them, for a caller that fills
    // them itself.
    char* Allocate(size_t size);

    // A text just stored or allocated, as a position that At() turns back
    // into it: false when the arena has grown past what 31 bits place.
    bool PositionOfLast(const char* text, uint32_t& position) const;
    const char* At(uint32_t position) const {
        return chunks_[position >> kOffsetBits].room.get() +
               (position & ((uint32_t(1) << kOffsetBits) - 1));
    }

    // Sizes the first chunk for the texts of a sheet of textBytes bytes: a
    // quarter of them, within [kSmallestFirstChunk, kFirstChunk]; before any
    // text is stored.
    void SizeFor(size_t textBytes) {
        nextChunk_ = std::min(std::max(textBytes / 4, kSmallestFirstChunk), kFirstChunk);
    }
    // Bytes of the chunks filled since the arena was made or emptied.
    size_t Capacity() const { return capacity_; }
    // Bytes of the chunks held, in use or kept.
    size_t RoomBytes() const;
    // Forgets every text and keeps of the chunks, in order, those that fit
    // in bytes, to be filled again before any new one is taken.
    void ClearKeeping(size_t bytes);

private:
    // The first chunk is small, for the many small sheets; later ones double
    // up to a limit, so that the waste stays below one chunk.
    static constexpr size_t kFirstChunk = 1024;
    static constexpr size_t kSmallestFirstChunk = 128;
    static constexpr size_t kLargestChunk = size_t(1) << 20;
    // A position: the chunk's number above the offset in it.
    static constexpr unsigned kOffsetBits = 20;
    static constexpr unsigned kPositionBits = 31;

    struct Chunk {
        std::unique_ptr<char[]> room;
        size_t size;
    };
    std::vector<Chunk> chunks_;
    size_t inUse_ = 0;  // chunks_[0, inUse_) have been filled since the arena was emptied
    char* next_ = nullptr;
    size_t left_ = 0;
    size_t nextChunk_ = kFirstChunk;
    size_t capacity_ = 0;
};

}  // namespace rv12

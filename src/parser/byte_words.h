// Tests of a text eight bytes at a time, for texts as short as a value:
// whether any byte is of a kind, where a word test finds such a byte among
// eight exactly when there is one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/inlining.h"

namespace rv12 {

constexpr uint64_t kEachByte = 0x0101010101010101ull;
constexpr uint64_t kTopBits = 0x8080808080808080ull;

// Whether a byte of the word is from lo to hi (both below 0x80).
constexpr bool HasByteIn(uint64_t word, uint8_t lo, uint8_t hi) {
    // With its top bit cleared a byte plus 0x80 - lo has its top bit set
    // when it is lo or more, plus 0x80 - hi - 1 when it is past hi; no sum
    // carries into the next byte. The byte's own top bit must be clear.
    const uint64_t low = word & ~kTopBits;
    const uint64_t fromLo = low + (0x80 - lo) * kEachByte;
    const uint64_t pastHi = low + (0x7F - hi) * kEachByte;
    return (fromLo & ~pastHi & ~word & kTopBits) != 0;
}

// Whether wordTest finds a byte in a word of the text's bytes. Only words of
// fixed size are read, overlapping where the text is not a multiple of
// them; a text under four bytes is looked at byte by byte with byteTest.
template <class WordTest, class ByteTest>
RV12_ALWAYS_INLINE bool AnyByte(std::string_view text, WordTest wordTest, ByteTest byteTest) {
    const char* const p = text.data();
    const size_t n = text.size();
    uint64_t word = 0;
    if (n >= 8) {
        for (size_t at = 0; at + 8 < n; at += 8) {
            std::memcpy(&word, p + at, 8);
            if (wordTest(word)) return true;
        }
        std::memcpy(&word, p + n - 8, 8);
        return wordTest(word);
    }
    if (n >= 4) {
        uint32_t first = 0;
        uint32_t last = 0;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return wordTest(uint64_t(first) | uint64_t(last) << 32);
    }
    for (size_t i = 0; i < n; ++i)
        if (byteTest(p[i])) return true;
    return false;
}

}  // namespace rv12

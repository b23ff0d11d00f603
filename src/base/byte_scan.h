// Byte ranges searched for the bytes of a small set: where the first one
// stands, or whether there is any. With SSE2 sixteen bytes are tested at a
// time; the plain loops over the set's own test give the same answers
// everywhere.
//
// A set is a type with
//   static bool Has(char c);         // whether c is one of its bytes
//   static __m128i Mask(__m128i v);  // with SSE2: 0xFF where a byte of v is one
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/inlining.h"

namespace rv12 {

#if defined(__SSE2__)
// The bytes of v from lo to hi, as a mask.
inline __m128i InRange(__m128i v, char lo, char hi) {
    const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(lo));
    return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(char(hi - lo))), shifted);
}
#endif

// The first byte of [p, end) in the set, or end.
template <typename Set>
inline const char* FindFirstPlain(const char* p, const char* end) {
    while (p < end && !Set::Has(*p)) ++p;
    return p;
}

// The same, sixteen bytes at a time; the plain loop reads the last bytes.
template <typename Set>
inline const char* FindFirst(const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned bits = unsigned(_mm_movemask_epi8(Set::Mask(v)));
        if (bits != 0) return p + __builtin_ctz(bits);
        p += 16;
    }
#endif
    return FindFirstPlain<Set>(p, end);
}

#if defined(__SSE2__)
// Blocks of sixteen that together hold exactly the bytes of [p, p + n), for
// n of 8 or more, and none beyond them: sixteen bytes at a time, the last
// sixteen overlapping those before; eight to fifteen bytes as two
// overlapping halves of eight. Each goes to see, while it answers false;
// true when one answered true.
template <typename See>
RV12_ALWAYS_INLINE bool AnyBlock(const char* p, size_t n, See see) {
    if (n >= 16) {
        for (size_t at = 0; at + 16 < n; at += 16)
            if (see(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)))) return true;
        return see(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16)));
    }
    return see(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + n - 8))));
}
#endif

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

// Whether a set has a test of eight bytes in a word, static bool
// Word(uint64_t), which finds a byte among eight exactly when there is one.
template <typename Set, typename = void>
struct HasWordTest : std::false_type {};
template <typename Set>
struct HasWordTest<Set, decltype(void(Set::Word(uint64_t(0))))> : std::true_type {};

// Whether a byte of [p, p + n) is in the set, for texts as short as a name
// or a value; only bytes of the text are read. Sixteen bytes and more go in
// blocks (AnyBlock). Shorter texts go in words when the set has a word test
// (the registers stay the general ones): eight bytes at a time, the last
// eight overlapping, four to seven as two overlapping words of four; without
// one, eight to fifteen bytes as blocks. Fewer are looked at byte by byte.
template <typename Set>
RV12_ALWAYS_INLINE bool AnyOf(const char* p, size_t n) {
#if defined(__SSE2__)
    if (n >= 16 || (n >= 8 && !HasWordTest<Set>::value))
        return AnyBlock(p, n, [](__m128i v) { return _mm_movemask_epi8(Set::Mask(v)) != 0; });
#endif
    if constexpr (HasWordTest<Set>::value) {
        uint64_t word = 0;
        if (n >= 8) {
            for (size_t at = 0; at + 8 < n; at += 8) {
                std::memcpy(&word, p + at, 8);
                if (Set::Word(word)) return true;
            }
            std::memcpy(&word, p + n - 8, 8);
            return Set::Word(word);
        }
        if (n >= 4) {
            uint32_t first = 0;
            uint32_t last = 0;
            std::memcpy(&first, p, 4);
            std::memcpy(&last, p + n - 4, 4);
            return Set::Word(uint64_t(first) | uint64_t(last) << 32);
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (Set::Has(p[i])) return true;
    return false;
}

}  // namespace rv12

// The byte sets of the scanner and the declaration reader, for the searches
// of base/byte_scan.h: the next byte each has to decide on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_scan.h"
#include "parser/byte_classes.h"

namespace rv12 {

// Each set: its class bits for the plain loop, and, with SSE2, the mask of
// the bytes of one block of sixteen that belong to it.
struct BlockMarkBytes {  // "}" and "/": the end of a block, or maybe a comment
    static bool Has(char c) { return c == '}' || c == '/'; }
#if defined(__SSE2__)
    static __m128i Mask(__m128i v) {
        return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('}')),
                            _mm_cmpeq_epi8(v, _mm_set1_epi8('/')));
    }
#endif
};

struct BlockStopBytes {  // the scanner's kBlockStop
    static bool Has(char c) { return IsBlockStop(c); }
#if defined(__SSE2__)
    static __m128i Mask(__m128i v) {
        // Control bytes are those up to 0x1F, and 0x7F.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
        return _mm_or_si128(_mm_or_si128(control, _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F))),
                            BlockMarkBytes::Mask(v));
    }
#endif
};

struct SelectorStopBytes {  // the scanner's kSelectorStop
    static bool Has(char c) { return IsSelectorStop(c); }
#if defined(__SSE2__)
    static __m128i Mask(__m128i v) {
        // Whitespace and control bytes together are those up to 0x20, and 0x7F.
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x20)), v);
        const __m128i marks = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('/')), _mm_cmpeq_epi8(v, _mm_set1_epi8('{'))),
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(';')), _mm_cmpeq_epi8(v, _mm_set1_epi8('@'))));
        return _mm_or_si128(_mm_or_si128(low, _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F))), marks);
    }
#endif
};

struct NonNameBytes {  // where a run of name bytes ends
    static bool Has(char c) { return !IsNameByte(c); }
#if defined(__SSE2__)
    static __m128i Mask(__m128i v) {
        // The 0x20 bit makes a capital its small letter and moves no other byte into a to z.
        const __m128i letter = InRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i name = _mm_or_si128(_mm_or_si128(letter, InRange(v, '0', '9')),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('-')));
        return _mm_xor_si128(name, _mm_set1_epi8(char(0xFF)));
    }
#endif
};

}  // namespace rv12

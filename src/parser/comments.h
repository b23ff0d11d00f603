// Comments of CSS text as the scanner reads them: "/*" to "*/", nested.
#pragma once

#include <cstddef>
#include <string_view>

#include "parser/byte_search.h"

namespace rv12 {

// The first position of [p, end) where "/*" or "*/" starts, or end. The
// bytes of a comment's text, its lines' leading "*" among them, are passed
// over sixteen at a time: a block of them is tested against the next one
// shifted by a byte.
inline const char* FindCommentMark(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i star = _mm_set1_epi8('*');
    while (end - p > 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i opens = _mm_and_si128(_mm_cmpeq_epi8(here, slash), _mm_cmpeq_epi8(next, star));
        const __m128i closes = _mm_and_si128(_mm_cmpeq_epi8(here, star), _mm_cmpeq_epi8(next, slash));
        const unsigned bits = unsigned(_mm_movemask_epi8(_mm_or_si128(opens, closes)));
        if (bits != 0) return p + __builtin_ctz(bits);
        p += 16;
    }
#endif
    for (; p + 1 < end; ++p)
        if ((p[0] == '/' && p[1] == '*') || (p[0] == '*' && p[1] == '/')) return p;
    return end;
}

// The position just past the comment that opens at pos (text holds "/*"
// there), counting inner "/*" … "*/" pairs; npos when the text ends first.
inline size_t CommentEnd(std::string_view text, size_t pos) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin + pos + 2;
    size_t depth = 0;
    for (;;) {
        p = FindCommentMark(p, end);
        if (p == end) return std::string_view::npos;
        const bool opens = *p == '/';
        p += 2;
        if (opens)
            ++depth;
        else if (depth-- == 0)
            return static_cast<size_t>(p - begin);
    }
}

}  // namespace rv12

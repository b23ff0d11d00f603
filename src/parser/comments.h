// Comments of CSS text as the scanner reads them: "/*" to "*/", nested.
#pragma once

#include <cstddef>
#include <string_view>

#include "parser/byte_search.h"

namespace rv12 {

// The position just past the comment that opens at pos (text holds "/*"
// there), counting inner "/*" … "*/" pairs; npos when the text ends first.
inline size_t CommentEnd(std::string_view text, size_t pos) {
    const size_t end = text.size();
    const auto at = [text, end](size_t i, char first, char second) {
        return i + 1 < end && text[i] == first && text[i + 1] == second;
    };
    pos += 2;
    size_t depth = 0;
    for (;;) {
        // Only a "/" or a "*" can start either mark.
        pos = static_cast<size_t>(FindFirst<CommentMarkBytes>(text.data() + pos, text.data() + end) -
                                  text.data());
        if (pos >= end) return std::string_view::npos;
        if (at(pos, '/', '*')) {
            ++depth;
            pos += 2;
        } else if (at(pos, '*', '/')) {
            pos += 2;
            if (depth == 0) return pos;
            --depth;
        } else {
            ++pos;
        }
    }
}

}  // namespace rv12

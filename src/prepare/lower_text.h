// A lowered copy of a text, for the comparisons of CSS words, which ignore
// ASCII letter case (base/ascii.h).
#pragma once

#include <string>
#include <string_view>

#include "base/ascii.h"

namespace rv12::prepare {

inline std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

}  // namespace rv12::prepare

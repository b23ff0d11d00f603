// Selector texts to selector lists: plain names, "*", and names with one
// class (or id) part. Nothing else in a selector is interpreted.
#pragma once

#include <string_view>

#include "cssom/rule.h"
#include "cssom/selector.h"

namespace rv12 {

// A new list with one selector per non-empty comma-separated piece, or null
// for an empty text. Whitespace and control bytes are passed over.
SelectorList* BuildSelectors(std::string_view text);
// A new selector for one piece.
Selector* BuildSelector(std::string_view piece);

}  // namespace rv12

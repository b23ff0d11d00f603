// Selector texts to the selectors of a rule: plain names, "*", and names
// with one class (or id) part. Nothing else in a selector is interpreted.
#pragma once

#include <string_view>

#include "cssom/style_sheet.h"

namespace rv12 {

// Adds one selector per non-empty comma-separated piece to the rule being
// built; false (and nothing added) for an empty text, which gives the rule no
// selector list at all. Whitespace and control bytes are passed over.
bool AddSelectors(std::string_view text, StyleSheet& sheet);
// The same for a text that holds no whitespace or control byte, as the
// rule scanner gathers them: its pieces are views of it, and it is read
// once.
bool AddGatheredSelectors(std::string_view text, StyleSheet& sheet);

}  // namespace rv12

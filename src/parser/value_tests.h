// Tests of declaration values: what a property accepts, and the word tests
// the shorthand handlers share.
#pragma once

#include <string>
#include <string_view>

#include "keywords/keywords.h"

namespace rv12 {

// A number (optional "-", digits and ".") followed by "%" or by one of the
// units pt, px, pc, in, cm, em, mm. Letter case matters; a bare number is no length.
bool IsLength(std::string_view text);
// One or more digits 0 to 9, nothing else.
bool IsInteger(std::string_view text);
// "rgb..." or "#" with 3 or 6 hexadecimal digits or a color table name;
// trailing whitespace ignored.
bool IsColor(std::string_view text);
// One of the ten border style keywords, A to Z lowered first.
bool IsBorderStyle(std::string_view text);

// Whether the import takes this value for the property; letter case ignored.
bool IsValidValue(PropertyId id, std::string_view value);
// What IsValidValue accepts for the property, in words, for diagnostics.
std::string DescribeAcceptedValues(PropertyId id);

}  // namespace rv12

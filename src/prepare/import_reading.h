// Whether the import reads a longhand's value into a style record: the
// parser takes it (its value test) and the converter of the property makes
// a field or an entry of it (its length rules, colors and keywords).
#pragma once

#include <string_view>

#include "keywords/keywords.h"

namespace rv12::prepare {

// value as it stands in the declaration (the import's cleaning of bytes is
// applied first). Properties without a converter count as read when the
// parser takes the value.
bool ImportReads(PropertyId longhand, std::string_view value);

// Whether the parser takes the value at all (the declaration then overrides
// earlier ones for the property, read or not).
bool ParserTakes(PropertyId longhand, std::string_view value);

// The value as the import's declaration reader keeps it: only its value
// bytes, blanks as single spaces, trailing blanks cut.
std::string_view CleanedValue(std::string_view value, std::string& buffer);

}  // namespace rv12::prepare

// JSON laid out for reading: nested objects one key per line, short lists
// and objects of plain values on one line.
#pragma once

#include <cstddef>
#include <string>

#include "style_fields.h"

namespace rv12css {

std::string JsonText(const Json& json);
// The same laid out as if it began at the column indent, for a value within
// a larger text written piece by piece; no line end.
void AppendJson(const Json& json, size_t indent, std::string& out);

}  // namespace rv12css

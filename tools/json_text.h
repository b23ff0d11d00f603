// JSON laid out for reading: nested objects one key per line, short lists
// and objects of plain values on one line.
#pragma once

#include <string>

#include "style_fields.h"

namespace rv12css {

std::string JsonText(const Json& json);

}  // namespace rv12css

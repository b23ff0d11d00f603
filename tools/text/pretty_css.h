// The export's CSS laid out for reading: one declaration per line, LF line
// ends. Only whitespace changes; a line that is no rule as the export writes
// it stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace rv12css {

std::string PrettyCss(std::string_view css);

}  // namespace rv12css

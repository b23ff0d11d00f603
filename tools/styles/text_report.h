// The readable form of a style block: one paragraph per record, a line per
// field with what it means, its value with its unit and the stored number.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "style_lines.h"

namespace rv12css {

// One style's paragraph of the readable report; parentName is the name of
// the style its parentIndex names, when there is one.
std::string StyleText(const StyleLines& style, const std::string* parentName);
// The readable report of `import`.
std::string StylesText(const std::vector<StyleLines>& styles, size_t blockSize);

}  // namespace rv12css

// A failure of the tool itself (a file that cannot be read, a description
// that does not parse), as opposed to a result code of the filter.
#pragma once

#include <stdexcept>
#include <string>

namespace rv12css {

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace rv12css

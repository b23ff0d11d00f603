// A failure of the tool itself (a file that cannot be read, a description
// that does not parse), as opposed to a result code of the filter.
#pragma once

#include <stdexcept>
#include <string>

namespace rv12css {

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A failure that names the file it concerns (as messages name it: the path,
// "<stdin>" or "<stdout>").
struct FileFailure {
    std::string file;
    std::string message;
};

}  // namespace rv12css

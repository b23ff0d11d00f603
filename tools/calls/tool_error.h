// A failure of the tool itself (a file that cannot be read, a description
// that does not parse), as opposed to a result code of the filter.
#pragma once

#include <stdexcept>
#include <string>

namespace rv12css {

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The tool's exit status: as a linter's, 0 for nothing found, 1 for a
// failure (or findings, with --exit-code), 2 for a wrong command line and for
// an input that cannot be read at all.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// A failure that names the file it concerns (as messages name it: the path,
// "<stdin>" or "<stdout>").
struct FileFailure {
    std::string file;
    std::string message;
    int exitCode = kExitFailed;
};

}  // namespace rv12css

// Whether two names lead to one file: the same path written otherwise, a
// symbolic link to it or a hard link of it. An output named so would
// replace the input it is made from.
#pragma once

#include <string>

namespace rv12css {

// True when the output path names the file the input path names ("-" is
// standard input for the input, standard output never matches). An output
// that does not exist yet names no input.
bool SameFile(const std::string& input, const std::string& output);

}  // namespace rv12css

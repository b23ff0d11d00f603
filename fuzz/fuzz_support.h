// Helpers shared by the fuzz targets: a finding is an abort with a message,
// so that libFuzzer stores the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rv12::fuzz {

[[noreturn]] inline void Finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void Expect(bool holds, const std::string& what) {
    if (!holds) Finding(what);
}

}  // namespace rv12::fuzz

// Result codes of the conversion entry points and the exception that carries
// one from deep inside a call up to the entry point that returns it.
#pragma once

#include <cstdint>

namespace rv12 {

enum class FilterResult : uint16_t {
    Success = 0,
    InvalidInput = 1,
    OutOfMemory = 3,
    OutputError = 5,
    NotSupported = 8,
    GeneralFailure = 9,
    VersionTooNew = 10,
    InvalidStyleName = 11,
};

// Thrown below the entry points; caught only there.
struct FilterError {
    FilterResult result;
};

[[noreturn]] inline void Fail(FilterResult result) { throw FilterError{result}; }

}  // namespace rv12

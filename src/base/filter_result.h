// Result codes of the conversion entry points and the exception that carries
// one from deep inside a call up to the entry point that returns it.
#pragma once

#include <cstdint>

#include "rv12_css.h"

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

// Hosts know the codes by the public header's names.
static_assert(uint16_t(FilterResult::Success) == RV12_OK);
static_assert(uint16_t(FilterResult::InvalidInput) == RV12_ERR_INVALID_INPUT);
static_assert(uint16_t(FilterResult::OutOfMemory) == RV12_ERR_OUT_OF_MEMORY);
static_assert(uint16_t(FilterResult::OutputError) == RV12_ERR_OUTPUT);
static_assert(uint16_t(FilterResult::NotSupported) == RV12_ERR_NOT_SUPPORTED);
static_assert(uint16_t(FilterResult::GeneralFailure) == RV12_ERR_GENERAL);
static_assert(uint16_t(FilterResult::VersionTooNew) == RV12_ERR_VERSION_TOO_NEW);
static_assert(uint16_t(FilterResult::InvalidStyleName) == RV12_ERR_INVALID_STYLE_NAME);

// Thrown below the entry points; caught only there.
struct FilterError {
    FilterResult result;
};

[[noreturn]] inline void Fail(FilterResult result) { throw FilterError{result}; }

}  // namespace rv12

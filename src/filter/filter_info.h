// The filter's description record that GetFilterInfo fills.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rv12_css_formats.h"

namespace rv12 {

constexpr size_t kFilterInfoSize = RV12_FILTER_INFO_SIZE;

// The whole record, its size field saying fillSize.
std::array<uint8_t, kFilterInfoSize> MakeFilterInfo(uint32_t fillSize);

// Fills the prefix of the record that the size in the buffer's first field
// asks for: 56 bytes at most, nothing when that size is below 4 or the
// buffer cannot be read or written.
void FillFilterInfo(void* buffer);

}  // namespace rv12

// Number texts of the export.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rv12 {

// Room for any result of FormatFixed, its zero byte included.
constexpr size_t kFormatFixedBufferSize = 24;

// value / divisor as decimal text with the fraction's trailing zeros dropped
// (divisor 100: 1250 gives "12.5", 5 gives "0.05", -25 gives "-0.25"). The
// divisor is 1 or a power of ten; anything below 1 counts as 1. Writes a
// zero-terminated text into buffer (kFormatFixedBufferSize bytes) and
// returns its length.
size_t FormatFixed(int32_t value, char* buffer, int32_t divisor);
// The same for any 64-bit value (a length in twips x 5 included).
size_t FormatFixed(int64_t value, char* buffer, int32_t divisor);

// The length of FormatFixed's text, found without writing it.
size_t FormatFixedLength(int64_t value, int32_t divisor);

// Twips as points: FormatFixed of twips x 5 with divisor 100 (283 gives "14.15").
std::string LengthText(int32_t twips);

}  // namespace rv12

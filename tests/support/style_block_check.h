// Structural checks of what the filter hands to a host, shared by the
// reliability tests and the fuzz targets (so no test framework here).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace rv12::testing {

// Checks a style block's bytes (size as the memory manager reports it):
// header fields 16 and 100, the count matching the records, the walk from
// offset 16 ending exactly at the used size, every record complete (name
// with its zero unit, attribute entries of 20, 24 or 52 bytes filling it),
// parentIndex 0, zeros past the used size, and no two names equal.
// Answers an empty text when all hold, otherwise what broke.
std::string CheckStyleBlock(const uint8_t* block, size_t size);

// The same for a block handle: locks, checks, unlocks. Does not free it.
std::string CheckStyleBlock(HGLOBAL block);

// A memory export's result: the text of outLength bytes, a zero byte after
// it, and no zero byte inside it.
std::string CheckExportBlock(HGLOBAL block, uint32_t outLength);

// The bytes of a block, or nothing when it cannot be locked.
std::vector<uint8_t> BlockBytes(HGLOBAL block);

}  // namespace rv12::testing

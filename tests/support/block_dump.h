// StyleBlocks made in this process: lock, decode (see record_dump.h), free.
#pragma once

#include <string>

#include "platform/platform.h"
#include "support/record_dump.h"

namespace rv12::testing {

// Reads (and checks) the block; does not free it.
DecodedBlock DecodeBlock(HGLOBAL block);

// Frees the block and answers its dump.
std::string DumpAndFree(HGLOBAL block);

}  // namespace rv12::testing

// The bounds of the portable global memory blocks (global_memory_posix.cpp)
// that a host can see: which blocks have pages of their own, and how much of
// the memory of freed ones is kept for reuse.
#pragma once

#include <cstddef>

namespace rv12::global_memory {

// A block of this many bytes or more has pages of its own (on Linux). Below
// it, the C heap: a style block of 32 to 128 KB there is given back at its
// GlobalFree when it lies at the heap's top, and the next import's block
// takes fresh pages again.
constexpr size_t kMappedFrom = size_t(32) << 10;
// The pages of a freed block of at most this many bytes are kept for the
// next large block of the thread that freed it: one block's pages for each
// of at most kKeptThreads threads, and at most this many bytes in all.
constexpr size_t kMostKeptBytes = size_t(64) << 20;
constexpr size_t kKeptThreads = 4;

}  // namespace rv12::global_memory

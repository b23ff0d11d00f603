// Peak heap growth of one stretch of code, measured by counting every
// allocation and release of the process (malloc and friends are replaced in
// the program that links heap_meter.cpp; the library's operator new, its
// containers and its small global memory blocks all end up there; the pages
// that large blocks map of their own are counted through mmap, mremap and
// munmap, replaced as well).
//
//   HeapMeter meter;            // starts at zero
//   RunSomething();
//   size_t peak = meter.Peak(); // most bytes in use above the start, at any moment
//
// Sizes are usable sizes as the allocator reports them, so they include its
// rounding but not its per-chunk headers. Only one meter runs at a time.
#pragma once

#include <cstddef>

namespace rv12::bench {

class HeapMeter {
public:
    HeapMeter();
    ~HeapMeter();
    HeapMeter(const HeapMeter&) = delete;
    HeapMeter& operator=(const HeapMeter&) = delete;

    size_t Peak() const;
    // Bytes still in use above the start (what the measured code kept).
    long long Net() const;
    // Blocks handed out since the start (a moving realloc counts as one).
    long long Allocations() const;
};

}  // namespace rv12::bench

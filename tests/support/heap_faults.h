// Heap faults for this test executable, which replaces the global operator
// new: on the thread that arms it, the k-th allocation throws
// std::bad_alloc. Counts live allocations of all threads, so that a call
// can be checked for leaks without a sanitizer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rv12::testing {

class HeapFault {
public:
    // k 0 only counts; otherwise the k-th allocation (1-based) of this
    // thread while the guard lives throws.
    explicit HeapFault(uint64_t k);
    ~HeapFault();
    HeapFault(const HeapFault&) = delete;
    HeapFault& operator=(const HeapFault&) = delete;

    // Allocations this thread asked for while the guard lived.
    uint64_t Allocations() const;
    bool Fired() const;
};

// Blocks from operator new (any thread) not yet deleted.
int64_t LiveAllocations();

// False where the sanitizer runtime owns operator new (ThreadSanitizer):
// then nothing is counted and no fault fires.
bool HeapFaultsAvailable();

}  // namespace rv12::testing

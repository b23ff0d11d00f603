// Makes one chosen heap allocation of this test program fail with
// std::bad_alloc, and counts allocations, so that tests can walk a call
// through every point at which it may run out of memory.
#pragma once

namespace rv12::testing {

class AllocationFault {
public:
    // The allocation after `succeeding` successful ones throws; only that one.
    explicit AllocationFault(long succeeding);
    ~AllocationFault();
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;

    bool Fired() const;
};

// Allocations made so far by the whole program.
long AllocationCount();

}  // namespace rv12::testing

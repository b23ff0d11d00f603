/*
 * Replaces the program's global operator new and delete, so every plain new passes through one
 * shared countdown that an AllocationFault arms and disarms.
 */
#include "allocation_faults.h"

#include <cstdlib>
#include <new>

namespace {

long countdown = -1;  // allocations left before the fault; -1: none planned
bool fired = false;
long allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (countdown == 0) {
        // Disarmed before throwing, so that later allocations succeed: with 2 planned, the third
        // fails and the fourth goes through.
        countdown = -1;
        fired = true;
        throw std::bad_alloc();
    }
    if (countdown > 0) --countdown;
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rv12::testing {

AllocationFault::AllocationFault(long succeeding) {
    fired = false;
    countdown = succeeding;
}

AllocationFault::~AllocationFault() { countdown = -1; }

bool AllocationFault::Fired() const { return fired; }

long AllocationCount() { return allocations; }

}  // namespace rv12::testing

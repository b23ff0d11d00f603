// Test seam of the portable platform layer: make the k-th call of a service
// fail (or, for WriteFile, come up short), and count the live memory blocks.
// Not available in the Windows build, where the services are the real API.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rv12::faults {

// ShortWrite makes a WriteFile call write (and report) one byte less.
enum class Service : int {
    GlobalAlloc,
    GlobalReAlloc,
    GlobalLock,
    WriteFile,
    ShortWrite,
    SetEndOfFile,
    WideCharToMultiByte,
    MultiByteToWideChar,
    Count
};

// The k-th call (1-based, counted from this call) of the service fails; 0 disarms.
void FailNthCall(Service service, uint64_t k);
// Disarms every service and restarts the counts.
void Reset();
// Calls of the service since the last Reset.
uint64_t CallCount(Service service);
// Global memory blocks allocated and not yet freed.
size_t LiveBlocks();

// For the stand-ins: counts a call and answers whether it must fail.
bool ShouldFail(Service service);

}  // namespace rv12::faults

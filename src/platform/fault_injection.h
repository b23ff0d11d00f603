// Test seam of the portable platform layer: make the k-th call of a service
// fail (or, for WriteFile, come up short), force the pointer probes onto
// their slow path, and count the live memory blocks.
//
// Only the copy of the platform objects built for tests and fuzzers
// (RV12_TEST_SEAMS) defines these; what ships has no seam at all. Not
// available in the Windows build, where the services are the real API.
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
// Disarms every service, restarts the counts and gives the probes their fast path back.
void Reset();
// Calls of the service since the last Reset.
uint64_t CallCount(Service service);
// Global memory blocks allocated and not yet freed.
size_t LiveBlocks();
// Bytes of freed blocks' memory kept for reuse, for all threads.
size_t KeptBlockBytes();
// The pointer probes skip the kernel's direct answers (process_vm_readv,
// madvise), as where a sandbox refuses them, and use their slow path.
void ForceSlowProbes(bool on);

}  // namespace rv12::faults

#include "heap_meter.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>

// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

// One thread at a time runs while a meter does (a benchmark's, or one it
// waits for); the meter is off outside a measurement.
bool metering = false;
long long inUse = 0;
long long peak = 0;
long long allocations = 0;

// A failed allocation arrives as null and counts as nothing.
inline void Grew(void* p) {
    if (!metering || p == nullptr) return;
    ++allocations;
    inUse += (long long)malloc_usable_size(p);
    if (inUse > peak) peak = inUse;
}

// Has to run before the block is released, because its size is read from the live block. Freeing a
// block that is older than the meter takes inUse below zero.
inline void Shrinks(void* p) {
    if (metering && p != nullptr) inUse -= (long long)malloc_usable_size(p);
}

// Pages mapped by the program and its libraries (the library's large global
// memory blocks have pages of their own) count as heap too. The C library's
// allocator maps its own memory without going through these, so nothing is
// counted twice.
inline long long WholePages(size_t bytes) {
    const long long page = 4096;
    return ((long long)bytes + page - 1) / page * page;
}

inline void Mapped(long long bytes) {
    if (!metering) return;
    inUse += bytes;
    if (inUse > peak) peak = inUse;
}

}  // namespace

extern "C" {

void* malloc(size_t bytes) {
    void* p = __libc_malloc(bytes);
    Grew(p);
    return p;
}

void* calloc(size_t count, size_t bytes) {
    void* p = __libc_calloc(count, bytes);
    Grew(p);
    return p;
}

void* realloc(void* old, size_t bytes) {
    // Read first, since old may no longer exist after the call.
    const long long before = metering && old != nullptr ? (long long)malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, bytes);
    if (metering) {
        if (p != nullptr) {
            // A block that moved was, for a moment, there twice.
            const long long after = (long long)malloc_usable_size(p);
            if (p != old) ++allocations;
            // With 100 bytes in use, a 40-byte block that grows to 60 in place gives 120. If it
            // moves, both copies exist for a moment, which gives 160, and inUse then settles at
            // 120.
            const long long moment = p == old ? inUse - before + after : inUse + after;
            if (moment > peak) peak = moment;
            inUse += after - before;
        } else if (bytes == 0) {
            // glibc frees the block when asked for zero bytes and returns null. A null for any
            // other size is a failure that leaves the old block in place, so nothing is
            // subtracted.
            inUse -= before;
        }
    }
    return p;
}

void free(void* p) {
    Shrinks(p);
    __libc_free(p);
}

void* memalign(size_t alignment, size_t bytes) {
    void* p = __libc_memalign(alignment, bytes);
    Grew(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t bytes) { return memalign(alignment, bytes); }

int posix_memalign(void** out, size_t alignment, size_t bytes) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    // Goes through the memalign above, which does the counting; a Grew here would count the block
    // twice.
    void* p = memalign(alignment, bytes);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

__attribute__((visibility("default"))) void* mmap(void* address, size_t bytes, int protection, int flags,
                                                  int fd, off_t offset) {
    void* p = reinterpret_cast<void*>(syscall(SYS_mmap, address, bytes, protection, flags, fd, offset));
    if (p != MAP_FAILED && (flags & MAP_ANONYMOUS)) {
        ++allocations;
        Mapped(WholePages(bytes));
    }
    return p;
}

__attribute__((visibility("default"))) int munmap(void* address, size_t bytes) {
    const long result = syscall(SYS_munmap, address, bytes);
    if (result == 0) Mapped(-WholePages(bytes));
    return int(result);
}

__attribute__((visibility("default"))) void* mremap(void* old, size_t oldBytes, size_t newBytes,
                                                    int flags, ...) {
    void* fixedAddress = nullptr;
    if (flags & MREMAP_FIXED) {
        va_list more;
        va_start(more, flags);
        fixedAddress = va_arg(more, void*);
        va_end(more);
    }
    void* p = reinterpret_cast<void*>(syscall(SYS_mremap, old, oldBytes, newBytes, flags, fixedAddress));
    // Remapped pages move without a copy: they are never there twice.
    if (p != MAP_FAILED) Mapped(WholePages(newBytes) - WholePages(oldBytes));
    return p;
}

}  // extern "C"

namespace rv12::bench {

HeapMeter::HeapMeter() {
    inUse = 0;
    peak = 0;
    allocations = 0;
    metering = true;
}

HeapMeter::~HeapMeter() { metering = false; }

size_t HeapMeter::Peak() const { return size_t(peak < 0 ? 0 : peak); }

long long HeapMeter::Net() const { return inUse; }

long long HeapMeter::Allocations() const { return allocations; }

}  // namespace rv12::bench

#include "support/heap_faults.h"

#include <atomic>
#include <cstdlib>
#include <new>

// ThreadSanitizer's runtime defines operator new itself and cannot share it.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RV12_RUNTIME_OWNS_NEW 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define RV12_RUNTIME_OWNS_NEW 1
#endif

namespace {

// Plain thread-locals: no constructors, so operator new may touch them
// before anything else of the thread exists.
thread_local bool t_armed = false;
thread_local uint64_t t_count = 0;
thread_local uint64_t t_failAt = 0;
thread_local bool t_fired = false;

std::atomic<int64_t> g_live{0};

#ifndef RV12_RUNTIME_OWNS_NEW
void* Allocate(std::size_t size) {
    if (t_armed) {
        ++t_count;
        if (t_count == t_failAt) {
            t_fired = true;
            throw std::bad_alloc();
        }
    }
    void* p = std::malloc(size != 0 ? size : 1);
    if (!p) throw std::bad_alloc();
    g_live.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void Release(void* p) noexcept {
    if (!p) return;
    g_live.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}
#endif

}  // namespace

#ifndef RV12_RUNTIME_OWNS_NEW
// Every form a program may call, so that no block is made by one heap and
// freed by another.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
#endif

namespace rv12::testing {

HeapFault::HeapFault(uint64_t k) {
    t_count = 0;
    t_failAt = k;
    t_fired = false;
    t_armed = true;
}

HeapFault::~HeapFault() {
    t_armed = false;
    t_failAt = 0;
}

uint64_t HeapFault::Allocations() const { return t_count; }
bool HeapFault::Fired() const { return t_fired; }

int64_t LiveAllocations() { return g_live.load(); }

bool HeapFaultsAvailable() {
#ifdef RV12_RUNTIME_OWNS_NEW
    return false;
#else
    return true;
#endif
}

}  // namespace rv12::testing

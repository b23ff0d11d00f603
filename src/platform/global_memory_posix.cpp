// Portable moveable global memory blocks with lock counts, as the Win32
// family the hosts use. A registry of live blocks lets a foreign or freed
// handle fail the way Win32 does instead of crashing. Kept apart from the
// other stand-ins so that a program linking the shared library and some
// internal archives still gets these from the shared library alone.
#ifndef _WIN32

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "platform/fault_injection.h"
#include "platform/platform.h"

namespace {

struct Block {
    unsigned char* data;
    size_t size;
    unsigned lockCount;
};

std::mutex g_blocksMutex;
std::unordered_set<Block*>& LiveSet() {
    static auto* live = new std::unordered_set<Block*>();  // outlives static destructors
    return *live;
}

// The registry is what lets a foreign or freed handle fail cleanly.
Block* Find(HGLOBAL handle) {
    auto* block = static_cast<Block*>(handle);
    auto& live = LiveSet();
    return live.count(block) ? block : nullptr;
}

}  // namespace

namespace rv12::faults {

size_t LiveBlocks() {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    return LiveSet().size();
}

}  // namespace rv12::faults

using rv12::faults::Service;
using rv12::faults::ShouldFail;

extern "C" {

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (ShouldFail(Service::GlobalAlloc)) return nullptr;
    auto* block = new (std::nothrow) Block{nullptr, bytes, 0};
    if (!block) return nullptr;
    // calloc for every block: GMEM_ZEROINIT is what callers ask for, and a
    // zeroed block never exposes stale heap bytes anyway.
    (void)flags;
    block->data = static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1));
    if (!block->data) {
        delete block;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    try {
        LiveSet().insert(block);
    } catch (...) {
        std::free(block->data);
        delete block;
        return nullptr;
    }
    return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    if (!block) return nullptr;
    if (ShouldFail(Service::GlobalReAlloc)) return nullptr;
    auto* data = static_cast<unsigned char*>(std::realloc(block->data, bytes ? bytes : 1));
    if (!data) return nullptr;
    // Grown bytes are always zeroed (what GMEM_ZEROINIT asks for), so no
    // stale heap bytes ever reach a host.
    (void)flags;
    if (bytes > block->size) std::memset(data + block->size, 0, bytes - block->size);
    block->data = data;
    block->size = bytes;
    return block;
}

void* GlobalLock(HGLOBAL mem) {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    if (!block) return nullptr;
    if (ShouldFail(Service::GlobalLock)) return nullptr;
    ++block->lockCount;
    return block->data;
}

// Nonzero while the block stays locked, as in Win32.
BOOL GlobalUnlock(HGLOBAL mem) {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    if (!block || block->lockCount == 0) return FALSE;
    --block->lockCount;
    return block->lockCount != 0;
}

// Null on success; the handle itself when it names no live block.
HGLOBAL GlobalFree(HGLOBAL mem) {
    if (!mem) return nullptr;
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    if (!block) return mem;
    LiveSet().erase(block);
    std::free(block->data);
    delete block;
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL mem) {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    return block ? block->size : 0;
}

}  // extern "C"

#endif  // !_WIN32

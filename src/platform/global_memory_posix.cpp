// Portable global memory blocks with the Win32 meaning of their flags:
//
//   GMEM_FIXED      the handle is the memory's address; GlobalLock returns it
//                   and keeps no count, GlobalUnlock answers TRUE
//   GMEM_MOVEABLE   the handle is not an address; GlobalLock counts locks;
//                   a block of 0 bytes is discarded (GlobalLock gives null)
//   GMEM_MODIFY     (GlobalReAlloc) the size is ignored and nothing moves
//
// GlobalReAlloc moves memory only where Win32 may: a fixed or a locked
// block only with GMEM_MOVEABLE in the flags, so a fixed block without it
// grows in place or not at all. It discards an unlocked moveable block for
// 0 bytes with GMEM_MOVEABLE. What this layer does not support fails with a
// null result and leaves the block as it was: GMEM_MODIFY | GMEM_MOVEABLE on
// a fixed block (Win32 would make it moveable), GMEM_DISCARDABLE without
// GMEM_MODIFY, 0 bytes for a locked moveable block or without GMEM_MOVEABLE.
// Every byte a block gains is zeroed, GMEM_ZEROINIT or not, so no stale heap
// bytes reach a host. Other flags are ignored, as Win32 ignores its obsolete
// ones.
//
// A registry of live blocks lets a foreign or freed handle fail the way
// Win32 does instead of crashing. Kept apart from the other stand-ins so
// that a program linking the shared library and some internal archives
// still gets these from the shared library alone.
#ifndef _WIN32

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/fault_points.h"
#include "platform/platform.h"

namespace {

struct Block {
    unsigned char* data;  // null while discarded
    size_t size;
    size_t capacity;     // bytes allocated at data
    unsigned lockCount;  // moveable blocks only
    bool moveable;
};

std::mutex g_blocksMutex;
// Handle to block: the data address of a fixed block, the record itself for
// a moveable one. Both are live heap addresses, so they never collide.
std::unordered_map<HGLOBAL, Block*>& Registry() {
    static auto* live = new std::unordered_map<HGLOBAL, Block*>();  // outlives static destructors
    return *live;
}

Block* Find(HGLOBAL handle) {
    if (!handle) return nullptr;
    auto& live = Registry();
    const auto found = live.find(handle);
    return found == live.end() ? nullptr : found->second;
}

HGLOBAL HandleOf(Block* block) { return block->moveable ? static_cast<HGLOBAL>(block) : block->data; }

void Destroy(Block* block) {
    std::free(block->data);
    delete block;
}

// Gives the block exactly `bytes` bytes, moving the memory only when allowed.
bool Resize(Block* block, size_t bytes, bool mayMove) {
    if (block->data && bytes <= block->capacity && !mayMove) {
        // In place: the allocation stays as it is.
        if (bytes > block->size) std::memset(block->data + block->size, 0, bytes - block->size);
        block->size = bytes;
        return true;
    }
    if (!mayMove) return false;
    const size_t allocate = bytes ? bytes : 1;
    auto* data = static_cast<unsigned char*>(std::realloc(block->data, allocate));
    if (!data) return false;
    const size_t kept = block->data ? block->size : 0;
    if (bytes > kept) std::memset(data + kept, 0, bytes - kept);
    block->data = data;
    block->size = bytes;
    block->capacity = allocate;
    return true;
}

}  // namespace

#ifdef RV12_TEST_SEAMS
namespace rv12::faults {

size_t LiveBlocks() {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    return Registry().size();
}

}  // namespace rv12::faults
#endif

using rv12::faults::Service;
using rv12::faults::ShouldFail;

extern "C" {

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (ShouldFail(Service::GlobalAlloc)) return nullptr;
    auto* block = new (std::nothrow) Block{nullptr, 0, 0, 0, (flags & GMEM_MOVEABLE) != 0};
    if (!block) return nullptr;
    // A moveable block of no bytes starts discarded, as in Win32.
    if (!(block->moveable && bytes == 0)) {
        block->data = static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1));
        if (!block->data) {
            delete block;
            return nullptr;
        }
        block->size = bytes;
        block->capacity = bytes ? bytes : 1;
    }
    const HGLOBAL handle = HandleOf(block);
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    try {
        Registry().emplace(handle, block);
    } catch (...) {
        Destroy(block);
        return nullptr;
    }
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    if (!block) return nullptr;
    if (ShouldFail(Service::GlobalReAlloc)) return nullptr;
    const bool moveFlag = (flags & GMEM_MOVEABLE) != 0;
    if (flags & GMEM_MODIFY) {
        // Turning a fixed block moveable would change its handle under the host.
        if (!block->moveable && moveFlag) return nullptr;
        return mem;
    }
    if (flags & GMEM_DISCARDABLE) return nullptr;
    if (block->moveable && bytes == 0) {
        if (!moveFlag || block->lockCount != 0) return nullptr;
        std::free(block->data);
        block->data = nullptr;
        block->size = 0;
        block->capacity = 0;
        return mem;
    }
    const bool mayMove = block->moveable ? (block->lockCount == 0 || moveFlag) : moveFlag;
    unsigned char* const before = block->data;
    if (!Resize(block, bytes, mayMove)) return nullptr;
    if (block->moveable || block->data == before) return mem;
    // A fixed block that moved has a new handle: its new address. The entry
    // is moved, not made anew, so this cannot run out of memory.
    auto& live = Registry();
    auto entry = live.extract(mem);
    entry.key() = block->data;
    live.insert(std::move(entry));
    return block->data;
}

void* GlobalLock(HGLOBAL mem) {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    if (!block || !block->data) return nullptr;
    if (ShouldFail(Service::GlobalLock)) return nullptr;
    if (block->moveable) ++block->lockCount;
    return block->data;
}

// Nonzero while the block stays locked, as in Win32; always for a fixed block.
BOOL GlobalUnlock(HGLOBAL mem) {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    if (!block) return FALSE;
    if (!block->moveable) return TRUE;
    if (block->lockCount == 0) return FALSE;
    --block->lockCount;
    return block->lockCount != 0;
}

// Null on success; the handle itself when it names no live block.
HGLOBAL GlobalFree(HGLOBAL mem) {
    if (!mem) return nullptr;
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    if (!block) return mem;
    Registry().erase(mem);
    Destroy(block);
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL mem) {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    return block ? block->size : 0;
}

}  // extern "C"

#endif  // !_WIN32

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
// Small blocks live on the C heap. A block of kMappedFrom bytes or more has
// pages of its own: it grows and shrinks by remapping (nothing is copied,
// and the pages it gains are the system's fresh zero pages, so they are not
// cleared again), and a freed one is kept for the next large block of the
// thread that freed it (see BlockCache below), so that a host importing
// sheet after sheet reuses warm pages instead of having the system map,
// clear and unmap fresh ones for each block.
//
// A registry of live blocks lets a foreign or freed handle fail the way
// Win32 does instead of crashing. Kept apart from the other stand-ins so
// that a program linking the shared library and some internal archives
// still gets these from the shared library alone.
#ifndef _WIN32

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#define RV12_MAPPED_BLOCKS 1
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/fault_points.h"
#include "platform/global_memory.h"
#include "platform/platform.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RV12_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(RV12_ADDRESS_SANITIZER)
#define RV12_ADDRESS_SANITIZER 1
#endif
#ifdef RV12_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

namespace global_memory = rv12::global_memory;

// Blocks from this size on have pages of their own (on Linux; WebAssembly's
// one linear memory has no pages to map).
#ifdef RV12_MAPPED_BLOCKS
constexpr size_t kMappedFrom = global_memory::kMappedFrom;
#else
constexpr size_t kMappedFrom = SIZE_MAX;
#endif

size_t PageSize() {
#ifdef RV12_MAPPED_BLOCKS
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
#else
    return 65536;
#endif
}

// Bytes rounded up to whole pages; 0 when that does not fit.
size_t WholePages(size_t bytes) {
    const size_t page = PageSize();
    return bytes > SIZE_MAX - page ? 0 : (bytes + page - 1) / page * page;
}

// Memory that no block may use (a freed block's, kept for another) is made
// unaddressable for the address sanitizer, so that a use after GlobalFree
// is still caught where the sanitizer runs.
void Forbid(void* data, size_t bytes) {
#ifdef RV12_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(data, bytes);
#else
    (void)data;
    (void)bytes;
#endif
}

void Allow(void* data, size_t bytes) {
#ifdef RV12_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(data, bytes);
#else
    (void)data;
    (void)bytes;
#endif
}

// Pages of a large block. `zeroFrom`: every byte from there to the end is
// still the system's zero page, never handed out, so it needs no clearing.
struct Pages {
    unsigned char* data = nullptr;
    size_t bytes = 0;     // whole pages
    size_t zeroFrom = 0;  // <= bytes
};

void Unmap(const Pages& pages) {
    if (pages.data == nullptr) return;
    Allow(pages.data, pages.bytes);
#ifdef RV12_MAPPED_BLOCKS
    munmap(pages.data, pages.bytes);
#endif
}

// Fresh zero pages.
Pages MapFresh(size_t bytes) {
    Pages pages;
#ifdef RV12_MAPPED_BLOCKS
    const size_t whole = WholePages(bytes);
    if (whole == 0) return pages;
    void* mapped = mmap(nullptr, whole, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return pages;
    pages.data = static_cast<unsigned char*>(mapped);
    pages.bytes = whole;
#else
    (void)bytes;
#endif
    return pages;
}

// Remaps to `bytes` (whole pages), moving the pages only when allowed;
// false leaves them as they were. Pages gained are fresh; pages let go of
// are returned to the system.
bool Remap(Pages& pages, size_t bytes, bool mayMove) {
    if (bytes == pages.bytes) return true;
#ifndef RV12_MAPPED_BLOCKS
    (void)mayMove;
    return false;
#else
    void* moved = mremap(pages.data, pages.bytes, bytes, mayMove ? MREMAP_MAYMOVE : 0);
    if (moved == MAP_FAILED) return false;
    pages.data = static_cast<unsigned char*>(moved);
    if (pages.zeroFrom > bytes) pages.zeroFrom = bytes;
    pages.bytes = bytes;
    return true;
#endif
}

// Pages given up under the lock, unmapped once it is let go.
struct Released {
    Pages pages[global_memory::kKeptThreads + 1];
    size_t count = 0;

    void Add(const Pages& more) {
        if (more.data != nullptr) pages[count++] = more;
    }
};

void Unmap(const Released& released) {
    for (size_t i = 0; i < released.count; ++i) Unmap(released.pages[i]);
}

// The freed pages kept for reuse: one mapping for each of a few threads, the
// one that freed it, taken by that thread's next large GlobalAlloc. A mapping
// is kept only up to kMostBytes, and so are all of them together: a thread's
// newer one takes the place of its older one, and the mappings of the
// threads that freed least recently give way to a newer one. Kept pages are
// released when the library is unloaded.
class BlockCache {
public:
    static constexpr size_t kMostBytes = global_memory::kMostKeptBytes;
    static constexpr size_t kThreads = global_memory::kKeptThreads;

    constexpr BlockCache() = default;

    // The calling thread's kept pages, or none.
    Pages Take() {
        if (closed_) return Pages();
        Slot* slot = Of(GetCurrentThreadId());
        if (slot == nullptr) return Pages();
        Pages pages = slot->pages;
        *slot = Slot();
        Allow(pages.data, pages.bytes);
        return pages;
    }

    // Keeps the pages for the calling thread, or gives them up; what they
    // take the place of is given up too.
    void Keep(const Pages& pages, Released* released) {
        if (closed_ || pages.bytes > kMostBytes) {
            released->Add(pages);
            return;
        }
        const DWORD thread = GetCurrentThreadId();
        if (Slot* own = Of(thread)) GiveUp(own, released);
        Slot* free = Of(0);
        while (free == nullptr || Bytes() + pages.bytes > kMostBytes) {
            Slot* oldest = nullptr;
            for (Slot& slot : slots_)
                if (slot.thread != 0 && (oldest == nullptr || slot.lastUse < oldest->lastUse))
                    oldest = &slot;
            GiveUp(oldest, released);
            free = Of(0);
        }
        Forbid(pages.data, pages.bytes);
        free->thread = thread;
        free->lastUse = ++uses_;
        free->pages = pages;
    }

    // Bytes kept for all threads.
    size_t Bytes() const {
        size_t bytes = 0;
        for (const Slot& slot : slots_) bytes += slot.pages.bytes;
        return bytes;
    }

    // At unload: everything kept goes back, and nothing more is kept.
    void Close() {
        closed_ = true;
        for (Slot& slot : slots_) {
            Unmap(slot.pages);
            slot = Slot();
        }
    }

private:
    struct Slot {
        DWORD thread = 0;  // 0: free
        uint64_t lastUse = 0;
        Pages pages;
    };

    static void GiveUp(Slot* slot, Released* released) {
        released->Add(slot->pages);
        *slot = Slot();
    }

    Slot* Of(DWORD thread) {
        for (Slot& slot : slots_)
            if (slot.thread == thread) return &slot;
        return nullptr;
    }

    Slot slots_[kThreads];
    uint64_t uses_ = 0;
    bool closed_ = false;
};

struct Block {
    unsigned char* data;  // null while discarded
    size_t size;
    size_t capacity;     // bytes allocated at data
    unsigned lockCount;  // moveable blocks only
    bool moveable;
    bool mapped;      // pages of its own (capacity: whole pages), else the C heap's
    size_t zeroFrom;  // mapped: bytes from here to capacity are zero already
};

std::mutex g_blocksMutex;
// Handle to block: the data address of a fixed block, the record itself for
// a moveable one. Both are live addresses (heap or mapped), so they never
// collide. Made at the first block and kept past the library's static
// destructors (a host may free a block in one of its own that runs later),
// unless no block is left then. Guarded by g_blocksMutex.
std::unordered_map<HGLOBAL, Block*>* g_live = nullptr;

std::unordered_map<HGLOBAL, Block*>& Registry() {
    if (g_live == nullptr) g_live = new std::unordered_map<HGLOBAL, Block*>();
    return *g_live;
}

// Guarded by g_blocksMutex; trivially destructible, so that it stays usable
// (closed) for a GlobalFree after the library's static destructors.
BlockCache g_cache;

// At unload (or the process's end): the kept pages go back to the system,
// and so does the registry when no block is left in it.
struct Unloading {
    ~Unloading() {
        std::lock_guard<std::mutex> lock(g_blocksMutex);
        g_cache.Close();
        if (g_live != nullptr && g_live->empty()) {
            delete g_live;
            g_live = nullptr;
        }
    }
} g_unloading;

Block* Find(HGLOBAL handle) {
    if (!handle) return nullptr;
    auto& live = Registry();
    const auto found = live.find(handle);
    return found == live.end() ? nullptr : found->second;
}

HGLOBAL HandleOf(Block* block) { return block->moveable ? static_cast<HGLOBAL>(block) : block->data; }

Pages PagesOf(const Block* block) { return Pages{block->data, block->capacity, block->zeroFrom}; }

void SetPages(Block* block, const Pages& pages) {
    block->data = pages.data;
    block->capacity = pages.bytes;
    block->zeroFrom = pages.zeroFrom;
    block->mapped = true;
}

// Gives up the block's memory: a mapping to the cache (what the cache lets
// go of is unmapped by the caller once the lock is let go).
void Release(Block* block, Released* released) {
    if (block->mapped) {
        if (block->data) g_cache.Keep(PagesOf(block), released);
    } else {
        std::free(block->data);
    }
    block->data = nullptr;
    block->size = 0;
    block->capacity = 0;
    block->zeroFrom = 0;
    block->mapped = false;
}

// Pages for `bytes` bytes whose first `bytes` are zero: the kept pages
// where there are any (cleared where they were used, remapped to the size),
// else fresh ones.
Pages MapZeroed(size_t bytes, Pages kept) {
    const size_t whole = WholePages(bytes);
    if (whole == 0) {
        Unmap(kept);
        return Pages();
    }
    if (kept.data != nullptr) {
        // Kept pages far beyond the size would be held for nothing.
        const bool fits = kept.bytes >= whole && kept.bytes - whole <= whole;
        if (fits || Remap(kept, whole, true)) {
            std::memset(kept.data, 0, kept.zeroFrom < bytes ? kept.zeroFrom : bytes);
            if (kept.zeroFrom < bytes) kept.zeroFrom = bytes;
            return kept;
        }
        Unmap(kept);
    }
    Pages pages = MapFresh(bytes);
    if (pages.data != nullptr) pages.zeroFrom = bytes;
    return pages;
}

// Zeroes what a block gains when its size goes from block->size to bytes
// (within its capacity), and notes what it handed out.
void ClearGained(Block* block, size_t bytes) {
    if (bytes <= block->size) return;
    const size_t end = block->mapped && block->zeroFrom < bytes ? block->zeroFrom : bytes;
    if (end > block->size) std::memset(block->data + block->size, 0, end - block->size);
    if (block->mapped && block->zeroFrom < bytes) block->zeroFrom = bytes;
}

// Gives the block exactly `bytes` bytes, moving the memory only when allowed.
bool Resize(Block* block, size_t bytes, bool mayMove) {
    if (block->mapped && block->data) {
        size_t whole = WholePages(bytes ? bytes : 1);
        if (whole == 0) return false;
        if (whole > block->capacity && !mayMove) return false;
        // Shrinking by at most an eighth keeps the pages: a block trimmed
        // to its bytes a page below its last growth would otherwise cost a
        // remap now and another, with a fresh page, at the next import that
        // takes these pages.
        if (whole < block->capacity && block->capacity - whole <= whole / 8) whole = block->capacity;
        // Shrinking further returns the pages beyond the size; growing
        // remaps, the pages gained fresh.
        if (whole != block->capacity) {
            Pages pages = PagesOf(block);
            if (!Remap(pages, whole, mayMove)) {
                if (whole > block->capacity) return false;
            } else {
                SetPages(block, pages);
            }
        }
        ClearGained(block, bytes);
        block->size = bytes;
        return true;
    }
    if (block->data && bytes <= block->capacity && !mayMove) {
        // In place: the allocation stays as it is.
        ClearGained(block, bytes);
        block->size = bytes;
        return true;
    }
    if (!mayMove) return false;
    if (bytes >= kMappedFrom) {
        // Onto pages of its own: the bytes kept are copied once.
        Pages pages = MapZeroed(bytes, g_cache.Take());
        if (pages.data == nullptr) return false;
        if (block->data) {
            std::memcpy(pages.data, block->data, block->size < bytes ? block->size : bytes);
            std::free(block->data);
        }
        SetPages(block, pages);
        block->size = bytes;
        return true;
    }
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

size_t KeptBlockBytes() {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    return g_cache.Bytes();
}

}  // namespace rv12::faults
#endif

using rv12::faults::Service;
using rv12::faults::ShouldFail;

extern "C" {

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (ShouldFail(Service::GlobalAlloc)) return nullptr;
    auto* block = new (std::nothrow) Block{nullptr, 0, 0, 0, (flags & GMEM_MOVEABLE) != 0, false, 0};
    if (!block) return nullptr;
    // A moveable block of no bytes starts discarded, as in Win32.
    if (!(block->moveable && bytes == 0)) {
        if (bytes >= kMappedFrom) {
            Pages kept;
            {
                std::lock_guard<std::mutex> lock(g_blocksMutex);
                kept = g_cache.Take();
            }
            const Pages pages = MapZeroed(bytes, kept);
            if (pages.data) SetPages(block, pages);
        } else {
            block->data = static_cast<unsigned char*>(std::calloc(bytes ? bytes : 1, 1));
            block->capacity = bytes ? bytes : 1;
        }
        if (!block->data) {
            delete block;
            return nullptr;
        }
        block->size = bytes;
    }
    const HGLOBAL handle = HandleOf(block);
    Released released;
    {
        std::lock_guard<std::mutex> lock(g_blocksMutex);
        try {
            Registry().emplace(handle, block);
        } catch (...) {
            Release(block, &released);
            delete block;
            block = nullptr;
        }
    }
    Unmap(released);
    return block ? handle : nullptr;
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
        Released released;
        Release(block, &released);
        Unmap(released);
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
    Released released;
    {
        std::lock_guard<std::mutex> lock(g_blocksMutex);
        Block* block = Find(mem);
        if (!block) return mem;
        Registry().erase(mem);
        Release(block, &released);
        delete block;
    }
    Unmap(released);
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL mem) {
    std::lock_guard<std::mutex> lock(g_blocksMutex);
    Block* block = Find(mem);
    return block ? block->size : 0;
}

}  // extern "C"

#endif  // !_WIN32

// Global memory blocks for the programs that hand documents to the filter
// and read back what it made.
#include "global_memory.h"

#include <cstring>
#include <new>

namespace rv12::support {

// Owns a global memory handle and copies bytes into and out of such blocks. A handle is freed here
// or on move assignment unless Release gave it away first. CopyToGlobalMemory returns an owner;
// ReadGlobalMemory leaves its handle with the caller.
GlobalMemory::~GlobalMemory() {
    if (handle_) GlobalFree(handle_);
}

GlobalMemory& GlobalMemory::operator=(GlobalMemory&& other) noexcept {
    // Without this test, self-assignment would free the handle and keep it.
    if (this != &other) {
        if (handle_) GlobalFree(handle_);
        handle_ = other.Release();
    }
    return *this;
}

HGLOBAL GlobalMemory::Release() {
    HGLOBAL handle = handle_;
    handle_ = nullptr;
    return handle;
}

GlobalMemory CopyToGlobalMemory(const std::vector<uint8_t>& bytes) {
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size()));
    if (!block.Get()) throw std::bad_alloc();
    // A movable block of zero bytes has no memory to lock.
    if (bytes.empty()) return block;
    void* p = GlobalLock(block.Get());
    if (!p) throw std::bad_alloc();
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block.Get());
    return block;
}

std::vector<uint8_t> ReadGlobalMemory(HGLOBAL handle, std::optional<size_t> size) {
    std::vector<uint8_t> bytes;
    if (!handle) return bytes;
    const size_t blockSize = GlobalSize(handle);
    // GlobalSize may exceed the size requested, so callers can pass the used size; it never
    // extends the read.
    const size_t wanted = size && *size < blockSize ? *size : blockSize;
    if (wanted == 0) return bytes;
    const void* p = GlobalLock(handle);
    if (!p) return bytes;
    const uint8_t* begin = static_cast<const uint8_t*>(p);
    bytes.assign(begin, begin + wanted);
    GlobalUnlock(handle);
    return bytes;
}

}  // namespace rv12::support

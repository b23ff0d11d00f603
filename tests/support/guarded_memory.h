// Memory that ends at an inaccessible page, for texts and slots the host
// could hand over: bytes placed at End() - n are the last readable ones.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include "platform/platform.h"
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace rv12::testing {

class GuardedMemory {
public:
    enum class Access { ReadWrite, ReadOnly, None };

    // One accessible page (with the given access) followed by a page with none.
    explicit GuardedMemory(Access access = Access::ReadWrite) {
#ifdef _WIN32
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, 2 * page_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
#else
        page_ = size_t(sysconf(_SC_PAGESIZE));
        void* mapped =
            mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped);
        if (base_) mprotect(base_ + page_, page_, PROT_NONE);
#endif
        access_ = access;
    }
    ~GuardedMemory() {
#ifdef _WIN32
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
#else
        if (base_) munmap(base_, 2 * page_);
#endif
    }
    GuardedMemory(const GuardedMemory&) = delete;
    GuardedMemory& operator=(const GuardedMemory&) = delete;

    bool Valid() const { return base_ != nullptr; }
    // Writable until Seal() applies the requested access to the first page.
    uint8_t* Begin() const { return base_; }
    uint8_t* End() const { return base_ + page_; }
    // The inaccessible page.
    uint8_t* Inaccessible() const { return base_ + page_; }

    void Seal() {
#ifdef _WIN32
        DWORD old = 0;
        const DWORD protect = access_ == Access::ReadWrite  ? PAGE_READWRITE
                              : access_ == Access::ReadOnly ? PAGE_READONLY
                                                            : PAGE_NOACCESS;
        VirtualProtect(base_, page_, protect, &old);
#else
        const int protect = access_ == Access::ReadWrite  ? PROT_READ | PROT_WRITE
                            : access_ == Access::ReadOnly ? PROT_READ
                                                          : PROT_NONE;
        mprotect(base_, page_, protect);
#endif
    }

private:
    uint8_t* base_ = nullptr;
    size_t page_ = 0;
    Access access_ = Access::ReadWrite;
};

// Many readable and writable pages with one inaccessible page among them,
// for probes and copies that take many pages at once.
class MemoryWithAHole {
public:
    MemoryWithAHole(size_t pages, size_t hole) : pages_(pages), hole_(hole) {
#ifdef _WIN32
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, pages * page_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        if (base_) VirtualProtect(base_ + hole * page_, page_, PAGE_NOACCESS, &old);
#else
        page_ = size_t(sysconf(_SC_PAGESIZE));
        void* mapped =
            mmap(nullptr, pages * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped);
        if (base_) mprotect(base_ + hole * page_, page_, PROT_NONE);
#endif
    }
    ~MemoryWithAHole() {
#ifdef _WIN32
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
#else
        if (base_) munmap(base_, pages_ * page_);
#endif
    }
    MemoryWithAHole(const MemoryWithAHole&) = delete;
    MemoryWithAHole& operator=(const MemoryWithAHole&) = delete;

    bool Valid() const { return base_ != nullptr; }
    size_t PageBytes() const { return page_; }
    uint8_t* Page(size_t index) const { return base_ + index * page_; }
    uint8_t* Hole() const { return Page(hole_); }

private:
    uint8_t* base_ = nullptr;
    size_t page_ = 0;
    size_t pages_;
    size_t hole_;
};

}  // namespace rv12::testing

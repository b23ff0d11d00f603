// Global memory blocks as a host makes and reads them, for the tests and
// the fuzz targets: an owner that frees its handle, and copies into and out
// of blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace rv12::support {

// Owns a global memory handle and frees it. Move-only.
class GlobalMemory {
public:
    GlobalMemory() = default;
    explicit GlobalMemory(HGLOBAL handle) : handle_(handle) {}
    ~GlobalMemory();
    GlobalMemory(GlobalMemory&& other) noexcept : handle_(other.Release()) {}
    GlobalMemory& operator=(GlobalMemory&& other) noexcept;
    GlobalMemory(const GlobalMemory&) = delete;
    GlobalMemory& operator=(const GlobalMemory&) = delete;

    HGLOBAL Get() const { return handle_; }
    // Gives the handle up (to a callee that frees it).
    HGLOBAL Release();

private:
    HGLOBAL handle_ = nullptr;
};

// A moveable, zero-initialised block holding a copy of bytes (what a host
// hands over). Throws std::bad_alloc when it cannot be allocated or locked.
GlobalMemory CopyToGlobalMemory(const std::vector<uint8_t>& bytes);

// The first size bytes of a block (all of it when size is not given), or
// nothing when the block cannot be locked.
std::vector<uint8_t> ReadGlobalMemory(HGLOBAL handle, std::optional<size_t> size = std::nullopt);

}  // namespace rv12::support

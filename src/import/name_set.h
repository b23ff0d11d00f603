// The style names a block already holds: one open-addressing table over one
// array of their units, so that a name costs no allocation of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace rv12 {

class NameSet {
public:
    NameSet() = default;
    NameSet(const NameSet&) = delete;
    NameSet& operator=(const NameSet&) = delete;

    // Room for this many names, so that adding them rehashes nothing.
    void Reserve(size_t names);
    bool Contains(const WCHAR* units, size_t length) const;
    // Adds a name not yet present.
    void Add(const WCHAR* units, size_t length);
    size_t Size() const { return count_; }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t length = 0;
        size_t offset = SIZE_MAX;  // into units_; SIZE_MAX: free
    };
    static bool IsFree(const Slot& slot) { return slot.offset == SIZE_MAX; }

    static uint32_t Hash(const WCHAR* units, size_t length);
    bool Matches(const Slot& slot, uint32_t hash, const WCHAR* units, size_t length) const;
    void Rehash(size_t slots);

    std::vector<Slot> slots_;  // a power of two, at most half in use
    std::vector<WCHAR> units_;
    size_t count_ = 0;
};

}  // namespace rv12

// The set of style names made so far.
#include "import/name_set.h"

#include <cstring>
#include <new>

#include "base/linear_probe.h"

namespace rv12 {

// Keeps each name as a hash, a length and an offset into one shared unit array, found by linear
// probing from the hash. Contains must come before Add, which compares no names and would store a
// duplicate. Add reserves before it probes, because the free half of the table is what ends a
// probe.
uint32_t NameSet::Hash(const WCHAR* units, size_t length) {
    // FNV-1a over the units.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i) hash = (hash ^ uint16_t(units[i])) * 16777619u;
    return hash;
}

bool NameSet::Matches(const Slot& slot, uint32_t hash, const WCHAR* units, size_t length) const {
    return slot.hash == hash && slot.length == length &&
           std::memcmp(units_.data() + slot.offset, units, length * sizeof(WCHAR)) == 0;
}

void NameSet::Reserve(size_t names) {
    // Bounds 2 * names, so the doubling below cannot wrap. Eight names fit in 16 slots; a ninth
    // needs 18 and doubles the table to 32.
    if (names > SIZE_MAX / 4) throw std::bad_alloc();
    size_t slots = slots_.empty() ? 16 : slots_.size();
    while (slots < 2 * names) slots *= 2;
    if (slots != slots_.size()) Rehash(slots);
}

void NameSet::Rehash(size_t slots) {
    RehashSlots(slots_, slots, IsFree, [](const Slot& slot) { return slot.hash; });
}

bool NameSet::Contains(const WCHAR* units, size_t length) const {
    if (slots_.empty()) return false;
    const uint32_t hash = Hash(units, length);
    const size_t i = ProbeSlots(slots_.data(), slots_.size(), hash, IsFree,
                                [&](const Slot& slot) { return Matches(slot, hash, units, length); });
    return !IsFree(slots_[i]);
}

void NameSet::Add(const WCHAR* units, size_t length) {
    if (length > UINT32_MAX) throw std::bad_alloc();
    Reserve(count_ + 1);
    // Grown geometrically by the vector itself.
    const size_t offset = units_.size();
    units_.insert(units_.end(), units, units + length);
    const uint32_t hash = Hash(units, length);
    const size_t i =
        ProbeSlots(slots_.data(), slots_.size(), hash, IsFree, [](const Slot&) { return false; });
    slots_[i] = Slot{hash, uint32_t(length), offset};
    ++count_;
}

}  // namespace rv12

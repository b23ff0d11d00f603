// The set of style names made so far.
#include "import/name_set.h"

#include <cstring>
#include <new>

namespace rv12 {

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
    if (names > SIZE_MAX / 4) throw std::bad_alloc();
    size_t slots = slots_.empty() ? 16 : slots_.size();
    while (slots < 2 * names) slots *= 2;
    if (slots != slots_.size()) Rehash(slots);
}

void NameSet::Rehash(size_t slots) {
    std::vector<Slot> grown(slots);
    const size_t mask = slots - 1;
    for (const Slot& slot : slots_) {
        if (slot.offset == SIZE_MAX) continue;
        size_t i = slot.hash & mask;
        while (grown[i].offset != SIZE_MAX) i = (i + 1) & mask;
        grown[i] = slot;
    }
    slots_.swap(grown);
}

bool NameSet::Contains(const WCHAR* units, size_t length) const {
    if (slots_.empty()) return false;
    const uint32_t hash = Hash(units, length);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i].offset != SIZE_MAX; i = (i + 1) & mask) {
        if (Matches(slots_[i], hash, units, length)) return true;
    }
    return false;
}

void NameSet::Add(const WCHAR* units, size_t length) {
    if (length > UINT32_MAX) throw std::bad_alloc();
    Reserve(count_ + 1);
    // Grown geometrically by the vector itself.
    const size_t offset = units_.size();
    units_.insert(units_.end(), units, units + length);
    const uint32_t hash = Hash(units, length);
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].offset != SIZE_MAX) i = (i + 1) & mask;
    slots_[i] = Slot{hash, uint32_t(length), offset};
    ++count_;
}

}  // namespace rv12

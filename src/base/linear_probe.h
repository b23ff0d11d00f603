// Open addressing with linear probing over a power-of-two array of slots:
// the one probing walk of the filter's hash tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rv12 {

// The first slot from the hash's home on that is free, or that matches says
// holds the key. The array is never full, so the walk ends.
template <class Slot, class IsFree, class Matches>
size_t ProbeSlots(const Slot* slots, size_t count, uint32_t hash, IsFree isFree, Matches matches) {
    const size_t mask = count - 1;
    size_t i = hash & mask;
    while (!isFree(slots[i]) && !matches(slots[i])) i = (i + 1) & mask;
    return i;
}

// The slots in use moved into a new array of count slots (a power of two,
// more than are in use; a default slot is free), each at its first free
// place from its home.
template <class Slot, class IsFree, class HashOf>
void RehashSlots(std::vector<Slot>& slots, size_t count, IsFree isFree, HashOf hashOf) {
    std::vector<Slot> grown(count);
    const auto nothingMatches = [](const Slot&) { return false; };
    for (const Slot& slot : slots) {
        if (isFree(slot)) continue;
        grown[ProbeSlots(grown.data(), count, hashOf(slot), isFree, nothingMatches)] = slot;
    }
    slots.swap(grown);
}

}  // namespace rv12

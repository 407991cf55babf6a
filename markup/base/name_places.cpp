// NamePlaces: growing the table.
#include "markup/name_places.h"

#include <new>

#include "markup/heap.h"

namespace markup {

// Rehashes every entry into a new table of `slots` zeros. The mask only works when `slots` is a
// power of two. A zero marks a free slot, so zero entries are skipped. Each entry starts at the
// slot its top 32 bits pick and probes forward, wrapping, to the first free one.
void NamePlaces::Grow(std::size_t slots) {
    std::vector<std::uint64_t> grown;
    try {
        grown.assign(slots, 0);
    } catch (const std::bad_alloc&) {
        RaiseMemoryFault();
    }
    const std::size_t mask = grown.size() - 1;
    for (const std::uint64_t slot : slots_) {
        if (slot == 0) continue;
        std::size_t at = (slot >> 32) & mask;
        while (grown[at] != 0) at = (at + 1) & mask;
        grown[at] = slot;
    }
    slots_.swap(grown);
}

}  // namespace markup

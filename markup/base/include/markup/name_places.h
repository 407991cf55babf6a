// NamePlaces: an open table that finds an entry of a list kept elsewhere by
// the entry's name (a tag's attributes, an element's attribute list).
//
// It holds places, the entries' numbers from 1; the caller says which name
// a place has. Each slot holds the name's hash (high word) and its place
// (low word), so that most probes compare a word rather than reach a name
// elsewhere in memory. The hash is the process's keyed one (NameHash), so
// that a document cannot choose names that crowd into one run of slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "markup/name_table.h"

namespace markup {

class NamePlaces {
  public:
    NamePlaces() = default;
    // Hashed under a seed of its own (which must outlive the table).
    explicit NamePlaces(const platform::HashSeed& seed) : hash_(seed) {}

    // The place filed under the name, or 0. nameOf(place) is the name of a
    // place the table holds.
    template <class NameOf>
    std::uint32_t Find(std::string_view name, const NameOf& nameOf) const {
        if (slots_.empty()) return 0;
        return Place(slots_[SlotOf(name, Hash(name), nameOf)]);
    }

    // Files the place under the name and answers 0; when the name has a
    // place already, answers that one and files nothing.
    template <class NameOf>
    std::uint32_t Insert(std::string_view name, std::uint32_t place, const NameOf& nameOf) {
        if ((std::size_t{count_} + 1) * 2 > slots_.size())
            Grow(slots_.empty() ? kFewestSlots : slots_.size() * 2);
        const std::uint32_t hash = Hash(name);
        std::uint64_t& slot = slots_[SlotOf(name, hash, nameOf)];
        if (slot != 0) return Place(slot);
        slot = std::uint64_t{hash} << 32 | place;
        ++count_;
        return 0;
    }

    // Room for that many places without growing.
    void Reserve(std::uint32_t count) {
        std::size_t slots = slots_.empty() ? kFewestSlots : slots_.size();
        while ((std::size_t{count} + 1) * 2 > slots) slots *= 2;
        if (slots > slots_.size()) Grow(slots);
    }

    std::uint32_t Count() const { return count_; }
    // Empties the table and lets its memory go.
    void Clear() {
        std::vector<std::uint64_t>().swap(slots_);
        count_ = 0;
    }

    // The slots looked at so far, found or not: the work the table did.
    std::uint64_t Probes() const { return probes_; }
    // The hash the table files a name under.
    std::uint32_t Hash(std::string_view name) const { return static_cast<std::uint32_t>(hash_(name)); }

  private:
    static std::uint32_t Place(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }

    // The slot that holds the name, or the free slot where it would go.
    template <class NameOf>
    std::size_t SlotOf(std::string_view name, std::uint32_t hash, const NameOf& nameOf) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            ++probes_;
            const std::uint64_t slot = slots_[at];
            if (slot == 0 || (slot >> 32 == hash && nameOf(Place(slot)) == name)) return at;
        }
    }
    static constexpr std::size_t kFewestSlots = 64;
    // That many slots (a power of two), each place filed again by its hash.
    void Grow(std::size_t slots);

    NameHash hash_;
    std::vector<std::uint64_t> slots_;  // a power of two, at most half full
    std::uint32_t count_ = 0;
    mutable std::uint64_t probes_ = 0;
};

}  // namespace markup

// SelectorIndex: a style sheet's selectors filed by one key each (an id, a
// class word or a type name), as lists that the matcher reads for the keys
// an element has.
//
// Each key is a record in pieces that never move (its bytes are not copied
// but must outlive the index: they lie in the sheet's kept text), chained
// from a table of buckets, 4 bytes each, that doubles as the keys come.
// The keys are the document's names, so a key's bucket comes from a hash
// under a seed drawn for the process: names that a sheet chose to share a
// bucket under one seed are spread under the next process's.
// Every list links its entries through one array, so a key filed once costs
// a record, a bucket or two and an entry, where a hash map of vectors cost
// some 100 bytes; and a table of whole records that doubled would hold
// three times its size while it moved them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "css_pieced_array.h"
#include "platform/seeded_hash.h"

namespace markup::style::detail {

class SelectorIndex {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Entry {
        std::uint32_t selector;
        std::uint32_t next;  // kNone at the list's end
    };
    // The entries of every index of a sheet.
    using Entries = PiecedArray<Entry>;

    // Buckets by the process's seed, or (for tests) by another.
    SelectorIndex() : SelectorIndex(platform::ProcessHashSeed()) {}
    explicit SelectorIndex(const platform::HashSeed& seed) : seed_(seed) {}
    // The hash a key's bucket comes from, under that seed.
    static std::uint32_t Hash(std::string_view key, const platform::HashSeed& seed);

    // Puts the selector at the head of the key's list.
    void File(std::string_view key, std::uint32_t selector, Entries& entries);
    // Where the key's list was laid out by the last LayLists(); kNone when
    // the key has none.
    std::uint32_t FindLaid(std::string_view key) const;
    std::uint32_t KeyCount() const { return static_cast<std::uint32_t>(keys_.size()); }
    // Calls `take(head)` for each key's list.
    template <class Take>
    void EachHead(Take&& take) const {
        for (std::size_t k = 0; k < keys_.size(); ++k) take(keys_[k].head);
    }
    // Calls `lay(head)` for each key's list, which answers where it laid
    // the list out, for FindLaid to give.
    template <class Lay>
    void LayLists(Lay&& lay) const {
        for (std::size_t k = 0; k < keys_.size(); ++k) keys_[k].laid = lay(keys_[k].head);
    }
    bool Empty() const { return keys_.size() == 0; }
    // The keys compared so far in filing: the work the buckets' chains
    // cost. Finding walks the same chains uncounted, as the matcher does it
    // for every key of every element.
    std::uint64_t Probes() const { return probes_; }

  private:
    struct Key {
        const char* bytes;
        std::uint32_t length;
        std::uint32_t head;     // the list's first entry
        std::uint32_t nextKey;  // in the bucket's chain, kNone at its end
        mutable std::uint32_t laid;
    };
    std::uint32_t Hash(std::string_view key) const { return Hash(key, seed_); }
    // The key's record, kNone when it has none; each key compared counted
    // in `probes` where one is given.
    std::uint32_t KeyOf(std::string_view key, std::uint32_t hash, std::uint64_t* probes = nullptr) const;
    void Grow();

    platform::HashSeed seed_;
    PiecedArray<Key> keys_;
    std::vector<std::uint32_t> buckets_;  // a power of two of chain heads
    std::uint64_t probes_ = 0;
};

}  // namespace markup::style::detail

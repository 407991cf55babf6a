// SelectorIndex: chains of key records over a power-of-two bucket table.
#include "css_selector_index.h"

#include <cstring>

namespace markup::style::detail {

std::uint32_t SelectorIndex::Hash(std::string_view key, const platform::HashSeed& seed) {
    const std::uint64_t hash = platform::SeededHash(key.data(), key.size(), seed);
    // The high half is folded into the low half, so all 64 bits affect the bucket, which is chosen
    // from the low bits.
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::uint32_t SelectorIndex::KeyOf(std::string_view key, std::uint32_t hash, std::uint64_t* probes) const {
    // There is no table before the first File, and masking with size() - 1 would underflow.
    if (buckets_.empty()) return kNone;
    for (std::uint32_t k = buckets_[hash & (buckets_.size() - 1)]; k != kNone; k = keys_[k].nextKey) {
        const Key& at = keys_[k];
        if (probes) ++*probes;
        if (at.length == key.size() && std::memcmp(at.bytes, key.data(), key.size()) == 0) return k;
    }
    return kNone;
}

void SelectorIndex::Grow() {
    // The table starts at 8 buckets and then doubles. Every chain is rebuilt, because a key's
    // bucket depends on the mask.
    std::vector<std::uint32_t> fresh(buckets_.size() < 8 ? 8 : buckets_.size() * 2, kNone);
    buckets_.swap(fresh);
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        Key& key = keys_[k];
        std::uint32_t& bucket = buckets_[Hash(std::string_view(key.bytes, key.length)) & mask];
        key.nextKey = bucket;
        bucket = static_cast<std::uint32_t>(k);
    }
}

void SelectorIndex::File(std::string_view key, std::uint32_t selector, Entries& entries) {
    const std::uint32_t hash = Hash(key);
    std::uint32_t k = KeyOf(key, hash, &probes_);
    if (k == kNone) {
        // At most one key a bucket on average, so that a chain ends soon.
        if (keys_.size() + 1 > buckets_.size()) Grow();
        std::uint32_t& bucket = buckets_[hash & (buckets_.size() - 1)];
        k = static_cast<std::uint32_t>(keys_.size());
        // Only a pointer to the key's bytes is kept. The new record heads its bucket's chain, and
        // head and laid start as kNone.
        keys_.push_back(Key{key.data(), static_cast<std::uint32_t>(key.size()), kNone, bucket, kNone});
        bucket = k;
    }
    Key& at = keys_[k];
    // The new entry links to the old head, so a list reads from the newest selector to the oldest.
    entries.push_back(Entry{selector, at.head});
    at.head = static_cast<std::uint32_t>(entries.size() - 1);
}

std::uint32_t SelectorIndex::FindLaid(std::string_view key) const {
    const std::uint32_t k = KeyOf(key, Hash(key));
    // laid is kNone until LayLists has run.
    return k == kNone ? kNone : keys_[k].laid;
}

}  // namespace markup::style::detail

// The index of a sheet's selectors by key: every key filed is found with
// its own list, newest first, across the table's growth, and a key never
// filed (a prefix or an extension of one that was) is not; names chosen to
// share a bucket cost no more than ordinary ones in another process.
#include "css_selector_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/seeded_hash.h"

namespace {

using markup::style::detail::SelectorIndex;

TEST(SelectorIndex, EachKeyFindsItsOwnListAcrossGrowth) {
    // Keys whose bytes are prefixes of one another ("k1", "k10", "k100"),
    // enough of them to double the table many times; every third key is
    // filed a second time, after all the others.
    constexpr int kKeys = 5000;
    std::vector<std::string> keys;
    keys.reserve(kKeys);
    for (int k = 0; k < kKeys; ++k) keys.push_back("k" + std::to_string(k));
    SelectorIndex index;
    SelectorIndex::Entries entries;
    EXPECT_TRUE(index.Empty());
    EXPECT_EQ(index.FindLaid("k1"), SelectorIndex::kNone);
    for (int k = 0; k < kKeys; ++k) index.File(keys[k], static_cast<std::uint32_t>(k), entries);
    for (int k = 0; k < kKeys; k += 3) index.File(keys[k], static_cast<std::uint32_t>(kKeys + k), entries);
    EXPECT_FALSE(index.Empty());
    EXPECT_EQ(index.KeyCount(), static_cast<std::uint32_t>(kKeys));

    // Laid out as the sheet lays them: a list's selectors, head first.
    std::vector<std::vector<std::uint32_t>> laid;
    index.LayLists([&](std::uint32_t head) {
        laid.emplace_back();
        for (std::uint32_t e = head; e != SelectorIndex::kNone; e = entries[e].next)
            laid.back().push_back(entries[e].selector);
        return static_cast<std::uint32_t>(laid.size() - 1);
    });
    ASSERT_EQ(laid.size(), static_cast<std::size_t>(kKeys));
    for (int k = 0; k < kKeys; ++k) {
        const std::uint32_t at = index.FindLaid(keys[k]);
        ASSERT_NE(at, SelectorIndex::kNone) << keys[k];
        const std::vector<std::uint32_t> expected =
            k % 3 == 0 ? std::vector<std::uint32_t>{static_cast<std::uint32_t>(kKeys + k), static_cast<std::uint32_t>(k)}
                       : std::vector<std::uint32_t>{static_cast<std::uint32_t>(k)};
        EXPECT_EQ(laid[at], expected) << keys[k];
    }
    for (const char* absent : {"", "k", "k5000", "k01", "K1", "k1 "})
        EXPECT_EQ(index.FindLaid(absent), SelectorIndex::kNone) << absent;
}

}  // namespace

namespace {

// The keys compared to file each key, one at a time; finding them again
// counts nothing.
std::uint64_t ProbesToFile(const std::vector<std::string>& keys, const platform::HashSeed& seed) {
    SelectorIndex index(seed);
    SelectorIndex::Entries entries;
    for (std::size_t k = 0; k < keys.size(); ++k) index.File(keys[k], static_cast<std::uint32_t>(k), entries);
    const std::uint64_t filing = index.Probes();
    for (const std::string& key : keys) index.FindLaid(key);
    EXPECT_EQ(index.Probes(), filing);
    return filing;
}

// Names a sheet chose to share one bucket under a seed it knew, as a hash
// of fixed seed lets it, are spread under the seed another process draws:
// filing them compares at most twice the keys ordinary names cost, where
// under the seed they were chosen for each is compared with the hundreds
// filed before it.
TEST(SelectorIndex, NamesChosenToCollideUnderOneSeedAreSpreadUnderAnother) {
    const platform::HashSeed chosenFor{0x0123456789abcdefULL, 0xfedcba9876543210ULL};
    const platform::HashSeed drawn = platform::DrawHashSeed();
    // 512 keys fill a table of 512 buckets: names that agree in the low
    // 9 bits of their hash share one bucket at every size it grows through.
    constexpr std::size_t kKeys = 512;
    constexpr std::uint32_t kMask = kKeys - 1;
    std::vector<std::string> colliding, ordinary;
    const std::uint32_t bucket = SelectorIndex::Hash("n0", chosenFor) & kMask;
    for (int i = 0; colliding.size() < kKeys; ++i) {
        std::string name = "n" + std::to_string(i);
        if ((SelectorIndex::Hash(name, chosenFor) & kMask) == bucket) colliding.push_back(std::move(name));
    }
    for (std::size_t i = 0; i < kKeys; ++i) ordinary.push_back("c" + std::to_string(i));

    const std::uint64_t where = ProbesToFile(colliding, chosenFor);
    const std::uint64_t plain = ProbesToFile(ordinary, chosenFor);
    EXPECT_GT(where, 50 * plain) << "the names collide under the seed they were chosen for";
    EXPECT_LE(ProbesToFile(colliding, drawn), 2 * ProbesToFile(ordinary, drawn));
}

}  // namespace

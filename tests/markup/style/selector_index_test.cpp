// The index of a sheet's selectors by key: every key filed is found with
// its own list, newest first, across the table's growth, and a key never
// filed (a prefix or an extension of one that was) is not.
#include "css_selector_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

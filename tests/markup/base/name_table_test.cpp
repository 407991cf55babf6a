// Tables keyed by names: names an attacker chose to share one bucket under
// a seed it learned spread over the buckets of a table keyed by this
// process's seed, and cost what ordinary names cost.
#include "markup/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace markup {
namespace {

// The comparisons looking each name up costs at most: the size of its
// bucket.
std::uint64_t LookUpCost(NameMap<int>& table, const std::vector<std::string>& names) {
    table.reserve(names.size());
    for (const std::string& name : names) table.emplace(name, 0);
    std::uint64_t cost = 0;
    for (const std::string& name : names) cost += table.bucket_size(table.bucket(name));
    return cost;
}

TEST(NameMap, NamesChosenToShareABucketUnderAKnownSeedCostAsOrdinaryOnes) {
    constexpr std::size_t kNames = 1024;
    const platform::HashSeed learned = platform::DrawHashSeed();
    const NameMap<int>::hasher attacked(learned);
    NameMap<int> sized;
    sized.reserve(kNames);
    const std::size_t buckets = sized.bucket_count();
    std::vector<std::string> crowding;
    std::vector<std::string> ordinary;
    for (std::uint64_t i = 0; crowding.size() < kNames; ++i) {
        const std::string name = "n" + std::to_string(i);
        if (attacked(name) % buckets == 0) crowding.push_back(name);
    }
    for (std::size_t i = 0; i < kNames; ++i) ordinary.push_back("n" + std::to_string(i));

    NameMap<int> crowded;
    NameMap<int> plain;
    const std::uint64_t plainCost = LookUpCost(plain, ordinary);
    EXPECT_LE(LookUpCost(crowded, crowding), 2 * plainCost);
    // Under the seed they were chosen for they share the bucket.
    NameMap<int> known(0, attacked);
    EXPECT_EQ(LookUpCost(known, crowding), kNames * kNames);
}

}  // namespace
}  // namespace markup

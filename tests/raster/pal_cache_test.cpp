// The nearest-colour cache against a brute-force search over the entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <thread>
#include <vector>

#include "kernels/pal_cache.h"
#include "kernels/palette.h"

namespace raster {
namespace {

// Linear search by squared distance. Entries are stored blue, green, red, so red is at offset 2.
// The strict < keeps the first of equal distances, and with no entries the result is 0.
int BruteNearest(const std::vector<std::uint8_t>& entries, int r, int g, int b) {
    int best = 0;
    // -1 marks that no entry has been seen yet, since every real distance is at least 0.
    long bestDistance = -1;
    for (std::size_t i = 0; i < entries.size() / 3; ++i) {
        // The bytes promote to int, so differences can be negative before squaring.
        const long dr = entries[3 * i + 2] - r, dg = entries[3 * i + 1] - g, db = entries[3 * i] - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<std::uint8_t> RandomEntries(int count, std::mt19937& rng) {
    // Three bytes per entry, each the low byte of one draw.
    std::vector<std::uint8_t> e(3 * count);
    for (auto& b : e) b = static_cast<std::uint8_t>(rng());
    return e;
}

class NearestIndex : public ::testing::TestWithParam<int> {};

TEST_P(NearestIndex, AgreesWithBruteForce) {
    const int count = GetParam();
    std::mt19937 rng(count);
    std::vector<std::uint8_t> entries = RandomEntries(count, rng);
    // A few exact duplicates, so ties must go to the lower index.
    if (count >= 4) {
        // Copies entry 0's three bytes onto the last entry, so the cache must answer entry 0
        // wherever the brute search does.
        std::copy_n(entries.begin(), 3, entries.begin() + 3 * (count - 1));
    }
    RIPPalCache* cache = RIPPalCacheCreate(count);
    ASSERT_NE(cache, nullptr);
    for (int q = 0; q < 3000; ++q) {
        int r = static_cast<std::uint8_t>(rng()), g = static_cast<std::uint8_t>(rng()), b = static_cast<std::uint8_t>(rng());
        if (q % 3 == 0) {  // cell corners and the last level of a cell
            // Clearing red's low three bits and setting green's: 77 becomes 72 for red and 79 for
            // green.
            r &= ~7;
            g |= 7;
        }
        ASSERT_EQ(RIPPalCacheNearestIndex(cache, r, g, b, entries.data()), BruteNearest(entries, r, g, b))
            << r << "," << g << "," << b;
    }
    RIPPalCacheDestroy(cache);
}

// Counts run from a single entry up to 256, the largest count that RIPPalCacheCreate accepts.
INSTANTIATE_TEST_SUITE_P(Counts, NearestIndex, ::testing::Values(1, 2, 5, 16, 236, 255, 256));

// The standard palettes, every cell corner and the far corner of each cell.
TEST(NearestIndexStandard, CellCornersOfTheStandardPalettes) {
    for (int kind : {kPaletteStandard, kPaletteStandard16}) {
        RIPPalette* palette = RIPCreatePalette(kind, 0);
        const std::vector<std::uint8_t> entries(palette->Entries(), palette->Entries() + 3 * palette->count);
        RIPPalCache* cache = RIPPalCacheCreate(palette->count);
        for (int r = 0; r < 256; r += 8) {
            for (int g = 0; g < 256; g += 8) {
                for (int b = 0; b < 256; b += 8) {
                    // far is only 0 or 7: red and green at each multiple of 8 and 7 past it, blue
                    // at the multiple, giving 32³ × 2 = 65,536 queries per palette.
                    for (int far = 0; far < 8; far += 7) {
                        ASSERT_EQ(RIPPalCacheNearestIndex(cache, r + far, g + far, b, entries.data()),
                                  BruteNearest(entries, r + far, g + far, b))
                            << kind << ": " << r + far << "," << g + far << "," << b;
                    }
                }
            }
        }
        RIPPalCacheDestroy(cache);
        RIPDestroyPalette(palette);
    }
}

// The tree value bounds every colour's nearest distance, and expanding the
// tree for it leaves later queries exact.
TEST(PalCacheTreeValue, BoundsTheWorstNearestDistance) {
    const std::vector<std::uint8_t> origin = {0, 0, 0};
    RIPPalCache* one = RIPPalCacheCreate(1);
    // A single entry at black is farthest from white, at 3·255² = 195,075, and the tree value
    // reports exactly that.
    EXPECT_EQ(RIPPalCacheTreeValue(one, origin.data()), 3u * 255 * 255);
    RIPPalCacheDestroy(one);

    std::mt19937 rng(3);
    const std::vector<std::uint8_t> entries = RandomEntries(40, rng);
    RIPPalCache* cache = RIPPalCacheCreate(40);
    // Taken before any query, then checked against the worst nearest distance actually seen.
    const std::uint32_t bound = RIPPalCacheTreeValue(cache, entries.data());
    long worst = 0;
    for (int q = 0; q < 20000; ++q) {
        const int r = rng() & 255, g = rng() & 255, b = rng() & 255;
        const int n = BruteNearest(entries, r, g, b);
        ASSERT_EQ(RIPPalCacheNearestIndex(cache, r, g, b, entries.data()), n);
        const long dr = entries[3 * n + 2] - r, dg = entries[3 * n + 1] - g, db = entries[3 * n] - b;
        // Squared distance from the query to its exact nearest entry, kept as the largest over all
        // queries.
        worst = std::max(worst, dr * dr + dg * dg + db * db);
    }
    EXPECT_GE(static_cast<long>(bound), worst);
    // With 40 random entries the bound must come in under the one-entry extreme.
    EXPECT_LT(bound, 3u * 255 * 255);
    EXPECT_EQ(RIPPalCacheTreeValue(nullptr, entries.data()), 0x30000u);
    // Pieces from its chunks are aligned for any record.
    void* piece = RIPPalCacheAlloc(cache, 3);
    ASSERT_NE(piece, nullptr);
    // Alignment to max_align_t means even a 3-byte piece can hold any record type.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignof(std::max_align_t), 0u);
    RIPPalCacheDestroy(cache);
}

TEST(NearestIndexTies, FirstOfEqualDistancesWins) {
    // Entries 0 and 1 lie 10 below and 10 above the query on red.
    const std::vector<std::uint8_t> entries = {0, 0, 90, 0, 0, 110, 0, 0, 200};
    RIPPalCache* cache = RIPPalCacheCreate(3);
    EXPECT_EQ(RIPPalCacheNearestIndex(cache, 100, 0, 0, entries.data()), 0);
    // At red 101, entry 1 is 9 away and entry 0 is 11 away, so 81 < 121 picks entry 1 with no tie.
    EXPECT_EQ(RIPPalCacheNearestIndex(cache, 101, 0, 0, entries.data()), 1);
    RIPPalCacheDestroy(cache);
}

TEST(PalCacheCreation, RefusesMoreThan256EntriesAndOddCells) {
    // More than 256 entries and negative counts are refused, as are the two cell settings below;
    // destroying null must simply return.
    EXPECT_EQ(RIPPalCacheCreate(257), nullptr);
    EXPECT_EQ(RIPPalCacheCreate(-1), nullptr);
    EXPECT_EQ(RIPPalCacheCreateBits(0, 4), nullptr);
    EXPECT_EQ(RIPPalCacheCreateBits(8, 4), nullptr);
    RIPPalCacheDestroy(nullptr);
    // No entries: a sound 0, reading nothing.
    RIPPalCache* empty = RIPPalCacheCreate(0);
    ASSERT_NE(empty, nullptr);
    // With zero entries the entry pointer can be null, and the answer is still 0.
    EXPECT_EQ(RIPPalCacheNearestIndex(empty, 1, 2, 3, nullptr), 0);
    RIPPalCacheDestroy(empty);
}

// Finer cells and every cell of the space: many chunks, all freed with the cache.
TEST(PalCacheCells, EveryCellOfFinerCellsAgrees) {
    std::mt19937 rng(7);
    const std::vector<std::uint8_t> entries = RandomEntries(64, rng);
    RIPPalCache* cache = RIPPalCacheCreateBits(6, 64);
    ASSERT_NE(cache, nullptr);
    // Steps of 4 with green at +3 give 64³ = 262,144 queries spread over the whole colour space.
    for (int r = 0; r < 256; r += 4) {
        for (int g = 0; g < 256; g += 4) {
            for (int b = 0; b < 256; b += 4) {
                ASSERT_EQ(RIPPalCacheNearestIndex(cache, r, g + 3, b, entries.data()),
                          BruteNearest(entries, r, g + 3, b));
            }
        }
    }
    RIPPalCacheDestroy(cache);
}

// Threads filling with one palette share its cache.
TEST(PalCacheThreads, ConcurrentQueriesAgree) {
    std::mt19937 rng(11);
    const std::vector<std::uint8_t> entries = RandomEntries(200, rng);
    RIPPalCache* cache = RIPPalCacheCreate(200);
    // One counter per thread, so no two threads write the same element.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Each thread owns its generator, seeded 0..3; only the cache and the entries are
            // shared.
            std::mt19937 local(t);
            for (int q = 0; q < 4000; ++q) {
                const int r = local() & 255, g = local() & 255, b = local() & 255;
                if (RIPPalCacheNearestIndex(cache, r, g, b, entries.data()) != BruteNearest(entries, r, g, b)) {
                    ++mismatches[t];
                }
            }
        });
    }
    // Joined before the counters are read and before the cache is destroyed.
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
    RIPPalCacheDestroy(cache);
}

}  // namespace
}  // namespace raster

// The keyed hash: the published SipHash-2-4 vectors hold for the shared
// rounds, the seed changes the hash, and each process draws its own seed.
#include "platform/seeded_hash.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr platform::HashSeed kReferenceKey{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};

TEST(SeededHash, TheReferenceRoundsGiveThePublishedVectors) {
    unsigned char message[64];
    for (int i = 0; i < 64; ++i) message[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(platform::SipHash24(message, 0, kReferenceKey), 0x726fdb47dd0e0e31ULL);
    EXPECT_EQ(platform::SipHash24(message, 15, kReferenceKey), 0xa129ca6149be45e5ULL);
}

TEST(SeededHash, TheSeedAndEveryByteChangeTheHash) {
    const char* text = "layer-1";
    const platform::HashSeed other{kReferenceKey.k0 + 1, kReferenceKey.k1};
    EXPECT_NE(platform::SeededHash(text, 7, kReferenceKey), platform::SeededHash(text, 7, other));
    EXPECT_NE(platform::SeededHash(text, 7, kReferenceKey), platform::SeededHash(text, 6, kReferenceKey));
    EXPECT_NE(platform::SeededHash("layer-1", 7, kReferenceKey), platform::SeededHash("layer-2", 7, kReferenceKey));
    // The functor hashes one text alike whatever string type holds it.
    const platform::SeededTextHash hash;
    EXPECT_EQ(hash(std::string("g")), hash(std::string_view("g")));
    EXPECT_EQ(hash("g"), hash(std::string_view("g")));
}

TEST(SeededHash, SeedsAreDrawnNotFixed) {
    // Two draws differ (as two runs' seeds do), and the process keeps one.
    const platform::HashSeed a = platform::DrawHashSeed();
    const platform::HashSeed b = platform::DrawHashSeed();
    EXPECT_FALSE(a.k0 == b.k0 && a.k1 == b.k1);
    EXPECT_EQ(&platform::ProcessHashSeed(), &platform::ProcessHashSeed());
    EXPECT_EQ(platform::SeededHash("use", 3), platform::SeededHash("use", 3, platform::ProcessHashSeed()));
}

}  // namespace

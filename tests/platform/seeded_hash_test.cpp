// The keyed hash: the published SipHash-2-4 vectors hold for the shared
// rounds, the seed changes the hash, and each process draws its own seed.
#include "platform/seeded_hash.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// Each process draws its seed: two runs of this program hash a name
// differently (a seed fixed in the program, zero or any other, would let a
// document choose names that share a bucket in every run). The program is
// run again only where it can run itself; the seed is checked drawn
// everywhere.
TEST(SeededHash, EachProcessHashesUnderASeedOfItsOwn) {
    const platform::HashSeed& seed = platform::ProcessHashSeed();
    EXPECT_FALSE(seed.k0 == 0 && seed.k1 == 0);
    if (const char* shown = std::getenv("SVGFILTER_SHOW_PROCESS_HASH")) {
        std::printf("process hash %016llx\n",
                    static_cast<unsigned long long>(platform::SeededHash(shown, std::strlen(shown))));
        return;
    }
#ifndef SVGFILTER_EMULATED_TESTS
    const auto run = [] {
        const std::string command =
            "SVGFILTER_SHOW_PROCESS_HASH=use /proc/" + std::to_string(::getpid()) +
            "/exe --gtest_filter=SeededHash.EachProcessHashesUnderASeedOfItsOwn 2>/dev/null";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, pipe) != nullptr) {
                if (std::strncmp(line, "process hash ", 13) == 0) out = line + 13;
            }
            ::pclose(pipe);
        }
        return out;
    };
    const std::string first = run();
    const std::string second = run();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
#endif
}

}  // namespace

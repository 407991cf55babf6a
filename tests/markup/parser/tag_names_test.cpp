// The names of a start tag: one given twice is found among a few and among
// many, and names an attacker chose to crowd one run of the table under a
// seed it learned cost no more, filed under this process's seed, than
// ordinary names.
#include "markup/parser/tag_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace markup::detail {
namespace {

// A tag's text of the names, and where each lies in it.
struct Tag {
    std::string text;
    std::vector<std::uint32_t> at;
};

Tag TagOf(const std::vector<std::string>& names) {
    Tag tag;
    for (const std::string& name : names) {
        tag.text += ' ';
        tag.at.push_back(static_cast<std::uint32_t>(tag.text.size()));
        tag.text += name + "=\"1\"";
    }
    return tag;
}

// Adds every name (all under one id) and then looks each up again: the
// table's probes.
std::uint64_t ProbesToFile(TagNames& names, const Tag& tag, const std::vector<std::string>& written) {
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_TRUE(names.Add(0, tag.at[i], static_cast<std::uint32_t>(written[i].size()))) << written[i];
    }
    for (const std::string& name : written) EXPECT_TRUE(names.Holds(name));
    return names.Probes();
}

TEST(TagNames, ANameGivenTwiceIsFoundAmongFewAndMany) {
    for (const std::size_t count : {3u, 40u, 2000u}) {
        SCOPED_TRACE(count);
        std::vector<std::string> written;
        for (std::size_t i = 0; i < count; ++i) written.push_back("a" + std::to_string(i));
        written.push_back("a1");
        const Tag tag = TagOf(written);
        TagNames names(tag.text);
        for (std::size_t i = 0; i + 1 < written.size(); ++i)
            ASSERT_TRUE(names.Add(7, tag.at[i], static_cast<std::uint32_t>(written[i].size())));
        EXPECT_FALSE(names.Add(7, tag.at.back(), 2));
        EXPECT_TRUE(names.Holds("a0"));
        EXPECT_FALSE(names.Holds("b"));
        names.Clear();
        EXPECT_FALSE(names.Holds("a0"));
    }
}

TEST(TagNames, NamesChosenToCrowdUnderAKnownSeedCostAsOrdinaryOnes) {
    constexpr std::size_t kNames = 4096;
    // The table of 4096 names has 8192 slots; these names all fall into its
    // first 64 (and into the first 64 of every smaller table it grew from)
    // under the seed the attacker learned, say of an earlier run.
    constexpr std::uint32_t kSlots = 8192;
    constexpr std::uint32_t kWindow = 64;
    const platform::HashSeed learned = platform::DrawHashSeed();
    const std::string nothing;
    const TagNames attacked(nothing, learned);
    std::vector<std::string> crowding;
    std::vector<std::string> ordinary;
    for (std::uint64_t i = 0; crowding.size() < kNames; ++i) {
        const std::string name = "n" + std::to_string(i);
        if ((attacked.Hash(name) & (kSlots - 1)) < kWindow) crowding.push_back(name);
    }
    for (std::size_t i = 0; i < kNames; ++i) ordinary.push_back("n" + std::to_string(i));
    const Tag crowdingTag = TagOf(crowding);
    const Tag ordinaryTag = TagOf(ordinary);

    // This process draws a seed of its own.
    TagNames crowded(crowdingTag.text);
    TagNames plain(ordinaryTag.text);
    const std::uint64_t crowdedProbes = ProbesToFile(crowded, crowdingTag, crowding);
    const std::uint64_t plainProbes = ProbesToFile(plain, ordinaryTag, ordinary);
    EXPECT_LE(crowdedProbes, 2 * plainProbes);
    // Under the seed they were chosen for they crowd indeed: a table whose
    // hash ignored its seed would have cost this.
    TagNames known(crowdingTag.text, learned);
    EXPECT_GT(ProbesToFile(known, crowdingTag, crowding), 100 * plainProbes);
}

}  // namespace
}  // namespace markup::detail

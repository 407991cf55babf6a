// The matches kept for nodes styled again: found until a tree or the sheet
// changes, the room bounded, and what is found again kept before what is
// not.
#include "css_kept_matches.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using markup::style::detail::KeptMatches;

// Values of a length that makes a quarter of the room, with its entry.
std::shared_ptr<const KeptMatches::Values> Quarter() {
    return std::make_shared<KeptMatches::Values>(KeptMatches::kMostUnits / 4 - KeptMatches::kEntryUnits);
}

const markup::Node* At(int i) {
    static markup::Node nodes[8];
    return &nodes[i];
}

// Room is made from the entries not found again, the latest first, so that
// content drawn round and round keeps what fits; then from the least
// recently found.
TEST(KeptMatches, EntriesNotFoundAgainGoFirstForRoom) {
    KeptMatches kept;
    kept.Check(1, 1);
    for (int i = 0; i < 4; ++i) kept.Keep(At(i), Quarter());
    EXPECT_EQ(kept.Units(), KeptMatches::kMostUnits);
    kept.Keep(At(4), Quarter());  // the latest kept, 3, goes
    EXPECT_EQ(kept.Count(), 4u);
    EXPECT_EQ(kept.Find(At(3)), nullptr);
    // A round of five in turn: the first three, found again, stay.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i) {
            if (!kept.Find(At(i))) kept.Keep(At(i), Quarter());
        }
    }
    for (int i = 0; i < 3; ++i) EXPECT_NE(kept.Find(At(i)), nullptr) << i;
    // Once every entry was found again, the least recently found goes.
    ASSERT_NE(kept.Find(At(4)), nullptr);
    ASSERT_NE(kept.Find(At(1)), nullptr);
    ASSERT_NE(kept.Find(At(2)), nullptr);
    kept.Keep(At(5), Quarter());
    EXPECT_EQ(kept.Find(At(0)), nullptr);
    EXPECT_NE(kept.Find(At(5)), nullptr);
    // Values larger than the whole room are not kept, nor do they empty it.
    kept.Keep(At(6), std::make_shared<KeptMatches::Values>(KeptMatches::kMostUnits));
    EXPECT_EQ(kept.Find(At(6)), nullptr);
    EXPECT_EQ(kept.Count(), 4u);
    EXPECT_LE(kept.Units(), KeptMatches::kMostUnits);
}

TEST(KeptMatches, AnotherEditOrSheetTextLetsAllGo) {
    KeptMatches kept;
    kept.Check(5, 7);
    kept.Keep(At(0), std::make_shared<KeptMatches::Values>(3));
    kept.Check(5, 7);
    EXPECT_NE(kept.Find(At(0)), nullptr);
    kept.Check(6, 7);
    EXPECT_EQ(kept.Find(At(0)), nullptr);
    kept.Keep(At(0), std::make_shared<KeptMatches::Values>(3));
    kept.Check(6, 8);
    EXPECT_EQ(kept.Find(At(0)), nullptr);
    EXPECT_EQ(kept.Units(), 0u);
}

}  // namespace

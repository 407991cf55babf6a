// The families font-family lists came to: each list found by its values
// alone, and no more lists kept than their bytes allow.
#include "markup/style/family_list_memo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using markup::style::FamilyListMemo;

std::string Key(std::initializer_list<std::string> families, int generic = 0) {
    std::string key;
    for (const std::string& family : families) FamilyListMemo::AddFamily(key, family);
    if (generic != 0) FamilyListMemo::AddGeneric(key, generic);
    return key;
}

TEST(FamilyListMemo, ListsAreTheirValuesInOrder) {
    FamilyListMemo memo;
    memo.Keep(Key({"a", "b"}), markup::String("b"));
    memo.Keep(Key({"a"}, 3), std::nullopt);
    // Names that join to the same text are other lists.
    for (const std::string& other :
         {Key({"ab"}), Key({"aFb"}), Key({"b", "a"}), Key({"a", "b"}, 3), Key({"a"}, 4), Key({"a"})})
        EXPECT_EQ(memo.Find(other), nullptr);
    const auto* kept = memo.Find(Key({"a", "b"}));
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(kept->has_value());
    EXPECT_STREQ((*kept)->Text(), "b");
    kept = memo.Find(Key({"a"}, 3));
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->has_value());
}

TEST(FamilyListMemo, KeepsListsUpToItsBytes) {
    FamilyListMemo memo;
    const std::string names(1 << 20, 'n');
    size_t lists = 0;
    while (memo.Count() == lists && lists < 100) memo.Keep(Key({names, std::to_string(lists++)}), std::nullopt);
    EXPECT_EQ(memo.Count(), FamilyListMemo::kMostBytes / (1 << 20) - 1);
    EXPECT_LE(memo.Bytes(), FamilyListMemo::kMostBytes);
    EXPECT_NE(memo.Find(Key({names, "0"})), nullptr);
    EXPECT_EQ(memo.Find(Key({names, std::to_string(lists - 1)})), nullptr);
    // A short list still fits.
    memo.Keep(Key({"short"}), std::nullopt);
    EXPECT_NE(memo.Find(Key({"short"})), nullptr);
}

}  // namespace

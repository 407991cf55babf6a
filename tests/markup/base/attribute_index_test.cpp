// The index of one attribute's values in one tree: read once, and again
// only after a tree was edited or for another tree or attribute, so that
// indexes of two trees asked in turn each read their tree once.
#include "markup/attribute_index.h"

#include <gtest/gtest.h>

#include "tree_fixtures.h"

namespace markup {
namespace {

using markup_test::E;
using markup_test::WithAttribute;

constexpr std::uint32_t kId = 7;

TEST(AttributeIndex, EachTreeIsReadOnceUntilItIsEdited) {
    DocTree first(nullptr, nullptr), second(nullptr, nullptr);
    AttrElement* a = WithAttribute(E(20), kId, "a");
    AttrElement* later = WithAttribute(E(21), kId, "a");
    first.AppendChild(E(173, {a, later}));
    AttrElement* b = WithAttribute(E(22), kId, "a");
    second.AppendChild(E(173, {b}));
    AttributeIndex ofFirst, ofSecond;
    for (int round = 0; round < 100; ++round) {
        ASSERT_EQ(ofFirst.Find(&first, kId, "a"), a);  // the first in document order
        ASSERT_EQ(ofSecond.Find(&second, kId, "a"), b);
        ASSERT_EQ(ofFirst.Find(&first, kId, "none"), nullptr);
    }
    EXPECT_EQ(ofFirst.Reads(), 1u);
    EXPECT_EQ(ofSecond.Reads(), 1u);
    AttrElement* added = WithAttribute(E(23), kId, "c");
    first.Root()->AppendChild(added);
    EXPECT_EQ(ofFirst.Find(&first, kId, "c"), added);
    EXPECT_EQ(ofFirst.Reads(), 2u);
    // One index asked of two trees in turn reads each time.
    AttributeIndex shared;
    shared.Find(&first, kId, "a");
    shared.Find(&second, kId, "a");
    shared.Find(&first, kId, "a");
    EXPECT_EQ(shared.Reads(), 3u);
    EXPECT_EQ(shared.Find(nullptr, kId, "a"), nullptr);
}

}  // namespace
}  // namespace markup

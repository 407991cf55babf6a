// Prefixes in scope: the innermost binding is found, a hidden one comes back
// when its scope ends, and a look-up costs the same however many bindings
// are in scope.
#include "markup/prefix_bindings.h"

#include <gtest/gtest.h>

#include <string>

namespace markup {
namespace {

std::string Bound(const PrefixBindings& bindings, std::string_view prefix) {
    const std::string* value = bindings.Find(prefix);
    return value ? *value : "(none)";
}

TEST(PrefixBindings, TheInnermostBindingHoldsUntilItsScopeEnds) {
    PrefixBindings bindings;
    bindings.Bind("", "urn:default");
    bindings.Bind("p", "urn:outer");
    const std::size_t inner = bindings.Mark();
    bindings.Bind("p", "urn:inner");
    bindings.Bind("q", "urn:q");
    EXPECT_EQ(Bound(bindings, "p"), "urn:inner");
    EXPECT_EQ(Bound(bindings, "q"), "urn:q");
    EXPECT_EQ(Bound(bindings, ""), "urn:default");
    EXPECT_EQ(Bound(bindings, "r"), "(none)");
    bindings.Restore(inner);
    EXPECT_EQ(Bound(bindings, "p"), "urn:outer");
    EXPECT_EQ(Bound(bindings, "q"), "(none)");
    bindings.Restore(0);
    EXPECT_FALSE(bindings.Binds("p"));
    EXPECT_FALSE(bindings.Binds(""));
    bindings.Bind("p", "urn:again");
    EXPECT_EQ(Bound(bindings, "p"), "urn:again");
    bindings.Clear();
    EXPECT_EQ(bindings.Mark(), 0u);
    EXPECT_FALSE(bindings.Binds("p"));
}

// A root that declares n prefixes and n elements, each of which uses one of
// them: the look-ups' work grows as n does, not as n squared.
std::uint64_t ProbesOfUses(std::size_t n) {
    PrefixBindings bindings;
    for (std::size_t i = 0; i < n; ++i) bindings.Bind("a" + std::to_string(i), "urn:" + std::to_string(i));
    const std::uint64_t declaring = bindings.Probes();
    for (std::size_t i = 0; i < n; ++i) EXPECT_TRUE(bindings.Binds("a" + std::to_string(i)));
    return bindings.Probes() - declaring;
}

TEST(PrefixBindings, ALookUpCostsTheSameHoweverManyBindingsAreInScope) {
    const std::uint64_t few = ProbesOfUses(1000);
    const std::uint64_t many = ProbesOfUses(4000);
    EXPECT_LE(many, 4 * few * 2);
}

}  // namespace
}  // namespace markup

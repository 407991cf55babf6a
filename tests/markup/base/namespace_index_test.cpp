// The namespace index answers each look-up with a few probes of its tables,
// however deep the node stands and however many prefixes are bound about
// it, and answers as the walk up the ancestors does.
#include "markup/namespace_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "markup/attr_element.h"
#include "markup/xml_names.h"
#include "tree_fixtures.h"

namespace markup {
namespace {

using markup_test::E;
using markup_test::Owned;

void Declare(AttrElement* element, const std::string& prefix, const std::string& space) {
    auto attribute = std::make_unique<Attribute>(0, String(("xmlns:" + prefix).c_str()));
    attribute->value = space.c_str();
    element->AddAttribute(std::move(attribute));
}

// A chain of n elements, the one at depth i declaring prefix "p<i>", and
// every third one "s" again; the look-ups are made from the bottom of the
// chain and from its middle, for every prefix.
struct Chain {
    explicit Chain(int n) : root(E(1)) {
        AttrElement* at = root.get();
        for (int i = 0; i < n; ++i) {
            AttrElement* next = i == 0 ? at : E(2);
            if (i > 0) at->AppendChild(next);
            Declare(next, "p" + std::to_string(i), "urn:" + std::to_string(i));
            if (i % 3 == 0) Declare(next, "s", "urn:s" + std::to_string(i));
            if (i == n / 2) middle = next;
            at = next;
        }
        bottom = at;
    }
    Owned<AttrElement> root;
    const Node* middle = nullptr;
    const Node* bottom = nullptr;
};

TEST(NamespaceIndex, AnswersAsTheWalkDoesInADeepChainOfDeclarations) {
    constexpr int n = 300;
    Chain chain(n);
    NamespaceIndex index;
    for (const Node* node : {chain.bottom, chain.middle, static_cast<const Node*>(chain.root.get())}) {
        for (int i = 0; i < n; i += 7) {
            const std::string prefix = "p" + std::to_string(i);
            EXPECT_EQ(index.Find(prefix, node, nullptr), NamespaceOf(prefix, node, nullptr)) << prefix;
        }
        EXPECT_EQ(index.Find("s", node, nullptr), NamespaceOf("s", node, nullptr));
        EXPECT_EQ(index.Find("nope", node, nullptr), "");
    }
    EXPECT_EQ(index.Find("p0", chain.bottom, nullptr), "urn:0");
    EXPECT_EQ(index.Find("p150", chain.middle, nullptr), "urn:150");
    EXPECT_EQ(index.Find("p151", chain.middle, nullptr), "");  // declared below it
    EXPECT_EQ(index.Find("s", chain.bottom, nullptr), "urn:s297");  // the innermost
    EXPECT_EQ(index.Find("s", chain.middle, nullptr), "urn:s150");
}

// The probes of n look-ups of n prefixes, each bound by its own element of
// a chain n deep, from its bottom and its middle.
std::uint64_t ProbesOfLookUps(int n) {
    Chain chain(n);
    NamespaceIndex index;
    for (int i = 0; i < n; ++i) {
        const std::string prefix = "p" + std::to_string(i);
        EXPECT_EQ(index.Find(prefix, chain.bottom, nullptr), "urn:" + std::to_string(i));
        EXPECT_EQ(index.Find(prefix, chain.middle, nullptr), i <= n / 2 ? "urn:" + std::to_string(i) : "");
    }
    return index.Probes();
}

TEST(NamespaceIndex, ALookUpCostsTheSameHoweverDeepAndHoweverManyPrefixesAreBound) {
    // Each element is climbed through once; each of the 2n look-ups then
    // probes the table of elements once, the table of prefixes a slot or
    // two and the trie a node a level (4 levels for up to 4,096 prefixes):
    // some 8 probes a look-up, whatever n.
    const std::uint64_t few = ProbesOfLookUps(1000);
    const std::uint64_t many = ProbesOfLookUps(4000);
    EXPECT_LE(few, 2 * 1000u * 12);
    EXPECT_LE(many, 5 * few);
}

}  // namespace
}  // namespace markup

// A prefix's namespace where a node stands: the nearest declaration on the
// node or an ancestor, found alike by the walk and by the index that reads
// each element's declarations once.
#include "markup/xml_names.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "markup/attr_element.h"
#include "tree_fixtures.h"

namespace markup {
namespace {

using markup_test::E;
using markup_test::Owned;

// Attributes by their written names (no dictionary).
AttrElement* With(AttrElement* node, std::initializer_list<std::pair<std::string, std::string>> attributes) {
    for (const auto& [name, value] : attributes) {
        auto attribute = std::make_unique<Attribute>(0, String(name.c_str()));
        attribute->value = value.c_str();
        node->AddAttribute(std::move(attribute));
    }
    return node;
}

TEST(NamespaceIndex, FindsTheNearestDeclarationAsTheWalkDoes) {
    AttrElement* leaf = E(3);
    AttrElement* inner = With(E(2, {leaf}), {{"xmlns:p", "urn:inner"}, {"xmlns:p", "urn:second"}});
    AttrElement* sibling = E(4);
    Owned<AttrElement> root(With(
        E(1, {inner, sibling}),
        {{"width", "1"}, {"xmlns:p", "urn:outer"}, {"xmlns:", "urn:no-prefix"}, {"xmlns", "urn:default"}}));
    // Many attributes on the root, the declaration sought last among them.
    for (int i = 0; i < 500; ++i) With(root.get(), {{"a" + std::to_string(i), "1"}});
    With(root.get(), {{"xmlns:late", "urn:late"}});
    const struct {
        const char* prefix;
        const Node* node;
        const char* bound;
    } cases[] = {
        {"p", leaf, "urn:inner"},  // the inner declaration, the first of two on its element
        {"p", inner, "urn:inner"},
        {"p", sibling, "urn:outer"},
        {"p", root.get(), "urn:outer"},
        {"late", leaf, "urn:late"},
        {"q", leaf, ""},
        {"", leaf, ""},  // "xmlns:" declares no prefix, and "xmlns" is no prefix's
        {"xmlns", leaf, ""},
    };
    NamespaceIndex index;
    for (int pass = 0; pass < 2; ++pass) {  // read, then from what was read
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.prefix) + " pass " + std::to_string(pass));
            EXPECT_EQ(index.Find(c.prefix, c.node, nullptr), c.bound);
            EXPECT_EQ(NamespaceOf(c.prefix, c.node, nullptr), c.bound);
        }
    }
    index.Clear();
    EXPECT_EQ(index.Find("p", leaf, nullptr), "urn:inner");
}

}  // namespace
}  // namespace markup

// Ids of the layers' groups: XML names, each once, never one of the ids the
// export numbers itself.
#include "layer_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace svgf {
namespace {

TEST(LayerIds, NamesBecomeIdsThatAreNamesAndFree) {
    // Each row is one document's layers, in order, with the ids they get.
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> ids;
    } cases[] = {
        // Names that are XML names stay as they are.
        {{"Background", "Artwork", "layer-2.b", "caf\xE9", "\xC9t\xE9\xB7x"},
         {"Background", "Artwork", "layer-2.b", "caf\xE9", "\xC9t\xE9\xB7x"}},
        // Alike names: the later ones numbered on.
        {{"A", "A", "A"}, {"A", "A_2", "A_3"}},
        // A suffix already taken by a name is passed over.
        {{"A_2", "A", "A"}, {"A_2", "A", "A_3"}},
        {{"Layer 1", "Layer 1", "Layer_1"}, {"Layer_1", "Layer_1_2", "Layer_1_3"}},
        // Bytes that cannot stand in a name; one that cannot start it.
        {{"1st layer", "-x", ".x", "a:b", "x&y <z>", "\xD7\xF7", "\xB7", "tab\there"},
         {"_1st_layer", "_-x", "_.x", "a_b", "x_y__z_", "__", "_\xB7", "tab_here"}},
        // The forms of numbered ids are left to the export's own elements.
        {{"id0", "id17", "FontID0", "id", "id0x", "FontID", "ID0", "id-1"},
         {"id0_2", "id17_2", "FontID0_2", "id", "id0x", "FontID", "ID0", "id-1"}},
        // No name, no id.
        {{"", ""}, {"", ""}},
    };
    for (const auto& c : cases) {
        LayerIds ids;
        std::vector<std::string> got;
        for (const std::string& name : c.names) got.push_back(ids.IdFor(name));
        EXPECT_EQ(got, c.ids) << c.names.front();
    }
}

TEST(LayerIds, EveryByteAndManyAlikeGiveDistinctNames) {
    // Each byte as a name, then as the start of one, then a thousand
    // layers of one name, all in one document.
    LayerIds ids;
    std::set<std::string> seen;
    auto take = [&](const std::string& name) {
        const std::string id = ids.IdFor(name);
        EXPECT_TRUE(IsXmlName(id)) << "name " << name << " id " << id;
        EXPECT_FALSE(IsNumberedId(id)) << id;
        EXPECT_TRUE(seen.insert(id).second) << "name " << name << " id " << id;
    };
    for (int byte = 1; byte < 256; ++byte) {
        take(std::string(1, static_cast<char>(byte)));
        take(std::string(1, static_cast<char>(byte)) + "x");
    }
    for (int i = 0; i < 1000; ++i) take("Layer 1");
    EXPECT_EQ(seen.size(), 255u * 2 + 1000);
}

TEST(LayerIds, XmlNamesAmongLatin1Bytes) {
    const struct {
        std::string text;
        bool name;
    } cases[] = {
        {"a", true},        {"_", true},         {"A1-.\xB7", true}, {"\xC0\xD6\xD8\xF6\xF8\xFF", true},
        {"", false},        {"1a", false},       {"-a", false},      {".a", false},
        {"\xB7", false},    {"a b", false},      {"a:b", false},     {"a\xD7", false},
        {"a\xF7", false},   {"\xAA", false},     {"a\xBF", false},   {"a&", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsXmlName(c.text), c.name) << c.text;
}

}  // namespace
}  // namespace svgf

// Whatever the host's layers are named, every id an exported document holds
// is an XML name that one element alone takes, every reference finds the
// element it means, and a layer's name that cannot be its id shows as the
// layer's title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/drawing_export.h"
#include "host/module_loader.h"
#include "host/stand_in_host.h"
#include "xml_check.h"

namespace host {
namespace {

struct LayerName {
    const char* json;   // as the description gives it
    const char* id;     // the group's id
    const char* title;  // the group's title as written, empty when the name is the id
};

// Alike names, names that are no XML names, and names in the form of the
// ids the export numbers for its gradients, masks, patterns, clip paths and
// fonts.
const LayerName kLayers[] = {
    {"Layer 1", "Layer_1", "Layer 1"},
    {"Layer 1", "Layer_1_2", "Layer 1"},
    {"1st layer", "_1st_layer", "1st layer"},
    {"id0", "id0_2", "id0"},
    {"id1", "id1_2", "id1"},
    {"id3", "id3_2", "id3"},
    {"FontID0", "FontID0_2", "FontID0"},
    {"Calque \\u00e9t\\u00e9", "Calque_\xE9t\xE9", "Calque \xE9t\xE9"},
    {"a:b & <c>", "a_b____c_", "a:b &amp; &lt;c&gt;"},
    {"Background", "Background", ""},
};

// Each layer: a gradient fill under a gradient transparency (a mask), a
// pattern fill, and a clip.
std::string Description() {
    const std::string objects = R"([
        {"kind": "rectangle", "x": 0.1, "y": 0.1, "width": 0.5, "height": 0.5,
         "fill": {"kind": "linear", "stops": [{"colour": "#FF0000", "at": 0}, {"colour": "#0000FF", "at": 100}]},
         "transparency": {"kind": "radial", "stops": [{"level": 0, "at": 0}, {"level": 80, "at": 100}]}},
        {"kind": "ellipse", "cx": 1, "cy": 1, "rx": 0.3, "ry": 0.2,
         "fill": {"kind": "pattern", "width": 0.1, "height": 0.1, "objects": [
           {"kind": "rectangle", "x": 0, "y": 0, "width": 0.05, "height": 0.05,
            "fill": {"kind": "uniform", "colour": "#00A000"}}]}},
        {"kind": "clip", "shape": {"kind": "rectangle", "x": 0, "y": 0, "width": 1, "height": 1}, "objects": [
          {"kind": "path", "nodes": [["M", 0, 0], ["L", 1.5, 1.5]],
           "outline": {"kind": "solid", "colour": "#000000", "width": 0.01}}]}])";
    std::string layers;
    for (const LayerName& layer : kLayers) {
        if (!layers.empty()) layers += ",\n";
        layers += std::string(R"({"name": ")") + layer.json + R"(", "objects": )" + objects + "}";
    }
    return R"({"format": "svgfilter-drawing", "version": 1, "unit": "in", "page": {"width": 2, "height": 2},
               "layers": [)" +
           layers + "]}";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Exported {
    std::string document;
    std::string styleSheet;  // the external sheet's rules, when there is one
};

class ExportElementIds : public ::testing::TestWithParam<uint32_t> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/svgfilter-ids-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::string error;
        module_ = ModuleLibrary::Open(DefaultModulePath(), &error);
        ASSERT_TRUE(module_) << error;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    Exported Export() {
        const std::string input = folder_ + "/layers.json";
        std::ofstream(input, std::ios::binary) << Description();
        StandInHost stand(module_->Entry());
        const std::string output = folder_ + "/layers.svg";
        const uint32_t placement = GetParam();
        const ExportResult result =
            ExportDrawingFile(stand, input, output, [&](svgf::SVGExportOptions& o) { o.cssPlacement = placement; });
        EXPECT_TRUE(result.ok) << result.message;
        Exported out;
        out.document = ReadFile(output);
        if (placement == svgf::kCssExternal) out.styleSheet = ReadFile(folder_ + "/layers.css");
        return out;
    }

    std::string folder_;
    std::unique_ptr<ModuleLibrary> module_;
};

// The elements that carry each id, by their tag names.
std::map<std::string, std::vector<std::string>> ElementsById(const std::string& document) {
    std::map<std::string, std::vector<std::string>> out;
    static const std::regex element(R"(<([A-Za-z]+)\b([^>]*)>)");
    static const std::regex id(R"((?:^|\s)id="([^"]*)\")");
    for (auto it = std::sregex_iterator(document.begin(), document.end(), element); it != std::sregex_iterator();
         ++it) {
        const std::string attributes = (*it)[2];
        std::smatch found;
        if (std::regex_search(attributes, found, id)) out[found[1]].push_back((*it)[1]);
    }
    return out;
}

TEST_P(ExportElementIds, EachIdIsOnOneElementAndEachReferenceFindsItsKind) {
    const Exported out = Export();
    const auto ids = ElementsById(out.document);
    for (const auto& [name, tags] : ids) EXPECT_EQ(tags.size(), 1u) << "id " << name << " is taken more than once";

    // What a reference of each kind must find.
    const std::map<std::string, std::regex> expected = {
        {"fill", std::regex("linearGradient|radialGradient|pattern")},
        {"mask", std::regex("mask")},
        {"clip-path", std::regex("clipPath")},
        {"linearGradient", std::regex("linearGradient")},
        {"radialGradient", std::regex("radialGradient")},
    };
    std::map<std::string, int> found;
    auto check = [&](const std::string& kind, const std::string& target) {
        ++found[kind];
        const auto it = ids.find(target);
        ASSERT_NE(it, ids.end()) << kind << " refers to #" << target << ", which no element carries";
        EXPECT_TRUE(std::regex_match(it->second.front(), expected.at(kind)))
            << kind << " refers to #" << target << ", a " << it->second.front();
    };
    static const std::regex property(R"((fill|stroke|mask|clip-path):url\(#([^)]*)\))");
    for (const std::string* text : {&out.document, &out.styleSheet}) {
        for (auto it = std::sregex_iterator(text->begin(), text->end(), property); it != std::sregex_iterator();
             ++it)
            check((*it)[1] == "stroke" ? "fill" : (*it)[1].str(), (*it)[2]);
    }
    static const std::regex link(R"(<(linearGradient|radialGradient)\b[^>]*xlink:href="#([^"]*)\")");
    for (auto it = std::sregex_iterator(out.document.begin(), out.document.end(), link);
         it != std::sregex_iterator(); ++it)
        check((*it)[1], (*it)[2]);
    // Every kind was met in every layer.
    for (const char* kind : {"fill", "mask", "clip-path"}) EXPECT_GE(found[kind], int(std::size(kLayers))) << kind;
    if (HasFailure()) ADD_FAILURE() << out.document;
}

TEST_P(ExportElementIds, EachLayerShowsItsNameAsIdOrTitle) {
    const Exported out = Export();
    // The layers' groups are the body's children.
    static const std::regex group("\r\n <g id=\"([^\"]*)\">\r\n(?:  <title>([^<]*)</title>\r\n)?");
    std::vector<std::pair<std::string, std::string>> layers;
    for (auto it = std::sregex_iterator(out.document.begin(), out.document.end(), group);
         it != std::sregex_iterator(); ++it)
        layers.emplace_back((*it)[1], (*it)[2]);
    ASSERT_EQ(layers.size(), std::size(kLayers)) << out.document;
    for (size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(layers[i].first, kLayers[i].id) << kLayers[i].json;
        EXPECT_EQ(layers[i].second, kLayers[i].title) << kLayers[i].json;
    }
}

// xmllint checks what xml:id holds as XML 1.0 and namespaces ask of an id:
// an NCName, on one element only.
TEST_P(ExportElementIds, XmllintTakesEveryIdAsAnXmlId) {
    SKIP_WITHOUT_TOOL("xmllint");
    const Exported out = Export();
    const std::string asXmlIds = std::regex_replace(out.document, std::regex(R"((\s)id=")"), "$1xml:id=\"");
    EXPECT_EQ(testsupport::XmlProblems(asXmlIds), "") << out.document;
}

INSTANTIATE_TEST_SUITE_P(Placements, ExportElementIds,
                         ::testing::Values(svgf::kCssInternal, svgf::kCssExternal, svgf::kCssStyleAttribute));

}  // namespace
}  // namespace host

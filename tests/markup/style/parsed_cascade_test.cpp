// The cascade over parsed documents: the XML front end parses, the
// document handlers hand the style text to our CSS manager, and every
// element's record is cascaded under its parent's. A small document whose
// rules select by class and by id and whose fill names a gradient, and our
// own export of the sample drawing in its three CSS placements, whose
// styles must come out the same in each.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "markup/attr_element.h"
#include "markup/pane_doc.h"
#include "markup/parser/dom/dom_document.h"
#include "markup/parser/xml_parser.h"
#include "markup/style/css_attribute_lookup.h"
#include "markup/style/css_manager.h"
#include "markup/style/graphics_imp.h"
#include "markup/style/style_properties.h"
#include "platform/messages.h"
#include "style_fixtures.h"
#include "temp_dir.h"
#include "token_fixtures.h"

namespace {

using markup::AttrElement;
using markup::DocTree;
using markup::Node;
using namespace markup::style;
using style_test::Css;
using style_test::Str;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A colour word (red in its low byte) as "#RRGGBB".
std::string Hex(std::uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF);
    return text;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A document parsed through the XML front end, with a CSS manager of ours
// and records for its elements.
class ParsedDocument {
  public:
    explicit ParsedDocument(const std::string& file) {
        platform::SetMessageSink(&messages_);
        parser_.Init((registry_.folder.Path() + "/").c_str());
        handle_ = parser_.Parse(file.c_str(), &manager_);
        auto* document = dynamic_cast<markup::WDOMDocument_WepImp*>(handle_.Get());
        tree_ = document ? document->GetTree() : nullptr;
        pane_.SetTree(tree_);
    }
    ~ParsedDocument() { platform::SetMessageSink(nullptr); }

    DocTree* Tree() const { return tree_; }
    const CSSManager& Manager() const { return manager_; }

    std::string Name(const Node* node) const {
        markup::String name;
        const auto* element = markup::AsAttrElement(node);
        if (element && tree_->Dictionary()) tree_->Dictionary()->ElementNameById(element->TypeId(), name);
        return Str(name);
    }

    std::string Attribute(const Node* node, const char* name) const {
        const auto* element = markup::AsAttrElement(node);
        const markup::Attribute* attribute =
            element ? FindAttributeByName(tree_->Dictionary(), *element, name) : nullptr;
        return attribute ? Str(attribute->value) : std::string();
    }

    // The record of each element of the subtree, made under its parent's,
    // in document order; `visit` sees each one.
    template <class Visit>
    void Cascade(Node* node, const StyleProperties* parent, Visit&& visit) {
        if (!node || !markup::AsAttrElement(node)) return;
        StyleProperties style;
        style.SetPaneDocument(&pane_);
        if (parent) style.InheritFrom(*parent);
        manager_.ApplyCascade(node, &style);
        visit(node, style);
        for (Node* child = node->FirstChild(); child; child = child->NextSibling()) Cascade(child, &style, visit);
    }

  private:
    platform::FixedFontBackend backend_;
    GraphicsImp graphics_{backend_};
    platform::RecordingMessageSink messages_;
    markup_test::FreshRegistry registry_;
    markup::WXMLParser_WepImp parser_;
    CSSManager manager_{Css()};
    markup::WDOMHandle handle_;
    DocTree* tree_ = nullptr;
    markup::BasePaneDoc pane_;
};

std::string Paint(StyleProperties& style, bool fill, ParsedDocument& document) {
    DocTree* tree = nullptr;
    Node* element = nullptr;
    std::uint32_t colour = 0;
    const std::int32_t kind = fill ? style.GetFill(tree, element, colour) : style.GetStroke(tree, element, colour);
    if (kind == kStylePaintColour) return Hex(colour);
    if (kind == kStylePaintURL) return "url(" + (element ? document.Name(element) : "?") + ")";
    return "none";
}

// Class and id rules, a style attribute's gradient reference (found with
// its case, past an element whose id differs in case only) and an element
// both rules select.
TEST(ParsedCascade, ClassIdRulesAndAGradientReference) {
    markup_test::TempDir dir;
    const std::string file = dir.File("fixture.svg");
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<svg>"
                           "<style>.fil0{fill:#FF0000} #r2{stroke:#00FF00;stroke-width:3} #r3{stroke:#0000FF}</style>"
                           "<rect class=\"fil0\"/><rect id=\"r2\" style=\"fill:url(#grad)\"/>"
                           "<rect id=\"r3\" class=\"fil0\"/><pattern id=\"GRAD\"/>"
                           "<linearGradient id=\"grad\"/></svg>";
    ParsedDocument document(file);
    ASSERT_TRUE(document.Tree());
    std::string out;
    document.Cascade(document.Tree()->Root(), nullptr, [&](Node* node, StyleProperties& style) {
        if (document.Name(node) != "rect") return;
        std::int32_t unit = 0;
        const double width = style.GetStrokeWidth(unit);
        out += Paint(style, true, document) + " " + Paint(style, false, document) + " " + Number(width) + "/" +
               std::to_string(unit) + "\n";
    });
    // The second rect's "#grad" finds "grad", not "GRAD"; "#r3" matches the third,
    // whose class matches too.
    EXPECT_EQ(out,
              "#FF0000 none 1/0\n"
              "url(linearGradient) #00FF00 3/3\n"
              "#FF0000 #0000FF 1/0\n");
}

// An ordinary chart: points under a theme of rules that each match every
// point, a dozen declarations each, as frameworks and chart libraries
// layer them. Each point does more matching than its own grant pays for,
// together some 6 million units from the allowance (2^26): every point is
// styled completely, by the last rule, and matching is never cut.
TEST(ParsedCascade, AnOrdinaryDocumentNeedingMuchOfTheAllowanceIsStyledCompletely) {
    markup_test::TempDir dir;
    const std::string file = dir.File("chart.svg");
    const char* const shapes[] = {".chart .point", ".series .point", ".point.visible", "[data-kind] .point"};
    std::string text = "<?xml version=\"1.0\"?>\n<svg><style>";
    constexpr int kRules = 48, kPoints = 4000;
    for (int v = 0; v < kRules; ++v) {
        char blue[8];
        std::snprintf(blue, sizeof blue, "%02X", v * 5);
        text += std::string(shapes[v % 4]) + " { fill: #0000" + blue +
                "; fill-opacity: .9; stroke: #333; stroke-width: " + std::to_string(v % 3 + 1) +
                "; stroke-opacity: .8; stroke-linecap: round; stroke-linejoin: bevel; opacity: .95;"
                " stroke-miterlimit: 4; visibility: visible; display: inline; font-size: 11px }\n";
    }
    text += "</style><g class=\"chart\" data-kind=\"bar\"><g class=\"series\">";
    for (int i = 0; i < kPoints; ++i) text += "<rect class=\"point visible\" x=\"" + std::to_string(i) + "\"/>";
    text += "</g></g></svg>";
    std::ofstream(file) << text;
    ParsedDocument document(file);
    ASSERT_TRUE(document.Tree());
    int styled = 0;
    document.Cascade(document.Tree()->Root(), nullptr, [&](Node* node, StyleProperties& style) {
        if (document.Name(node) != "rect") return;
        std::int32_t unit = 0;
        const double width = style.GetStrokeWidth(unit);
        if (Paint(style, true, document) == "#0000EB" && width == (kRules - 1) % 3 + 1) ++styled;
    });
    EXPECT_EQ(styled, kPoints);
    EXPECT_FALSE(document.Manager().StyleSheet().MatchesCut());
}

// References by id among many: the first element in document order with the
// id (with its case) is found, a missing id finds no element, nor does one
// that differs in case only, and looking up one does not disturb the next.
TEST(ParsedCascade, ReferencesFindTheFirstElementWithTheId) {
    markup_test::TempDir dir;
    const std::string file = dir.File("references.svg");
    std::string text = "<?xml version=\"1.0\"?>\n<svg>";
    for (int i = 0; i < 200; ++i) text += "<rect style=\"fill:url(#g" + std::to_string(i % 7) + ")\"/>";
    text += "<rect style=\"fill:url(#none)\"/><rect style=\"fill:url(#twice)\"/>"
            "<rect style=\"fill:url(#TWICE)\"/><linearGradient id=\"g0\"/><pattern id=\"G1\"/>"
            "<radialGradient id=\"g1\"/><pattern id=\"twice\"/><mask id=\"twice\"/>";
    for (int i = 2; i < 7; ++i) text += "<pattern id=\"g" + std::to_string(i) + "\"/>";
    text += "</svg>";
    std::ofstream(file) << text;
    ParsedDocument document(file);
    ASSERT_TRUE(document.Tree());
    std::vector<std::string> fills;
    document.Cascade(document.Tree()->Root(), nullptr, [&](Node* node, StyleProperties& style) {
        if (document.Name(node) == "rect") fills.push_back(Paint(style, true, document));
    });
    ASSERT_EQ(fills.size(), 203u);
    for (int i = 0; i < 200; ++i) {
        const char* expected = i % 7 == 0 ? "url(linearGradient)" : i % 7 == 1 ? "url(radialGradient)" : "url(pattern)";
        ASSERT_EQ(fills[i], expected) << i;
    }
    EXPECT_EQ(fills[200], "url(?)");  // a reference that names nothing
    EXPECT_EQ(fills[201], "url(pattern)");
    EXPECT_EQ(fills[202], "url(?)");  // "TWICE" is not "twice"
}

// Class and id names of any script, as the document's UTF-8 holds them:
// each rule selects its element, whether written as the characters, as
// escapes or (in the attribute) as character references. A selector with
// U+0085 or a broken byte in its name selects nothing, and the rules after
// it still apply.
struct ScriptName {
    const char* selector;
    const char* attribute;
    bool applies;
};

const ScriptName kScriptNames[] = {
    {".\xD0\x94", "class=\"\xD0\x94\"", true},                                  // Д
    {".\xC4\x80", "class=\"\xC4\x80\"", true},                                  // Ā
    {".\xE6\x97\xA5\xE6\x9C\xAC", "class=\"\xE6\x97\xA5\xE6\x9C\xAC\"", true},  // 日本
    {".\xE3\x81\x82", "class=\"x \xE3\x81\x82\"", true},                        // あ
    {".\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC_1",
     "class=\"\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC_1\"", true},                 // レイヤー_1
    {".\xF0\x9F\x98\x80", "class=\"\xF0\x9F\x98\x80\"", true},                              // 😀
    {"#\xC4\x80", "id=\"\xC4\x80\"", true},                                                 // #Ā
    {".\xC3\xA9", "class=\"\xC3\xA9\"", true},                                              // é
    {".\xD0\xB4", "class=\"\xD0\xB4\"", true},                                              // д
    {".\xCE\xA9", "class=\"\xCE\xA9\"", true},                                              // Ω
    {".\\65e5\\672c\xE8\xAA\x9E", "class=\"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\"", true},  // 日本語
    {"#\\1F600", "id=\"\xF0\x9F\x98\x80\"", true},
    {".\\E9t\\E9", "class=\"&#233;t&#xE9;\"", true},
    {".\xD0\x9F\xD1\x80", "class=\"&#x41F;&#1088;\"", true},  // Пр
    {".a\xC2\x85", "class=\"a\xC2\x85\"", false},
    {".b\x94", "class=\"b\x94\"", false},
    {".\xD0\xA0\xD0\xB8", "class=\"\xD0\xA0\xD0\xB8\"", true},  // Ри, after both
};

std::string ScriptColour(std::size_t i) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(16 + i), 0x40, 0x80);
    return text;
}

class ScriptNames : public ::testing::TestWithParam<bool> {};

TEST_P(ScriptNames, SelectTheirElements) {
    const bool linked = GetParam();
    markup_test::TempDir dir;
    std::string sheet;
    std::string body;
    for (std::size_t i = 0; i < std::size(kScriptNames); ++i) {
        sheet += std::string(kScriptNames[i].selector) + " { fill: " + ScriptColour(i) + " }\n";
        body += "<rect " + std::string(kScriptNames[i].attribute) + "/>";
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (linked) {
        std::ofstream(dir.File("names.css"), std::ios::binary) << sheet;
        text += "<?xml-stylesheet href=\"names.css\" type=\"text/css\"?>\n<svg>";
    } else {
        text += "<svg><style>" + sheet + "</style>";
    }
    const std::string file = dir.File("names.svg");
    std::ofstream(file, std::ios::binary) << text + body + "</svg>";
    ParsedDocument document(file);
    ASSERT_TRUE(document.Tree());
    std::vector<std::string> fills;
    document.Cascade(document.Tree()->Root(), nullptr, [&](Node* node, StyleProperties& style) {
        if (document.Name(node) == "rect") fills.push_back(Paint(style, true, document));
    });
    ASSERT_EQ(fills.size(), std::size(kScriptNames));
    for (std::size_t i = 0; i < fills.size(); ++i) {
        EXPECT_EQ(fills[i] == ScriptColour(i), kScriptNames[i].applies)
            << kScriptNames[i].selector << " gives " << fills[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, ScriptNames, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Linked" : "Internal"); });

// Every element of the sample but the glyphs' outlines: name, fill,
// stroke, width, cap, join, dashes, clip, and for text the font. Ids and
// classes differ between the placements; what they name does not.
std::string SampleStyles(const std::string& file) {
    ParsedDocument document(file);
    if (!document.Tree()) return "no tree";
    std::string out;
    document.Cascade(document.Tree()->Root(), nullptr, [&](Node* node, StyleProperties& style) {
        const std::string name = document.Name(node);
        if (name.empty() || document.Name(node->Parent()) == "glyph" || name == "defs" || name == "font" || name == "glyph" || name == "style" || name == "stop" ||
            name == "font-face" || name == "missing-glyph" || name == "svg" || name == "a" ||
            name == "linearGradient" || name == "radialGradient" || name == "clipPath") {
            return;
        }
        std::int32_t unit = 0;
        out += name + " fill " + Paint(style, true, document);
        const double opacity = style.GetFillOpacity(unit);
        if (opacity != 100.0) out += " opacity " + Number(opacity) + "/" + std::to_string(unit);
        out += " stroke " + Paint(style, false, document);
        const double width = style.GetStrokeWidth(unit);
        out += " " + Number(width) + "/" + std::to_string(unit) + " cap " + std::to_string(style.GetStrokeLinecap()) +
               " join " + std::to_string(style.GetStrokeLinejoin());
        double dash = 0;
        for (std::uint32_t i = 0; style.GetDash(i, dash, unit); ++i) out += " dash " + Number(dash);
        Node* clip = nullptr;
        if (style.GetClipPath(clip)) out += " clip " + (clip ? document.Name(clip) : "?");
        if (name == "text" || name == "tspan") {
            markup::String family;
            style.GetFontFamily(family);
            out += " font " + Str(family) + " " + std::to_string(style.GetFontSize()) + "/" +
                   std::to_string(style.GetFontSizeUnit()) + (style.GetFlag(kPropFontWeight) ? " bold" : "") +
                   (style.GetFlag(kPropFontStyle) ? " italic" : "") +
                   (style.GetDecorationFlag() ? " small-caps" : "");
        }
        out += "\n";
    });
    return out;
}

class ExportedSample : public ::testing::TestWithParam<const char*> {};

TEST_P(ExportedSample, StylesAreTheDrawings) {
    const std::string base = std::string(SVGFILTER_TEST_DATA) + "/parser/sample-" + GetParam();
    const std::string golden = std::string(SVGFILTER_TEST_DATA) + "/markup/style/sample-styles.txt";
    EXPECT_EQ(SampleStyles(base + ".svg"), ReadFile(golden));
}

INSTANTIATE_TEST_SUITE_P(CssPlacements, ExportedSample, ::testing::Values("internal", "external", "style"));

}  // namespace

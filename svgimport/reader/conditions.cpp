// Conditional processing: requiredFeatures, requiredExtensions and
// systemLanguage, as `switch` and every drawn element evaluate them, and
// elements of other namespaces, which are not drawn.
#include <algorithm>
#include <array>
#include <cctype>

#include "markup/doc_element.h"
#include "reader_detail.h"
#include "user_languages.h"

namespace SVG {

using markup::WDOMHandle;

namespace {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

// The SVG 1.1 feature strings of static rendering, which renderers of
// still pictures report as supported.
constexpr std::string_view kFeaturePrefix = "http://www.w3.org/TR/SVG11/feature#";
constexpr std::array<std::string_view, 31> kFeatures = {
    "SVG",          "SVGDOM",          "SVG-static",          "SVGDOM-static",       "CoreAttribute",
    "Structure",    "BasicStructure",  "ContainerAttribute",  "ConditionalProcessing", "Image",
    "Style",        "ViewportAttribute", "Shape",             "Text",                "BasicText",
    "PaintAttribute", "BasicPaintAttribute", "OpacityAttribute", "GraphicsAttribute",
    "BasicGraphicsAttribute", "Marker", "ColorProfile", "Gradient", "Pattern", "Clip", "BasicClip",
    "Mask", "Filter", "BasicFilter", "XlinkAttribute", "Hyperlinking"};

// Every white-space separated item of the list passes `test`; an empty
// list passes nothing.
template <typename Test>
bool EveryItem(std::string_view list, Test test) {
    bool any = false;
    while (!list.empty()) {
        while (!list.empty() && IsWhiteSpace(list.front())) list.remove_prefix(1);
        size_t end = 0;
        while (end < list.size() && !IsWhiteSpace(list[end])) ++end;
        if (end == 0) break;
        if (!test(list.substr(0, end))) return false;
        any = true;
        list.remove_prefix(end);
    }
    return any;
}

bool FeatureSupported(std::string_view feature) {
    if (!feature.starts_with(kFeaturePrefix)) return false;
    feature.remove_prefix(kFeaturePrefix.size());
    return std::find(kFeatures.begin(), kFeatures.end(), feature) != kFeatures.end();
}

// The element's name as the document writes it: the parser names a
// prefixed element ("svg:rect") by its prefix alone, its tag's text keeps
// the whole name.
std::string WrittenName(const WDOMHandle& element) {
    if (element.IsNull()) return {};
    if (const markup::Node* node = element.Get()->GetNode()) {
        if (const markup::DocElement* tag = markup::DocElement::Of(node)) {
            const markup::String& text = tag->TextRef();
            const std::string_view all(text.Text() != nullptr ? text.Text() : "", text.Length());
            size_t end = 0;
            while (end < all.size() && !IsWhiteSpace(all[end]) && all[end] != '/' && all[end] != '>') ++end;
            if (end > 0) return std::string(all.substr(0, end));
        }
    }
    return std::string(element.GetNodeName().View());
}

}  // namespace

bool detail::ConditionsHold(const Attributes& attributes) {
    // No extension is supported; an empty list fails as SVG says.
    if (attributes.FindName("requiredExtensions") != nullptr) return false;
    if (const std::string_view* features = attributes.FindName("requiredFeatures")) {
        if (!EveryItem(*features, FeatureSupported)) return false;
    }
    if (const std::string_view* languages = attributes.FindName("systemLanguage")) return detail::LanguageMatches(*languages, detail::UserLanguages());
    return true;
}

void WParser::NoteName(const WDOMHandle& element, const detail::Attributes& attributes) {
    // The namespaces the element declares hold for it and its content
    // (Namespaces in XML 1.0, 6.1); the caller drops them after the content.
    // "xmlns:" with no prefix declares nothing (the parser told of it).
    constexpr std::string_view kDeclaration = "xmlns:";
    for (const detail::Attribute& a : attributes.All()) {
        if (a.name == "xmlns") {
            namespaces_.Bind({}, a.value);
        } else if (a.name.size() > kDeclaration.size() && a.name.starts_with(kDeclaration)) {
            namespaces_.Bind(std::string_view(a.name).substr(kDeclaration.size()), a.value);
        }
    }
    const std::string name = WrittenName(element);
    const size_t colon = name.find(':');
    const std::string_view prefix = colon == std::string::npos ? std::string_view() : std::string_view(name).substr(0, colon);
    const std::string* bound = namespaces_.Find(prefix);
    // An unprefixed name outside any default namespace counts as SVG's (a
    // document that declares none); a prefix nothing binds names no
    // namespace.
    const bool svg = bound == nullptr ? prefix.empty() : *bound == kSvgNamespace;
    if (svg && prefix.empty()) return;  // named as the parser names it
    ElementName entry;
    entry.svg = svg;
    if (svg) {
        entry.local = name.substr(colon + 1);
        entry.kind = ElementId(entry.local);
    }
    names_[NodeIdentity(element)] = std::move(entry);
}

const WParser::ElementName* WParser::NameEntry(const WDOMHandle& element) const {
    if (names_.empty()) return nullptr;
    const auto found = names_.find(NodeIdentity(element));
    return found != names_.end() ? &found->second : nullptr;
}

int32_t WParser::KindOf(const WDOMHandle& element) const {
    if (const ElementName* entry = NameEntry(element)) return entry->svg ? entry->kind : kUnknownName;
    return detail::ElementIdOf(element);
}

std::string WParser::SvgName(const WDOMHandle& element) const {
    if (const ElementName* entry = NameEntry(element)) return entry->svg ? entry->local : std::string();
    return detail::NameOf(element);
}

bool WParser::Foreign(const WDOMHandle& element) const {
    const ElementName* entry = NameEntry(element);
    return entry != nullptr && !entry->svg;
}

bool WParser::NamedSvgElsewhere(const WDOMHandle& element) const {
    if (!Foreign(element)) return false;
    const std::string name = WrittenName(element);
    return std::string_view(name).substr(name.find(':') + 1) == "svg";
}

}  // namespace SVG

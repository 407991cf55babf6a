// Element names read in their namespaces.
#include "markup/xml_names.h"

#include <utility>

#include "markup/attr_element.h"

namespace markup {

std::string_view WrittenName(const DocElement& element) {
    const String& text = element.TextRef();
    const std::string_view all(text.Text() != nullptr ? text.Text() : "", text.Length());
    std::size_t end = 0;
    while (end < all.size() && all[end] != ' ' && all[end] != '\t' && all[end] != '\n' && all[end] != '\r' &&
           all[end] != '/' && all[end] != '>')
        ++end;
    return all.substr(0, end);
}

QualifiedName SplitName(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos || colon == 0) return {{}, name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

namespace {

constexpr std::string_view kDeclaration = "xmlns:";

std::string_view TextOf(const String& text) {
    return std::string_view(text.Text() != nullptr ? text.Text() : "", text.Length());
}

// Calls visit(prefix, namespace) for each `xmlns:prefix` on the node, in
// order, until it returns true; whether it did. "xmlns:" without a prefix
// declares nothing.
template <class Visit>
bool ForEachDeclaration(const Node* node, const DictionaryBase* dictionary, Visit visit) {
    const AttrElement* element = AsAttrElement(node);
    if (element == nullptr) return false;
    for (std::uint32_t i = 0; i < element->AttributeCount(); ++i) {
        const Attribute* attribute = element->AttributeAt(i);
        if (attribute == nullptr) continue;
        const String name = attribute->GetName(dictionary);
        const std::string_view text = TextOf(name);
        if (text.size() <= kDeclaration.size() || !text.starts_with(kDeclaration)) continue;
        if (visit(text.substr(kDeclaration.size()), TextOf(attribute->value))) return true;
    }
    return false;
}

}  // namespace

std::string_view NamespaceOf(std::string_view prefix, const Node* node, const DictionaryBase* dictionary) {
    if (prefix.empty()) return {};
    std::string_view bound;
    for (; node != nullptr; node = node->Parent()) {
        const bool found = ForEachDeclaration(node, dictionary, [&](std::string_view declared, std::string_view space) {
            if (declared != prefix) return false;
            bound = space;
            return true;
        });
        if (found) return bound;
    }
    return {};
}

std::string_view NamespaceIndex::Find(std::string_view prefix, const Node* node,
                                      const DictionaryBase* dictionary) {
    for (; node != nullptr; node = node->Parent()) {
        const NameMap<std::string>* declared = DeclarationsOf(node, dictionary);
        if (declared == nullptr) continue;
        if (const auto at = declared->find(prefix); at != declared->end()) return at->second;
    }
    return {};
}

const NameMap<std::string>* NamespaceIndex::DeclarationsOf(const Node* node,
                                                           const DictionaryBase* dictionary) {
    // An element that declares nothing keeps an empty entry: one look-up an
    // ancestor either way.
    const auto [at, added] = declared_.try_emplace(node);
    NameMap<std::string>& declared = at->second;
    if (added) {
        ForEachDeclaration(node, dictionary, [&declared](std::string_view prefix, std::string_view space) {
            // The first declaration of a prefix on an element binds, as
            // NamespaceOf finds it.
            declared.try_emplace(std::string(prefix), space);
            return false;
        });
    }
    return declared.empty() ? nullptr : &declared;
}

}  // namespace markup

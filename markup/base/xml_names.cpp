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

}  // namespace

std::string_view NamespaceOf(std::string_view prefix, const Node* node, const DictionaryBase* dictionary) {
    // "xmlns:" without a prefix declares nothing.
    if (prefix.empty()) return {};
    for (; node != nullptr; node = node->Parent()) {
        const AttrElement* element = AsAttrElement(node);
        if (element == nullptr) continue;
        for (std::uint32_t i = 0; i < element->AttributeCount(); ++i) {
            const Attribute* attribute = element->AttributeAt(i);
            if (attribute == nullptr) continue;
            const String name = attribute->GetName(dictionary);
            const std::string_view text(name.Text() != nullptr ? name.Text() : "", name.Length());
            if (text.size() == kDeclaration.size() + prefix.size() && text.starts_with(kDeclaration) &&
                text.ends_with(prefix))
                return std::string_view(attribute->value.Text() != nullptr ? attribute->value.Text() : "",
                                        attribute->value.Length());
        }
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
    if (plain_.count(node) != 0) return nullptr;
    if (const auto at = declaring_.find(node); at != declaring_.end()) return &at->second;
    NameMap<std::string> declared;
    if (const AttrElement* element = AsAttrElement(node)) {
        for (std::uint32_t i = 0; i < element->AttributeCount(); ++i) {
            const Attribute* attribute = element->AttributeAt(i);
            if (attribute == nullptr) continue;
            const String name = attribute->GetName(dictionary);
            const std::string_view text(name.Text() != nullptr ? name.Text() : "", name.Length());
            if (text.size() <= kDeclaration.size() || !text.starts_with(kDeclaration)) continue;
            // The first declaration of a prefix on an element binds, as
            // NamespaceOf finds it.
            declared.try_emplace(std::string(text.substr(kDeclaration.size())),
                                 attribute->value.Text() != nullptr ? attribute->value.Text() : "",
                                 attribute->value.Length());
        }
    }
    if (declared.empty()) {
        plain_.insert(node);
        return nullptr;
    }
    return &declaring_.emplace(node, std::move(declared)).first->second;
}

}  // namespace markup

// The `xmlns:prefix` attributes of an element, read by their written names:
// the walk of NamespaceOf and the namespace index share them.
#pragma once

#include <string_view>

#include "markup/attr_element.h"
#include "markup/dictionary_base.h"
#include "markup/node.h"

namespace markup::detail {

inline std::string_view TextOf(const String& text) {
    return std::string_view(text.Text() != nullptr ? text.Text() : "", text.Length());
}

// Calls visit(prefix, namespace) for each `xmlns:prefix` on the node, in
// order, until it returns true; whether it did. "xmlns:" without a prefix
// declares nothing.
template <class Visit>
bool ForEachDeclaration(const Node* node, const DictionaryBase* dictionary, Visit visit) {
    constexpr std::string_view kDeclaration = "xmlns:";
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

}  // namespace markup::detail

// Element names read in their namespaces.
#include "markup/xml_names.h"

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

std::string_view NamespaceOf(std::string_view prefix, const Node* node, const DictionaryBase* dictionary) {
    constexpr std::string_view kDeclaration = "xmlns:";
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

}  // namespace markup

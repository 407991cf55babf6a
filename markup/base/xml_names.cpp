// Element names read in their namespaces.
#include "markup/xml_names.h"

#include "xmlns_declarations.h"

namespace markup {

// Reads the name as written, up to the first blank, "/" or ">": for the text "a:b x='1'" it
// returns "a:b".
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
    // With no colon, or a colon in first place, there is no prefix: ":x" stays whole as the local
    // name.
    if (colon == std::string_view::npos || colon == 0) return {{}, name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

std::string_view NamespaceOf(std::string_view prefix, const Node* node, const DictionaryBase* dictionary) {
    // An empty prefix is never looked up, so an unprefixed name gets an empty namespace.
    if (prefix.empty()) return {};
    std::string_view bound;
    const auto binds = [&](std::string_view declared, std::string_view space) {
        if (declared != prefix) return false;
        bound = space;
        return true;
    };
    // The nearest declaration wins: the walk goes from the node up through its parents and returns
    // at the first element that binds the prefix.
    for (; node != nullptr; node = node->Parent()) {
        if (detail::ForEachDeclaration(node, dictionary, binds)) return bound;
    }
    return {};
}

}  // namespace markup

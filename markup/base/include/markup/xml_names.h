// Names of an XML document's elements read in their namespaces (Namespaces
// in XML 1.0): a prefixed element is identified by its prefix in the tree,
// its written name begins its text.
#pragma once

#include <string>
#include <string_view>

#include "markup/dictionary_base.h"
#include "markup/doc_element.h"
#include "markup/namespace_index.h"
#include "markup/node.h"

namespace markup {

inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
inline constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view kXhtmlNamespace = "http://www.w3.org/1999/xhtml";

// The element's name as written (`svg:rect`).
std::string_view WrittenName(const DocElement& element);
// Split at the first colon: prefix and local part; no prefix for a name
// without one (or one that begins with its colon).
struct QualifiedName {
    std::string_view prefix;
    std::string_view local;
};
QualifiedName SplitName(std::string_view name);
// The namespace `prefix` is bound to where `node` stands: the nearest
// `xmlns:prefix` on it or an ancestor; empty when none binds it. Each
// ancestor's attributes are read through: a reader that asks of many nodes
// keeps a NamespaceIndex (markup/namespace_index.h).
std::string_view NamespaceOf(std::string_view prefix, const Node* node, const DictionaryBase* dictionary);

}  // namespace markup

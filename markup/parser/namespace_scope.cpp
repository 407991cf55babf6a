// The prefixes in scope: a stack of declarations, cut back as the elements
// that made them close; what every tag does is inline in the header.
#include "markup/parser/namespace_scope.h"

namespace markup::detail {

void NamespaceScope::Declare(std::string_view prefix) {
    prefixes_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(prefix.size())});
    text_.append(prefix);
}

bool NamespaceScope::Declared(std::string_view prefix) const {
    // The prefix xml is bound by definition (Namespaces in XML 1.0, 3).
    if (prefix == "xml") return true;
    for (auto it = prefixes_.rbegin(); it != prefixes_.rend(); ++it) {
        if (std::string_view(text_).substr(it->at, it->length) == prefix) return true;
    }
    return false;
}

}  // namespace markup::detail

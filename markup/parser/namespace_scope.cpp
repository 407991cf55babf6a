// The prefixes in scope: what every tag does is inline in the header.
#include "markup/parser/namespace_scope.h"

namespace markup::detail {

bool NamespaceScope::Declared(std::string_view prefix) const {
    // The prefix xml is bound by definition (Namespaces in XML 1.0, 3).
    return prefix == "xml" || bindings_.Binds(prefix);
}

}  // namespace markup::detail

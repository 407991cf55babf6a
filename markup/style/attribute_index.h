// AttributeIndex: the first element (in the walk's order) for each value of
// one attribute in one document ("#id" references), made once and again
// only after a tree was edited, so that each reference costs a look-up
// rather than a walk of the tree.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "markup/doc_tree.h"
#include "markup/node.h"
#include "platform/seeded_hash.h"

namespace markup::style::detail {

struct AttributeIndex {
    const DocTree* document = nullptr;
    std::uint32_t attributeId = 0;
    std::uint64_t edits = 0;
    // Keyed by the document's values, under the process's seed.
    std::unordered_map<std::string, Node*, platform::SeededTextHash> first;
};

}  // namespace markup::style::detail

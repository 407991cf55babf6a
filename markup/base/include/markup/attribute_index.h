// AttributeIndex: the first element, in document order, for each value of
// one attribute of one tree, so that each reference by value (an id named
// by url(#id)) costs a look-up rather than a walk of the tree.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "markup/doc_tree.h"
#include "markup/node.h"
#include "markup/string.h"
#include "platform/seeded_hash.h"

namespace markup {

class AttributeIndex {
  public:
    // The first element whose attribute `attributeId` has the value, byte
    // for byte (an XML id is case-sensitive); null for none. The tree is
    // read once for the attribute, and again only after a tree was edited
    // (TreeEdits) or another tree or attribute is asked for.
    Node* Find(DocTree* document, std::uint32_t attributeId, const String& value);
    // How often the tree was read.
    std::uint64_t Reads() const { return reads_; }

  private:
    const DocTree* document_ = nullptr;
    std::uint32_t attributeId_ = 0;
    std::uint64_t edits_ = 0;
    bool made_ = false;
    std::uint64_t reads_ = 0;
    // Keyed by the document's values, under the process's seed.
    std::unordered_map<std::string, Node*, platform::SeededTextHash> first_;
};

}  // namespace markup

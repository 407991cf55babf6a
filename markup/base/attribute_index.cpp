// AttributeIndex: made by one walk of the tree, kept until it changes.
#include "markup/attribute_index.h"

#include "markup/attr_element.h"
#include "markup/node_iterators.h"

namespace markup {

Node* AttributeIndex::Find(DocTree* document, std::uint32_t attributeId, const String& value) {
    if (!document || !document->Root()) return nullptr;
    // The map is rebuilt only when the tree, the attribute id or the TreeEdits count differs from
    // the cached one; otherwise only the lookup below runs and reads_ stays the same.
    if (!made_ || document_ != document || attributeId_ != attributeId || edits_ != TreeEdits()) {
        first_.clear();
        document_ = document;
        attributeId_ = attributeId;
        edits_ = TreeEdits();
        made_ = true;
        ++reads_;
        SubtreeIterator walk(document, document->Root());
        for (Node* node = walk.First(); node; node = walk.Next()) {
            const AttrElement* element = AsAttrElement(node);
            if (!element) continue;
            const Attribute* attribute = element->FindAttribute(attributeId, false);
            // emplace keeps an existing key, so when two elements share a value, the one reached
            // first in walk order is kept.
            if (attribute) first_.emplace(std::string(attribute->value.Text(), attribute->value.Length()), node);
        }
    }
    const auto hit = first_.find(std::string(value.Text(), value.Length()));
    return hit == first_.end() ? nullptr : hit->second;
}

}  // namespace markup

// AttrElement: its attribute vector, copies and look-ups.
#include "markup/attr_element.h"

#include <new>

#include "markup/faults.h"

namespace markup {

// DeleteLast frees each attribute the list owns; the loop ends once count_ reaches zero.
AttributeList::~AttributeList() {
    while (count_) DeleteLast();
}

void AttributeList::DeleteLast() {
    // On an empty list nothing is removed, rather than passing count_ - 1, which would wrap to the
    // largest uint32.
    if (count_) delete static_cast<Attribute*>(RemoveAt(count_ - 1));
}

// Appends deep copies, one per slot. A null slot stays null, and so does a copy that cannot be
// allocated (nothrow), so both lists end with the same count.
void AttributeList::AppendAll(const AttributeList& other) {
    for (std::uint32_t i = 0; i < other.Count(); ++i) {
        const Attribute* item = other.At(i);
        Add(item ? new (std::nothrow) Attribute(*item) : nullptr);
    }
}

AttrElement::~AttrElement() = default;

AttrElement* AttrElement::Clone() const {
    return CloneAs<AttrElement>();
}

// A source that is not an AttrElement is rejected before NoteTreeEdit, so a failed copy records no
// edit. The self check comes after the base copy because clearing attributes_ first would delete
// the very list about to be copied.
void AttrElement::CopyFrom(const DocElement* other) {
    const AttrElement* source = AsAttrElement(other);
    if (!source) throw InvalidArgumentFault();
    NoteTreeEdit();
    DocElement::CopyFrom(other);
    if (source == this) return;
    while (attributes_.Count()) attributes_.DeleteLast();
    attributes_.AppendAll(source->attributes_);
}

// Ownership is released only after Add returns, so if Add throws, the unique_ptr still frees the
// attribute.
void AttrElement::AddAttribute(std::unique_ptr<Attribute> attribute) {
    if (!attribute) return;
    NoteTreeEdit();
    attributes_.Add(attribute.get());
    attribute.release();
}

// For a plain id, each stored id is normalised before comparing. The first match decides: if
// requireValue is set and that attribute is not specified, the search ends with null rather than
// trying later duplicates.
Attribute* AttrElement::FindAttribute(std::uint32_t id, bool requireValue) const {
    const bool plain = IsPlainId(id);
    for (std::uint32_t i = 0; i < attributes_.Count(); ++i) {
        Attribute* attribute = attributes_.At(i);
        if (!attribute) continue;
        const std::uint32_t have = plain ? NormalizeAttributeId(attribute->id) : attribute->id;
        if (have != id) continue;
        if (requireValue && !attribute->specified) return nullptr;
        return attribute;
    }
    return nullptr;
}

// Pairs are written as name=value with no separator between them. skipLast drops the final
// attribute. For example, a=1 and b=2 reserve 3+3=6 and give "a=1b=2".
String AttrElement::GetAttributeText(const DictionaryBase* dictionary, bool skipLast) const {
    std::uint32_t count = attributes_.Count();
    if (skipLast && count) --count;
    // The names are asked for twice, so that the text has its room first.
    std::uint64_t length = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Attribute* attribute = attributes_.At(i);
        if (attribute) length += attribute->GetName(dictionary).Length() + 1 + attribute->value.Length();
    }
    String text;
    ReserveRoom(text, length);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Attribute* attribute = attributes_.At(i);
        if (!attribute) continue;
        text += attribute->GetName(dictionary);
        text += '=';
        text += attribute->value;
    }
    return text;
}

AttrElement* AsAttrElement(Node* node) {
    return node ? node->ToAttrElement() : nullptr;
}

const AttrElement* AsAttrElement(const Node* node) {
    return node ? node->ToAttrElement() : nullptr;
}

}  // namespace markup

// Attribute values through the dictionary, and the check of one attribute
// against its definition and the element's earlier siblings.
#include "markup/parser/attribute_values.h"

namespace markup {

// Without a dictionary the value code is 0; otherwise the dictionary gives the code for this
// attribute id and text, which is also 0 when the text matches no keyword of a group type.
void SetAttributeValue(Attribute& attribute, const Dictionary* dictionary, const String& text) {
    attribute.value = text;
    attribute.valueCode = dictionary ? dictionary->AttributeValueCode(attribute.id, text) : 0;
}

void SetAttributeValue(Attribute& attribute, const Dictionary* dictionary, String&& text) {
    // After the swap `text` holds the old value, so the code below must be computed from
    // attribute.value and never from text.
    attribute.value.Swap(text);
    attribute.valueCode = dictionary ? dictionary->AttributeValueCode(attribute.id, attribute.value) : 0;
}

namespace {

bool CarriesAttribute(const AttrElement& element, std::uint32_t id) {
    for (std::uint32_t i = 0; i < element.AttributeCount(); ++i) {
        const Attribute* attribute = element.AttributeAt(i);
        // Null slots are skipped, so an index that holds no attribute never matches.
        if (attribute && attribute->id == id) return true;
    }
    return false;
}

}  // namespace

bool CheckElementAttribute(const Dictionary& dictionary, DictStatus& result, const AttrElement& element,
                           std::uint32_t index) {
    const Attribute* attribute = element.AttributeAt(index);
    if (!attribute) {
        result = kDict_Unknown;
        return false;
    }
    bool unique = false;
    if (!dictionary.CheckAttribute(result, attribute->id, attribute->value, unique)) return false;
    // Only an accepted value of a definition declared unique sets this flag, and a case-sensitive
    // dictionary never sets it, so its attributes skip the sibling walk.
    if (!unique) return true;
    // Only earlier siblings count. Among siblings of one type that carry the attribute, the first
    // passes and each later one fails with kDict_Unknown.
    for (const Node* sibling = element.PreviousSibling(); sibling; sibling = sibling->PreviousSibling()) {
        const AttrElement* like = AsAttrElement(sibling);
        if (like && like->TypeId() == element.TypeId() && CarriesAttribute(*like, attribute->id)) {
            result = kDict_Unknown;
            return false;
        }
    }
    return true;
}

}  // namespace markup

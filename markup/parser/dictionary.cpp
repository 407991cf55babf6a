// Dictionary and DictionaryEditor: the look-ups and the editing operations.
#include "markup/parser/dictionary.h"

#include <cstdint>
#include <new>

#include "markup/faults.h"
#include "platform/latin1_text.h"

namespace markup {

// The editor.

DictStatus DictionaryEditor::GroupByClass(const ElementGroup*& group, std::uint32_t groupClass) const {
    // A linear scan: the first group of the class wins, and a miss also sets the out-pointer to
    // null.
    for (const auto& g : dictionary_.Groups()) {
        if (g->GroupClass() == groupClass) {
            group = g.get();
            return kDict_Ok;
        }
    }
    group = nullptr;
    return kDict_Missing;
}

// As with groups, the first value with the id is answered; a miss sets value to null and answers
// kDict_Missing.
DictStatus DictionaryEditor::ValueById(const ValueDef*& value, std::uint32_t id) const {
    for (const auto& v : dictionary_.Values()) {
        if (v->Id() == id) {
            value = v.get();
            return kDict_Ok;
        }
    }
    value = nullptr;
    return kDict_Missing;
}

namespace {

// The first id above start that no pair holds; 0 when the ids run out.
// The pairs ascend by key, so the run of keys start + 1, start + 2, ... is
// found by bisection: an open dictionary that learns names one by one must
// not walk all the ids it learned for every new one.
template <class T>
std::uint32_t FirstFreeAbove(std::uint32_t start, const CrossReference<T>& entries) {
    // Here start + 1 would wrap to 0, so nothing is free above the largest id.
    if (start == UINT32_MAX) return 0;
    const std::uint32_t first = start + 1;
    const std::uint32_t n = entries.EntryCount();
    std::uint32_t low = 0;
    std::uint32_t high = n;
    // A lower bound: low ends at the first pair whose key is at least first, or at n when there is
    // none.
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (entries.KeyAt(middle) < first) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    std::uint64_t candidate = first;
    if (low < n && entries.KeyAt(low) == first) {
        // The last pair of the run first, first + 1, ... that begins at `low`.
        const std::uint32_t run = low;
        high = n - 1;
        while (low < high) {
            // Rounding up keeps the loop moving when low advances to middle. A pair belongs to the
            // run when its key exceeds first by exactly its distance from run. Example: start 10
            // and keys 3, 11, 12, 13, 20 give a run from index 1 to index 3 (key 13), and the
            // candidate is 14.
            const std::uint32_t middle = low + (high - low + 1) / 2;
            if (entries.KeyAt(middle) == std::uint64_t{first} + (middle - run)) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        // Widened to 64 bits, so a run that ends at UINT32_MAX gives 2^32, which the check below
        // rejects.
        candidate = std::uint64_t{entries.KeyAt(low)} + 1;
    }
    if (candidate <= UINT32_MAX && !entries.HoldsKey(static_cast<std::uint32_t>(candidate))) {
        return static_cast<std::uint32_t>(candidate);
    }
    // Keys out of order (a damaged file): the plain walk.
    for (std::uint32_t id = first; id != 0; ++id) {
        if (!entries.HoldsKey(id)) return id;
    }
    return 0;
}

}  // namespace

std::uint32_t DictionaryEditor::NewElementId() const {
    // The search starts above the larger of Header(1) and kFirstFreeElementId, so the id returned
    // lies above both.
    const std::uint32_t h2 = dictionary_.Header(1);
    return FirstFreeAbove(h2 > Dictionary::kFirstFreeElementId ? h2 : Dictionary::kFirstFreeElementId,
                          dictionary_.Elements());
}

std::uint32_t DictionaryEditor::NewAttributeId() const {
    // Attribute ids start just above Header(2), with no lower floor.
    return FirstFreeAbove(dictionary_.Header(2), dictionary_.Attributes());
}

DictStatus DictionaryEditor::AddEntity(const String& name, const String& text) {
    const DictStatus status = dictionary_.Entities().Add(name, text);
    // Only a successful add marks the dictionary as modified.
    if (status == kDict_Ok) modified_ = 1;
    return status;
}

// The dictionary.

Dictionary::Dictionary() = default;
Dictionary::~Dictionary() = default;

DictionaryEditor& Dictionary::CreateEditor() {
    // Each call replaces the editor held before with a new one bound to this dictionary.
    editor_ = std::make_unique<DictionaryEditor>(*this);
    return *editor_;
}

void Dictionary::AddGroup(std::unique_ptr<ElementGroup> group) {
    try {
        // An allocation failure leaves as MemoryAllocationFault, not as std::bad_alloc.
        groups_.push_back(std::move(group));
    } catch (const std::bad_alloc&) {
        throw MemoryAllocationFault();
    }
}

void Dictionary::AddValue(std::unique_ptr<ValueDef> value) {
    try {
        // Allocation failure is converted the same way as in AddGroup.
        values_.push_back(std::move(value));
    } catch (const std::bad_alloc&) {
        throw MemoryAllocationFault();
    }
}

String Dictionary::LookupName(const String& name) const {
    String lookup(name);
    // Case-insensitive dictionaries are searched with a lowered copy. When the buffer cannot be
    // had, the copy stays as given.
    if (!CaseSensitive()) {
        char* text = nullptr;
        if (lookup.GetBuffer(text)) platform::CharLowerA(text);
    }
    return lookup;
}

const String& Dictionary::LookupName(const String& name, String& lowered) const {
    // The answer refers either to name or to lowered, so the caller must keep both alive while it
    // uses the answer. The case-sensitive path copies nothing.
    if (CaseSensitive()) return name;
    lowered = LookupName(name);
    return lowered;
}

const ElementGroup* Dictionary::FindGroup(std::uint32_t groupClass) const {
    for (const auto& group : groups_) {
        if (group->GroupClass() == groupClass) return group.get();
    }
    return nullptr;
}

DictStatus Dictionary::ElementIdByName(const String& name, std::uint32_t& id) const {
    String lowered;
    return elements_.IdByName(LookupName(name, lowered), id) ? kDict_Ok : kDict_NotFound;
}

DictStatus Dictionary::ElementHasModel(const String& name) const {
    std::uint32_t id = 0;
    // An unknown name answers kDict_NotFound before any model is looked at.
    if (ElementIdByName(name, id) != kDict_Ok) return kDict_NotFound;
    return ElementHasModel(id);
}

DictStatus Dictionary::ElementHasModel(std::uint32_t id) const {
    const ElementDef* element = FindElement(id);
    if (!element) return kDict_NotFound;
    // A model declared EMPTY reports no content, as no model does.
    const ContentSymbol* model = element->Model();
    // kDict_Ok answers that the element has no content model, and kDict_Unknown that it has one
    // with content.
    return model && !DeclaresEmptyContent(*model) ? kDict_Unknown : kDict_Ok;
}

ElementHolds Dictionary::ElementContentKind(std::uint32_t id) const {
    bool empty = false;
    // An id with no element answers kElementUnknown and not either kind.
    if (!ElementIsEmpty(id, empty)) return kElementUnknown;
    return empty ? kElementEmpty : kElementWithContent;
}

bool Dictionary::GroupContains(std::uint32_t elementId, std::uint32_t groupClass) const {
    const ElementGroup* group = FindGroup(groupClass);
    if (!group) return false;
    // The all-elements group must exist, but its member list is not consulted: ids below
    // header_[1] and every held element key count as members.
    if (groupClass == ElementGroup::kAllElements) {
        return elementId < header_[1] || elements_.HoldsKey(elementId);
    }
    return group->Members().Contains(elementId);
}

DictStatus Dictionary::GroupMember(std::uint32_t& id, std::uint32_t groupClass, std::uint32_t index) const {
    const ElementGroup* group = FindGroup(groupClass);
    if (!group) return kDict_Missing;
    // For the all-elements group, index walks the element table by position, so callers can step
    // it from 0 until kDict_OutOfRange.
    if (groupClass == ElementGroup::kAllElements) {
        const ElementDef* element = elements_.At(index);
        if (!element) return kDict_OutOfRange;
        id = element->Id();
        return kDict_Ok;
    }
    if (index >= group->Members().Count()) return kDict_OutOfRange;
    id = group->Members()[index];
    return kDict_Ok;
}

std::uint32_t Dictionary::GroupSize(std::uint32_t groupClass) const {
    // Unlike GroupContains and GroupMember, this count needs no all-elements group record.
    if (groupClass == ElementGroup::kAllElements) return elements_.EntryCount();
    const ElementGroup* group = FindGroup(groupClass);
    return group ? group->Members().Count() : 0;
}

DictStatus Dictionary::FindAttributeForElement(const String& name, std::uint32_t elementId, std::uint32_t& id,
                                               std::uint32_t& firstNamesake) const {
    String lowered;
    const String& key = LookupName(name, lowered);
    const HTMLAttributeDef* first = attributes_.FindByName(key);
    if (!first) return kDict_NotFound;
    // This is set before the element is checked, so a caller gets the name's first definition even
    // with kDict_NoMatch.
    firstNamesake = first->Id();
    const ElementDef* element = FindElement(elementId);
    if (!element) return kDict_NoMatch;
    // The element's attributes are searched when they are fewer than the
    // name's definitions (a DTD that gives many elements one attribute
    // name): each look-up costs the shorter list. A name the element takes
    // twice is found among the namesakes, in their order.
    const IdList& taken = element->Attributes();
    // Example: an element taking 2 attributes, for a name with 5 definitions, scans the element's
    // 2 ids.
    if (taken.Count() < attributes_.NamesakeCount(key)) {
        const HTMLAttributeDef* found = nullptr;
        bool twice = false;
        for (std::uint32_t i = 0; i < taken.Count() && !twice; ++i) {
            const HTMLAttributeDef* a = attributes_.FindById(taken[i]);
            if (!a || !(a->Name() == key)) continue;
            // A second, different definition of the name on the element stops the scan and leaves
            // the choice to the namesake walk below.
            twice = found != nullptr && found != a;
            found = a;
        }
        if (!twice) {
            if (!found) return kDict_NoMatch;
            id = found->Id();
            return kDict_Ok;
        }
    }
    // Walks the name's definitions in order and answers the first one the element takes.
    for (const HTMLAttributeDef* a = first; a; a = attributes_.NextNamesake(*a)) {
        if (element->TakesAttribute(a->Id())) {
            id = a->Id();
            return kDict_Ok;
        }
    }
    return kDict_NoMatch;
}

DictStatus Dictionary::AttributeGroup(std::uint32_t attributeId, const AttributeTypeGroup*& group,
                                      std::uint32_t reserved) const {
    const HTMLAttributeDef* attribute = FindAttribute(attributeId);
    // A nonzero reserved argument is refused in the same way as an unknown id.
    if (reserved != 0 || !attribute) return kDict_Unknown;
    // A plain formatted type, the kind every learned attribute has, is no
    // group: asked for each attribute parsed, it is told without a cast.
    if (!attribute->Type() || attribute->Type()->Kind() == kTypeFormatted) return kDict_WrongKind;
    const auto* found = dynamic_cast<const AttributeTypeGroup*>(attribute->Type());
    if (!found) return kDict_WrongKind;
    group = found;
    return kDict_Ok;
}

bool Dictionary::CheckAttribute(DictStatus& result, std::uint32_t attributeId, const String& value,
                                bool& uniqueAmongSiblings) const {
    uniqueAmongSiblings = false;
    const HTMLAttributeDef* attribute = FindAttribute(attributeId);
    if (!attribute) {
        result = kDict_Unknown;
        return false;
    }
    // Case-sensitive dictionaries accept every value of a known attribute without checking it, and
    // never flag it as unique.
    if (CaseSensitive()) {
        result = kDict_Ok;
        return true;
    }
    // A definition without a value type sets no bounds on its values.
    const bool accepted = !attribute->Type() || attribute->Type()->Check(value, this);
    result = accepted ? kDict_Ok : kDict_NotFound;
    // Only an accepted value of a definition declared unique asks the caller to compare siblings.
    uniqueAmongSiblings = accepted && attribute->DeclaredType() == kDeclaredUnique;
    return accepted;
}

std::uint32_t Dictionary::AttributeValueCode(std::uint32_t attributeId, const String& text) const {
    const AttributeTypeGroup* group = nullptr;
    // 0 stands for no code: the attribute has no group type, or the group does not match the text.
    if (AttributeGroup(attributeId, group) != kDict_Ok) return 0;
    std::uint32_t index = 0;
    if (group->Match(index, text, this) != kDict_Ok) return 0;
    return group->PairAt(index)->valueId;
}

std::int32_t Dictionary::TypedAttributeValue(std::uint32_t attributeId, const String& text) const {
    const HTMLAttributeDef* attribute = FindAttribute(attributeId);
    if (!attribute || !attribute->Type()) return 0;
    std::int32_t number = 0;
    // A failed parse and a parsed 0 both answer 0.
    return attribute->Type()->Parse(number, text, this) == kDict_Ok ? number : 0;
}

bool Dictionary::ElementNameById(std::uint32_t id, String& name) const {
    const ElementDef* element = FindElement(id);
    // An unknown id answers false and leaves name as it was.
    if (!element) return false;
    name = element->Name();
    return true;
}

bool Dictionary::ElementIsEmpty(std::uint32_t id, bool& empty) const {
    const ElementDef* element = FindElement(id);
    // An unknown id answers false and leaves empty as it was.
    if (!element) return false;
    empty = element->TakesNoContent();
    return true;
}

bool Dictionary::AttributeNameById(std::uint32_t id, String& name) const {
    const HTMLAttributeDef* attribute = FindAttribute(id);
    if (!attribute) return false;
    name = attribute->Name();
    return true;
}

bool Dictionary::FindEntityText(const String& name, String& text) const {
    String found;
    // The stored name in found is discarded; only the text is given back.
    return entities_.FindEntry(name, found, text);
}

}  // namespace markup

// CSSManager: style texts into the sheet, and elements described for
// matching.
#include "markup/style/css_manager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "markup/attr_element.h"
#include "markup/css_type.h"
#include "markup/faults.h"
#include "markup/parser/dictionary.h"
#include "markup/xml_names.h"
#include "markup/style/css_attribute_lookup.h"
#include "css_kept_matches.h"
#include "css_media.h"
#include "style_heap.h"

namespace markup::style {

CSSManager::CSSManager(const CSSDictionary& css)
    : css_(css),
      shared_(std::make_shared<SharedStyleTexts>()),
      attributeTokens_(detail::Make<Vector<CSSToken>>()),
      tokenizer_(detail::Make<CSSTokenizer>()),
      attributeProperties_(detail::Make<Vector<CSSProperty>>()),
      memo_(detail::Make<detail::DeclarationMemo>()),
      keptMatches_(detail::Make<detail::KeptMatches>()) {
    sheets_.push_back(detail::Make<CSSStyleSheet>(css));
}

CSSManager::~CSSManager() {
    sheets_.clear();
    attributeTokens_.reset();
    tokenizer_.reset();
    attributeProperties_.reset();
    memo_.reset();
    keptMatches_.reset();
}

void CSSManager::SetDocument(DocTree* document) {
    document_ = document;
    ForgetAttributeIds();
}

void CSSManager::SetContext(Node* styleElement, DocTree* document) {
    styleElement_ = styleElement;
    document_ = document;
    ForgetAttributeIds();
    if (styleElement) begunStyles_.push_back(styleElement);
}

void CSSManager::ForgetAttributeIds() {
    attributeIds_.clear();
    recentAttributeIds_ = {};
    attributeIdsDictionary_ = nullptr;
}

const CSSManager::TypeAttributeIds& CSSManager::AttributeIdsOf(std::uint32_t typeId) const {
    const DictionaryBase* dictionary = document_ ? document_->Dictionary() : nullptr;
    if (dictionary != attributeIdsDictionary_) {
        attributeIds_.clear();
        recentAttributeIds_ = {};
        attributeIdsDictionary_ = dictionary;
    }
    // The matcher asks for the few types of an element's ancestors again
    // and again; the map's entries stay where they are as it grows.
    auto& recent = recentAttributeIds_[typeId % recentAttributeIds_.size()];
    if (recent.second && recent.first == typeId) return *recent.second;
    const auto hit = attributeIds_.find(typeId);
    if (hit != attributeIds_.end()) {
        recent = {typeId, &hit->second};
        return hit->second;
    }
    TypeAttributeIds ids;
    if (dictionary) {
        String name;
        if (dictionary->ElementNameById(typeId, name)) ids.name.assign(name.Text(), name.Length());
    }
    std::uint32_t id = 0;
    if (FindAttributeIdByName(dictionary, typeId, "id", id)) ids.id = id;
    if (FindAttributeIdByName(dictionary, typeId, "class", id)) ids.classes = id;
    if (FindAttributeIdByName(dictionary, typeId, "style", id)) ids.style = id;
    if (presentationNames_) FindPresentationIds(dictionary, typeId, ids.presentation);
    return attributeIds_.emplace(typeId, std::move(ids)).first->second;
}

void CSSManager::FindPresentationIds(const DictionaryBase* dictionary, std::uint32_t typeId,
                                     std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) const {
    const std::vector<std::string>& names = presentationNames_->names;
    const auto* markupDictionary = dynamic_cast<const markup::Dictionary*>(dictionary);
    const ElementDef* definition = markupDictionary ? markupDictionary->FindElement(typeId) : nullptr;
    std::uint32_t id = 0;
    if (!definition || !markupDictionary->CaseSensitive()) {
        for (std::uint32_t i = 0; i < names.size(); ++i) {
            if (FindAttributeIdByName(dictionary, typeId, names[i].c_str(), id)) out.emplace_back(i, id);
        }
        return;
    }
    // In a case-sensitive dictionary the names are found from the type's
    // own attributes, a few where the names are some sixty; each found
    // name then takes the id a look-up by name gives.
    std::vector<std::uint32_t> found;
    for (const std::uint32_t attributeId : definition->Attributes()) {
        const HTMLAttributeDef* attribute = markupDictionary->Attributes().FindById(attributeId);
        if (!attribute) continue;
        const String& name = attribute->Name();
        const auto [first, last] = presentationNames_->places.equal_range(std::string_view(name.Text(), name.Length()));
        for (auto place = first; place != last; ++place) found.push_back(place->second);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (const std::uint32_t i : found) {
        if (FindAttributeIdByName(dictionary, typeId, names[i].c_str(), id)) out.emplace_back(i, id);
    }
}

std::string_view CSSManager::TypeName(std::uint32_t typeId) const {
    return AttributeIdsOf(typeId).name;
}

const Attribute* CSSManager::FindTypeAttribute(const AttrElement& element, std::int64_t id) const {
    return id < 0 ? nullptr : element.FindAttribute(static_cast<std::uint32_t>(id), false);
}

namespace {

// The nodes of a style element's own text.
bool IsStyleText(std::uint32_t type) {
    return type == kKindText || type == kKindWhitespace || type == kKindSignificantText || type == kKindCData ||
           type == kKindEntityReference;
}

}  // namespace

void CSSManager::CollectStyleElements() {
    // Each style element begun since the last call is a sheet of its own,
    // added in the order they began, as the document orders its sheets:
    // one inside another ends first, and whether the outer one's end is
    // told too or not, each text is read once.
    std::vector<Node*> begun;
    begun.swap(begunStyles_);
    for (Node* element : begun) AddStyleElementText(element);
}

void CSSManager::AddStyleElementText(Node* styleElement) {
    // A style element for other media (media="print") has no rules for
    // the screen, nor one in another style language than CSS.
    if (const AttrElement* element = AsAttrElement(styleElement)) {
        const DictionaryBase* dictionary = document_ ? document_->Dictionary() : nullptr;
        const Attribute* media = FindAttributeByName(dictionary, *element, "media");
        if (media && media->value.Length() &&
            !detail::MediaListApplies(std::string_view(media->value.Text(), media->value.Length()))) {
            return;
        }
        const Attribute* type = FindAttributeByName(dictionary, *element, "type");
        if (type && !NamesCss(std::string_view(type->value.Text(), type->value.Length()))) return;
    }
    // The sheet is the element's own text, its text, CDATA and entity
    // children: an element inside it (another style element, a sheet of
    // its own) is no part of it, nor is a comment or an instruction. Its
    // pieces are one sheet: an entity reference ("&gt;" for a child
    // combinator) splits the text into nodes, and scanned apart they would
    // make rules of their fragments.
    std::vector<const DocElement*> pieces;
    std::uint64_t length = 1;
    for (Node* node = styleElement->FirstChild(); node; node = node->NextSibling()) {
        const auto* element = dynamic_cast<const DocElement*>(node);
        if (!element) throw InvalidArgumentFault();
        if (!IsStyleText(element->TypeId())) continue;
        pieces.push_back(element);
        length += element->Text().Length();
    }
    if (pieces.empty()) return;
    // A single piece, the usual case, is read where it is rather than
    // copied.
    if (pieces.size() == 1) {
        AddStyleText(pieces[0]->Text(), 0);
        return;
    }
    // Room for the whole text first: String grows by a fixed step, and
    // comments may cut a sheet into a million pieces. Past 4 GB the
    // appends raise the memory fault.
    String text;
    text.Reserve(static_cast<std::uint32_t>(std::min<std::uint64_t>(length, UINT32_MAX)));
    for (const DocElement* element : pieces) text += element->Text();
    AddStyleText(text, 0);
}

bool CSSManager::TakesStyleText(std::uint64_t bytes) {
    return shared_->Takes(bytes);
}

void CSSManager::AddStyleText(const String& text, std::uint8_t origin) {
    if (!shared_->Takes(text.Length())) return;
    shared_->Count(text.Length());
    if (!lastSheetOwn_) {
        sheets_.push_back(detail::Make<CSSStyleSheet>(css_));
        lastSheetOwn_ = true;
    }
    sheets_.back()->AddText(text, origin, -1);
}

bool CSSManager::AddKnownSheet(const platform::FileIdentity& file) {
    if (!SharesMoreSheets()) return false;
    std::shared_ptr<CSSStyleSheet> sheet = shared_->Sheet(file);
    if (!sheet) return false;
    sheets_.push_back(std::move(sheet));
    lastSheetOwn_ = false;
    return true;
}

void CSSManager::AddSheetText(const platform::FileIdentity& file, const String& text) {
    if (!SharesMoreSheets()) {
        AddStyleText(text, 0);
        return;
    }
    if (!shared_->Takes(text.Length())) return;
    shared_->Count(text.Length());
    std::shared_ptr<CSSStyleSheet> sheet = detail::Make<CSSStyleSheet>(css_);
    sheet->AddText(text, 0, -1);
    shared_->Keep(file, sheet);
    sheets_.push_back(std::move(sheet));
    lastSheetOwn_ = false;
}

void CSSManager::ShareStyleTexts(std::shared_ptr<SharedStyleTexts> shared) {
    if (shared) shared_ = std::move(shared);
}

std::uint64_t CSSManager::SheetChanges() const {
    std::uint64_t changes = sheets_.size();
    for (const auto& sheet : sheets_) changes += sheet->TextsAdded();
    return changes;
}

bool CSSManager::MatchesCut() const {
    return std::any_of(sheets_.begin(), sheets_.end(), [](const auto& sheet) { return sheet->MatchesCut(); });
}

bool CSSManager::DeclarationsCut() const {
    return std::any_of(sheets_.begin(), sheets_.end(), [](const auto& sheet) { return sheet->DeclarationsCut(); });
}

bool CSSManager::SelectorsCut() const {
    return std::any_of(sheets_.begin(), sheets_.end(), [](const auto& sheet) { return sheet->SelectorsCut(); });
}

namespace {

// The parsed tree as selectors see it, names and attributes from the
// document's dictionary, id and class by the ids the manager keeps.
class TreeElements : public SelectorElements {
  public:
    TreeElements(const CSSManager& manager, const DictionaryBase* dictionary)
        : manager_(manager),
          dictionary_(dictionary),
          markupDictionary_(dynamic_cast<const markup::Dictionary*>(dictionary)) {
        keepCase_ = markupDictionary_ != nullptr && markupDictionary_->CaseSensitive();
    }

    Handle Parent(Handle handle) const override {
        for (const Node* at = Of(handle)->Parent(); at; at = at->Parent()) {
            ++passed_;
            if (const AttrElement* element = Styled(at)) return element;
            const DocElement* doc = DocElement::Of(at);
            if (!doc || doc->TypeId() == kKindDocument) return nullptr;
        }
        return nullptr;
    }
    Handle PreviousSibling(Handle handle) const override {
        for (const Node* at = Of(handle)->PreviousSibling(); at; at = at->PreviousSibling()) {
            ++passed_;
            if (const AttrElement* element = Styled(at)) return element;
        }
        return nullptr;
    }
    std::string_view Name(Handle handle) const override {
        // The names of the elements a match passes again and again (its
        // siblings, as each sibling combinator walks them) are kept.
        const auto slot = reinterpret_cast<std::uintptr_t>(handle) / alignof(AttrElement) % names_.size();
        auto& kept = names_[slot];
        if (kept.first != handle) kept = {handle, LocalName(handle)};
        return kept.second;
    }
    bool NamesKeepCase() const override { return keepCase_; }
    bool Attribute(Handle handle, std::string_view name, std::string& value) const override {
        if (SameName(name, "class", keepCase_)) return Classes(handle, value);
        if (SameName(name, "id", keepCase_)) return Id(handle, value);
        const markup::AttributeList& all = Of(handle)->Attributes();
        for (std::uint32_t i = 0; i < all.Count(); ++i) {
            const markup::Attribute* attribute = all.At(i);
            if (!attribute) continue;
            ++named_;
            if (!SameName(NameOf(*attribute), name, keepCase_)) continue;
            value.assign(attribute->value.Text(), attribute->value.Length());
            copied_ += value.size();
            return true;
        }
        return false;
    }
    bool Id(Handle handle, std::string& value) const override { return ById(handle, false, value); }
    bool Classes(Handle handle, std::string& value) const override { return ById(handle, true, value); }
    // Each attribute looked at by name costs a unit; nodes passed over and
    // attributes looked through by id 4 a unit; bytes of values copied 64
    // a unit.
    std::uint64_t Cost() const override { return named_ + passed_ / 4 + copied_ / 64; }

    // Nodes of the fixed kinds (texts, comments, the document node) are no
    // elements; neither is a node whose type has no name.
    const AttrElement* Styled(const Node* node) const {
        const AttrElement* element = node ? node->ToAttrElement() : nullptr;
        if (!element) return nullptr;
        const std::uint32_t type = element->TypeId();
        if (type >= kKindPlaceholder && type <= kMaxReportedType) return nullptr;
        const std::string_view name = Name(element);
        return name.empty() || name[0] == '!' ? nullptr : element;
    }

  private:
    static const AttrElement* Of(Handle handle) { return static_cast<const AttrElement*>(handle); }
    std::string_view LocalName(Handle handle) const {
        // A type selector names an element's local name in whatever
        // namespace (CSS Namespaces, 5): `rect` matches `svg:rect`.
        if (keepCase_) {
            const QualifiedName parts = SplitName(WrittenName(*Of(handle)));
            if (!parts.prefix.empty()) return parts.local;
        }
        return manager_.TypeName(Of(handle)->TypeId());
    }
    // An attribute's name as written, else the dictionary's for its id,
    // without a copy: the names of the few ids that tests look through
    // again and again are kept.
    std::string_view NameOf(const markup::Attribute& attribute) const {
        if (!attribute.name.IsEmpty()) return {attribute.name.Text(), attribute.name.Length()};
        if (!markupDictionary_) {
            spare_ = attribute.GetName(dictionary_);
            return {spare_.Text(), spare_.Length()};
        }
        auto& kept = attributeNames_[attribute.id % attributeNames_.size()];
        if (!kept.second || kept.first != attribute.id) {
            const HTMLAttributeDef* definition = markupDictionary_->FindAttribute(attribute.id);
            if (!definition) return {};
            kept = {attribute.id, &definition->Name()};
        }
        return {kept.second->Text(), kept.second->Length()};
    }
    bool ById(Handle handle, bool classes, std::string& value) const {
        passed_ += Of(handle)->Attributes().Count();
        const bool found = manager_.ElementAttribute(*Of(handle), classes, value);
        if (found) copied_ += value.size();
        return found;
    }
    const CSSManager& manager_;
    const DictionaryBase* dictionary_;
    const markup::Dictionary* markupDictionary_;
    mutable std::array<std::pair<Handle, std::string_view>, 64> names_{};
    mutable std::array<std::pair<std::uint32_t, const String*>, 16> attributeNames_{};
    mutable String spare_;
    bool keepCase_ = false;
    mutable std::uint64_t named_ = 0;
    mutable std::uint64_t passed_ = 0;
    mutable std::uint64_t copied_ = 0;
};

}  // namespace

bool CSSManager::ElementAttribute(const AttrElement& element, bool classes, std::string& value) const {
    const TypeAttributeIds& ids = AttributeIdsOf(element.TypeId());
    const Attribute* attribute = FindTypeAttribute(element, classes ? ids.classes : ids.id);
    if (!attribute) return false;
    value.assign(attribute->value.Text(), attribute->value.Length());
    return true;
}

void CSSManager::CollectMatchingDeclarations(Node* node, Vector<CSSDeclaration>& out) const {
    const DictionaryBase* dictionary = document_ ? document_->Dictionary() : nullptr;
    const TreeElements elements(*this, dictionary);
    const AttrElement* element = dictionary ? elements.Styled(node) : nullptr;
    if (!element) {
        while (out.Count()) out.DeleteLast();
        return;
    }
    if (sheets_.size() == 1) {
        sheets_.front()->CollectMatching(elements, element, out);
        return;
    }
    // Each sheet's matches come in the cascade's order; after them all, in
    // the sheets' order, a stable sort by importance and specificity alone
    // keeps the sheets' order among equal ones.
    std::vector<CSSDeclaration> all;
    Vector<CSSDeclaration> one;
    for (const auto& sheet : sheets_) {
        sheet->CollectMatching(elements, element, one);
        for (std::uint32_t i = 0; i < one.Count(); ++i) all.push_back(*one.At(i));
    }
    const auto key = [](const CSSDeclaration& d) {
        return (std::uint64_t{d.Value() && d.Value()->Important()} << 32) + d.Selector()->Specificity();
    };
    std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    while (out.Count()) out.DeleteLast();
    ReserveSlots(out, static_cast<std::uint32_t>(all.size()));
    for (const CSSDeclaration& declaration : all) out.Add(declaration);
}

void CSSManager::CollectMatchingValues(Node* node, std::vector<CSSAppliedDeclaration>& out) const {
    out.clear();
    const DictionaryBase* dictionary = document_ ? document_->Dictionary() : nullptr;
    const TreeElements elements(*this, dictionary);
    const AttrElement* element = dictionary ? elements.Styled(node) : nullptr;
    if (!element) return;
    if (sheets_.size() == 1) {
        sheets_.front()->CollectMatchingValues(elements, element, out);
        return;
    }
    matched_.Clear();
    for (std::uint32_t i = 0; i < sheets_.size(); ++i)
        sheets_[i]->GatherMatchingValues(elements, element, i, matched_);
    matched_.SortInto(out);
}

namespace {

// The class strings of a "class" value: each piece between single blanks,
// with a leading "." (a piece that has one keeps it); two blanks in a row
// give the piece "" and so the class string ".". An empty value gives one
// empty class string.
void ClassStrings(const String& value, std::vector<String>& out) {
    if (value.IsEmpty()) {
        out.emplace_back();
        return;
    }
    const char* p = value.Text();
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i <= value.Length(); ++i) {
        if (i < value.Length() && p[i] != ' ') continue;
        const String piece = value.Mid(start, i - start);
        if (piece.Text()[0] == '.') {
            out.push_back(piece);
        } else {
            out.emplace_back(".");
            out.back() += piece;
        }
        start = i + 1;
    }
}

}  // namespace

void CSSManager::BuildSelectorDescs(Node* node, Vector<CSSSimpleSelectorDesc>& out) const {
    const AttrElement* element = AsAttrElement(node);
    if (!element) return;
    const DictionaryBase* dictionary = document_ ? document_->Dictionary() : nullptr;
    String name;
    if (dictionary) dictionary->ElementNameById(element->TypeId(), name);
    const TypeAttributeIds& ids = AttributeIdsOf(element->TypeId());
    String id;
    if (const Attribute* attribute = FindTypeAttribute(*element, ids.id)) {
        id = "#";
        id += attribute->value;
    }
    std::vector<String> classes;
    if (const Attribute* attribute = FindTypeAttribute(*element, ids.classes)) {
        ClassStrings(attribute->value, classes);
    } else {
        classes.emplace_back();
    }
    for (const String& classText : classes) out.Prepend(CSSSimpleSelectorDesc(name, classText, id));
}

}  // namespace markup::style

// Tokenizer: start and end tags, their attributes, and the names they look
// up (and learn) in the dictionary.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "markup/attr_element.h"
#include "markup/faults.h"
#include "markup/parser/attribute_values.h"
#include "markup/parser/dictionary_registry.h"
#include "markup/parser/tokenizer.h"
#include "character_reference.h"
#include "markup_characters.h"

namespace markup {

using detail::IsAsciiAlnum;
using detail::IsNameChar;
using detail::IsSpace;
using detail::IsSpaceOrNbsp;
using detail::IsTagNameChar;

namespace {

// Learned ids stay within the 16 bits an attribute id packs its element's
// id and its own into.
constexpr std::uint32_t kLargestLearnedId = 0xFFFF;

// A value from this length on is long: the tag's text makes room for it
// alone.
constexpr std::size_t kLongValue = 1 << 16;
// The room a long value leaves for the rest of its tag.
constexpr std::size_t kTagEndRoom = 4096;

// The value in a String of its own size, as assigning it to the attribute
// would make it: a document's values are held once, in its attributes.
String ValueText(std::string_view bytes) {
    if (bytes.empty()) return String();
    String text(static_cast<std::uint32_t>(bytes.size() + 1));
    text.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return text;
}

// A tab or line end written in an XML value reads as a space; one written
// as a character reference stays itself (XML 1.0, 3.3.3).
void SpacesForLineEnds(std::string& value) {
    std::replace_if(value.begin(), value.end(), [](char k) { return k == '\t' || k == '\n' || k == '\r'; }, ' ');
}

}  // namespace

void Tokenizer::ScanTokenStart(unsigned char c) {
    if (c != '<') {
        PushBack(c);
        if (c == '&') {
            state_ = kStateEntity;
        } else if (IsSpaceOrNbsp(c)) {
            state_ = kStateWhitespace;
        } else {
            state_ = kStateText;
        }
        return;
    }
    selfClosing_ = 0;
    c = ReadChar();
    const bool endTag = c == '/';
    switch (c) {
        case '/':
            text_ += '/';
            state_ = kStateEndTag;
            token_->isStartTag = 0;
            c = ReadChar();
            break;
        case '!':
            text_ += "<!";
            state_ = kStateDeclaration;
            return;
        case '?':
            text_ += "<?";
            state_ = kStateInstruction;
            return;
        case '%':
            text_ += '%';
            state_ = kStateServerBlock;
            return;
        default:
            break;
    }
    const bool spaced = IsSpace(c);
    while (IsSpace(c)) {
        text_ += static_cast<char>(c);
        c = ReadChar();
    }
    // A prefixed name is identified by its prefix; the name keeps it all.
    std::string lookup;
    c = TakeWhile(c, lookup, [](unsigned char k) { return IsTagNameChar(k) && k != ':'; });
    text_ += lookup;
    if (lookup.empty() && c >= 0x80) foreignName_ = true;
    if (xmlMode_) CheckElementName(lookup.empty() ? c : static_cast<unsigned char>(lookup[0]), spaced);
    std::string written = lookup;
    if (!endTag && !lookup.empty()) elementSeen_ = true;
    const std::uint32_t typeId = lookup.empty() ? 0 : ElementId(lookup);
    elementPrefix_ = c == ':' ? static_cast<std::uint32_t>(lookup.size()) : 0;
    if (c == ':') {
        std::string rest(1, ':');
        c = TakeWhile(ReadChar(), rest, IsTagNameChar);
        text_ += rest;
        written += rest;
    }
    PushBack(c);
    nameEnd_ = static_cast<std::uint32_t>(text_.size());
    token_->name.Empty();
    token_->name.Append(written.data(), static_cast<std::uint32_t>(written.size()));
    token_->typeId = typeId;
    if (endTag) {
        if (xmlMode_) namespaces_.Close();
        return;  // the rest of an end tag follows in its own state
    }
    state_ = kStateAttributeList;
    token_->node = MakeNode(typeId, token_->name);
}

void Tokenizer::CheckElementName(unsigned char first, bool spaced) {
    // XML names begin with a letter, "_" or ":" (or a character beyond
    // ASCII, which the scan does not read as a name but XML may take).
    const bool begins = first >= 0x80 || (IsAsciiAlnum(first) && !(first >= '0' && first <= '9')) ||
                        first == '_' || first == ':';
    if (spaced || !begins) DiagnoseMalformed(kDiag_NoElementName);
}

Tokenizer::FoundName* Tokenizer::FoundPlaces(std::uint32_t elementId, const std::string& name) {
    // FNV-1a over the element id and the name.
    std::uint32_t hash = 2166136261u ^ elementId;
    hash *= 16777619u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return &foundIds_[(hash ^ (hash >> 16)) % (kFoundSlots / 2) * 2];
}

void Tokenizer::ForgetFoundIds() {
    for (FoundName& slot : foundIds_) slot.used = false;
    foundIn_ = nullptr;
}

bool Tokenizer::KnownId(std::uint32_t elementId, const std::string& name, std::uint32_t& id) {
    if (foundIn_ != GetDictionary()) {
        ForgetFoundIds();
        foundIn_ = GetDictionary();
        return false;
    }
    FoundName* places = FoundPlaces(elementId, name);
    for (int way = 0; way < 2; ++way) {
        const FoundName& slot = places[way];
        if (!slot.used || slot.elementId != elementId || slot.name != name) continue;
        id = slot.id;
        if (way == 1) std::swap(places[0], places[1]);
        return true;
    }
    return false;
}

void Tokenizer::RememberId(std::uint32_t elementId, const std::string& name, std::uint32_t id) {
    FoundName* places = FoundPlaces(elementId, name);
    std::swap(places[0], places[1]);  // the older of the two goes
    FoundName& slot = places[0];
    slot.elementId = elementId;
    slot.id = id;
    slot.name = name;
    slot.used = true;
}

std::uint32_t Tokenizer::ElementId(const std::string& lookup) {
    Dictionary* dictionary = GetDictionary();
    if (!dictionary) return 0;
    std::uint32_t id = 0;
    if (KnownId(kNoElement, lookup, id)) return id;
    const String& name = Reused(nameScratch_, lookup);
    if (dictionary->ElementIdByName(name, id) == kDict_Ok) {
        RememberId(kNoElement, lookup, id);
        return id;
    }
    if (!xmlMode_ || !dictionary->IsOpen() || !editor_) return 0;
    // An open dictionary learns the element.
    id = editor_->NewElementId();
    if (id == 0 || id > kLargestLearnedId) {
        DiagnoseDictionaryFull();
        return 0;
    }
    auto element = std::make_unique<ElementDef>();
    element->SetId(id);
    element->SetName(dictionary->LookupName(name));
    dictionary->Elements().Insert(std::move(element));
    editor_->SetModified();
    return id;
}

void Tokenizer::ScanEndTag(unsigned char c) {
    if (TakeWhile(c, text_, [this](unsigned char k) { return k != '>' && !Ended(); }) != '>') {
        NoteUnterminated("an end tag");
    }
    tokenReady_ = true;
    state_ = kStateTokenStart;
}

void Tokenizer::ScanAttributeList(unsigned char c) {
    if (IsSpace(c)) {
        text_ += static_cast<char>(c);
        return;
    }
    if (c == '>') {
        EndStartTag();
        return;
    }
    if (c == '/') {
        text_ += '/';
        if (xmlMode_) {
            const unsigned char next = ReadChar();
            selfClosing_ = next == '>' ? 1 : 0;
            PushBack(next);
        }
        return;
    }
    if (inInstruction_ && c == '?') {
        // "?>" closes an instruction; "?" is no attribute of it.
        text_ += '?';
        const unsigned char next = ReadChar();
        PushBack(next);
        return;
    }
    if (IsNameChar(c)) {
        attributeName_.clear();
        attributeNameAt_ = static_cast<std::uint32_t>(text_.size());
        PushBack(c);
        state_ = kStateAttributeName;
        return;
    }
    if (c >= 0x80) foreignName_ = true;
    text_ += static_cast<char>(c);
}

void Tokenizer::EndStartTag() {
    Dictionary* dictionary = GetDictionary();
    if (inInstruction_) {
        // An instruction holds nothing: what follows is its sibling.
        selfClosing_ = 1;
    } else if (dictionary && !dictionary->IsOpen()) {
        const ElementHolds kind = dictionary->ElementContentKind(token_->typeId);
        if (!xmlMode_) {
            selfClosing_ = kind == kElementEmpty ? 1 : 0;
        } else if (kind == kElementWithContent && selfClosing_) {
            Diagnose(kDiag_ContentSelfClosed);
        } else if (kind == kElementEmpty && !selfClosing_) {
            Diagnose(kDiag_EmptyNotClosed);
        }
    }
    if (xmlMode_ && !inInstruction_ && token_->node && !defaults_.Empty()) AddDefaultAttributes();
    if (xmlMode_ && !inInstruction_) CheckNamespaces();
    if (token_->node) token_->SetNodeEmpty(selfClosing_ != 0);
    tokenReady_ = true;
    state_ = kStateTokenStart;
}

void Tokenizer::AddDefaultAttributes() {
    const auto* defaults = defaults_.For(std::string_view(token_->name.Text(), token_->name.Length()));
    const AttrElement* element = AsAttrElement(token_->node);
    if (defaults == nullptr || element == nullptr) return;
    for (const detail::SubsetDefaults::Default& fallback : *defaults) {
        // The names the tag wrote: many defaults on a tag of many attributes
        // cost one look-up each.
        if (tagNames_.Holds(fallback.attribute)) continue;
        if (entities_.SpendDefault(fallback.value.size()) != detail::SubsetEntities::Result::kExpanded) {
            DiagnoseDefaultsLimit();
            return;
        }
        // The default's value is normalized as a written one is.
        std::string& value = attributeValue_;
        value = fallback.value;
        SpacesForLineEnds(value);
        ExpandAttributeReferences(value);
        if (!fallback.cdata) detail::SubsetDefaults::CollapseSpaces(value);
        attributeName_ = fallback.attribute;
        attributeNameAt_ = kNotWritten;
        AddAttribute(ValueText(value), false, false);
    }
}

void Tokenizer::DiagnoseDefaultsLimit() {
    if (defaultsLimitReported_) return;
    defaultsLimitReported_ = true;
    String why;
    why.Format("attribute defaults of the internal subset are given up to %u bytes of expansion, counted with its "
               "entities'; the elements after that did not get them",
               static_cast<unsigned>(detail::SubsetEntities::kMaxExpandedBytes));
    CommitText();
    // Told even when the tag was told of before: nothing else says why the
    // elements after it lack their defaults.
    token_->reported = 0;
    ReportText(kDiag_DefaultsLimit, token_, why);
}

void Tokenizer::ScanAttributeName(unsigned char c) {
    while (!Ended()) {
        if (c == '<') {
            const unsigned char next = ReadChar();
            if (next == '%') {
                const std::string block = ReadServerBlock();
                attributeName_ += block;
                text_ += block;
                c = ReadChar();
                continue;
            }
            // "<" ends the name and, like any stray character of the tag,
            // is kept in its text; the character after it is scanned next.
            AddAttribute(String(), true, false);
            text_ += '<';
            PushBack(next);
            state_ = kStateAttributeList;
            return;
        }
        if (!IsTagNameChar(c)) break;
        // The name's run in the buffer goes to both in one piece.
        std::uint32_t end = readPos_;
        if (!pushback_ && !inputEnded_) {
            while (end < available_ && IsTagNameChar(data_[end])) ++end;
        }
        attributeName_ += static_cast<char>(c);
        text_ += static_cast<char>(c);
        if (end > readPos_) {
            const char* run = reinterpret_cast<const char*>(data_ + readPos_);
            attributeName_.append(run, end - readPos_);
            text_.append(run, end - readPos_);
            readPos_ = end;
        }
        c = ReadChar();
    }
    if (Ended()) {
        // The document ends inside the tag: the attribute is kept.
        AddAttribute(String(), true, false);
        return;
    }
    PushBack(c);
    state_ = kStateAfterAttributeName;
}

void Tokenizer::ScanAfterAttributeName(unsigned char c) {
    if (c == '=') {
        text_ += '=';
        state_ = kStateAttributeValue;
        return;
    }
    if (IsSpaceOrNbsp(c)) {
        text_ += static_cast<char>(c);
        return;
    }
    if (c == '"') {
        // A value in quotes right after the name: the "=" is supplied.
        PushBack(c);
        text_ += '=';
        state_ = kStateAttributeValue;
        return;
    }
    if (c == '>') {
        AddAttribute(String(), true, true);
        // The tag ends here as it would in the attribute list.
        EndStartTag();
        return;
    }
    if (c >= 0x80) foreignName_ = true;
    AddAttribute(String(), true, false);
    PushBack(c);
    state_ = kStateAttributeList;
}

void Tokenizer::ScanAttributeValue(unsigned char c) {
    while (IsSpaceOrNbsp(c)) {
        text_ += static_cast<char>(c);
        c = ReadChar();
    }
    // A member, so that long values do not make a buffer each.
    std::string& value = attributeValue_;
    value.clear();
    const bool quoted = c == '"' || c == '\'';
    // Where the value's first "<" stands, and whether it holds "&": seen
    // as it is read.
    std::size_t lessThanAt = std::string::npos;
    bool references = false;
    if (quoted) {
        const unsigned char quote = c;
        text_ += static_cast<char>(c);
        const auto plain = [this, quote](unsigned char k) { return k != quote && k != '<' && k != '&' && !Ended(); };
        for (c = TakeWhile(ReadChar(), value, plain); c == '<' || c == '&'; c = TakeWhile(ReadChar(), value, plain)) {
            if (c == '&') {
                references = true;
            } else if (lessThanAt == std::string::npos) {
                lessThanAt = value.size();
            }
            value += static_cast<char>(c);
        }
        AppendToText(value);
        if (c != quote) NoteUnterminated("an attribute value");
        // The closing quote goes to the text through the attribute list.
    } else {
        while (!Ended() && !IsSpaceOrNbsp(c) && c != '>' && c != '"') {
            if (c == '<') {
                const unsigned char next = ReadChar();
                if (next == '%') {
                    value += ReadServerBlock();
                    c = ReadChar();
                    continue;
                }
                value += '<';
                c = next;
                continue;
            }
            value += static_cast<char>(c);
            c = ReadChar();
        }
        AppendToText(value);
        references = value.find('&') != std::string::npos;
    }
    // XML writes a value in quotes, with no "<" and no reference to a
    // character it does not allow; the value is taken as written all the same.
    std::uint32_t fault = 0;
    // Where in the value as written the fault stands; npos for the value
    // as a whole.
    std::size_t faultAt = std::string::npos;
    const std::size_t written = value.size();
    if (xmlMode_) {
        SpacesForLineEnds(value);
        // The faulty references are those the expansion keeps as written.
        KeptReferences kept;
        if (references) ExpandAttributeReferences(value, &kept);
        if (inInstruction_) {
            // An instruction's pseudo-attributes are free text to XML.
        } else if (!quoted) {
            fault = kDiag_UnquotedValue;
        } else if (lessThanAt != std::string::npos) {
            fault = kDiag_LessThanInValue;
            faultAt = lessThanAt;
        } else if (kept.forbiddenAt != std::string::npos) {
            fault = kDiag_CharacterTooWide;
            faultAt = kept.forbiddenAt;
        } else if (kept.unknownAt != std::string::npos) {
            fault = kDiag_UnknownEntity;
            faultAt = kept.unknownAt;
        }
    }
    const Attribute* added = AddAttribute(ValueText(value), false, false);
    if (fault != 0) {
        // The value as written ends the tag's text.
        const std::size_t valueAt = text_.size() - std::min(written, text_.size());
        const std::uint32_t line = faultAt == std::string::npos ? token_->line : LineInText(valueAt + faultAt);
        DiagnoseMalformedAt(fault, line, added);
    }
    PushBack(c);
    state_ = kStateAttributeList;
}

void Tokenizer::NoteKeptReference(std::string_view reference, std::size_t at, KeptReferences& found) {
    const auto unknown = [&found, at] {
        if (found.unknownAt == std::string::npos) found.unknownAt = at;
    };
    if (reference == "&") {  // begins no reference
        unknown();
        return;
    }
    const std::string_view name = reference.substr(1, reference.size() - 2);
    if (name[0] == '#') {
        // "&#0;" names a character XML does not allow, "&#x;" none.
        const long code = detail::CharacterCode(name);
        if (code < 0) {
            unknown();
        } else if (!detail::IsXmlCharacter(code) && found.forbiddenAt == std::string::npos) {
            found.forbiddenAt = at;
        }
        return;
    }
    if (found.unknownAt != std::string::npos) return;
    // A declared or predefined entity is kept only past the expansion
    // bounds, which are told of apart.
    const std::string entity(name);
    if (detail::SubsetEntities::IsPredefined(entity) || entities_.Declares(entity)) return;
    const Dictionary* dictionary = GetDictionary();
    String written;
    written.Append(reference.data(), static_cast<std::uint32_t>(reference.size()));
    String text;
    if (dictionary == nullptr || !dictionary->FindEntityText(written, text)) unknown();
}

std::uint32_t Tokenizer::LineInText(std::size_t at) const {
    // The tag's text holds what was read since `at`, but for a closing quote
    // (no line end); an entity's replacement text adds no lines.
    if (!inclusions_.empty() || at >= text_.size()) return line_;
    const auto from = text_.begin() + static_cast<std::ptrdiff_t>(at);
    const auto later = static_cast<std::uint32_t>(std::count(from, text_.end(), '\n'));
    return later > line_ - token_->line ? token_->line : line_ - later;
}

void Tokenizer::AppendToText(const std::string& value) {
    if (value.size() >= kLongValue && text_.capacity() - text_.size() < value.size())
        text_.reserve(text_.size() + value.size() + kTagEndRoom);
    text_ += value;
}

std::string Tokenizer::ReadServerBlock() {
    // "<%" was read; the block is taken whole, through its "%>".
    std::string block = "<%";
    unsigned char previous = 0;
    for (unsigned char c = ReadChar(); !Ended(); c = ReadChar()) {
        block += static_cast<char>(c);
        if (previous == '%' && c == '>') break;
        previous = c;
    }
    documentKind_ = kDocumentServerPage;
    return block;
}

std::uint32_t Tokenizer::LearnAttribute(const String& name) {
    Dictionary* dictionary = GetDictionary();
    if (!dictionary || !editor_) return 0;
    const std::uint32_t id = editor_->NewAttributeId();
    if (id == 0 || id > kLargestLearnedId) {
        DiagnoseDictionaryFull();
        return 0;
    }
    auto attribute = std::make_unique<HTMLAttributeDef>();
    attribute->SetId(id);
    attribute->SetName(dictionary->LookupName(name));
    attribute->SetTypeKind(kTypeFormatted);
    dictionary->Attributes().Insert(std::move(attribute));
    editor_->SetModified();
    return id;
}

void Tokenizer::DiagnoseDictionaryFull() {
    if (dictionaryFullReported_) return;
    dictionaryFullReported_ = true;
    String why;
    why.Format("the dictionary has learned names up to its limit of id %u; new element and attribute names "
               "stay unknown",
               static_cast<unsigned>(kLargestLearnedId));
    CommitText();
    // Told even when the tag was told of before: nothing else says why
    // the names after it are unknown.
    token_->reported = 0;
    ReportText(kDiag_DictionaryFull, token_, why);
}

const String& Tokenizer::Reused(String& into, const std::string& bytes) {
    into.Empty();
    into.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return into;
}

std::uint32_t Tokenizer::AttributeId(const String& name, bool valueless, bool& unknownReported) {
    unknownReported = false;
    Dictionary* dictionary = GetDictionary();
    if (!dictionary) return 0;
    std::uint32_t id = 0;
    if (KnownId(token_->typeId, attributeName_, id)) return id;
    std::uint32_t first = 0;
    const DictStatus found = dictionary->FindAttributeForElement(name, token_->typeId, id, first);
    if (found == kDict_Ok) {
        RememberId(token_->typeId, attributeName_, id);
        return id;
    }
    const bool learning = xmlMode_ && dictionary->IsOpen();
    if (!learning) {
        // The validator judges an attribute the element does not take.
        if (valueless && first == 0) unknownReported = true;
        return first;
    }
    if (valueless) {
        id = first >= kFirstUnpackableAttributeId ? LearnAttribute(name) : first;
    } else if (found == kDict_NoMatch) {
        id = first;  // a namesake of other elements lends its id
        unknownReported = true;
    } else {
        id = LearnAttribute(name);
    }
    // The element takes what it learned or borrowed, so that the next
    // look-up of the name on it finds it.
    if (id != 0) {
        if (ElementDef* element = dictionary->Elements().FindById(token_->typeId)) {
            if (!element->TakesAttribute(id)) element->AddAttribute(id);
        }
    }
    return id;
}

const Attribute* Tokenizer::AddAttribute(String value, bool valueless, bool atTagEnd) {
    AttrElement* element = AsAttrElement(token_->node);
    if (!element) throw InvalidArgumentFault();
    Dictionary* dictionary = GetDictionary();
    bool unknown = false;
    const String& name = Reused(nameScratch_, attributeName_);
    const std::uint32_t id = AttributeId(name, valueless, unknown);
    const HTMLAttributeDef* definition = dictionary ? dictionary->FindAttribute(id) : nullptr;
    // The dictionary gives the name back for the id: a document of many
    // attributes keeps one pointer for it instead of a copy per attribute.
    // An instruction's pseudo-attributes keep their written names: one in
    // the prolog may stand before the DOCTYPE, whose dictionary then
    // replaces the one that gave the ids.
    const bool emptyValue = value.IsEmpty();
    auto attribute = id != 0 && definition && definition->Name() == name && !inInstruction_
                         ? std::make_unique<Attribute>(id)
                         : std::make_unique<Attribute>(id, name);
    if (!valueless) {
        SetAttributeValue(*attribute, dictionary, std::move(value));
    } else if (definition) {
        String fallback;
        if (definition->Type() && definition->Type()->DefaultText(fallback) == kDict_Ok) {
            SetAttributeValue(*attribute, dictionary, fallback);
        }
    }
    const Attribute* added = attribute.get();
    element->AddAttribute(std::move(attribute));
    // Both are kept, as written; XML takes an attribute once a tag. An
    // instruction's pseudo-attributes are free text to XML.
    const bool form = xmlMode_ && !inInstruction_;
    // A default is none the tag wrote, and given once.
    const bool repeated = form && attributeNameAt_ != kNotWritten &&
                          !tagNames_.Add(id, attributeNameAt_, static_cast<std::uint32_t>(attributeName_.size()));
    if (unknown) Diagnose(kDiag_UnknownAttribute, added);
    // Told at the line of the attribute's name, which a tag of many lines
    // may write far below its first.
    if (repeated) DiagnoseMalformedAt(kDiag_DuplicateAttribute, LineInText(attributeNameAt_), added);
    if (form) NoteNamespaceName(valueless || emptyValue);
    if (atTagEnd && (form || !xmlMode_)) {
        DiagnoseMalformed(kDiag_ValuelessAtTagEnd);
    } else if (valueless && form && !Ended()) {
        DiagnoseMalformedAt(kDiag_ValuelessAttribute, LineInText(attributeNameAt_), added);
    }
    attributeName_.clear();
    return added;
}

void Tokenizer::NoteNamespaceName(bool emptyValue) {
    // Namespaces in XML 1.0, 3: "xmlns:p" declares p, and names no empty
    // namespace; p in "p:name" must be declared (by the tag itself, too).
    const std::string_view name = attributeName_;
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos || colon == 0) return;
    const std::string_view prefix = name.substr(0, colon);
    if (prefix == "xmlns") {
        const std::string_view declared = name.substr(colon + 1);
        if (declared.empty() || emptyValue) {
            DiagnoseMalformed(kDiag_EmptyNamespace, nullptr, name);
        } else {
            namespaces_.Declare(declared);
        }
    } else if (!namespaces_.Declared(prefix)) {
        unboundNames_.emplace_back(name);
    }
}

void Tokenizer::CheckNamespaces() {
    const std::string_view element(token_->name.Text(), token_->name.Length());
    if (elementPrefix_ > 0 && !namespaces_.Declared(element.substr(0, elementPrefix_)))
        DiagnoseMalformed(kDiag_UndeclaredPrefix, nullptr, element);
    for (const std::string& name : unboundNames_) {
        if (!namespaces_.Declared(std::string_view(name).substr(0, name.find(':'))))
            DiagnoseMalformed(kDiag_UndeclaredPrefix, nullptr, name);
    }
    unboundNames_.clear();
    namespaces_.EndStartTag(selfClosing_ == 0);
}

}  // namespace markup

// Parse diagnostics told as the import's warnings.
#include "parse_warnings.h"

#include <string>
#include <string_view>

#include "markup/parser/dom/dom_document.h"
#include "markup/parser/parse_diagnostics.h"
#include "platform/messages.h"
#include "svgimport/svg_import_handle.h"

namespace svgf::detail {
namespace {

// Copies exactly Length() bytes, so the text needs no terminator.
std::string TextOf(const markup::String& text) {
    return std::string(text.Text(), text.Length());
}

// A token's text cut to a few words for a one-line message.
std::string Shortened(std::string text) {
    // A 50-byte text becomes its first 40 bytes plus "...", 43 bytes in all. Texts of 40 bytes or
    // fewer stay as they are.
    constexpr size_t kMost = 40;
    if (text.size() > kMost) text = text.substr(0, kMost) + "...";
    return text;
}

// What a diagnostic says of a document that is not well-formed XML (or not
// UTF-8); empty for one that says something else.
std::string Malformation(const markup::ErrorSpec& entry) {
    switch (entry.code) {
        case markup::kDiag_ClosedImplicitly: {
            // The element's own text begins with its name.
            std::string name = TextOf(entry.value);
            // The name ends at the first space, tab or slash, and with none the whole text stays.
            // "g id='a'" gives "g", and an empty result falls back to the diagnostic's element.
            name = name.substr(0, name.find_first_of(" \t/"));
            return "the document is not well-formed: element " + (name.empty() ? TextOf(entry.element) : name) +
                   " is never closed";
        }
        case markup::kDiag_StrayEndTag:
            return "the document is not well-formed: the end tag <" + Shortened(TextOf(entry.context)) +
                   "> closes no open element";
        case markup::kDiag_UnknownEntity:
            // A non-empty attribute on the entry chooses the attribute wording.
            if (!entry.attribute.IsEmpty())
                return "the document is not well-formed: an attribute value holds an unknown entity, or a \"&\" "
                       "that begins no reference";
            return "the document is not well-formed: an unknown entity, or a reference without its \";\"";
        // Both valueless codes share one message.
        case markup::kDiag_ValuelessAtTagEnd:
        case markup::kDiag_ValuelessAttribute:
            return "the document is not well-formed: an attribute has no value";
        case markup::kDiag_DuplicateAttribute:
            return "the document is not well-formed: a tag gives an attribute twice";
        case markup::kDiag_UnquotedValue:
            return "the document is not well-formed: an attribute value is not in quotes";
        case markup::kDiag_LessThanInValue:
            return "the document is not well-formed: an attribute value holds \"<\"";
        case markup::kDiag_OutsideRoot:
            // The parser's own text forms the tail of the message.
            return "the document is not well-formed: " + TextOf(entry.value);
        case markup::kDiag_ForbiddenCharacter:
            return "the document is not well-formed: it holds a character XML does not allow (" +
                   TextOf(entry.value) + ")";
        case markup::kDiag_CharacterTooWide:
            return "the document is not well-formed: a character reference names a character XML does not allow";
        case markup::kDiag_LateXmlDeclaration:
            return "the document is not well-formed: its XML declaration is not at its start";
        case markup::kDiag_SecondDoctype:
            return "the document is not well-formed: it has a second DOCTYPE declaration";
        case markup::kDiag_NoElementName:
            return "the document is not well-formed: a \"<\" is not followed by an element name";
        case markup::kDiag_CDataEndInText:
            return "the document is not well-formed: its text holds \"]]>\"";
        case markup::kDiag_UndeclaredPrefix:
            return "the document is not well-formed: the namespace prefix of " + TextOf(entry.value) +
                   " is not declared";
        case markup::kDiag_EmptyNamespace:
            return "the document is not well-formed: a namespace declaration has no prefix or no namespace name";
        case markup::kDiag_NulByte:
            return "the document is not well-formed: a NUL byte ends it early; what follows was not read";
        case markup::kDiag_DoubleHyphen:
            return "the document is not well-formed: a comment holds \"--\"";
        case markup::kDiag_NotUtf8:
            // This is the only message that does not call the document ill-formed.
            return "the document is not valid UTF-8 (" + TextOf(entry.value) +
                   "); such bytes were read as single characters";
        // Every other code gives an empty string, which the caller reads as no malformation.
        default:
            return {};
    }
}

}  // namespace

// Reports at most one fault of form, then each entry of a fixed set of other codes that carries
// text.
void ShowParseWarnings(const markup::WDOMHandle& document, const std::string& fileName) {
    // Nothing is shown unless the handle is this DOM implementation with a tree whose option is a
    // ParseDiagnostics. A failed cast or a null at any step returns quietly.
    auto* imp = dynamic_cast<markup::WDOMDocument_WepImp*>(document.Get());
    const markup::DocTree* tree = imp ? imp->GetTree() : nullptr;
    auto* diagnostics = tree ? dynamic_cast<const markup::ParseDiagnostics*>(tree->Option()) : nullptr;
    if (!diagnostics) return;
    // The parser repairs what it can; the first fault of the document's
    // form is told with its line (the parser counts from 0), the others
    // follow from it.
    const markup::ErrorSpec* first = nullptr;
    // Strict < keeps the earliest-listed entry among faults on the same line. Null entries and
    // codes that are not malformations are passed over.
    for (std::uint32_t i = 0; i < diagnostics->errors.Count(); ++i) {
        const markup::ErrorSpec* entry = diagnostics->errors.At(i);
        if (entry != nullptr && !Malformation(*entry).empty() && (first == nullptr || entry->line < first->line))
            first = entry;
    }
    if (first != nullptr) {
        platform::ShowMessage(platform::MessageKind::Warning, kImportCaption,
                              fileName + ":" + std::to_string(first->line + 1) + ": " + Malformation(*first) +
                                  (first->code == markup::kDiag_NotUtf8 || first->code == markup::kDiag_NulByte
                                       ? ""
                                       : "; it was imported as the parser repaired it"));
    }
    // A second pass shows each entry of the listed codes, in list order and without a line number.
    // Any other code is passed over by the continue.
    for (std::uint32_t i = 0; i < diagnostics->errors.Count(); ++i) {
        const markup::ErrorSpec* entry = diagnostics->errors.At(i);
        if (!entry) continue;
        switch (entry->code) {
            case markup::kDiag_SheetTooLarge:
            case markup::kDiag_LinkedFileRefused:
            case markup::kDiag_EntityLimit:
            case markup::kDiag_EntityNotBalanced:
            case markup::kDiag_InputEndsInside:
            case markup::kDiag_DictionaryFull:
            case markup::kDiag_DoctypeAfterElement:
            case markup::kDiag_EncodingAssumed:
            case markup::kDiag_DefaultsLimit:
                break;
            default:
                continue;
        }
        // An entry with empty text would give a bare file name, so it is skipped.
        if (entry->value.IsEmpty()) continue;
        platform::ShowMessage(platform::MessageKind::Warning, kImportCaption,
                              fileName + ": " + TextOf(entry->value));
    }
}

}  // namespace svgf::detail

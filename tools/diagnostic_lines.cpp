// The words for each diagnostic code, and the printed line.
#include "diagnostic_lines.h"

#include <utility>

#include "markup/tree_dump.h"

namespace tools {

// Turns a diagnostic code into the words `DiagnosticLine` puts in parentheses. Each known code has
// its own sentence, and any other code still gets a readable text, so a list never shows a blank
// meaning.
std::string DiagnosticMeaning(std::uint32_t code) {
    using namespace markup;
    switch (code) {
        case kDiag_InputFailed:
            return "the document could not be read";
        case kDiag_OutOfMemory:
            return "there was no memory left to parse the document";
        case kDiag_ReadFailed:
            return "the document stream failed to read";
        case kDiag_UndefinedState:
            return "the tokenizer was in an undefined state";
        case kDiag_Internal:
            return "the parser met an internal fault";
        case kDiag_RequiredAdded:
            return "a required attribute was missing; it was added with its default value";
        case kDiag_ClosedImplicitly:
            return "an open element was closed implicitly";
        case kDiag_StartImplied:
            return "an omitted start tag was implied and the element inserted";
        case kDiag_UndeclaredAttribute:
            return "an attribute not declared for the element";
        case kDiag_AttributeValue:
            return "an attribute value its type rejects";
        case kDiag_NoPlace:
            return "the element has no place among the open elements; it stays as an invalid element";
        case kDiag_StrayEndTag:
            return "an end tag matches no open element";
        case kDiag_NoAddress:
            return "the document's name does not map back to its address";
        case kDiag_UnknownEntity:
            return "an unknown entity name, or an entity reference without its closing \";\"";
        case kDiag_UnknownAttribute:
            return "an attribute name that the element's definition lacks";
        case kDiag_ValuelessAtTagEnd:
            return "an attribute without a value ends a tag";
        case kDiag_ContentRepaired:
            return "the content of a closed element was repaired";
        case kDiag_OmissibleImplied:
            return "an implied element was inserted whose start tag may be omitted";
        case kDiag_EmptyNotClosed:
            return "an element declared empty was not written with \"/>\"";
        case kDiag_ContentSelfClosed:
            return "an element declared with content was written with \"/>\"";
        case kDiag_NulByte:
            return "a byte 0 ended the input before the end of the file";
        case kDiag_CharacterTooWide:
            return "a character reference the text cannot hold was kept as written";
        case kDiag_SheetTooLarge:
            return "a linked style sheet too large to read was skipped";
        case kDiag_LinkedFileRefused:
            return "an external DTD or linked style sheet was refused unopened";
        case kDiag_EntityLimit:
            return "entity expansion went past its bound; the reference was kept as written";
        case kDiag_InputEndsInside:
            return "the input ended inside a tag, value, comment, CDATA section or instruction";
        case kDiag_DictionaryFull:
            return "the dictionary has no room left for a new name; it stays unknown";
        case kDiag_DoctypeAfterElement:
            return "a DOCTYPE after the first element was kept, not applied";
        case kDiag_EntityNotBalanced:
            return "an entity's markup does not end within it; its text was kept as text";
        case kDiag_NotUtf8:
            return "bytes that are not UTF-8 were read as they stand";
        case kDiag_DoubleHyphen:
            return "a comment holds \"--\"; it ends at its first \"-->\"";
        case kDiag_DuplicateAttribute:
            return "a tag gives an attribute twice; both were kept";
        case kDiag_UnquotedValue:
            return "an attribute value is not in quotes";
        case kDiag_ValuelessAttribute:
            return "an attribute without a value inside a tag";
        case kDiag_LessThanInValue:
            return "an attribute value holds \"<\"";
        case kDiag_OutsideRoot:
            return "text or an element outside the root element";
        case kDiag_ForbiddenCharacter:
            return "a character XML does not allow was read as it stands";
        case kDiag_LateXmlDeclaration:
            return "an XML declaration that is not at the start of the document";
        case kDiag_SecondDoctype:
            return "a second DOCTYPE declaration";
        case kDiag_NoElementName:
            return "a \"<\" not followed by an element name";
        case kDiag_CDataEndInText:
            return "text holds \"]]>\"";
        case kDiag_UndeclaredPrefix:
            return "a name's namespace prefix is not declared";
        case kDiag_EmptyNamespace:
            return "a namespace declaration without a prefix or without a namespace name";
        case kDiag_EncodingAssumed:
            return "the document's encoding was guessed, or the one it declares is unknown";
        case kDiag_DefaultsLimit:
            return "attribute defaults went past the expansion bound; later elements were not given them";
        // A code with no case of its own, 9999 say, reads "diagnostic 9999", so codes added later
        // still print.
        default:
            return "diagnostic " + std::to_string(code);
    }
}

// Builds the whole line in one fixed order: code, token lines or "-", meaning, the non-empty
// texts, then the warning mark. Nothing is printed here; the caller writes the returned string.
std::string DiagnosticLine(const markup::ErrorSpec& entry) {
    std::string out = std::to_string(entry.code) + ' ';
    // A token always has text; its first line is recorded as 0 too.
    const bool token = !entry.context.IsEmpty() || entry.atLine || entry.line != 0 || entry.endLine != 0;
    if (token) {
        out += std::to_string(uint64_t{entry.line} + 1) + '-' + std::to_string(uint64_t{entry.endLine} + 1);
    } else {
        // No token: a single "-" keeps the second column present, so every line has the same
        // shape.
        out += '-';
    }
    out += " (" + DiagnosticMeaning(entry.code) + ')';
    // The labels and the fields they read, held as pointers to the entry's strings. Their order
    // here is the order they print in.
    const std::pair<const char*, const markup::String*> fields[] = {{"context", &entry.context},
                                                                    {"element", &entry.element},
                                                                    {"attribute", &entry.attribute},
                                                                    {"value", &entry.value}};
    // Each text is printed as label=quoted text, for example element="G".
    for (const auto& [label, text] : fields) {
        // Empty texts are left out entirely, so an entry with only an element prints just
        // element="…" after the meaning.
        if (text->IsEmpty()) continue;
        out += ' ';
        out += label;
        out += '=';
        // Quoted as the markup tree dump quotes text.
        out += markup::QuoteForDump(*text);
    }
    // The warning mark comes last, after all texts, so it never splits a label from its value.
    if (entry.isWarning) out += " warning";
    return out;
}

}  // namespace tools

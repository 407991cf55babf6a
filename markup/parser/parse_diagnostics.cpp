// The report slots of ParseErrorHandler and the text form of a list.
#include "markup/parser/parse_diagnostics.h"

#include <algorithm>

#include "markup/faults.h"
#include "markup/parser/token.h"
#include "markup/tree_dump.h"
#include "platform/latin1_text.h"

namespace markup {

namespace {

// Control characters would break the one-line form a viewer shows.
void BlankControls(String& text) {
    // Control bytes are replaced in place through the string's buffer; a string whose buffer
    // cannot be had is left as it is.
    char* bytes = nullptr;
    if (!text.GetBuffer(bytes)) return;
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        // Bytes of 0x80 and above are negative as signed char and stay, so multi-byte characters
        // survive; only 0 to 31 become spaces. For example, a tab or line feed in a context turns
        // into a blank.
        if (static_cast<signed char>(bytes[i]) >= 0 && bytes[i] < 32) bytes[i] = ' ';
    }
}

// Element and attribute names are shown upper-cased, converted in place through the buffer; a
// string without a buffer is left unchanged.
void UpperCase(String& text) {
    char* bytes = nullptr;
    if (text.GetBuffer(bytes)) platform::CharUpperA(bytes);
}

// With a null token only the code is set, and the line fields and context keep the defaults of
// ErrorSpec.
ErrorSpec FromToken(std::uint32_t code, const Token* token) {
    ErrorSpec entry;
    entry.code = code;
    if (token) {
        entry.line = token->line;
        entry.endLine = token->endLine;
        entry.context = token->text;
    }
    return entry;
}

}  // namespace

ParseErrorHandler::~ParseErrorHandler() = default;

// Once the list is full, HasRoom treats the codes listed here as one family: a single entry from
// it still gets in.
bool IsWellFormednessFault(std::uint32_t code) {
    switch (code) {
        case kDiag_ClosedImplicitly:
        case kDiag_StrayEndTag:
        case kDiag_UnknownEntity:
        case kDiag_ValuelessAtTagEnd:
        case kDiag_NulByte:
        case kDiag_CharacterTooWide:
        case kDiag_NotUtf8:
        case kDiag_DoubleHyphen:
        case kDiag_DuplicateAttribute:
        case kDiag_UnquotedValue:
        case kDiag_ValuelessAttribute:
        case kDiag_LessThanInValue:
        case kDiag_OutsideRoot:
        case kDiag_ForbiddenCharacter:
        case kDiag_LateXmlDeclaration:
        case kDiag_SecondDoctype:
        case kDiag_NoElementName:
        case kDiag_CDataEndInText:
        case kDiag_UndeclaredPrefix:
        case kDiag_EmptyNamespace:
            return true;
        default:
            return false;
    }
}

namespace {

// A code in kToldOnceCodes may still be recorded once the list is full, if the list does not hold
// it yet.
bool IsToldOnce(std::uint32_t code) {
    return std::find(std::begin(kToldOnceCodes), std::end(kToldOnceCodes), code) != std::end(kToldOnceCodes);
}

}  // namespace

// Without an installed list nothing is recorded. Below kMaxErrors every code fits. A full list
// takes one more well-formedness fault only if it holds none yet, and a told-once code only if
// that code is absent. For example, a full list of warnings admits kDiag_NotUtf8, then refuses a
// later kDiag_DoubleHyphen, so the count can pass kMaxErrors.
bool ParseErrorHandler::HasRoom(std::uint32_t code) const {
    if (!errors_) return false;
    if (errors_->Count() < kMaxErrors) return true;
    const bool wellFormedness = IsWellFormednessFault(code);
    if (!wellFormedness && !IsToldOnce(code)) return false;
    for (std::uint32_t i = 0; i < errors_->Count(); ++i) {
        const ErrorSpec* entry = errors_->At(i);
        // Null slots are skipped and do not block a code.
        if (!entry) continue;
        if (wellFormedness ? IsWellFormednessFault(entry->code) : entry->code == code) return false;
    }
    return true;
}

bool ParseErrorHandler::MayRecord(std::uint32_t code, Token* token) {
    // A fatal code raises whatever the list holds: a full list must not turn
    // a failed read into a parse that goes on over an empty buffer.
    CheckFatal(code);
    if (!HasRoom(code)) return false;
    // Each token carries at most one diagnostic: once it is marked, a later report on it is
    // dropped, whatever its code.
    if (token) {
        if (token->reported) return false;
        token->reported = 1;
    }
    return true;
}

// Every text is blanked and the names are upper-cased before the entry is added. Only
// BadAllocationFault is caught here, so any other exception from Add reaches the caller.
void ParseErrorHandler::Record(ErrorSpec& entry) {
    try {
        BlankControls(entry.context);
        BlankControls(entry.element);
        BlankControls(entry.attribute);
        BlankControls(entry.value);
        UpperCase(entry.element);
        UpperCase(entry.attribute);
        errors_->Add(entry);
    } catch (const BadAllocationFault&) {
        return;  // a diagnostic the heap cannot hold is dropped; the parse goes on
    }
    // A copy the heap could not hold is stored as null: nothing is recorded.
    if (!errors_->At(errors_->Count() - 1)) errors_->RemoveAt(errors_->Count() - 1);
}

void ParseErrorHandler::ReportAtToken(std::uint32_t code, Token* token, std::uint8_t isWarning) {
    if (!MayRecord(code, token)) return;
    ErrorSpec entry = FromToken(code, token);
    entry.isWarning = isWarning;
    Record(entry);
}

void ParseErrorHandler::ReportOnElement(const DictionaryBase* dictionary, std::uint32_t code, Token* token,
                                        DocElement* element) {
    if (!MayRecord(code, token)) return;
    ErrorSpec entry = FromToken(code, token);
    if (element) {
        // This check comes after MayRecord, so a dropped report still leaves its token marked as
        // reported.
        if (element->TypeId() == kKindPlaceholder || element->HasFlag(DocElement::kFlagQuiet)) return;
        try {
            entry.element = element->GetName(dictionary);
        } catch (const InvalidArgumentFault&) {
            // An element whose id nothing names is reported without a name.
        }
        entry.value = element->Text();
    }
    Record(entry);
}

void ParseErrorHandler::ReportOnAttribute(const DictionaryBase* dictionary, std::uint32_t code, Token* token,
                                          const Attribute* attribute) {
    if (!MayRecord(code, token)) return;
    ErrorSpec entry = FromToken(code, token);
    if (attribute) {
        entry.attribute = attribute->GetName(dictionary);
        entry.value = attribute->value;
    }
    Record(entry);
}

void ParseErrorHandler::ReportCode(std::uint32_t code) {
    if (!MayRecord(code, nullptr)) return;
    ErrorSpec entry = FromToken(code, nullptr);
    Record(entry);
}

void ParseErrorHandler::Report(std::uint32_t code, Token* token) {
    if (!MayRecord(code, token)) return;
    ErrorSpec entry = FromToken(code, token);
    Record(entry);
}

// The line comes from the caller, not from a token, and atLine marks that. Start and end are the
// same line.
void ParseErrorHandler::ReportAtLine(std::uint32_t code, std::uint32_t line, const String& value) {
    if (!MayRecord(code, nullptr)) return;
    ErrorSpec entry = FromToken(code, nullptr);
    entry.line = line;
    entry.endLine = line;
    entry.atLine = true;
    entry.value = value;
    Record(entry);
}

void ParseErrorHandler::ReportText(std::uint32_t code, Token* token, const String& value) {
    if (!MayRecord(code, token)) return;
    ErrorSpec entry = FromToken(code, token);
    entry.value = value;
    Record(entry);
}

// A fatal code leaves as an exception, which Parser::Run turns into a failure cause. Every other
// code returns and is recorded as usual.
void ParseErrorHandler::CheckFatal(std::uint32_t code) {
    switch (code) {
        case kDiag_InputFailed:
        case kDiag_ReadFailed:
            throw ReadFault();
        case kDiag_OutOfMemory:
            throw MemoryAllocationFault();
        case kDiag_UndefinedState:
        case kDiag_Internal:
            throw LogicFault();
        default:
            return;
    }
}

std::string DumpDiagnostics(const ErrorList& errors) {
    std::string out;
    for (std::uint32_t i = 0; i < errors.Count(); ++i) {
        const ErrorSpec* entry = errors.At(i);
        if (!entry) continue;
        out += std::to_string(entry->code) + ' ' + std::to_string(entry->line) + '-' +
               std::to_string(entry->endLine);
        const std::pair<const char*, const String*> fields[] = {{"context", &entry->context},
                                                                {"element", &entry->element},
                                                                {"attribute", &entry->attribute},
                                                                {"value", &entry->value}};
        for (const auto& [label, text] : fields) {
            if (text->IsEmpty()) continue;
            out += ' ';
            out += label;
            out += '=';
            out += QuoteForDump(*text);
        }
        if (entry->isWarning) out += " warning";
        out += '\n';
    }
    return out;
}

}  // namespace markup

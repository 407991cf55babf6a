// Tokenizer: text, white space, entity and character references, "<%"
// blocks, processing instructions and markup declarations (comments, CDATA
// sections, DOCTYPE).
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "markup/parser/dictionary_registry.h"
#include "markup/parser/tokenizer.h"
#include "character_reference.h"
#include "markup_characters.h"
#include "platform/latin1_text.h"

namespace markup {

using detail::IsEntityNameChar;
using detail::IsKeywordChar;
using detail::IsNameChar;
using detail::IsSpace;
using detail::IsSpaceOrNbsp;

namespace {

String ToString(const std::string& bytes) {
    String text;
    text.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return text;
}

bool SameIgnoringCase(const std::string& a, const char* b) {
    return platform::lstrcmpiA(a.c_str(), b) == 0;
}

bool EndsWith(const std::string& text, const char* tail, std::size_t tailLength) {
    return text.size() >= tailLength && text.compare(text.size() - tailLength, tailLength, tail) == 0;
}

constexpr char kCDataKeyword[] = "[CDATA[";

}  // namespace

void Tokenizer::ScanWhitespace(unsigned char c) {
    c = TakeWhile(c, text_, IsSpaceOrNbsp);
    if (c == '<' || Ended()) {
        SetTokenNode(kKindWhitespace, token_->name, true);
        PushBack(c);
        tokenReady_ = true;
        state_ = kStateTokenStart;
        return;
    }
    // The spaces begin a text run.
    PushBack(c);
    state_ = kStateText;
}

void Tokenizer::ScanText(unsigned char c) {
    if (!token_->node) SetTokenNode(kKindText, String(), true);
    const std::size_t start = text_.size();
    c = TakeWhile(c, text_, [this](unsigned char k) { return k != '<' && k != '&' && !Ended(); });
    if (xmlMode_) CheckCharData(start);
    PushBack(c);
    tokenReady_ = true;
    state_ = kStateTokenStart;
}

void Tokenizer::CheckCharData(std::size_t start) {
    // "]]>" ends a CDATA section and nothing else (XML 1.0, 2.4). The run
    // is the text as written, between two references or tags.
    const std::string_view run = std::string_view(text_).substr(start);
    const std::size_t at = run.find("]]>");
    if (at == std::string_view::npos) return;
    // Told on its own line: the run's line ends after it were read already.
    // An entity's replacement text adds no lines.
    std::uint32_t line = line_;
    if (inclusions_.empty()) line -= static_cast<std::uint32_t>(std::count(run.begin() + at, run.end(), '\n'));
    DiagnoseMalformedAt(kDiag_CDataEndInText, line);
}

void Tokenizer::ScanEntity(unsigned char c) {
    std::string reference;
    while (IsEntityNameChar(c)) {
        reference += static_cast<char>(c);
        c = ReadChar();
    }
    text_ += reference;
    if (c != ';') {
        // No ";": the ampersand and the name are text, and the run goes on.
        if (!token_->node) SetTokenNode(kKindText, String(), true);
        DiagnoseMalformed(kDiag_UnknownEntity);
        PushBack(c);
        state_ = kStateText;
        return;
    }
    reference += ';';
    text_ += ';';
    if (DecodeCharacterReference(reference)) {
        // The character (or, beyond 255, the reference as written) begins
        // a text run.
        if (!token_->node) SetTokenNode(kKindText, String(), true);
        state_ = kStateText;
        return;
    }
    if (reference.size() >= 3 &&
        IncludeDeclaredEntity(reference.substr(1, reference.size() - 2), text_.size() - reference.size()))
        return;
    if (ExpandDeclaredEntity(reference)) {
        if (!token_->node) SetTokenNode(kKindText, String(), true);
        state_ = kStateText;
        return;
    }
    token_->name = ToString(reference);
    Dictionary* dictionary = GetDictionary();
    String replacement;
    if (!dictionary || !dictionary->FindEntityText(token_->name, replacement)) DiagnoseMalformed(kDiag_UnknownEntity);
    SetTokenNode(kKindEntityReference, token_->name, true);
    const unsigned char next = ReadChar();
    PushBack(next);
    state_ = next == '<' || next == '&' ? kStateTokenStart : kStateText;
    tokenReady_ = true;
}

bool Tokenizer::DecodeCharacterReference(const std::string& reference) {
    // "&#233;" and "&#x201C;": the character in the document's text (UTF-8
    // in XML, ISO-8859-1 in HTML); one the text cannot hold stays as
    // written, with a diagnostic, rather than be lost.
    if (reference.size() < 4) return false;
    const long code = detail::CharacterCode(std::string_view(reference).substr(1, reference.size() - 2));
    if (code < 0) return false;
    std::string character;
    if (detail::AppendCharacter(code, xmlMode_ != 0, character)) {
        text_.resize(text_.size() - reference.size());
        text_ += character;
    } else {
        DiagnoseMalformed(kDiag_CharacterTooWide);
    }
    return true;
}

bool Tokenizer::ExpandDeclaredEntity(const std::string& reference) {
    if (reference.size() < 3) return false;
    const std::string name = reference.substr(1, reference.size() - 2);
    if (!entities_.Declares(name)) {
        // A predefined entity the dictionary knows stays its reference node.
        if (!detail::SubsetEntities::IsPredefined(name)) return false;
        Dictionary* dictionary = GetDictionary();
        String text;
        if (dictionary && dictionary->FindEntityText(ToString(reference), text)) return false;
    }
    const std::size_t start = text_.size() - reference.size();
    std::string expansion;
    switch (entities_.Expand(name, expansion, !inclusions_.empty())) {
        case detail::SubsetEntities::Result::kExpanded:
            text_.resize(start);
            text_ += expansion;
            return true;
        case detail::SubsetEntities::Result::kOverLimit:
            // The reference stays in the run as written.
            DiagnoseEntityLimit();
            return true;
        case detail::SubsetEntities::Result::kUnknown:
            break;
    }
    return false;
}

bool Tokenizer::IncludeDeclaredEntity(const std::string& name, std::size_t start) {
    if (!xmlMode_ || !entities_.HoldsMarkup(name)) return false;
    if (!entities_.Balanced(name)) {
        // Not well-formed: its markup is not read, its text stays text.
        // Told once a document, like the other entity bounds.
        if (unbalancedReported_) return false;
        unbalancedReported_ = true;
        String why;
        why.Format("the markup of entity \"%s\" does not end within it; its text is kept as text", name.c_str());
        CommitText();
        ReportText(kDiag_EntityNotBalanced, token_, why);
        return false;
    }
    const std::string* text = nullptr;
    // A use read inside another's text was paid for with it; the bounds
    // of the outermost use hold for every use inside it.
    const bool paid = !inclusions_.empty();
    switch (entities_.Include(name, paid, text)) {
        case detail::SubsetEntities::Result::kExpanded:
            break;
        case detail::SubsetEntities::Result::kOverLimit:
            KeepReference();
            return true;
        case detail::SubsetEntities::Result::kUnknown:
            return false;
    }
    if (inclusions_.size() >= static_cast<std::size_t>(detail::SubsetEntities::kMaxDepth)) {
        KeepReference();
        return true;
    }
    text_.resize(start);
    inclusions_.push_back({data_, readPos_, available_});
    data_ = reinterpret_cast<const unsigned char*>(text->data());
    readPos_ = 0;
    available_ = static_cast<std::uint32_t>(text->size());
    // What the token holds already is a text run, which the included text
    // continues up to its first markup; else the included text begins a
    // token of its own.
    state_ = text_.empty() && !token_->node ? kStateTokenStart : kStateText;
    return true;
}

void Tokenizer::KeepReference() {
    // The reference stays in the run as written.
    DiagnoseEntityLimit();
    if (!token_->node) SetTokenNode(kKindText, String(), true);
    state_ = kStateText;
}

void Tokenizer::ExpandAttributeReferences(std::string& value, KeptReferences* kept) {
    if (value.find('&') == std::string::npos) return;
    detail::SubsetEntities::KeptReference note;
    // The references are views of the value as written, which the expansion
    // replaces only once it is done.
    const char* const writtenStart = value.data();
    if (kept != nullptr) {
        note = [this, kept, writtenStart](std::string_view reference) {
            NoteKeptReference(reference, static_cast<std::size_t>(reference.data() - writtenStart), *kept);
        };
    }
    if (entities_.ExpandText(value, note) == detail::SubsetEntities::Result::kOverLimit) DiagnoseEntityLimit();
}

void Tokenizer::DiagnoseEntityLimit() {
    if (entityLimitReported_) return;
    entityLimitReported_ = true;
    String why;
    why.Format("entity expansion stopped at %u bytes or %d levels; references kept as written",
               static_cast<unsigned>(detail::SubsetEntities::kMaxExpandedBytes), detail::SubsetEntities::kMaxDepth);
    CommitText();
    ReportText(kDiag_EntityLimit, token_, why);
}

void Tokenizer::ScanServerBlock(unsigned char c) {
    SetTokenNode(kKindServerBlock, String(), true);
    unsigned char previous = 0;
    while (!Ended()) {
        if (previous == '%' && c == '>') break;
        text_ += static_cast<char>(c);
        previous = c;
        c = ReadChar();
    }
    documentKind_ = kDocumentServerPage;
    tokenReady_ = true;
    state_ = kStateTokenStart;
}

void Tokenizer::ScanInstruction(unsigned char c) {
    while (IsSpace(c)) {
        text_ += static_cast<char>(c);
        c = ReadChar();
    }
    std::string target;
    while (IsNameChar(c)) {
        target += static_cast<char>(c);
        c = ReadChar();
    }
    text_ += target;
    // The XML declaration stands at the very start of a document (2.8).
    if (xmlMode_ && target == "xml" && (IsSpace(c) || c == '?') && tokensBegun_ > 1)
        DiagnoseMalformed(kDiag_LateXmlDeclaration);
    // An XML instruction ends at "?>" (XML 1.0, 2.6); its text may hold
    // ">". The XML declaration, which holds none, still ends at a ">"
    // whose "?" is missing.
    const bool endsAtMark = xmlMode_ && target != "xml";
    if (!xmlMode_ && target.compare(0, 3, "xml") == 0) SwitchToXml();
    while (c != '>' && c != ' ' && !Ended()) {
        target += static_cast<char>(c);
        text_ += static_cast<char>(c);
        c = ReadChar();
    }
    token_->name = ToString(target);
    if (xmlMode_ && target == "xml-stylesheet") {
        // Its pseudo-attributes are scanned as attributes.
        SetTokenNode(kKindDeclaration, token_->name, true);
        inInstruction_ = true;
        PushBack(c);
        state_ = kStateAttributeList;
        return;
    }
    SetTokenNode(kKindMarkupDeclaration, token_->name, true);
    const auto plain = [this](unsigned char k) { return k != '>' && !Ended(); };
    c = TakeWhile(c, text_, plain);
    while (endsAtMark && c == '>' && !EndsWith(text_, "?", 1)) {
        text_ += '>';
        c = TakeWhile(ReadChar(), text_, plain);
    }
    if (c == '>') {
        text_ += '>';
    } else {
        NoteUnterminated("a processing instruction");
    }
    tokenReady_ = true;
    state_ = kStateTokenStart;
}

void Tokenizer::ScanDeclaration(unsigned char c) {
    bool comment = false;
    if (c == '-') {
        const unsigned char next = ReadChar();
        if (next == '-') {
            comment = true;
            text_ += "--";
            token_->name = "--";
        } else {
            text_ += '-';
            c = next;
        }
    }
    std::string keyword;
    if (!comment) {
        while (IsSpace(c)) {
            text_ += static_cast<char>(c);
            c = ReadChar();
        }
        // The CDATA keyword ends at its second "[": its content may begin
        // with what would otherwise continue a keyword.
        while (IsKeywordChar(c)) {
            keyword += static_cast<char>(c);
            text_ += static_cast<char>(c);
            c = ReadChar();
            if (SameIgnoringCase(keyword, kCDataKeyword)) break;
        }
        token_->name = ToString(keyword);
    }
    SetTokenNode(kKindMarkupDeclaration, token_->name, true);
    if (comment) {
        ScanComment();
    } else if (SameIgnoringCase(keyword, kCDataKeyword)) {
        ScanCData(c);
    } else {
        // A document type's internal subset holds declarations of its own:
        // its ">" (and those in quoted literals, comments and instructions)
        // do not end the declaration, nor do quotes in a comment or
        // instruction open a literal.
        const bool doctype = SameIgnoringCase(keyword, "DOCTYPE");
        std::uint32_t depth = 0;
        unsigned char quote = 0;
        // The mark that ends the comment or instruction the subset is in.
        const char* closer = nullptr;
        // Characters that change no state are taken a run at a time: an
        // internal subset can be most of a document.
        const auto plain = [this, doctype, &quote, &depth, &closer](unsigned char k) {
            if (Ended()) return false;
            if (quote) return k != quote;
            if (closer) return k != '>';
            if (!doctype) return k != '>';
            if (depth > 0 && (k == '-' || k == '?')) return false;
            return k != '>' && k != '"' && k != '\'' && k != '[' && k != ']';
        };
        while (!Ended() && (c != '>' || depth > 0 || quote || closer)) {
            if (plain(c)) {
                c = TakeWhile(c, text_, plain);
                continue;
            }
            if (doctype) {
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (closer) {
                    if (std::string_view(text_).ends_with(std::string_view(closer, std::strlen(closer) - 1))) closer = nullptr;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']' && depth > 0) {
                    --depth;
                } else if (c == '-' && EndsWith(text_, "<!-", 3)) {
                    closer = "-->";
                } else if (c == '?' && EndsWith(text_, "<", 1)) {
                    closer = "?>";
                }
            }
            text_ += static_cast<char>(c);
            c = ReadChar();
        }
        if (c == '>') {
            text_ += '>';
        } else {
            NoteUnterminated(doctype ? "a DOCTYPE declaration" : "a markup declaration");
        }
        if (keyword == "DOCTYPE") LoadDoctype();
    }
    tokenReady_ = true;
    state_ = kStateTokenStart;
}

void Tokenizer::ScanXmlComment() {
    // "<!--" was read. An XML comment ends at the first "-->" and holds no
    // other "--" (XML 1.0, 2.5): one is told, the comment kept.
    const auto plain = [this](unsigned char k) { return k != '-' && k != '>' && !Ended(); };
    int hyphens = 0;
    bool doubled = false;
    for (unsigned char c = ReadChar(); !Ended(); c = ReadChar()) {
        if (plain(c)) {
            c = TakeWhile(c, text_, plain);
            if (Ended()) break;
            if (hyphens >= 2) doubled = true;
            hyphens = 0;
        }
        text_ += static_cast<char>(c);
        if (c == '-') {
            ++hyphens;
            continue;
        }
        if (c == '>' && hyphens >= 2) {
            if (doubled || hyphens > 2) Diagnose(kDiag_DoubleHyphen);
            return;
        }
        if (hyphens >= 2) doubled = true;
        hyphens = 0;
    }
    NoteUnterminated("a comment");
}

void Tokenizer::ScanComment() {
    if (xmlMode_) {
        ScanXmlComment();
        return;
    }
    // "<!--" was read. A nested "<!--" must close before the comment does.
    std::string body;
    int depth = 1;
    // A character of neither mark breaks any mark begun: a run of them is
    // taken whole.
    const auto plain = [this](unsigned char k) {
        return k != '<' && k != '!' && k != '-' && k != '>' && !Ended();
    };
    for (unsigned char c = ReadChar(); !Ended(); c = ReadChar()) {
        if (plain(c)) {
            c = TakeWhile(c, text_, plain);
            body.clear();
            if (Ended()) break;
        }
        body += static_cast<char>(c);
        text_ += static_cast<char>(c);
        if (EndsWith(body, "<!--", 4)) {
            ++depth;
            body.clear();
        } else if (EndsWith(body, "-->", 3)) {
            if (--depth == 0) return;
            body.clear();
        }
        // Only the last characters matter for the two marks.
        if (body.size() > 8) body.erase(0, body.size() - 4);
    }
    NoteUnterminated("a comment");
}

void Tokenizer::ScanCData(unsigned char c) {
    // The content runs to "]]>"; the token's text is the content alone.
    std::string content;
    bool closed = false;
    while (!Ended()) {
        if (c != '>') {
            c = TakeWhile(c, content, [this](unsigned char k) { return k != '>' && !Ended(); });
            continue;
        }
        if (EndsWith(content, "]]", 2)) {
            content.resize(content.size() - 2);
            closed = true;
            break;
        }
        content += static_cast<char>(c);
        c = ReadChar();
    }
    if (!closed) NoteUnterminated("a CDATA section");
    SetTokenNode(kKindCData, String(), true);
    token_->name = kCDataKeyword;
    text_ = content;
}

}  // namespace markup

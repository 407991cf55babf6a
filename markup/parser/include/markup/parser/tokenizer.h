// Tokenizer: the bytes of an HTML or XML document as tokens, one per call.
//
// While it scans it already makes each token's document-tree node through
// the tree's node factory, looks element, attribute and entity names up in
// the tree's dictionary (learning unknown names in an open dictionary in XML
// mode), hangs the attributes on their element's node and switches the
// tree's dictionary on a DOCTYPE declaration or an XML declaration. It is a
// character-driven state machine with one character of push-back over a
// 4096-byte buffer, and reports its problems as parse diagnostics.
//
// Lines are counted from 0; every byte 10 or 13 counts one (so CR LF counts
// two). A byte 0 ends the input there, with diagnostic 40.
//
// Tokens and their nodes: NextToken's token belongs to the tokenizer until
// the next call. Its node passes to whoever takes it (Token::TakeNode, or
// reading `node` and clearing it); a node still on the token when the
// tokenizer drops the token is deleted with it.
#pragma once

#include <cstdint>
#include <memory>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "markup/doc_tree.h"
#include "markup/parser/dictionary.h"
#include "markup/parser/input_decoder.h"
#include "markup/parser/namespace_scope.h"
#include "markup/parser/utf8_check.h"
#include "markup/parser/parse_diagnostics.h"
#include "markup/parser/subset_defaults.h"
#include "markup/parser/subset_entities.h"
#include "markup/parser/tag_names.h"
#include "markup/parser/token.h"
#include "markup/stream.h"
#include "markup/string.h"

namespace markup {

// What the tokenizer tells the tree builder: an XML declaration switched
// the document to XML mode.
class XmlModeListener {
  public:
    virtual ~XmlModeListener();
    virtual void EnterXmlMode() = 0;
};

class Tokenizer : public ParseErrorHandler {
  public:
    static constexpr std::uint32_t kBufferSize = 4096;
    // The packed id of the document node's address attribute (72 x 65536 + 157).
    static constexpr std::uint32_t kAddressAttributeId = 4718749;
    // A token text's buffer kept for the next token at most.
    static constexpr std::size_t kKeptTextBytes = 64 * 1024;

    // The scanning states.
    enum State : std::uint32_t {
        kStateInitial = 0,
        kStateWhitespace = 1,
        kStateText = 2,
        kStateEntity = 3,
        kStateTokenStart = 4,
        kStateAttributeValue = 5,
        kStateAttributeList = 6,
        kStateAttributeName = 7,
        kStateEndTag = 8,
        kStateServerBlock = 9,
        kStateAfterAttributeName = 10,
        kStateInstruction = 11,
        kStateDeclaration = 12,
        kStateInputEnded = 13,
        kStateFinished = 14,
    };

    Tokenizer();
    ~Tokenizer() override;

    // Binds a document: the stream (open for reading), the listener for the
    // switch to XML mode (may be null), the tree whose factory makes the
    // nodes and whose dictionary is used (may be null: then no nodes), the
    // document's name (its local path: the DOCTYPE loader resolves relative
    // system ids against it) and the XML flag. InvalidArgumentFault when a
    // stream is bound already.
    void Begin(InStream* stream, XmlModeListener* builder, DocTree* tree, const String& name,
               std::uint32_t xmlMode);
    // Unbinds the document.
    void Reset();

    // The next token, or null at the end (and once more after it); a call
    // after that raises InvalidArgumentFault. Fatal diagnostics raise their
    // faults: a stream that fails to read raises ReadFault.
    Token* NextToken();
    // Whether the stream's read failed as it would have waited (a file
    // whose reads wait for data, opened without blocking).
    bool ReadWouldWait() const { return readWouldWait_; }

    // The tree's current dictionary; null without a tree or dictionary.
    Dictionary* GetDictionary() const { return tree_ ? dictionaryCast_(tree_->Dictionary()) : nullptr; }

    // Whether an element's node keeps its whole tag's text (the default) or
    // only the text up to the end of its written name: a reader that never
    // asks for the rest (the SVG import) keeps a document's tags once, in
    // their attributes. Elements the dictionary does not name keep it all,
    // since their text names them.
    void SetKeepTagTexts(bool keep) { keepTagTexts_ = keep; }

    // The bytes the tokenizer keeps for the texts of the current token and
    // the next (its raw text, as read and as handed out, and an attribute
    // value): a text that grew past kKeptTextBytes is let go once its token
    // is done.
    std::size_t HeldTextBytes() const {
        return text_.capacity() + plainToken_.text.Capacity() + attributeValue_.capacity();
    }

    std::uint32_t DocumentKind() const { return documentKind_; }
    std::uint32_t XmlMode() const { return xmlMode_; }
    std::uint32_t State() const { return state_; }
    std::uint32_t Line() const { return line_; }
    Token* CurrentToken() const { return token_; }

  private:
    // Reading. A plain character of the buffer is taken inline; push-back,
    // line ends, a NUL, refills and the end go the long way.
    unsigned char ReadChar() {
        if (readPos_ < available_ && !pushback_ && !inputEnded_) {
            const unsigned char c = data_[readPos_];
            if (c > '\r') {
                ++readPos_;
                return c;
            }
        }
        return ReadCharSlowly();
    }
    unsigned char ReadCharSlowly();
    // The dictionary gives the element its name (DocElement::GetName does
    // not read its text).
    bool NamedByDictionary(const DocElement& element);
    // Appends c and the characters after it to `out` while keep(c) holds;
    // answers the first character it does not hold for. A run of plain
    // characters in the buffer (those ReadChar would hand out inline) is
    // taken whole rather than one call at a time.
    template <class Keep>
    unsigned char TakeWhile(unsigned char c, std::string& out, Keep keep) {
        while (keep(c)) {
            out += static_cast<char>(c);
            if (!pushback_ && !inputEnded_) {
                std::uint32_t end = readPos_;
                while (end < available_ && data_[end] > '\r' && keep(data_[end])) ++end;
                out.append(reinterpret_cast<const char*>(data_ + readPos_), end - readPos_);
                readPos_ = end;
            }
            c = ReadChar();
        }
        return c;
    }
    void PushBack(unsigned char c) {
        if (c) pushback_ = c;
    }
    bool Ended() const { return inputEnded_; }
    void EndInput();

    // Tokens.
    // The token every call but the first hands out, emptied: its texts keep
    // their buffers from token to token.
    Token* FreshToken();
    Token* MakeInitialToken();
    void DropToken();
    void CommitText();
    // Empties the current token's raw text for the next one; a buffer grown
    // past kKeptTextBytes (a long style sheet or text run) is let go, so that
    // the document's largest text is not held twice more to the end.
    void ForgetText();
    // Reports on the current token (and on the attribute, or else with the
    // value text, when given).
    void Diagnose(std::uint32_t code, const Attribute* attribute = nullptr, std::string_view value = {});
    // A fault of an XML document's form: told even when the token was told
    // of for something else, once a token. In HTML, Diagnose.
    void DiagnoseMalformed(std::uint32_t code, const Attribute* attribute = nullptr, std::string_view value = {});
    // The same, in XML, of a fault on a line of the token after its first
    // (in the value of `attribute`, when given).
    void DiagnoseMalformedAt(std::uint32_t code, std::uint32_t line, const Attribute* attribute = nullptr);
    // A "<" not followed by an element name XML takes (a space, or a name
    // that begins with a digit, "." or "-"), in XML: the name's first
    // character (0 at the end of the input).
    void CheckElementName(unsigned char first, bool spaced);
    // What the input's checks found as it was read, told once each.
    void DiagnoseInput();
    // XML text content holds no "]]>": the text run read from `start` of
    // the token's text.
    void CheckCharData(std::size_t start);
    // An attribute name of an XML tag: a namespace declaration is taken
    // into scope (told when it declares no prefix or no namespace), and a
    // prefixed name that no declaration binds yet is kept to be checked
    // once the tag has ended.
    void NoteNamespaceName(bool emptyValue);
    // The tag has ended: its element's and attributes' prefixes are bound,
    // or told.
    void CheckNamespaces();
    DocElement* MakeNode(std::uint32_t typeId, const String& name);
    void SetTokenNode(std::uint32_t typeId, const String& name, bool declaredEmpty);
    void Dispatch(unsigned char c);

    // The state handlers; c is the character that led into the state.
    void ScanWhitespace(unsigned char c);
    void ScanText(unsigned char c);
    void ScanEntity(unsigned char c);
    void ScanTokenStart(unsigned char c);
    void ScanAttributeValue(unsigned char c);
    void ScanAttributeList(unsigned char c);
    void ScanAttributeName(unsigned char c);
    void ScanEndTag(unsigned char c);
    void ScanServerBlock(unsigned char c);
    void ScanAfterAttributeName(unsigned char c);
    void ScanInstruction(unsigned char c);
    void ScanDeclaration(unsigned char c);

    // Parts of the handlers.
    void EndStartTag();
    // The "<%" ... "%>" block whose "<%" was just read.
    std::string ReadServerBlock();
    bool DecodeCharacterReference(const std::string& reference);
    // "&name;" (reference) of the subset or a predefined entity the
    // dictionary lacks, expanded into the text run; false when it is none.
    bool ExpandDeclaredEntity(const std::string& reference);
    // A declared entity whose replacement text holds markup, used in
    // content: its text is read next, as the document's own (XML 1.0
    // 4.4.2). False when it is none; an unbalanced one is told of and
    // expanded as text.
    bool IncludeDeclaredEntity(const std::string& name, std::size_t start);
    // A reference past the expansion bounds: told of, kept as written.
    void KeepReference();
    // The replacement text read up: reading goes on where it was.
    void LeaveInclusion();
    // What the references an XML attribute value keeps as written tell of
    // it, by where the first of each kind stands in the value (npos for
    // none): one to a character XML does not allow; a malformed or unknown
    // one (that the subset, XML and the dictionary do not define).
    struct KeptReferences {
        std::size_t forbiddenAt = std::string::npos;
        std::size_t unknownAt = std::string::npos;
    };
    // `at`: where the reference stands in the value as written.
    void NoteKeptReference(std::string_view reference, std::size_t at, KeptReferences& found);
    // The line of the character `at` of the current token's text (as the
    // text has grown so far).
    std::uint32_t LineInText(std::size_t at) const;
    // Entity and character references of an attribute value, in place;
    // those kept as written are noted in `kept` when given.
    void ExpandAttributeReferences(std::string& value, KeptReferences* kept = nullptr);
    // The expansion budget is spent: one diagnostic a document.
    void DiagnoseEntityLimit();
    // The input ends inside a construct of the current token ("a comment"):
    // the first one noted is told when the token ends, with the line it
    // opened on.
    void NoteUnterminated(const char* construct) {
        if (!unterminated_) unterminated_ = construct;
    }
    void NoteUnterminatedState();
    void DiagnoseUnterminated();
    void ScanComment();
    void ScanXmlComment();
    void ScanCData(unsigned char c);
    std::uint32_t ElementId(const std::string& lookup);
    // The attribute made, on the token's node.
    const Attribute* AddAttribute(String value, bool valueless, bool atTagEnd);
    std::uint32_t AttributeId(const String& name, bool valueless, bool& unknownReported);
    // Where the attribute name being read begins in the tag's text;
    // kNotWritten for a default the tag leaves out.
    static constexpr std::uint32_t kNotWritten = 0xFFFFFFFF;
    std::uint32_t attributeNameAt_ = kNotWritten;

    // Once a parse: the defaults went past the expansion budget.
    void DiagnoseDefaultsLimit();
    // The bytes in a String kept for reuse: names pass to the dictionary
    // without a buffer made for each.
    static const String& Reused(String& into, const std::string& bytes);
    // An attribute value's bytes appended to the tag's text; a long one
    // gets room for itself and the tag's end rather than the doubled
    // capacity a string's growth would give.
    void AppendToText(const std::string& value);
    // Names found in the dictionary, each with the element type id it was
    // looked up for (kNoElement for an element name): a found name keeps its
    // id while the dictionary does (learning only adds names after those
    // already there), so a document's many repeats skip the search.
    // The memory is a small table of two places per hash of the pair, the
    // one used last first: a pair finding both taken pushes out the older,
    // which is searched again when it comes back.
    static constexpr std::uint32_t kNoElement = 0xFFFFFFFF;
    struct FoundName {
        std::uint32_t elementId = 0;
        std::uint32_t id = 0;
        bool used = false;
        std::string name;
    };
    static constexpr std::size_t kFoundSlots = 256;
    // The first of the pair's two places.
    FoundName* FoundPlaces(std::uint32_t elementId, const std::string& name);
    bool KnownId(std::uint32_t elementId, const std::string& name, std::uint32_t& id);
    void RememberId(std::uint32_t elementId, const std::string& name, std::uint32_t id);
    void ForgetFoundIds();
    std::uint32_t LearnAttribute(const String& name);
    // Once a parse: a new name found the learned ids all taken.
    void DiagnoseDictionaryFull();
    void SwitchToXml();
    void LoadDoctype();
    void InstallDictionary(Dictionary* dictionary);
    // Gives the element being read the defaults the internal subset
    // declares for the attributes it omits.
    void AddDefaultAttributes();
    // Folds an XML document's line ends into LF in place; the new count.
    std::uint32_t NormalizeLineEnds(unsigned char* bytes, std::uint32_t count);

    std::uint32_t documentKind_ = 2;
    InStream* stream_ = nullptr;
    std::unique_ptr<unsigned char[]> buffer_;
    // What is being read: the buffer, or an included replacement text.
    const unsigned char* data_ = nullptr;
    std::uint32_t readPos_ = 0;
    std::uint32_t available_ = 0;
    std::uint32_t bufferSize_ = kBufferSize;
    // Converts a document in another encoding to UTF-8 as it is read.
    detail::InputDecoder decoder_;
    // The last byte read was a CR, whose LF (if one follows) goes.
    bool afterCarriageReturn_ = false;
    Token* token_ = nullptr;
    std::uint32_t state_ = kStateInitial;
    bool tokenReady_ = false;
    bool keepTagTexts_ = true;
    // The text's length at the end of a start tag's name.
    std::uint32_t nameEnd_ = 0;
    std::uint32_t selfClosing_ = 0;
    unsigned char pushback_ = 0;
    std::uint32_t line_ = 0;
    DocTree* tree_ = nullptr;
    XmlModeListener* treeBuilder_ = nullptr;
    std::unique_ptr<DictionaryEditor> editor_;
    std::uint32_t xmlMode_ = 0;
    String documentName_;
    std::string attributeName_;

    // Once the input ended every read answers the end, whatever state a
    // handler leaves behind.
    bool inputEnded_ = false;
    bool readWouldWait_ = false;
    // The raw text of the current token, kept here while it grows (a String
    // grows by a fixed step, a long text would be copied over and over).
    std::string text_;
    // The tag being scanned is an "xml-stylesheet" instruction.
    bool inInstruction_ = false;
    // The tree's dictionary came from the registry during this document, so
    // a switch gives its use back; the one the caller started with is the
    // caller's.
    bool ownsDictionaryUse_ = false;
    DictionaryCast dictionaryCast_;
    Token plainToken_;
    String nameScratch_;
    std::string attributeValue_;
    std::array<FoundName, kFoundSlots> foundIds_;
    detail::SubsetEntities entities_;
    detail::SubsetDefaults defaults_;
    // The replacement texts being read, innermost last, each with where
    // reading stood before it.
    struct Inclusion {
        const unsigned char* data = nullptr;
        std::uint32_t readPos = 0;
        std::uint32_t available = 0;
    };
    std::vector<Inclusion> inclusions_;
    const char* unterminated_ = nullptr;
    bool entityLimitReported_ = false;
    bool unbalancedReported_ = false;
    bool dictionaryFullReported_ = false;
    // Whether an XML document's bytes are UTF-8; told once, at its end.
    detail::Utf8Check utf8_;
    // A start tag was read: a DOCTYPE after it is out of place.
    bool elementSeen_ = false;
    // A DOCTYPE was read: a second one is out of place.
    bool doctypeSeen_ = false;
    // Tokens begun since the initial one: an XML declaration is the first.
    std::uint32_t tokensBegun_ = 0;
    // The current token's fault of form was told.
    bool malformedTold_ = false;
    // A byte beyond ASCII stood where the tag's scan reads a name, which it
    // does not read as one (XML takes most such characters in names): what
    // that makes of the tag's attributes tells nothing of its form.
    bool foreignName_ = false;
    // The attributes the tag being read has written.
    detail::TagNames tagNames_{text_};
    // The prefixes in scope, the length of the start tag's element prefix
    // (0 for none) and the tag's attribute names no declaration bound as
    // they were read.
    detail::NamespaceScope namespaces_;
    std::uint32_t elementPrefix_ = 0;
    std::vector<std::string> unboundNames_;
    bool forbiddenReported_ = false;
    bool encodingReported_ = false;
    bool defaultsLimitReported_ = false;
    const Dictionary* foundIn_ = nullptr;
};

}  // namespace markup

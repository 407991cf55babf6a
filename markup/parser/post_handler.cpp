// PostHandler: style elements and linked style sheets for the CSS manager.
#include "markup/parser/post_handler.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "markup/attr_element.h"
#include "markup/css_type.h"
#include "markup/doc_element.h"
#include "markup/faults.h"
#include "markup/link_target.h"
#include "markup/linked_file.h"
#include "markup/parser/dictionary_registry.h"
#include "markup/parser/dictionary.h"
#include "markup/parser/stream_manager.h"
#include "markup/parser/tokenizer.h"
#include "markup/url.h"
#include "markup/url_mapper.h"
#include "markup/xml_names.h"
#include "platform/files.h"
#include "platform/latin1_text.h"

namespace markup {

namespace {

bool CaseSensitive(const DictionaryBase* dictionary) {
    const auto* full = dynamic_cast<const Dictionary*>(dictionary);
    return full && full->CaseSensitive();
}

bool SameName(const String& a, const char* b, bool caseSensitive) {
    return (caseSensitive ? platform::lstrcmpA(a.Text(), b) : platform::lstrcmpiA(a.Text(), b)) == 0;
}

}  // namespace

PostHandler::~PostHandler() = default;

std::uint32_t PostHandler::StyleId(const DocTree& tree) {
    const DictionaryBase* dictionary = tree.Dictionary();
    if (dictionary == styleDictionary_ && dictionary) return styleId_;
    styleDictionary_ = dictionary;
    styleId_ = 0;
    if (const auto* full = dynamic_cast<const Dictionary*>(dictionary)) {
        std::uint32_t id = 0;
        if (full->ElementIdByName("style", id) == kDict_Ok) styleId_ = id;
    }
    return styleId_;
}

bool PostHandler::IsStyleElement(const DocElement& element, const DocTree& tree) {
    const std::uint32_t style = StyleId(tree);
    if (style != 0 && element.TypeId() == style) return true;
    const std::uint32_t type = element.TypeId();
    const bool fixedKind = type == kKindDeclaration || (type >= kKindPlaceholder && type <= kMaxReportedType);
    if (fixedKind || !CaseSensitive(tree.Dictionary())) return false;
    const QualifiedName name = SplitName(WrittenName(element));
    if (name.prefix.empty() || name.local != "style") return false;
    const std::string_view space = tree.Namespaces().Find(name.prefix, &element, tree.Dictionary());
    return space == kSvgNamespace || space == kXhtmlNamespace;
}

void PostHandler::Enter(Node* node, DocTree* tree) {
    auto* element = DocElement::Of(node);
    if (!element || !tree) return;
    CSSBaseManager* manager = tree->StyleManager();
    if (!manager) return;
    if (IsStyleElement(*element, *tree)) {
        manager->SetContext(node, tree);
        context_ = node;
    }
    if (element->TypeId() == kKindDeclaration) LoadLinkedStyleSheet(node, tree);
}

void PostHandler::Leave(Node* node, DocTree* tree) {
    if (node == nullptr || node != context_ || !tree || !tree->StyleManager()) return;
    // Collected at the end of the element entered last: a style element
    // around it ends with no context of its own, so that each style text is
    // counted once and a manager is asked once for the texts begun.
    context_ = nullptr;
    tree->StyleManager()->CollectStyleElements();
    ++styleTexts_;
}

namespace {

// The element's (pseudo-)attribute of that name; null when it has none.
const Attribute* NamedAttribute(const AttrElement& element, const DocTree& tree, const char* name) {
    const DictionaryBase* dictionary = tree.Dictionary();
    const bool caseSensitive = CaseSensitive(dictionary);
    for (std::uint32_t i = 0; i < element.AttributeCount(); ++i) {
        const Attribute* attribute = element.AttributeAt(i);
        if (attribute && SameName(attribute->GetName(dictionary), name, caseSensitive)) return attribute;
    }
    return nullptr;
}

// Whether a linked sheet is the document's CSS, by the pseudo-attributes of
// "Associating Style Sheets with XML documents": one whose type is absent
// or names CSS ("text/css", in any case, with or without parameters), and
// that is no alternate (alternate="yes", which a reader applies only when
// the user picks it).
bool AppliesAsCss(const AttrElement& element, const DocTree& tree) {
    if (const Attribute* type = NamedAttribute(element, tree, "type")) {
        if (!NamesCss(std::string_view(type->value.Text(), type->value.Length()))) return false;
    }
    const Attribute* alternate = NamedAttribute(element, tree, "alternate");
    return !alternate || platform::lstrcmpA(alternate->value.Text(), "yes") != 0;
}

}  // namespace

String PostHandler::LinkedFile(const AttrElement& element, const DocTree& tree, String& href,
                               String& documentFolder, const char*& refused) const {
    href.Empty();
    const Attribute* link = NamedAttribute(element, tree, "href");
    if (!link || link->value.IsEmpty()) return String();

    // The document's address is on the document node; its links resolve
    // against the folder of the file that address names. A document read
    // from no file has nothing to resolve them against.
    const AttrElement* document = AsAttrElement(tree.Root());
    const Attribute* address =
        document ? document->FindAttribute(Tokenizer::kAddressAttributeId, false) : nullptr;
    if (!address || address->value.IsEmpty()) return String();
    URLSpec base;
    if (!base.Parse(address->value)) return String();
    URLMapper& mapper = URLMapper::Instance();
    String documentFile;
    mapper.URLToLocalPath(base, documentFile, false);
    if (documentFile.IsEmpty()) return String();
    href = link->value;
    // The import reads local files only: a remote address is mapped to no
    // file (of the cache or elsewhere), and a file: URL names a local file
    // by its absolute path.
    const std::string_view written(href.Text(), href.Length());
    const LinkTarget target = ClassifyLink(written);
    if (const char* cause = UnreadLinkCause(target.kind)) {
        refused = cause;
        href = String(ShownLink(TrimLink(written)).c_str());
        return String();
    }
    documentFolder = StripFileName(documentFile);
    if (target.kind == LinkKind::kLocalFile) return String(target.path.c_str());
    String local;
    const String trimmed(std::string(TrimLink(written)).c_str());
    if (!mapper.Resolve(trimmed, base.HostRef(), documentFolder, local, false)) return String();
    return local;
}

void PostHandler::TellSheetNotRead(std::uint32_t code, const String& sheet, const char* why) {
    if (!reporter_) return;
    String text = sheet;
    text += " was not read: ";
    text += why;
    reporter_->ReportText(code, nullptr, text);
}

namespace {

// The cause of a failed open, in the words of the import's messages.
const char* OpenFailure(ReturnCodeEnum status) {
    switch (status) {
        case kErr_StreamFileNotFound:
            return "it does not exist";
        case kErr_StreamAccessDenied:
            return "it cannot be opened: permission denied";
        case kErr_StreamInvalidFile:
            return "it is not a regular file";
        default:
            return "it could not be opened";
    }
}

// The cause of a failed read.
const char* ReadFailure(ReturnCodeEnum status) {
    return status == kErr_StreamWouldWait ? platform::kReadWouldWaitCause : "it could not be read";
}

// A sheet is read this much at a time.
constexpr std::uint32_t kReadChunkBytes = 64 * 1024;

}  // namespace

void PostHandler::LoadLinkedStyleSheet(Node* node, DocTree* tree) {
    const AttrElement* element = AsAttrElement(node);
    if (!element || !tree || !tree->StyleManager()) return;
    // A sheet in another language (XSLT), or an alternate one, is not the
    // document's style: not read at all.
    if (!AppliesAsCss(*element, *tree)) return;
    String href;
    String file;
    String documentFolder;
    const char* refused = kNoFileLinkCause;
    try {
        file = LinkedFile(*element, *tree, href, documentFolder, refused);
    } catch (const InvalidArgumentFault&) {
        file.Empty();  // an address or link the URL rules refuse names no file
    }
    if (href.IsEmpty()) return;
    if (file.IsEmpty()) {
        TellSheetNotRead(kDiag_LinkedFileRefused, href, refused);
        return;
    }
    // Checked before opening: a device would be read without end, and a
    // path elsewhere on the disk is not the document's to read.
    LinkedFileIdentity identity;
    const LinkedFileCheck check = CheckLinkedFile(
        file, {documentFolder, DictionaryRegistry::Instance().Folder(), URLMapper::Instance().RootFolder()},
        kMaxLinkedSheetBytes, &identity);
    if (check != LinkedFileCheck::kReadable) {
        TellSheetNotRead(check == LinkedFileCheck::kTooLarge ? kDiag_SheetTooLarge : kDiag_LinkedFileRefused, file,
                         DescribeLinkedFileCheck(check));
        return;
    }
    // A sheet linked again, under any name, with no style text added since
    // it was is already all there: the later copy's rules would only repeat
    // the earlier's in the same place of the cascade.
    const auto added = sheetsAdded_.find(identity);
    if (added != sheetsAdded_.end() && added->second == styleTexts_) return;
    // A file another document of the same import read already is not read
    // again: its sheet is the one that document read.
    if (tree->StyleManager()->AddKnownSheet(identity)) {
        sheetsAdded_[identity] = ++styleTexts_;
        return;
    }

    StreamManager& manager = StreamManager::Instance();
    ReturnCodeEnum status = kErr_None;
    ManagedStream stream(manager, manager.OpenStream(file, status));
    if (status == kErr_None && !stream.Get()) status = kErr_OutOfMemory;
    if (status == kErr_None) status = stream.Get()->Open(-1, kStreamRead);
    if (status != kErr_None) {
        if (status == kErr_OutOfMemory) throw MemoryAllocationFault();
        TellSheetNotRead(kDiag_LinkedFileRefused, file, OpenFailure(status));
        return;
    }
    // The file may have grown since it was looked at.
    const std::int32_t length = stream.Get()->UpdateLength();
    if (length < 0 || static_cast<std::uint32_t>(length) > kMaxLinkedSheetBytes) {
        TellSheetNotRead(kDiag_SheetTooLarge, file, DescribeLinkedFileCheck(LinkedFileCheck::kTooLarge));
        return;
    }
    // Nor is a sheet read that the document's style texts have no room
    // left for, so that sheets linked in turn cost no more than their bound.
    if (!tree->StyleManager()->TakesStyleText(static_cast<std::uint32_t>(length))) return;
    // Read to its end, which its length need not show (a kernel file says
    // 0), and no further than the bound. A read that fails leaves the
    // sheet out whole: a part of it would style the document otherwise.
    String text;
    text.Reserve(static_cast<std::uint32_t>(length) + 1);
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[kReadChunkBytes]);
    if (!chunk) throw MemoryAllocationFault();
    for (;;) {
        std::uint32_t count = kReadChunkBytes;
        const ReturnCodeEnum read = stream.Get()->Read(chunk.get(), count);
        if (count > kReadChunkBytes) count = 0;
        if (count > kMaxLinkedSheetBytes - text.Length()) {
            TellSheetNotRead(kDiag_SheetTooLarge, file, DescribeLinkedFileCheck(LinkedFileCheck::kTooLarge));
            return;
        }
        text.Append(chunk.get(), count);
        // A read that gives nothing, or tells the end, is the end.
        if (read == kErr_None && count > 0) continue;
        if (read == kErr_None || read == kErr_StreamRead || read == kErr_StreamEOF) break;
        if (read == kErr_OutOfMemory) throw MemoryAllocationFault();
        TellSheetNotRead(kDiag_LinkedFileRefused, file, ReadFailure(read));
        return;
    }
    tree->StyleManager()->AddSheetText(identity, text);
    sheetsAdded_[identity] = ++styleTexts_;
}

}  // namespace markup

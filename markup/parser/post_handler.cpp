// PostHandler: style elements and linked style sheets for the CSS manager.
#include "markup/parser/post_handler.h"

#include <memory>
#include <new>
#include <string_view>

#include "markup/attr_element.h"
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
    // The context's text is collected once, at its own end: a style element
    // around it (whose context it stays, as the one entered last) would add
    // the same text again at each level, and walk it again.
    context_ = nullptr;
    tree->StyleManager()->CollectStyleElements();
    ++styleTexts_;
}

String PostHandler::LinkedFile(const AttrElement& element, const DocTree& tree, String& href,
                               String& documentFolder, const char*& refused) const {
    href.Empty();
    const DictionaryBase* dictionary = tree.Dictionary();
    const bool caseSensitive = CaseSensitive(dictionary);
    const Attribute* link = nullptr;
    for (std::uint32_t i = 0; i < element.AttributeCount() && !link; ++i) {
        const Attribute* attribute = element.AttributeAt(i);
        if (attribute && SameName(attribute->GetName(dictionary), "href", caseSensitive)) link = attribute;
    }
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
    const LinkKind kind = ClassifyLink(std::string_view(href.Text(), href.Length())).kind;
    if (kind == LinkKind::kRemote) refused = kRemoteLinkCause;
    if (kind == LinkKind::kRemote || kind == LinkKind::kNoFile) return String();
    String local;
    documentFolder = StripFileName(documentFile);
    if (!mapper.Resolve(link->value, base.HostRef(), documentFolder, local, false)) return String();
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

}  // namespace

void PostHandler::LoadLinkedStyleSheet(Node* node, DocTree* tree) {
    const AttrElement* element = AsAttrElement(node);
    if (!element || !tree || !tree->StyleManager()) return;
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
    const std::uint32_t size = static_cast<std::uint32_t>(length);
    // Nor is a sheet read that the document's style texts have no room
    // left for, so that sheets linked in turn cost no more than their bound.
    if (!tree->StyleManager()->TakesStyleText(size)) return;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1]);
    if (!buffer) throw MemoryAllocationFault();
    std::uint32_t total = 0;
    while (total < size) {
        std::uint32_t count = size - total;
        const ReturnCodeEnum read = stream.Get()->Read(buffer.get() + total, count);
        if (count == 0 || count > size - total) break;
        total += count;
        if (read != kErr_None) break;
    }
    buffer[total] = 0;
    String text;
    text.Append(buffer.get(), total);
    buffer.reset();
    tree->StyleManager()->AddStyleText(text, 0);
    sheetsAdded_[identity] = ++styleTexts_;
}

}  // namespace markup

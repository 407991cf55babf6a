// Other documents named by `use`: read once each, checked as linked files
// are, styled by their own sheets.
#include "linked_documents.h"

#include <filesystem>

#include "markup/doc_element.h"
#include "markup/link_target.h"
#include "markup/linked_file.h"
#include "markup/url_mapper.h"
#include "parse_warnings.h"
#include "platform/file_identity.h"
#include "platform/messages.h"
#include "svgimport/svg_import_handle.h"

namespace svgf::detail {

namespace {

// A path as one document's files are compared: whole, with "." and ".."
// and links resolved as far as the file exists.
std::string WholePath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? path.lexically_normal().string() : whole.string();
}

// The identity of the tree's top node above an element.
const void* TopOf(const markup::WDOMHandle& element) {
    if (element.IsNull()) return nullptr;
    const markup::Node* node = element->GetNode();
    if (node == nullptr) return nullptr;
    while (node->Parent() != nullptr) node = node->Parent();
    return node;
}

markup::WDOMHandle FirstElement(const markup::WDOMHandle& document) {
    for (markup::WDOMHandle child = document.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.GetNodeType() == markup::kDOMElementNode) return child;
    }
    return {};
}

// While a used document is parsed, the parser's own box for a parse that
// failed is held back: the failure is told once, as the document not read.
// Every other message goes on to the sink before.
class ParseFailureHeld : public platform::MessageSink {
  public:
    ParseFailureHeld() : previous_(platform::SetMessageSink(this)) {}
    ~ParseFailureHeld() override { platform::SetMessageSink(previous_); }
    ParseFailureHeld(const ParseFailureHeld&) = delete;
    ParseFailureHeld& operator=(const ParseFailureHeld&) = delete;

    void Show(platform::MessageKind kind, const std::string& title, const std::string& text) override {
        if (kind == platform::MessageKind::Error && title.empty()) return;
        platform::SetMessageSink(previous_);
        platform::ShowMessage(kind, title, text);
        platform::SetMessageSink(this);
    }

  private:
    platform::MessageSink* previous_;
};

markup::String DocumentURL(const std::string& path) {
    markup::String url;
    bool isHttp = false;
    markup::URLMapper::Instance().LocalPathToURL(url, markup::String(path.c_str()), markup::String(), false, isHttp);
    return url;
}

}  // namespace

LinkedDocuments::LinkedDocuments(const markup::WDOMHandle& document, const std::string& fileName,
                                 SVG::WVisualStyleSource& styles, const std::string& dictionaryFolder,
                                 markup::CSSDictionary& cssDictionary,
                                 std::shared_ptr<markup::style::SharedStyleTexts> styleTexts)
    : mainStyles_(styles),
      dictionaryFolder_(dictionaryFolder),
      cssDictionary_(cssDictionary),
      styleTexts_(std::move(styleTexts)) {
    main_.path = WholePath(fileName);
    main_.document = document;
    main_.root = FirstElement(document);
    folder_ = std::filesystem::path(main_.path).parent_path().string();
    if (!platform::IdentityOf(main_.path, mainIdentity_)) mainIdentity_ = {};
    byTop_[TopOf(main_.root)] = &main_;
}

LinkedDocuments::~LinkedDocuments() = default;

const std::string& LinkedDocuments::PathOf(const markup::WDOMHandle& element) {
    const auto found = byTop_.find(TopOf(element));
    return found != byTop_.end() ? found->second->path : main_.path;
}

markup::WDOMHandle LinkedDocuments::Root(const markup::WDOMHandle& from, std::string_view file) {
    // Nothing is fetched for a `use`, as for a picture or a style sheet:
    // told once, by the address as written. A file: URL names a local file.
    markup::LinkTarget target = markup::ClassifyLink(file);
    if (const char* cause = markup::UnreadLinkCause(target.kind)) {
        const std::string address = markup::ShownLink(markup::TrimLink(file));
        if (warnedAddresses_.insert(address).second) {
            platform::ShowMessage(platform::MessageKind::Warning, kImportCaption,
                                  main_.path + ": " + address + " was not read: " + cause);
        }
        return {};
    }
    // A reference is relative to the document that holds it.
    std::filesystem::path path(target.kind == markup::LinkKind::kLocalFile ? std::move(target.path)
                                                                           : std::string{markup::TrimLink(file)});
    if (path.is_relative()) path = std::filesystem::path(PathOf(from)).parent_path() / path;
    const std::string whole = WholePath(path);
    if (whole == main_.path) return main_.root;
    // A name asked for before is answered as it was, without a look at the disk.
    if (const auto asked = byPath_.find(whole); asked != byPath_.end())
        return asked->second != nullptr ? asked->second->root : markup::WDOMHandle();
    // One file under another name (a hard link) is the document read
    // under the first.
    platform::FileIdentity identity;
    const bool identified = platform::IdentityOf(whole, identity);
    if (identified) {
        if (identity == mainIdentity_) return main_.root;
        const auto known = byIdentity_.find(identity);
        if (known != byIdentity_.end()) return known->second->root;
    }
    const Document* document = Read(whole);
    if (document != nullptr && identified) byIdentity_.emplace(identity, document);
    return document != nullptr ? document->root : markup::WDOMHandle();
}

LinkedDocuments::Document* LinkedDocuments::Read(const std::string& path) {
    const auto known = byPath_.find(path);
    if (known != byPath_.end()) return known->second.get();
    std::unique_ptr<Document>& held = byPath_[path];
    // Read as an external DTD or linked style sheet is: a regular file of
    // bounded size in the document's folder.
    const markup::LinkedFileCheck check = markup::CheckLinkedFile(markup::String(path.c_str()), {markup::String(folder_.c_str())});
    if (check != markup::LinkedFileCheck::kReadable) {
        platform::ShowMessage(platform::MessageKind::Warning, kImportCaption,
                              main_.path + ": " + path + " was not read: " + markup::DescribeLinkedFileCheck(check));
        return nullptr;
    }
    auto document = std::make_unique<Document>();
    document->path = path;
    document->parser = std::make_unique<markup::WXMLParser_WepImp>();
    document->parser->Init(markup::String(dictionaryFolder_.c_str()));
    document->parser->SetKeepTagTexts(false);
    document->css = std::make_unique<markup::style::CSSManager>(cssDictionary_);
    SVG::AddPresentationAttributes(*document->css);
    document->css->ShareStyleTexts(styleTexts_);
    {
        const ParseFailureHeld held;
        document->document = document->parser->Parse(path.c_str(), document->css.get());
    }
    if (document->document.IsNull()) {
        platform::ShowMessage(platform::MessageKind::Warning, kImportCaption,
                              main_.path + ": " + path + " was not read: " +
                                  (document->parser->FailureCause().empty() ? std::string("it could not be parsed")
                                                                            : document->parser->FailureCause()));
        return nullptr;
    }
    ShowParseWarnings(document->document, path);
    document->root = FirstElement(document->document);
    if (document->root.IsNull()) return nullptr;
    document->visual = std::make_unique<markup::style::WDOMVisualDoc_WerImp>(document->document, DocumentURL(path));
    document->styles = std::make_unique<SVG::WVisualStyleSource>(*document->visual);
    for (const bool elementByElement : drawingAgain_) document->styles->BeginDrawingAgain(elementByElement);
    byTop_[TopOf(document->root)] = document.get();
    held = std::move(document);
    return held.get();
}

SVG::WVisualStyleSource& LinkedDocuments::SourceOf(const markup::WDOMHandle& element) {
    if (byPath_.empty()) return mainStyles_;
    const auto found = byTop_.find(TopOf(element));
    if (found == byTop_.end() || found->second == &main_ || !found->second->styles) return mainStyles_;
    return *found->second->styles;
}

bool LinkedDocuments::GetStyle(const markup::WDOMHandle& element, SVG::WComputedStyle* style) {
    return SourceOf(element).GetStyle(element, style);
}

void LinkedDocuments::Release(const markup::WDOMHandle& element) {
    SourceOf(element).Release(element);
}

void LinkedDocuments::BeginInstance(const markup::WDOMHandle& use, const markup::WDOMHandle& target) {
    SVG::WVisualStyleSource& useSource = SourceOf(use);
    SVG::WVisualStyleSource& targetSource = SourceOf(target);
    // Content of another document inherits from the use as it is drawn in
    // its own.
    if (&useSource == &targetSource) {
        targetSource.BeginInstance(use, target);
    } else {
        targetSource.BeginInstanceUnder(useSource.RecordOf(use), target);
    }
    instances_.push_back(&targetSource);
}

void LinkedDocuments::EndInstance() {
    if (instances_.empty()) return;
    instances_.back()->EndInstance();
    instances_.pop_back();
}

void LinkedDocuments::BeginDrawingAgain(bool elementByElement) {
    drawingAgain_.push_back(elementByElement);
    mainStyles_.BeginDrawingAgain(elementByElement);
    for (const auto& [path, document] : byPath_) {
        if (document && document->styles) document->styles->BeginDrawingAgain(elementByElement);
    }
}

void LinkedDocuments::EndDrawingAgain(bool elementByElement) {
    if (drawingAgain_.empty()) return;
    drawingAgain_.pop_back();
    mainStyles_.EndDrawingAgain(elementByElement);
    for (const auto& [path, document] : byPath_) {
        if (document && document->styles) document->styles->EndDrawingAgain(elementByElement);
    }
}

bool LinkedDocuments::AnyStyles(const std::function<bool(const markup::style::CSSManager&)>& test) const {
    for (const auto& [path, document] : byPath_) {
        if (document && document->css && test(*document->css)) return true;
    }
    return false;
}

}  // namespace svgf::detail

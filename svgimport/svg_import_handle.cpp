// One import: the markup engine set up over the host's dictionary folder, the
// document parsed and styled, the reader drawing it through the host canvas.
#include "svgimport/svg_import_handle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "markup/dtd/registry_hook.h"
#include "markup/faults.h"
#include "markup/parser/css_dictionary.h"
#include "markup/parser/dictionary_registry.h"
#include "markup/parser/xml_parser.h"
#include "markup/style/css_declaration_memo.h"
#include "markup/style/css_manager.h"
#include "markup/style/graphics_imp.h"
#include "markup/style/visual_doc.h"
#include "markup/url_mapper.h"
#include "platform/files.h"
#include "platform/font_backend.h"
#include "platform/messages.h"
#include "linked_documents.h"
#include "parse_warnings.h"
#include "request_cached_fonts.h"
#include "svgfilter/import_abi.h"
#include "svgimport/canvas.h"
#include "svgimport/document_limits.h"
#include "svgimport/matrix.h"
#include "svgimport/reader.h"
#include "svgimport/visual_styles.h"

namespace svgf {
namespace {

// The size of the buffer service 0x244 writes the folder into.
constexpr uint32_t kFolderBufferSize = 260;

// A sentence of the engines' as the tail of "FILE: ...".
std::string AsCause(std::string sentence) {
    if (!sentence.empty() && sentence.back() == '.') sentence.pop_back();
    if (!sentence.empty())
        sentence[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(sentence[0])));
    return sentence;
}

// The messages the engines show while a run is under way. A failed run shows
// one error box of its own, which says what they would have said, so they are
// held back and shown only when the run succeeds.
class HeldMessages : public platform::MessageSink {
  public:
    HeldMessages() : previous_(platform::SetMessageSink(this)) {}
    ~HeldMessages() override { Restore(); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    void Show(platform::MessageKind kind, const std::string& title, const std::string& text) override {
        // The engine names a dictionary file it could not read whole in its
        // error box's title: without all of it, styles and names go wrong.
        if (kind == platform::MessageKind::Error && !title.empty() && failedFile_.empty()) {
            failedFile_ = title;
            failure_ = AsCause(text);
        }
        held_.push_back({kind, title, text});
    }
    // The first dictionary file that could not be read whole, and why;
    // empty when none.
    const std::string& FailedFile() const { return failedFile_; }
    const std::string& Failure() const { return failure_; }
    // The run succeeded: what was held is shown.
    void Release() {
        Restore();
        for (const auto& entry : held_) platform::ShowMessage(entry.kind, entry.title, entry.text);
    }
    // The run failed: only its own error box is shown.
    void Fail(const std::string& text) {
        Restore();
        platform::ShowMessage(platform::MessageKind::Error, kImportCaption, text);
    }

  private:
    void Restore() {
        if (restored_) return;
        restored_ = true;
        platform::SetMessageSink(previous_);
    }

    platform::MessageSink* previous_;
    bool restored_ = false;
    std::vector<platform::RecordingMessageSink::Entry> held_;
    std::string failedFile_;
    std::string failure_;
};

// Why a dictionary file that the engine could not open did not open, in
// the system's words ("no such file or directory", "it is a folder").
std::string DictionaryOpenProblem(const std::string& path) {
    platform::ReadOpenProblem problem = platform::ReadOpenProblem::kNone;
    const int fd = platform::OpenRegularFile(path.c_str(), &problem);
    switch (problem) {
        case platform::ReadOpenProblem::kNone:
            ::close(fd);
            return "it could not be opened";
        case platform::ReadOpenProblem::kFolder:
            return "it is a folder";
        case platform::ReadOpenProblem::kNotRegular:
            return "it is not a regular file";
        default:
            return AsCause(std::strerror(errno));
    }
}

// The host's folder of markup dictionaries, ending in its separator; empty
// when the host names none.
std::string DictionaryFolder(const FilterContext& context) {
    const auto folderOf = service<svc::DictionaryFolderFn>(context.services, svc::kDictionaryFolder);
    if (folderOf == nullptr) return {};
    char buffer[kFolderBufferSize] = {};
    if (folderOf(buffer, kFolderBufferSize) == 0) return {};
    buffer[kFolderBufferSize - 1] = '\0';
    std::string folder = buffer;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

// A relative file name as a path from the root, through the working
// directory; any other name as it is.
std::string FromWorkingDirectory(const char* fileName) {
    std::string name = fileName;
    if (name.empty() || name[0] == '/' || name.find("://") != std::string::npos) return name;
    char folder[4096];
    if (::getcwd(folder, sizeof folder) == nullptr) return name;
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    return path + name;
}

// The document's URL, the base of its relative references; empty when the
// URL mapper gives none.
markup::String DocumentURL(const char* fileName) {
    markup::String url;
    bool isHttp = false;
    markup::URLMapper::Instance().LocalPathToURL(url, markup::String(fileName), markup::String(), false,
                                                 isHttp);
    return url;
}

// The run's steps; `cause` says why when it answers 0. Objects are declared
// so that each goes before what it refers to: the canvas before the reader
// and the zoom manager, the styles before the document, the document before
// the parser that made it and the CSS manager its tree keeps, the graphics
// back end and its fonts last.
// A failure about another file than the document (a dictionary) names it in
// `causeFile`.
int32_t ImportDocument(FilterContext& context, SvgImportHandle* handle, const HeldMessages& held,
                       std::string& cause, std::string& causeFile) {
    if (context.fileName == nullptr || context.fileName[0] == '\0') {
        cause = "the host named no document to import";
        return 0;
    }
    // A device or a pipe would be read without end; a document beyond the
    // bound is refused before it is read. A name that is no file here is
    // the parser's to open or refuse.
    // stat64: a 32-bit build's stat fails on a size past 2 GB or a large
    // inode number alike.
    struct stat64 st {};
    const bool known = ::stat64(context.fileName, &st) == 0;
    const std::string tooLarge =
        "it is larger than the " + std::to_string(kMaxDocumentBytes >> 20) + " MB the import reads";
    if (known) {
        if (S_ISDIR(st.st_mode)) {
            cause = "it is a folder";
            return 0;
        }
        if (!S_ISREG(st.st_mode)) {
            cause = "it is not a regular file";
            return 0;
        }
        if (st.st_size > kMaxDocumentBytes) {
            cause = tooLarge;
            return 0;
        }
    }
    // A compressed document counts the bytes it inflates to.
    if (known) {
        cause = CompressedDocumentProblem(context.fileName);
        if (!cause.empty()) return 0;
    }
    const std::string folder = DictionaryFolder(context);
    if (folder.empty()) {
        cause = "the host named no folder of markup dictionaries";
        return 0;
    }

    markup::dtd::InstallRegistryCompiler();
    detail::RequestCachedFonts fonts(platform::SystemFontBackend());
    markup::style::GraphicsImp graphics(fonts);
    graphics.UseCssUnits(true);
    std::unique_ptr<markup::style::CSSManager> css;
    auto parser = std::make_unique<markup::WXMLParser_WepImp>();
    parser->Init(markup::String(folder.c_str()));
    // Nothing the import reads needs a tag's text past the element's name.
    parser->SetKeepTagTexts(false);
    // The registry loaded the CSS dictionary from the folder; without all
    // of it no style could be read, and every element would draw black.
    markup::CSSDictionary* cssDictionary = markup::DictionaryRegistry::Instance().CSS();
    if (!held.FailedFile().empty()) {
        causeFile = held.FailedFile();
        cause = held.Failure();
        return 0;
    }
    if (cssDictionary == nullptr || cssDictionary->LoadStatus() != markup::kErr_None ||
        cssDictionary->Properties().EntryCount() == 0) {
        causeFile = folder + markup::CSSDictionary::kFileName;
        cause = "cannot open the CSS dictionary: " + DictionaryOpenProblem(causeFile);
        return 0;
    }
    css = std::make_unique<markup::style::CSSManager>(*cssDictionary);
    SVG::AddPresentationAttributes(*css);
    // The documents a `use` names share the drawing's style texts: a sheet
    // they all link is read once, and the bound holds for them all.
    const auto styleTexts = std::make_shared<markup::style::SharedStyleTexts>();
    css->ShareStyleTexts(styleTexts);

    // Named from the working directory, so that the files it links to
    // (a DTD, a style sheet) resolve against a folder, ".." included.
    markup::WDOMHandle document = parser->Parse(FromWorkingDirectory(context.fileName).c_str(), css.get());
    if (document.IsNull()) {
        cause = parser->FailureCause().empty() ? "the document could not be parsed" : parser->FailureCause();
        return 0;
    }
    detail::ShowParseWarnings(document, context.fileName);

    markup::style::WDOMVisualDoc_WerImp visual(document, DocumentURL(context.fileName));
    SVG::WVisualStyleSource styles(visual);
    detail::LinkedDocuments linked(document, context.fileName, styles, folder, *cssDictionary, styleTexts);
    SVG::WParser reader(document, &linked);
    reader.SetLinkedDocuments(&linked);
    SVG::WZoomMgr zoom;
    zoom.SetDocumentSize(reader.Width(), reader.Height());
    int32_t drawn = 0;
    std::vector<std::string> leftOut;
    {
        // The canvas holds the host's callback record from here to its end,
        // also for a document the reader refuses.
        SVG::WCanvas_UDI canvas(context.hostHandle, nullptr, handle, &zoom, context.colourHandle, &reader,
                                &context);
        drawn = reader.Parse(&canvas);
        leftOut = canvas.DescribeLeftOut();
    }
    // The drawing's page, measured where the root gives no size, for the
    // host to lay its page by: the user space's origin is its upper left.
    if (reader.Rooted() && reader.Width() > 0 && reader.Height() > 0)
        context.pageRect = HostRect{0, reader.Height(), reader.Width(), 0};
    // Every bound the drawing met is told: content left out is never silent.
    for (const std::string& line : reader.DescribeLimitsMet()) leftOut.push_back(line);
    using markup::style::CSSManager;
    const auto styled = [&](const std::function<bool(const CSSManager&)>& test) {
        return test(*css) || linked.AnyStyles(test);
    };
    if (styled([](const CSSManager& manager) { return manager.MatchesCut(); })) {
        using markup::style::CSSStyleSheet;
        leftOut.push_back("matching style rules to elements stopped at its budget (" +
                          std::to_string(CSSStyleSheet::kMatchesGranted) +
                          " tests beyond what each element is granted: " +
                          std::to_string(CSSStyleSheet::kMatchesPerElement) + " and " +
                          std::to_string(CSSStyleSheet::kMatchesPerCandidate) +
                          " for each rule it is offered, at most " +
                          std::to_string(CSSStyleSheet::kMostMatchesPerElement) +
                          "); the elements styled after that took none of the sheets' rules");
    }
    if (styled([](const CSSManager& manager) { return manager.DeclarationsCut(); })) {
        leftOut.push_back("a style rule's declarations are read up to " +
                          std::to_string(markup::style::CSSStyleSheet::kMostBlockBytes) +
                          " bytes into its block: those ending past them were left out");
    }
    if (styled([](const CSSManager& manager) { return manager.SelectorsCut(); })) {
        leftOut.push_back("a style rule's selector group is read up to " +
                          std::to_string(markup::style::CSSStyleSheet::kMostBlockBytes) +
                          " bytes: the selectors ending past them were left out");
    }
    if (styled([](const CSSManager& manager) { return manager.StyleTextsCut(); })) {
        leftOut.push_back("a document's style elements and linked style sheets are read up to " +
                          std::to_string(CSSManager::kMostStyleTextBytes) +
                          " bytes in all: those that would pass them were left out");
    }
    if (styled([](const CSSManager& manager) { return manager.AttributeTextsCut(); })) {
        leftOut.push_back("style and presentation attributes are read up to " +
                          std::to_string(markup::style::detail::DeclarationMemo::kMostTextBytes) +
                          " bytes: a longer presentation attribute was left out, a longer style attribute cut "
                          "after its last declaration within them");
    }
    if (fonts.FamilySearchesCut()) {
        leftOut.push_back("font families were looked for by their own installed faces only past the first " +
                          std::to_string(detail::FamilyFacesCache::kMostSearched) +
                          " names: no face of the same metrics bound in the place of a family not installed was "
                          "sought for the others");
    }
    for (const std::string& line : leftOut) {
        platform::ShowMessage(platform::MessageKind::Warning, kImportCaption,
                              std::string(context.fileName) + ": " + line);
    }
    if (!reader.Rooted()) {
        cause = AsCause(SVG::DescribeReadStatus(reader.Status()));
    } else if (drawn == 0) {
        cause = "the drawing could not be drawn";
    }
    return drawn;
}

void CloseDocumentHandle(FilterContext& context) {
    if (context.fileHandle == 0) return;
    ::close(static_cast<int>(context.fileHandle));
    context.fileHandle = 0;
}

}  // namespace

int32_t SvgImportHandle::Run(FilterContext& context) {
    (void)field_;
    CloseDocumentHandle(context);
    HeldMessages messages;
    std::string cause;
    std::string causeFile;
    int32_t result = 0;
    // The engines' faults end the run here, after the objects it made are
    // gone and the host has its callback record back.
    try {
        result = ImportDocument(context, this, messages, cause, causeFile);
    } catch (const std::bad_alloc&) {
        context.errorCode = kErrNoMemory;
        cause = "there was not enough memory";
    } catch (const markup::MemoryAllocationFault&) {
        context.errorCode = kErrNoMemory;
        cause = "there was not enough memory";
    } catch (const SVG::WParserException&) {
        cause = "its element tree could not be read";
    } catch (const markup::Fault&) {
        cause = "the markup engine met an internal error";
    } catch (...) {
        cause = "an unexpected error stopped the import";
    }
    // A dictionary a document type named (the document's or one a `use`
    // reads) that could not be read whole fails the run as the CSS
    // dictionary does; whatever else went wrong then followed from it.
    if (!messages.FailedFile().empty()) {
        result = 0;
        causeFile = messages.FailedFile();
        cause = messages.Failure();
    }
    if (result != 0) {
        messages.Release();
        return result;
    }
    if (cause.empty()) cause = "the document could not be imported";
    const bool named = context.fileName != nullptr && context.fileName[0] != '\0';
    if (!causeFile.empty()) {
        messages.Fail(causeFile + ": " + cause);
    } else {
        messages.Fail(named ? std::string(context.fileName) + ": " + cause : cause);
    }
    return 0;
}

}  // namespace svgf

// The other documents an import's `use` elements name ("parts.svg#wheel"):
// each read once, under the rules of the files a document links (a regular
// file of bounded size in the drawn document's folder), parsed and styled
// by its own style sheets; and the styles of every document read, each
// element's from its own document's source.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "markup/parser/css_dictionary.h"
#include "markup/parser/dom/dom_handle.h"
#include "markup/parser/xml_parser.h"
#include "markup/style/css_manager.h"
#include "platform/file_identity.h"
#include "markup/style/visual_doc.h"
#include "svgimport/reader.h"
#include "svgimport/visual_styles.h"

namespace svgf::detail {

class LinkedDocuments final : public SVG::WLinkedDocuments, public SVG::WStyleSource {
  public:
    // The drawn document, its file name and its styles; the dictionary
    // folder and CSS dictionary the other documents are parsed with. All
    // must outlive this.
    // The documents read share `styleTexts` with the drawn one.
    LinkedDocuments(const markup::WDOMHandle& document, const std::string& fileName, SVG::WVisualStyleSource& styles,
                    const std::string& dictionaryFolder, markup::CSSDictionary& cssDictionary,
                    std::shared_ptr<markup::style::SharedStyleTexts> styleTexts);
    ~LinkedDocuments() override;

    markup::WDOMHandle Root(const markup::WDOMHandle& from, std::string_view file) override;

    bool GetStyle(const markup::WDOMHandle& element, SVG::WComputedStyle* style) override;
    void Release(const markup::WDOMHandle& element) override;
    void BeginInstance(const markup::WDOMHandle& use, const markup::WDOMHandle& target) override;
    void EndInstance() override;
    // Told to every document's source, one read meanwhile too.
    void BeginDrawingAgain(bool elementByElement) override;
    void EndDrawingAgain(bool elementByElement) override;

    // Whether the CSS manager of a document read here answers `test`
    // (its sheets ran out of their matching budget, its attributes' texts
    // were cut).
    bool AnyStyles(const std::function<bool(const markup::style::CSSManager&)>& test) const;

  private:
    // One document read: declared so that each part goes before what it
    // refers to (the styles before the document, the document before the
    // CSS manager its tree keeps and the parser that made it).
    struct Document {
        std::string path;
        std::unique_ptr<markup::WXMLParser_WepImp> parser;
        std::unique_ptr<markup::style::CSSManager> css;
        markup::WDOMHandle document;
        markup::WDOMHandle root;
        std::unique_ptr<markup::style::WDOMVisualDoc_WerImp> visual;
        std::unique_ptr<SVG::WVisualStyleSource> styles;
    };
    // The document read from `path` (a whole path), read now when it was
    // not; null when it cannot be read.
    Document* Read(const std::string& path);
    // The source of the document that holds the element.
    SVG::WVisualStyleSource& SourceOf(const markup::WDOMHandle& element);
    // The file of the document that holds the element.
    const std::string& PathOf(const markup::WDOMHandle& element);

    Document main_;
    SVG::WVisualStyleSource& mainStyles_;
    std::string folder_;  // the drawn document's folder, the one files are read from
    std::string dictionaryFolder_;
    markup::CSSDictionary& cssDictionary_;
    std::shared_ptr<markup::style::SharedStyleTexts> styleTexts_;
    // Every path asked for, with its document (null: not read), and the
    // documents by the identity of their tree's top node.
    std::map<std::string, std::unique_ptr<Document>> byPath_;
    std::map<const void*, Document*> byTop_;
    // The documents read by the files they are, and the drawn one's file
    // (all zero when it has none).
    std::map<platform::FileIdentity, const Document*> byIdentity_;
    platform::FileIdentity mainIdentity_;
    // The addresses of no local file told of, each once.
    std::set<std::string> warnedAddresses_;
    // Each open instance's source.
    std::vector<SVG::WVisualStyleSource*> instances_;
    // The drawing-again scopes open, whether each is element by element.
    std::vector<bool> drawingAgain_;
};

}  // namespace svgf::detail

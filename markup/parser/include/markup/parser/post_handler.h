// PostHandler: what the walk over a finished document hands the CSS manager.
//
// The text of "style" elements (the manager collects it when the element's
// walk ends) and the style sheets that elements of type 87 link (in XML the
// "xml-stylesheet" instruction) go to the manager the tree holds, in
// document order. A tree without a manager is walked to no effect.
#pragma once

#include <cstdint>
#include <map>

#include "markup/attr_element.h"
#include "markup/doc_tree.h"
#include "markup/linked_file.h"
#include "markup/node.h"
#include "markup/parser/parse_diagnostics.h"
#include "markup/string.h"

namespace markup {

class PostHandler {
  public:
    // A linked sheet larger than this is skipped (diagnostic 42), never
    // read whole.
    static constexpr std::uint32_t kMaxLinkedSheetBytes = 16u << 20;

    PostHandler() = default;
    virtual ~PostHandler();
    PostHandler(const PostHandler&) = delete;
    PostHandler& operator=(const PostHandler&) = delete;

    // Before the node's children: a "style" element becomes the manager's
    // context; a type-87 element's linked sheet is read and added.
    void Enter(Node* node, DocTree* tree);
    // After them: the context's text is collected when the node is the
    // context, once (a style element that holds another, the context after
    // it, adds nothing more).
    void Leave(Node* node, DocTree* tree);
    // Reads the sheet the node's "href" names, resolved against the
    // document's address, and adds it as one style text. A node without an
    // href, or a document read from no file, adds nothing. Only a regular
    // file within the document's folder, the dictionary folder or the URL
    // mapper's cache is opened; a link that maps to no file, a remote one
    // (told by its address: the import reads local files only), a file that
    // is missing, lies elsewhere or is no regular file is told (diagnostic
    // 43, its value "FILE was not read: CAUSE"), as is one too large (42). A
    // file already added, by whatever name, is not read again while no other
    // style text has come after it.
    void LoadLinkedStyleSheet(Node* node, DocTree* tree);

    // Where a sheet not read is reported; may be null.
    void SetReporter(ParseErrorHandler* reporter) { reporter_ = reporter; }
    // Forgets the style id looked up for the last tree's dictionary and the
    // sheets the last document added.
    void Reset() {
        styleDictionary_ = nullptr;
        sheetsAdded_.clear();
        styleTexts_ = 0;
        context_ = nullptr;
    }

  private:
    // The id of "style" in the tree's dictionary; 0 when it has none.
    std::uint32_t StyleId(const DocTree& tree);
    // A style element: of that id, or in XML written with a prefix bound to
    // the SVG or XHTML namespace (`svg:style`).
    bool IsStyleElement(const DocElement& element, const DocTree& tree);
    // The local file the node's href names, or empty; `refused`, which the
    // caller sets to kNoFileLinkCause, becomes the cause for a link of a
    // kind that is not read (remote, a data: URI). `href` is set to the
    // link as written (as messages show it, for one not read) when the
    // document has an address to resolve it against, and documentFolder to
    // the folder of the document's own file.
    String LinkedFile(const AttrElement& element, const DocTree& tree, String& href, String& documentFolder,
                      const char*& refused) const;
    void TellSheetNotRead(std::uint32_t code, const String& sheet, const char* why);

    ParseErrorHandler* reporter_ = nullptr;
    // The style element last made the manager's context, until its text is
    // collected.
    const Node* context_ = nullptr;
    const DictionaryBase* styleDictionary_ = nullptr;
    std::uint32_t styleId_ = 0;
    // Style texts handed to the manager so far, and the linked files added,
    // each with the count when it was.
    std::uint64_t styleTexts_ = 0;
    std::map<LinkedFileIdentity, std::uint64_t> sheetsAdded_;
};

}  // namespace markup

// The pieces of a text: its character data gathered element by element,
// with the blanks the DOM's steps pass over and the lists and textLength
// of the elements that hold them.
#include "text_pieces.h"

#include <cmath>

#include "markup/doc_element.h"
#include "reader_detail.h"

namespace SVG::detail {

using markup::WDOMHandle;

namespace {

// A text node's data is the text of the whole run of text and entity nodes
// that starts with it, and the sibling steps still land on each of the
// run's other nodes: how many nodes the run holds (0 for a node of another
// DOM).
uint32_t RunLength(const WDOMHandle& text) {
    uint32_t count = 0;
    for (const markup::Node* node = text.Get()->GetNode(); node; node = node->NextSibling()) {
        const markup::DocElement* element = markup::DocElement::Of(node);
        if (!element || (element->TypeId() != markup::kKindText && element->TypeId() != markup::kKindEntityReference))
            break;
        ++count;
    }
    return count;
}

bool IsTextNode(uint16_t type) {
    return type == markup::kDOMTextNode || type == markup::kDOMCDATASectionNode;
}

// A whitespace node before markup, and a CDATA section (which this DOM
// hands out as an element), are character data of a text too.
bool LiteralText(const WDOMHandle& node, std::string& out) {
    const markup::DocElement* element =
        node.Get() != nullptr ? markup::DocElement::Of(node.Get()->GetNode()) : nullptr;
    if (element == nullptr ||
        (element->TypeId() != markup::kKindWhitespace && element->TypeId() != markup::kKindCData))
        return false;
    out.assign(element->Text().Text() != nullptr ? element->Text().Text() : "", element->Text().Length());
    return true;
}

// The DOM's first-child and next-sibling steps pass over a whitespace
// node (blanks before markup), which is character data of a text too: the
// blanks of `raw`, the tree node such a step starts at, when it is one.
std::string_view PassedBlanks(const markup::Node* raw) {
    const markup::DocElement* element = raw != nullptr ? markup::DocElement::Of(raw) : nullptr;
    if (element == nullptr || element->TypeId() != markup::kKindWhitespace || element->Text().Text() == nullptr)
        return {};
    return {element->Text().Text(), element->Text().Length()};
}

// The tree node a handle wraps (none for a node of another DOM).
const markup::Node* TreeNodeOf(const WDOMHandle& node) {
    return node.Get() != nullptr ? node.Get()->GetNode() : nullptr;
}

// The blanks the step to the node's first child passes over.
std::string_view BlanksBeforeFirst(const WDOMHandle& parent) {
    const markup::Node* node = TreeNodeOf(parent);
    return PassedBlanks(node != nullptr ? node->FirstChild() : nullptr);
}

// The blanks the step to the node's next sibling passes over.
std::string_view BlanksAfter(const WDOMHandle& child) {
    const markup::Node* node = TreeNodeOf(child);
    return PassedBlanks(node != nullptr ? node->NextSibling() : nullptr);
}

}  // namespace

void PieceCollector::Collect(const WDOMHandle& node, uint32_t owner, int depth, double size) {
    if (depth > WParser::kMaxDepth) {
        tooDeep = true;
        return;
    }
    const bool preserve = PreservesSpace(node);
    AddBlanks(node, BlanksBeforeFirst(node), preserve, owner);
    for (WDOMHandle child = node.GetFirstChild(); !child.IsNull();
         AddBlanks(node, BlanksAfter(child), preserve, owner), child = child.GetNextSibling()) {
        const uint16_t type = child.GetNodeType();
        std::string blank;
        if (IsTextNode(type)) {
            Add(node, std::string(child.GetData().View()), preserve, owner);
            // The run's other nodes gave their text already.
            for (uint32_t joined = RunLength(child); joined > 1 && !child.GetNextSibling().IsNull(); --joined)
                child = child.GetNextSibling();
            continue;
        }
        if (LiteralText(child, blank)) {
            Add(node, std::move(blank), preserve, owner);
            continue;
        }
        if (type != markup::kDOMElementNode) continue;
        // Elements of other namespaces, and their content, are not
        // rendered.
        const std::string name = reader_.SvgName(child);
        const bool placed = name == "tspan" || name == "tref";
        if (!placed && name != "a" && name != "textPath") continue;  // desc, title and others draw nothing
        // An element whose display is none is not there: its characters
        // take no room and no values of the lists around them.
        const std::optional<ShownSpan> shown = shown_(child, size);
        if (!shown) continue;
        const double childSize = shown->size;
        anchored = anchored || shown->anchored;
        const size_t firstPiece = pieces.size();
        const uint32_t inner =
            placed ? positions.Open(Attributes(child), owner, pieces.size(), childSize) : owner;
        if (name == "tref") {
            const Attributes attributes(child);
            const std::string_view* href = attributes.Href();
            const WDOMHandle target = href != nullptr ? reader_.ResolveHref(*href) : WDOMHandle();
            if (!target.IsNull()) {
                std::string data;
                AppendCharacterData(target, data, depth + 1);
                Add(child, std::move(data), PreservesSpace(child), inner);
            }
        } else if (name == "textPath") {
            // Its characters go along its path, a nested one's along
            // the nested path.
            const uint32_t outer = path_;
            path_ = static_cast<uint32_t>(paths.size());
            paths.push_back({child, childSize});
            Collect(child, inner, depth + 1, childSize);
            path_ = outer;
        } else {
            Collect(child, inner, depth + 1, childSize);
        }
        done_(child);
        if (inner != owner) positions.Close(inner, pieces.size());
        if (placed) Fit(Attributes(child), firstPiece);
    }
}

void PieceCollector::Fit(const Attributes& attributes, size_t firstPiece) {
    const std::string_view* written = attributes.FindName("textLength");
    if (written == nullptr) return;
    const WLength length = ParseLength(*written);
    if (length.kind == unit::kNone || !std::isfinite(length.value) || length.value < 0) return;
    const std::string_view* adjust = attributes.FindName("lengthAdjust");
    fitted.push_back({firstPiece, pieces.size(), length, adjust != nullptr && *adjust == "spacingAndGlyphs"});
}

void PieceCollector::Add(const WDOMHandle& element, std::string text, bool preserve, uint32_t owner) {
    pieces.push_back({element, owner, path_});
    stretches.push_back({std::move(text), preserve});
}

void PieceCollector::AddBlanks(const WDOMHandle& element, std::string_view blanks, bool preserve, uint32_t owner) {
    if (!blanks.empty()) Add(element, std::string(blanks), preserve, owner);
}

void PieceCollector::AppendCharacterData(const WDOMHandle& node, std::string& out, int depth) {
    if (depth > WParser::kMaxDepth) {
        tooDeep = true;
        return;
    }
    out += BlanksBeforeFirst(node);
    for (WDOMHandle child = node.GetFirstChild(); !child.IsNull();
         out += BlanksAfter(child), child = child.GetNextSibling()) {
        const uint16_t type = child.GetNodeType();
        std::string blank;
        if (IsTextNode(type)) {
            out += child.GetData().View();
            for (uint32_t joined = RunLength(child); joined > 1 && !child.GetNextSibling().IsNull(); --joined)
                child = child.GetNextSibling();
        } else if (LiteralText(child, blank)) {
            out += blank;
        } else if (type == markup::kDOMElementNode) {
            AppendCharacterData(child, out, depth + 1);
        }
    }
}

}  // namespace SVG::detail

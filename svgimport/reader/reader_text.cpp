// The text builder: a `text` element's characters as host text runs. Each
// stretch of characters (the text's own, each `tspan`'s, each `tref`'s) is
// a run in its element's style. The x, y, dx, dy and rotate lists of the
// text and its spans give values to single characters: a character with a
// value of its own starts a run of its own there, and the run goes on
// through the characters that have none, following the run before by its
// measured advance. A turned character is a run alone, turned about its
// origin. letter-spacing and word-spacing widen the advance of each
// character (of each space) they follow, which then ends its run: a host
// places a run's characters by its own advances. A span's baseline-shift,
// added to those of the spans around it, lifts its runs off the text's
// baseline without moving the pen. `text-anchor` moves the runs of each
// chunk (the runs from one absolute position to the next) back by the
// chunk's whole advance or half of it, the spacing after its last
// character left out. An element's textLength widens (or narrows) the
// room between its characters, or its glyphs, to that length. The
// characters of a `textPath` are runs of one character each, set along
// the path it names.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "markup/doc_element.h"
#include "svgimport/byte_runs.h"
#include "svgimport/path_measure.h"
#include "reader_detail.h"
#include "text_direction.h"
#include "text_positions.h"
#include "text_space.h"

namespace SVG {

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

constexpr uint32_t kNoPath = UINT32_MAX;

// One stretch of characters: the element whose style it takes, the
// innermost element whose lists give its characters their values and the
// `textPath` it lies on.
struct Piece {
    WDOMHandle element;
    uint32_t owner = detail::TextPositions::kNone;
    uint32_t path = kNoPath;
};

// The character data of an element and its descendants, in order (what a
// `tref` takes of the element it names).
void AppendCharacterData(const WDOMHandle& node, std::string& out, int depth) {
    if (depth > WParser::kMaxDepth) return;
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

// Gathers the text's stretches and the lists of the elements they lie in.
class PieceCollector {
  public:
    // `shown` answers a span's font size (its parent's given), none when
    // its display is none; `done` is told of each span whose content was
    // gathered (asking for the styles inside it made its record again, and
    // a text of many spans would hold them all).
    PieceCollector(const WParser& reader, std::function<std::optional<double>(const WDOMHandle&, double)> shown,
                   std::function<void(const WDOMHandle&)> done)
        : reader_(reader), shown_(std::move(shown)), done_(std::move(done)) {}

    // `size` is the node's font size in user units: em and ex of its
    // spans' lists count from the span's own.
    void Collect(const WDOMHandle& node, uint32_t owner, int depth, double size) {
        if (depth > WParser::kMaxDepth) return;
        const bool preserve = detail::PreservesSpace(node);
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
            const std::optional<double> childSize = shown_(child, size);
            if (!childSize) continue;
            const size_t firstPiece = pieces.size();
            const uint32_t inner =
                placed ? positions.Open(detail::Attributes(child), owner, pieces.size(), *childSize) : owner;
            if (name == "tref") {
                const detail::Attributes attributes(child);
                const std::string_view* href = attributes.Href();
                const WDOMHandle target = href != nullptr ? reader_.ResolveHref(*href) : WDOMHandle();
                if (!target.IsNull()) {
                    std::string data;
                    AppendCharacterData(target, data, depth + 1);
                    Add(child, std::move(data), detail::PreservesSpace(child), inner);
                }
            } else if (name == "textPath") {
                // Its characters go along its path, a nested one's along
                // the nested path.
                const uint32_t outer = path_;
                path_ = static_cast<uint32_t>(paths.size());
                paths.push_back({child, *childSize});
                Collect(child, inner, depth + 1, *childSize);
                path_ = outer;
            } else {
                Collect(child, inner, depth + 1, *childSize);
            }
            done_(child);
            if (inner != owner) positions.Close(inner, pieces.size());
            if (placed) Fit(detail::Attributes(child), firstPiece);
        }
    }

    std::vector<Piece> pieces;
    std::vector<detail::SpacedText> stretches;
    detail::TextPositions positions;
    // Each textPath and its font size in user units.
    struct PathElement {
        WDOMHandle element;
        double fontSize = 0;
    };
    std::vector<PathElement> paths;
    // An element with a textLength: its pieces, the length and whether its
    // glyphs stretch to it (else the room between its characters does).
    struct Fitted {
        size_t firstPiece = 0, endPiece = 0;
        WLength length;
        bool glyphs = false;
    };
    std::vector<Fitted> fitted;

    // Notes the element's textLength, its pieces those from `firstPiece`
    // to the end so far.
    void Fit(const detail::Attributes& attributes, size_t firstPiece) {
        const std::string_view* written = attributes.FindName("textLength");
        if (written == nullptr) return;
        const WLength length = ParseLength(*written);
        if (length.kind == unit::kNone || !std::isfinite(length.value) || length.value < 0) return;
        const std::string_view* adjust = attributes.FindName("lengthAdjust");
        fitted.push_back({firstPiece, pieces.size(), length, adjust != nullptr && *adjust == "spacingAndGlyphs"});
    }

  private:
    void Add(const WDOMHandle& element, std::string text, bool preserve, uint32_t owner) {
        pieces.push_back({element, owner, path_});
        stretches.push_back({std::move(text), preserve});
    }

    void AddBlanks(const WDOMHandle& element, std::string_view blanks, bool preserve, uint32_t owner) {
        if (!blanks.empty()) Add(element, std::string(blanks), preserve, owner);
    }

    const WParser& reader_;
    const std::function<std::optional<double>(const WDOMHandle&, double)> shown_;
    const std::function<void(const WDOMHandle&)> done_;
    uint32_t path_ = kNoPath;
};

// A run laid out in the text's user space: bytes of its piece's text.
struct Run {
    size_t piece = 0;
    size_t begin = 0, length = 0;
    WPoint at;
    double advance = 0;
    std::optional<double> rotate;
    bool onPath = false;  // placed along a path, its advance given
    bool measured = false;
    bool placed = false;  // its characters laid one by one, its advance added up as they were
    double trail = 0;  // the spacing after its last character, in its advance
    // Its first letter joins the one before it, its last the one after it
    // (Arabic letters split apart by spacing or positions).
    bool joinBefore = false, joinAfter = false;
    bool absoluteX = false;  // its first character has an x of its own
    double stretch = 1;      // drawn that much wider (lengthAdjust="spacingAndGlyphs")
};

// The zero-width joiner: a letter split off from the letters it joins
// keeps its joined form with one on that side.
constexpr std::string_view kJoiner = "\xE2\x80\x8D";

// A run's characters with a joiner on each side it joins (the text as it
// is, where it joins neither), kept in `out`.
std::string_view JoinedText(std::string_view characters, bool before, bool after, std::string& out) {
    if (!before && !after) return characters;
    out.assign(before ? kJoiner : std::string_view());
    out.append(characters).append(after ? kJoiner : std::string_view());
    return out;
}

// Moves of runs along the line, added up by index (a Fenwick tree of the
// differences): a move of the runs from one index to another costs the
// logarithm of their count, as does reading where a run has got to.
class RunMoves {
  public:
    explicit RunMoves(size_t count) : tree_(count + 1, 0.0) {}
    // Moves the runs [from, to) by `by`.
    void Move(size_t from, size_t to, double by) {
        if (from >= to || by == 0) return;
        Add(from, by);
        Add(to, -by);
    }
    // How far run `k` has been moved.
    double At(size_t k) const {
        double sum = 0;
        for (size_t i = k + 1; i > 0; i -= i & (~i + 1)) sum += tree_[i];
        return sum;
    }

  private:
    void Add(size_t k, double by) {
        for (size_t i = k + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += by;
    }
    std::vector<double> tree_;
};

// Mirrors runs [first, last] within the room they take together.
void Mirror(std::vector<Run>& runs, size_t first, size_t last) {
    double left = runs[first].at.x, right = left;
    for (size_t m = first; m <= last; ++m) {
        left = std::min(left, runs[m].at.x);
        right = std::max(right, runs[m].at.x + runs[m].advance);
    }
    for (size_t m = first; m <= last; ++m) runs[m].at.x = left + right - runs[m].at.x - runs[m].advance;
}

// Within a chunk, a stretch of runs that read right to left is laid out
// in visual order, as the Unicode bidirectional algorithm orders a
// left-to-right text's characters: it begins with a run whose first
// character with a direction is right-to-left and goes on through the
// right-to-left runs, the numbers and the runs of no direction between
// them. The stretch keeps its place and its runs are mirrored in it, the
// first at its right end; the runs of a number inside it are mirrored
// back, so that its digits read left to right.
void PlaceRightToLeft(std::vector<Run>& runs, size_t first, size_t end,
                      const std::vector<detail::SpacedText>& stretches) {
    using detail::Direction;
    const auto direction = [&](const Run& run) {
        return detail::FirstDirection(std::string_view(stretches[run.piece].text).substr(run.begin, run.length));
    };
    for (size_t k = first; k < end;) {
        if (runs[k].onPath || direction(runs[k]) != Direction::kRightToLeft) {
            ++k;
            continue;
        }
        size_t last = k;
        for (size_t next = k + 1; next < end && !runs[next].onPath; ++next) {
            const Direction d = direction(runs[next]);
            if (d == Direction::kLeftToRight) break;
            if (d != Direction::kNeutral) last = next;
        }
        Mirror(runs, k, last);
        for (size_t m = k; m <= last;) {
            size_t digits = m;
            while (digits <= last && direction(runs[digits]) == Direction::kNumber) ++digits;
            if (digits - m > 1) Mirror(runs, m, digits - 1);
            m = digits > m ? digits : m + 1;
        }
        k = last + 1;
    }
}

// A piece's characters in its element's style, the font size in user
// units beside it.
struct StyledPiece {
    WText text;
    double size = 0;
    double hostSize = 0;
    // What the placing and the drawing ask of the piece's style after its
    // record went.
    int32_t anchor = text_anchor::kStart;
    bool referenceFill = false;
    // User units: the spacings and the baseline's shift (up).
    double letterSpacing = 0;
    double wordSpacing = 0;
    double shift = 0;
    // The room after the character at `at` of the piece's text.
    double SpacingAfter(const std::string& text, size_t at) const {
        return letterSpacing + (at < text.size() && text[at] == ' ' ? wordSpacing : 0);
    }
    bool Spaced() const { return letterSpacing != 0 || wordSpacing != 0; }
};

// A spacing in user units; none for normal.
double SpacingOf(const WCoordinates& coordinates, const WStyleNumber& spacing) {
    switch (spacing.unit) {
        case style_unit::kPx:
            return detail::UserLength(coordinates, {spacing.value, unit::kPx}, kHorizontal);
        case style_unit::kNumber:
            return std::isfinite(spacing.value) ? spacing.value : 0;
        default:
            return 0;
    }
}

// An element's own baseline shift (up, user units) at its font size: sub
// and super as far as the common renderers move them.
double OwnShift(const WCoordinates& coordinates, const WComputedStyle& style, double size) {
    const WStyleNumber& length = style.baselineShiftLength;
    switch (style.baselineShift) {
        case baseline_shift::kSub:
            return -0.2 * size;
        case baseline_shift::kSuper:
            return 0.4 * size;
        case baseline_shift::kLength:
            if (!std::isfinite(length.value)) return 0;
            if (length.unit == style_unit::kPercent) return length.value / 100 * size;
            if (length.unit == style_unit::kPx)
                return detail::UserLength(coordinates, {length.value, unit::kPx}, kVertical);
            return length.value;
        default:
            return 0;
    }
}

// The elements from `node` up to the text element (which is left out),
// `node` first.
std::vector<const void*> ElementsBelow(const WDOMHandle& node, const WDOMHandle& text) {
    std::vector<const void*> chain;
    // By the tree's nodes: the DOM may hand out another facade for a node.
    const void* textNode = NodeIdentity(text);
    for (WDOMHandle at = node;
         !at.IsNull() && NodeIdentity(at) != textNode && chain.size() <= WParser::kMaxDepth + 1;
         at = WDOMHandle(at->parentNode())) {
        chain.push_back(NodeIdentity(at));
    }
    return chain;
}

// Lets go of the styles of the elements above `done` (itself included,
// the text element left out) that do not hold `next`: the pieces are in
// document order, so those have no piece left. A text of many spans then
// holds the records of the spans open at one place, not of all of them.
void ReleaseFinished(WStyleSource* styles, const WDOMHandle& done, const WDOMHandle& next,
                     const WDOMHandle& text) {
    if (styles == nullptr || NodeIdentity(done) == NodeIdentity(next)) return;
    const std::vector<const void*> finished = ElementsBelow(done, text);
    const std::vector<const void*> open = ElementsBelow(next, text);
    // Both chains end in the ancestors they share.
    size_t shared = 0;
    while (shared < finished.size() && shared < open.size() &&
           finished[finished.size() - 1 - shared] == open[open.size() - 1 - shared]) {
        ++shared;
    }
    WDOMHandle at = done;
    for (size_t k = 0; k + shared < finished.size(); ++k, at = WDOMHandle(at->parentNode()))
        styles->Release(at);
}

bool Shifts(const std::optional<WLength>& shift) {
    return shift && shift->value != 0;
}

bool Continues(const std::string& text, size_t at) {
    return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The first character's start (bytes that continue nothing before it
// belong to no character).
size_t FirstStart(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && Continues(text, at)) ++at;
    return at;
}

// The start of the character after the one at `at`.
size_t NextStart(const std::string& text, size_t at) {
    ++at;
    while (at < text.size() && Continues(text, at)) ++at;
    return at;
}

// The characters that are placed, turned and spaced as one: a character
// with the combining marks after it (an alef with the lam before it).
// Bytes [begin, end), `characters` of them, the last starting at `last`.
struct Cluster {
    size_t begin = 0, end = 0, last = 0;
    uint64_t characters = 0;
};

// The cluster that starts at `at` (the text's size: none).
Cluster ClusterAt(const std::string& text, size_t at) {
    Cluster c{at, at, at, 0};
    if (at >= text.size()) return c;
    size_t unused = 0;
    char32_t previous = detail::DecodeAt(text, at, &unused);
    c.end = NextStart(text, at);
    c.characters = 1;
    while (c.end < text.size()) {
        const char32_t next = detail::DecodeAt(text, c.end, &unused);
        if (!detail::Inseparable(previous, next)) break;
        previous = next;
        c.last = c.end;
        c.end = NextStart(text, c.end);
        ++c.characters;
    }
    return c;
}

// A piece is measured a window of this many bytes at a time.
constexpr size_t kAdvanceWindow = size_t{1} << 16;

}  // namespace

void WParser::StyleTextRun(const WDOMHandle& textElement, const WDOMHandle& element, WPresentation& out,
                           const WBox* box) {
    ResolveStyle(element, out, box);
    if (NodeIdentity(element) == NodeIdentity(textElement)) return;
    out.opacity *= OpacityAround(element, textElement);
    // Clip paths and masks are not inherited: the text's own hold every run.
    WComputedStyle style;
    if (styles_ == nullptr || !styles_->GetStyle(textElement, &style)) return;
    if (style.clipPath.Empty() && style.mask.Empty()) return;
    WPresentation outer;
    ResolveStyle(textElement, outer, box);
    if (out.clipPath == nullptr) out.clipPath = std::move(outer.clipPath);
    if (out.mask == nullptr && outer.mask != nullptr) {
        out.mask = outer.mask;
        out.opacity *= outer.mask->level;
    }
    outer.fill.reset();
    outer.stroke.reset();
    outer.font.reset();
}

std::optional<double> WParser::ShownSpanSize(const WDOMHandle& span, double parentSize) {
    // The record asked for goes at once: the drawing asks again for the
    // spans it draws, holding one open at a time.
    const detail::StyleRelease release(styles_, span);
    std::optional<double> size;
    if (Displayed(span)) {
        const double outer = FontSize();
        SetFontSize(parentSize);
        size = FontSizeOf(span);
        SetFontSize(outer);
    }
    ForgetStyle();
    return size;
}

int32_t WParser::DoText(const WDOMHandle& element) {
    const detail::ElementFrame frame(*this, element);
    return LayText(element, frame.attributes);
}

void WParser::AddTextOutlines(const WDOMHandle& element, const detail::Attributes& attributes, WPath& out) {
    WPath* const outer = textOutlines_;
    textOutlines_ = &out;
    LayText(element, attributes);
    textOutlines_ = outer;
}

void WParser::OutlineTextRun(const WText& run, WPoint at, double advance, double size) {
    if (!run.presentation.visible || !run.presentation.displayed) return;
    if (canvas_ != nullptr && canvas_->AppendTextOutlines(run, *textOutlines_)) return;
    // Without the host's glyphs, the box they would roughly fill: the
    // run's advance wide, the size tall above the baseline.
    const double width = advance > 0 ? advance : size * 0.5;
    if (!(size > 0) || !std::isfinite(width)) return;
    const size_t first = textOutlines_->points.size();
    textOutlines_->AddPoint(HostPointOf(run.matrix, {at.x, at.y - size}), segment::kMove);
    textOutlines_->AddPoint(HostPointOf(run.matrix, {at.x + width, at.y - size}), segment::kLine);
    textOutlines_->AddPoint(HostPointOf(run.matrix, {at.x + width, at.y}), segment::kLine);
    textOutlines_->AddPoint(HostPointOf(run.matrix, {at.x, at.y}), segment::kLine);
    textOutlines_->CloseSubpath(first);
}

// A character cell's ascent and descent in font sizes: a typical face's.
constexpr double kCellAscent = 0.93;
constexpr double kCellDescent = 0.24;

// A text's pieces laid out as runs and drawn (or outlined): the steps of
// LayText, which share the collected pieces, the runs so far and the pen.
struct WParser::TextLayout {
    TextLayout(WParser& parser, const WDOMHandle& element, const detail::Attributes& attributes)
        : parser(parser),
          element(element),
          collector(
              parser,
              [reader = &parser](const WDOMHandle& span, double parentSize) {
                  return reader->ShownSpanSize(span, parentSize);
              },
              [reader = &parser](const WDOMHandle& span) {
                  if (reader->styles_ != nullptr) reader->styles_->Release(span);
              }),
          pieces(collector.pieces) {
        const uint32_t textOwner =
            collector.positions.Open(attributes, detail::TextPositions::kNone, 0, parser.FontSize());
        collector.Collect(element, textOwner, 0, parser.FontSize());
        collector.positions.Close(textOwner, collector.pieces.size());
        collector.Fit(attributes, 0);
        detail::ArrangeSpaces(collector.stretches);
        listed = !collector.positions.Empty();
        styled.resize(pieces.size());
    }

    // Where each piece's characters start among the text's; false for a
    // text without characters.
    bool CountCharacters() {
        pieceStarts.reserve(pieces.size() + 1);
        uint64_t characters = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            pieceStarts.push_back(characters);
            const std::string& text = collector.stretches[i].text;
            characters += detail::CountSequenceStarts(text.data(), text.size());
        }
        pieceStarts.push_back(characters);
        if (characters == 0) return false;
        collector.positions.Count(pieceStarts);
        return true;
    }

    // Whether piece `i` holds characters.
    bool HasCharacters(size_t i) const { return pieceStarts[i + 1] > pieceStarts[i]; }

    // The advance of a run in user units, as the host measures it.
    double MeasureText(size_t i, std::string_view characters) {
        StyledPiece& piece = styled[i];
        if (parser.canvas_ == nullptr || !(piece.hostSize > 0) || !std::isfinite(piece.hostSize)) return 0.0;
        piece.text.text.Assign(characters);
        const double advance = parser.canvas_->MeasureText(piece.text) * piece.size / piece.hostSize;
        return std::isfinite(advance) ? advance : 0.0;
    }

    // Each character's advance in user units at the byte it starts at (0
    // at the bytes inside one), the characters shaped as one run.
    void MeasureCharacters(size_t i, std::string_view characters, std::vector<double>& out) {
        out.assign(characters.size(), 0.0);
        StyledPiece& piece = styled[i];
        if (parser.canvas_ == nullptr || !(piece.hostSize > 0) || !std::isfinite(piece.hostSize)) return;
        piece.text.text.Assign(characters);
        parser.canvas_->MeasureAdvances(piece.text, units);
        const std::vector<uint8_t> widths = WideUnitsByByte(characters);
        const double scale = piece.size / piece.hostSize;
        // Each unit's advance goes to the character whose bytes hold it: a
        // stray continuation byte belongs to the character before it.
        size_t owner = 0, unit = 0;
        for (size_t b = 0; b < characters.size() && unit < units.size(); ++b) {
            if ((static_cast<unsigned char>(characters[b]) & 0xC0) != 0x80) owner = b;
            for (uint8_t k = 0; k < widths[b] && unit < units.size(); ++k) out[owner] += units[unit++] * scale;
        }
        for (double& advance : out) {
            if (!std::isfinite(advance)) advance = 0.0;
        }
    }

    // The advance of the characters [from, to) of piece `i` as the whole
    // piece lays them out: kerned, ligated and joined with their
    // neighbours. A long piece is measured in windows of at most
    // kAdvanceWindow bytes, each cut after a blank near its end where one
    // lies there (a cut elsewhere loses the kerning across it); a window
    // never parts a character from its marks.
    double AdvanceOf(size_t i, size_t from, size_t to) {
        if (window.piece != i || from < window.begin || to > window.end) MeasureWindow(i, from, to);
        double advance = 0;
        for (size_t b = from; b < to; ++b) advance += window.advances[b - window.begin];
        return advance;
    }

    void MeasureWindow(size_t i, size_t from, size_t to) {
        const std::string& text = collector.stretches[i].text;
        size_t end = std::max(to, std::min(text.size(), from + kAdvanceWindow));
        if (end < text.size()) end = WindowCut(text, std::max(to, from + kAdvanceWindow / 2), end);
        window.piece = i;
        window.begin = from;
        window.end = end;
        MeasureCharacters(i, std::string_view(text).substr(from, end - from), window.advances);
    }

    // Where a window of `text` ending at `end` is cut: after the last blank
    // from `least` on, else at the last character there that does not go
    // with the one before it, else at the first such one after `end`.
    static size_t WindowCut(const std::string& text, size_t least, size_t end) {
        const auto separable = [&](size_t at) {
            if (at >= text.size()) return true;
            if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) return false;
            size_t before = at - 1;
            while (before > 0 && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80) --before;
            size_t unused = 0;
            return !detail::Inseparable(detail::DecodeAt(text, before, &unused), detail::DecodeAt(text, at, &unused));
        };
        for (size_t at = end; at > least; --at) {
            if (text[at - 1] == ' ' && separable(at)) return at;
        }
        for (size_t at = end; at > least; --at) {
            if (separable(at)) return at;
        }
        size_t at = end;
        while (!separable(at)) ++at;
        return at;
    }

    // Measures an unmeasured run (a piece laid out as one) and moves the
    // pen past it; notes whether its letters join those beside it.
    void Finish(Run& run) {
        if (run.onPath || run.measured) return;
        run.measured = true;
        const std::string& text = collector.stretches[run.piece].text;
        const size_t end = run.begin + run.length;
        const std::string_view own = std::string_view(text).substr(run.begin, run.length);
        run.joinBefore = run.begin > 0 && detail::JoinAcross(std::string_view(text).substr(0, run.begin), own);
        run.joinAfter = end < text.size() && detail::JoinAcross(own, std::string_view(text).substr(end));
        if (run.placed) return;
        run.advance = MeasureText(run.piece, own);
        pen.x += run.advance;
    }

    // The baseline shifts of an element and of the spans around it, up to
    // the text (which has none of its own), summed; known ones kept by the
    // element's node (a handle's object may be new each time).
    double ShiftOf(const WDOMHandle& from, double fromSize) {
        std::vector<WDOMHandle> chain;
        double base = 0;
        for (WDOMHandle at = from;
             !at.IsNull() && at.Get() != element.Get() && chain.size() <= static_cast<size_t>(kMaxDepth) + 1;
             at = WDOMHandle(at->parentNode())) {
            const auto known = shifts.find(NodeIdentity(at));
            if (known != shifts.end()) {
                base = known->second;
                break;
            }
            chain.push_back(at);
        }
        for (size_t k = chain.size(); k-- > 0;) {
            const WComputedStyle& computed = parser.StyleOf(chain[k]);
            double size = fromSize;
            if (k > 0 && computed.baselineShift != baseline_shift::kBaseline) {
                WLength length = computed.font && computed.font->size
                                     ? detail::FontSizeLength(*computed.font->size).value_or(WFont().size)
                                     : WFont().size;
                parser.LengthToUser(length, kVertical);
                size = std::isfinite(length.value) ? std::fabs(length.value) : 0;
            }
            base += OwnShift(parser, computed, size);
            if (!std::isfinite(base)) base = 0;
            shifts.emplace(NodeIdentity(chain[k]), base);
        }
        return base;
    }

    void Style(size_t i) {
        StyledPiece& piece = styled[i];
        parser.StyleTextRun(element, pieces[i].element, piece.text.presentation, nullptr);
        if (piece.text.presentation.font == nullptr) piece.text.presentation.font = std::make_unique<WFont>();
        WLength userSize = piece.text.presentation.font->size;
        parser.LengthToUser(userSize, kVertical);
        WLength hostSize = piece.text.presentation.font->size;
        parser.LengthToHost(hostSize, kVertical);
        piece.size = std::isfinite(userSize.value) ? std::fabs(userSize.value) : 0;
        piece.hostSize = hostSize.value;
        piece.text.presentation.font->size = hostSize;
        piece.text.matrix = parser.Current();
        const WComputedStyle& computed = parser.StyleOf(pieces[i].element);
        piece.anchor = computed.textAnchor;
        piece.referenceFill = computed.fill.kind == WStylePaint::Kind::kReference;
        piece.letterSpacing = SpacingOf(parser, computed.letterSpacing);
        piece.wordSpacing = SpacingOf(parser, computed.wordSpacing);
        piece.shift = ShiftOf(pieces[i].element, piece.size);
    }

    // The path a textPath names, measured once an import; none when it
    // names no path element.
    const detail::PathMeasure* PathOf(const detail::Attributes& attributes) {
        const std::string_view* href = attributes.Href();
        const WDOMHandle target = href != nullptr ? parser.ResolveHref(*href) : WDOMHandle();
        if (target.IsNull() || parser.KindOf(target) != element::kPath) return nullptr;
        std::unique_ptr<detail::PathMeasure>& path = parser.pathMeasures_[NodeIdentity(target)];
        if (!path) {
            const detail::Attributes pathAttributes(target);
            const std::string_view* data = pathAttributes.Find(attribute::kD);
            path = std::make_unique<detail::PathMeasure>(data != nullptr ? std::string_view(*data) : std::string_view(),
                                                         detail::TransformOf(pathAttributes));
        }
        return path.get();
    }

    // The runs of the pieces from `from` to `to`, one a character (with
    // its marks), and the glyphs the path places them by.
    void PathGlyphs(size_t from, size_t to, std::vector<detail::PathGlyph>& glyphs, std::vector<Run>& placed) {
        for (size_t i = from; i < to; ++i) {
            if (i > from) ReleaseFinished(parser.styles_, pieces[i - 1].element, pieces[i].element, element);
            if (!HasCharacters(i)) continue;
            Style(i);
            const std::string& text = collector.stretches[i].text;
            uint64_t index = pieceStarts[i];
            for (Cluster c = ClusterAt(text, FirstStart(text)); c.begin < text.size();
                 index += c.characters, c = ClusterAt(text, c.end)) {
                const detail::CharacterValues v = collector.positions.At(pieces[i].owner, index);
                Run run;
                run.piece = i;
                run.begin = c.begin;
                run.length = c.end - c.begin;
                run.onPath = true;
                run.advance = AdvanceOf(i, c.begin, c.end) + styled[i].SpacingAfter(text, c.last);
                detail::PathGlyph glyph;
                glyph.advance = run.advance;
                if (v.dx) glyph.dx = detail::UserLength(parser, *v.dx, kHorizontal);
                if (v.dy) glyph.dy = detail::UserLength(parser, *v.dy, kVertical);
                if (v.rotate && std::isfinite(*v.rotate)) glyph.rotate = *v.rotate;
                glyph.shift = styled[i].shift;
                glyphs.push_back(glyph);
                placed.push_back(run);
            }
        }
    }

    // A textPath's characters, each a run of its own, set along the path
    // it names; those whose middle falls off the path are not drawn, nor is
    // anything when it names no path.
    void AlongPath(const PieceCollector::PathElement& textPath, size_t from, size_t to) {
        const detail::Attributes attributes(textPath.element);
        const detail::PathMeasure* path = PathOf(attributes);
        std::vector<detail::PathGlyph> glyphs;
        std::vector<Run> placed;
        if (path) PathGlyphs(from, to, glyphs, placed);
        if (placed.empty()) return;
        double offset = 0;
        if (const std::string_view* written = attributes.FindName("startOffset")) {
            const WLength length = detail::FontRelative(ParseLength(*written), textPath.fontSize);
            if (length.kind == unit::kPercent) {
                offset = path->Length() * length.value / 100;
            } else if (length.kind != unit::kNone && std::isfinite(length.value)) {
                offset = detail::UserLength(parser, length, kHorizontal);
            }
        }
        const int32_t anchor = styled[placed.front().piece].anchor;
        const std::vector<detail::PlacedGlyph> where = detail::PlaceAlongPath(*path, offset, anchor, glyphs, &pen);
        for (size_t k = 0; k < placed.size(); ++k) {
            if (!where[k].drawn) continue;
            placed[k].at = where[k].origin;
            placed[k].rotate = where[k].angle;
            runs.push_back(placed[k]);
        }
    }

    // The pieces of one textPath from `i` on, a chunk of their own; the
    // index past them.
    size_t PlacePathPieces(size_t i) {
        size_t end = i;
        while (end < pieces.size() && pieces[end].path == pieces[i].path) ++end;
        if (!runs.empty()) Finish(runs.back());
        const size_t first = runs.size();
        AlongPath(collector.paths[pieces[i].path], i, end);
        // Pieces the path left without a run give their styles back.
        std::vector<bool> drawn(end - i, false);
        for (size_t r = first; r < runs.size(); ++r) drawn[runs[r].piece - i] = true;
        for (size_t k = i; k < end; ++k) {
            if (styled[k].text.presentation.font == nullptr || drawn[k - i]) continue;
            styled[k].text.ReleasePresentation();
            if (parser.styles_ != nullptr && NodeIdentity(pieces[k].element) != NodeIdentity(element))
                parser.styles_->Release(pieces[k].element);
        }
        chunkStarts.push_back(first);
        // The characters after a path start a chunk of their own.
        newChunk = true;
        return end;
    }

    // The runs of piece `i`. A piece without values for its characters and
    // without spacing is one run, measured as a whole when it is done.
    // Otherwise its characters (each with its marks) are laid one by one
    // by their advances in the whole piece, so that the kerning between
    // them stays; each with a value of its own, or after a turn or
    // spacing, opens a run.
    void PlacePiece(size_t i) {
        Style(i);
        const std::string& text = collector.stretches[i].text;
        const bool oneByOne = listed || styled[i].Spaced();
        uint64_t index = pieceStarts[i];
        for (Cluster c = ClusterAt(text, FirstStart(text)); c.begin < text.size();
             index += c.characters, c = ClusterAt(text, c.end)) {
            const bool first = c.begin == FirstStart(text);
            if (!oneByOne) {
                OpenRun(i, c.begin, text.size(), {});
                break;
            }
            const detail::CharacterValues v = collector.positions.At(pieces[i].owner, index);
            const bool turned = v.rotate && std::isfinite(*v.rotate) && *v.rotate != 0;
            const bool afterTurn = !runs.empty() && (runs.back().rotate || runs.back().onPath);
            const bool afterSpacing = !first && runs.back().trail != 0;
            if (first || v.x || v.y || Shifts(v.dx) || Shifts(v.dy) || turned || afterTurn || afterSpacing) {
                OpenRun(i, c.begin, c.end, v);
                if (turned) runs.back().rotate = *v.rotate;
                runs.back().placed = true;
            } else {
                runs.back().length = c.end - runs.back().begin;
            }
            Run& run = runs.back();
            run.trail = styled[i].SpacingAfter(text, c.last);
            const double advance = AdvanceOf(i, c.begin, c.end) + run.trail;
            run.advance += advance;
            pen.x += advance;
        }
    }

    // Opens a run of piece `i` at byte `begin`, the pen moved by the values
    // of its first character.
    void OpenRun(size_t i, size_t begin, size_t end, const detail::CharacterValues& v) {
        if (!runs.empty()) Finish(runs.back());
        if (runs.empty() || v.x || v.y || newChunk) chunkStarts.push_back(runs.size());
        newChunk = false;
        if (v.x) pen.x = detail::UserLength(parser, *v.x, kHorizontal, pen.x);
        if (v.y) pen.y = detail::UserLength(parser, *v.y, kVertical, pen.y);
        if (v.dx) pen.x += detail::UserLength(parser, *v.dx, kHorizontal);
        if (v.dy) pen.y += detail::UserLength(parser, *v.dy, kVertical);
        Run run;
        run.piece = i;
        run.begin = begin;
        run.length = end - begin;
        run.at = {pen.x, pen.y - styled[i].shift};
        run.absoluteX = v.x.has_value();
        runs.push_back(run);
    }

    // Each piece in its style, each run where its first character's values
    // and the advances before it put it; false when no run was made.
    bool PlaceRuns() {
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) ReleaseFinished(parser.styles_, pieces[i - 1].element, pieces[i].element, element);
            if (pieces[i].path != kNoPath) {
                i = PlacePathPieces(i) - 1;
                continue;
            }
            if (!HasCharacters(i)) continue;
            PlacePiece(i);
        }
        if (!pieces.empty()) ReleaseFinished(parser.styles_, pieces.back().element, element, element);
        if (runs.empty()) return false;
        Finish(runs.back());
        return true;
    }

    // The runs of the elements with a textLength, innermost first, made as
    // long as it: their characters moved apart (or their glyphs widened),
    // the runs after them up to the next x of their own moved on by as
    // much. An element whose characters lie on a path, or have an x of
    // their own after its first, keeps its length.
    void FitLengths() {
        if (collector.fitted.empty()) return;
        // How many runs placed on their own (by an x or along a path) come
        // before each index.
        std::vector<size_t> placed;
        const auto countPlaced = [&] {
            placed.assign(runs.size() + 1, 0);
            for (size_t k = 0; k < runs.size(); ++k)
                placed[k + 1] = placed[k] + (runs[k].absoluteX || runs[k].onPath ? 1 : 0);
        };
        const auto firstOf = [&](size_t piece) {
            return static_cast<size_t>(
                std::partition_point(runs.begin(), runs.end(), [&](const Run& r) { return r.piece < piece; }) -
                runs.begin());
        };
        const auto fits = [&](const PieceCollector::Fitted& fitted) {
            const size_t first = firstOf(fitted.firstPiece), end = firstOf(fitted.endPiece);
            return first < end && !runs[first].onPath && placed[end] == placed[first + 1];
        };
        countPlaced();
        std::erase_if(collector.fitted, [&](const PieceCollector::Fitted& fitted) { return !fits(fitted); });
        if (collector.fitted.empty()) return;
        SplitSpread();
        const size_t n = runs.size();
        // The first run after each that is placed on its own, where moves
        // stop.
        std::vector<size_t> stop(n, n);
        for (size_t k = n; k-- > 1;) stop[k - 1] = runs[k].absoluteX || runs[k].onPath ? k : stop[k];
        RunMoves moved(n);
        const auto x = [&](size_t k) { return runs[k].at.x + moved.At(k); };
        for (auto it = collector.fitted.rbegin(); it != collector.fitted.rend(); ++it) {
            const size_t first = firstOf(it->firstPiece), end = firstOf(it->endPiece);
            const double start = x(first);
            const double natural = x(end - 1) + runs[end - 1].advance - runs[end - 1].trail - start;
            const double wanted = detail::UserLength(parser, it->length, kHorizontal);
            if (!(natural > 0) || !std::isfinite(wanted)) continue;
            if (it->glyphs) {
                const double scale = wanted / natural;
                for (size_t k = first; k < end; ++k) {
                    moved.Move(k, k + 1, (x(k) - start) * (scale - 1));
                    runs[k].advance *= scale;
                    runs[k].trail *= scale;
                    runs[k].stretch *= scale;
                }
            } else {
                if (end - first < 2) continue;
                const double step = (wanted - natural) / static_cast<double>(end - first - 1);
                for (size_t k = first + 1; k < end; ++k) moved.Move(k, k + 1, step * static_cast<double>(k - first));
            }
            moved.Move(end, stop[end - 1], wanted - natural);
        }
        for (size_t k = 0; k < n; ++k) runs[k].at.x += moved.At(k);
    }

    // The runs of the elements whose textLength widens the room between
    // their characters cut into runs of one character each (a combining
    // mark stays with its letter, a turned or joined letter is a run
    // already), each where the host's advances put it.
    void SplitSpread() {
        // How many such elements hold each piece.
        std::vector<int64_t> spread(pieces.size() + 1, 0);
        for (const PieceCollector::Fitted& fitted : collector.fitted) {
            if (fitted.glyphs) continue;
            ++spread[fitted.firstPiece];
            --spread[fitted.endPiece];
        }
        for (size_t p = 1; p < spread.size(); ++p) spread[p] += spread[p - 1];
        std::vector<Run> split;
        std::vector<size_t> moved(runs.size() + 1);  // each run's first index in `split`
        for (size_t k = 0; k < runs.size(); ++k) {
            const Run& run = runs[k];
            moved[k] = split.size();
            if (spread[run.piece] == 0 || run.onPath || run.rotate || run.joinBefore || run.joinAfter) {
                split.push_back(run);
                continue;
            }
            const std::string& text = collector.stretches[run.piece].text;
            const size_t stop = run.begin + run.length;
            // Each character's advance within the run, kerned with the next.
            std::vector<double> advances;
            MeasureCharacters(run.piece, std::string_view(text).substr(run.begin, run.length), advances);
            double pen = run.at.x;
            for (Cluster c = ClusterAt(text, run.begin); c.begin < stop; c = ClusterAt(text, c.end)) {
                c.end = std::min(c.end, stop);
                Run piece = run;
                piece.begin = c.begin;
                piece.length = c.end - c.begin;
                piece.at.x = pen;
                piece.absoluteX = run.absoluteX && c.begin == run.begin;
                piece.trail = 0;
                if (c.end < stop) {
                    piece.advance = 0;
                    for (size_t b = c.begin; b < c.end; ++b) piece.advance += advances[b - run.begin];
                } else {
                    piece.advance = run.at.x + run.advance - pen;
                    piece.trail = run.trail;
                }
                pen += piece.advance;
                split.push_back(piece);
            }
        }
        moved[runs.size()] = split.size();
        for (size_t& chunk : chunkStarts) chunk = moved[std::min(chunk, runs.size())];
        runs = std::move(split);
    }

    // Each chunk moved back by its anchor's share of its advance.
    void AnchorChunks() {
        chunkStarts.push_back(runs.size());
        for (size_t c = 0; c + 1 < chunkStarts.size(); ++c) {
            const size_t first = chunkStarts[c];
            const size_t end = chunkStarts[c + 1];
            // Characters on a path were anchored along it.
            if (first >= end || runs[first].onPath) continue;
            const int32_t anchor = styled[runs[first].piece].anchor;
            if (anchor == text_anchor::kStart) continue;
            const Run& last = runs[end - 1];
            const double advance = last.at.x + last.advance - last.trail - runs[first].at.x;
            const double shift = anchor == text_anchor::kMiddle ? advance / 2 : advance;
            for (size_t k = first; k < end; ++k) runs[k].at.x -= shift;
        }
    }

    // Right-to-left runs in visual order, each chunk on its own.
    void OrderRightToLeft() {
        for (size_t c = 0; c + 1 < chunkStarts.size(); ++c)
            PlaceRightToLeft(runs, chunkStarts[c], chunkStarts[c + 1], collector.stretches);
    }

    // A clip path in box units counts on the whole text's box: its
    // characters' cells, each its advance wide and from the ascent to the
    // descent of its size.
    std::optional<WBox> ClipBox() {
        std::optional<WBox> textBox;
        if (parser.ClipsInBoxUnits(element)) {
            double left = 0, top = 0, right = 0, bottom = 0;
            for (size_t k = 0; k < runs.size(); ++k) {
                const double size = styled[runs[k].piece].size;
                const double x0 = runs[k].at.x, x1 = x0 + std::max(runs[k].advance, 0.0);
                const double y0 = runs[k].at.y - kCellAscent * size, y1 = runs[k].at.y + kCellDescent * size;
                left = k == 0 ? x0 : std::min(left, x0);
                right = k == 0 ? x1 : std::max(right, x1);
                top = k == 0 ? y0 : std::min(top, y0);
                bottom = k == 0 ? y1 : std::max(bottom, y1);
            }
            if (!runs.empty()) textBox = WBox{left, top, right - left, bottom - top};
        }
        return textBox;
    }

    // Each run drawn (or outlined while the parser gathers outlines), a
    // piece's style let go with its last run.
    void DrawRuns(const std::optional<WBox>& textBox) {
        for (size_t k = 0; k < runs.size(); ++k) {
            const Run& run = runs[k];
            StyledPiece& piece = styled[run.piece];
            const WDOMHandle& runElement = pieces[run.piece].element;
            WText& out = piece.text;
            const std::string_view characters =
                std::string_view(collector.stretches[run.piece].text).substr(run.begin, run.length);
            out.text.Assign(JoinedText(characters, run.joinBefore, run.joinAfter, joined));
            out.matrix = parser.Current();
            if (run.rotate) {
                // The character turns about its origin.
                const double angle = *run.rotate * std::numbers::pi / 180;
                const double cs = std::cos(angle), sn = std::sin(angle);
                out.matrix.Multiply(cs, sn, -sn, cs, run.at.x - cs * run.at.x + sn * run.at.y,
                                    run.at.y - sn * run.at.x - cs * run.at.y);
            }
            if (run.stretch != 1) out.matrix.Multiply(run.stretch, 0, 0, 1, run.at.x - run.stretch * run.at.x, 0);
            const WPoint host = parser.Current().Transform(run.at);
            out.x = host.x;
            out.y = host.y;
            if (piece.referenceFill) StyleByBox(run, piece, runElement);
            if (parser.textOutlines_ != nullptr) {
                parser.OutlineTextRun(out, run.at, run.advance - run.trail, piece.size);
            } else if (parser.canvas_ != nullptr) {
                if (textBox) parser.ClipOnBox(element, out.presentation, *textBox);
                parser.canvas_->DrawText(out);
            }
            // The piece's style goes with its last run.
            if (k + 1 < runs.size() && runs[k + 1].piece == run.piece) continue;
            out.ReleasePresentation();
            ReleaseFinished(parser.styles_, runElement,
                            k + 1 < runs.size() ? pieces[runs[k + 1].piece].element : element, element);
        }
    }

    // Reference paints depend on the box (one in the box's units has none
    // without it): the run's characters' cells, its advance wide and from
    // the ascent to the descent of its size, as a clip path's box has them.
    void StyleByBox(const Run& run, StyledPiece& piece, const WDOMHandle& runElement) {
        WText& out = piece.text;
        const WBox box{run.at.x, run.at.y - kCellAscent * piece.size, run.advance > 0 ? run.advance : piece.size,
                       (kCellAscent + kCellDescent) * piece.size};
        const WLength hostSize = out.presentation.font->size;
        parser.StyleTextRun(element, runElement, out.presentation, &box);
        if (out.presentation.font == nullptr) out.presentation.font = std::make_unique<WFont>();
        out.presentation.font->size = hostSize;
    }

    WParser& parser;
    const WDOMHandle& element;
    PieceCollector collector;
    std::vector<Piece>& pieces;
    bool listed = false;
    std::vector<uint64_t> pieceStarts;
    // The advances of the characters of part of a piece, each at the byte
    // it starts at.
    struct AdvanceWindow {
        size_t piece = SIZE_MAX;
        size_t begin = 0, end = 0;
        std::vector<double> advances;
    } window;
    std::vector<double> units;
    std::vector<StyledPiece> styled;
    // A joined run's text with its joiners.
    std::string joined;
    std::vector<Run> runs;
    std::vector<size_t> chunkStarts;
    WPoint pen;
    std::unordered_map<const void*, double> shifts;
    bool newChunk = false;
};

int32_t WParser::LayText(const WDOMHandle& element, const detail::Attributes& attributes) {
    detail::DefinitionScope scope(definitions_);
    TextLayout layout(*this, element, attributes);
    if (!layout.CountCharacters() || !layout.PlaceRuns()) return 1;
    layout.FitLengths();
    layout.AnchorChunks();
    layout.OrderRightToLeft();
    layout.DrawRuns(layout.ClipBox());
    return 1;
}

}  // namespace SVG

// A text's characters as the layout takes them: the stretches of
// character data of the text, its spans, its `tref` and `a` elements and
// its text paths, in document order, each with the element whose style it
// takes, the element whose lists give its characters their values and the
// path it lies on; and the textLength of each element that has one.
#ifndef SVGIMPORT_TEXT_PIECES_H
#define SVGIMPORT_TEXT_PIECES_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/parser/dom/dom_handle.h"
#include "svgimport/values.h"
#include "text_positions.h"
#include "text_space.h"

namespace SVG {
class WParser;
}

namespace SVG::detail {

class Attributes;

inline constexpr uint32_t kNoPath = UINT32_MAX;

// One stretch of characters: the element whose style it takes, the
// innermost element whose lists give its characters their values and the
// `textPath` it lies on.
struct Piece {
    markup::WDOMHandle element;
    uint32_t owner = TextPositions::kNone;
    uint32_t path = kNoPath;
};

// What the collector asks of a span: its font size in user units (its
// parent's given) and whether it anchors its chunks other than at their
// start.
struct ShownSpan {
    double size = 0;
    bool anchored = false;
};

// Gathers the text's stretches and the lists of the elements they lie in.
class PieceCollector {
  public:
    // `shown` answers none for a span whose display is none; `done` is told
    // of each span whose content was gathered (asking for the styles inside
    // it made its record again, and a text of many spans would hold them
    // all).
    using Shown = std::function<std::optional<ShownSpan>(const markup::WDOMHandle&, double)>;
    using Done = std::function<void(const markup::WDOMHandle&)>;
    PieceCollector(const WParser& reader, Shown shown, Done done)
        : reader_(reader), shown_(std::move(shown)), done_(std::move(done)) {}

    // `size` is the node's font size in user units: em and ex of its
    // spans' lists count from the span's own.
    void Collect(const markup::WDOMHandle& node, uint32_t owner, int depth, double size);
    // Notes the element's textLength, its pieces those from `firstPiece`
    // to the end so far.
    void Fit(const Attributes& attributes, size_t firstPiece);

    std::vector<Piece> pieces;
    std::vector<SpacedText> stretches;
    TextPositions positions;
    // Each textPath and its font size in user units.
    struct PathElement {
        markup::WDOMHandle element;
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
    // A span anchors its chunks other than at their start.
    bool anchored = false;
    // Content nested deeper than the reader follows was left out.
    bool tooDeep = false;

  private:
    void Add(const markup::WDOMHandle& element, std::string text, bool preserve, uint32_t owner);
    void AddBlanks(const markup::WDOMHandle& element, std::string_view blanks, bool preserve, uint32_t owner);
    // The character data of an element and its descendants, in order
    // (what a `tref` takes of the element it names).
    void AppendCharacterData(const markup::WDOMHandle& node, std::string& out, int depth);

    const WParser& reader_;
    const Shown shown_;
    const Done done_;
    uint32_t path_ = kNoPath;
};

}  // namespace SVG::detail

#endif  // SVGIMPORT_TEXT_PIECES_H

// The layout of one text: its pieces (text_pieces.h) laid out as runs,
// each run a stretch of one piece's characters that the host lays out by
// its own advances, placed in the text's user space and drawn.
//
// Runs are made one at a time and drawn as they are made, so that a long
// text holds the records of the run being sent, not of all its characters.
// What needs a whole chunk or the whole text first (anchoring a chunk by
// its advance, setting a right-to-left stretch in visual order, a clip path
// on the text's box) is worked out over the runs kept (up to
// WReadLimits::keptTextRuns); a text of more runs is laid out twice, the
// first time only to work it out. The characters of an element with a textLength are kept until the
// element ends and fitted to it.
#ifndef SVGIMPORT_TEXT_LAYOUT_H
#define SVGIMPORT_TEXT_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader_detail.h"
#include "svgimport/path_measure.h"
#include "text_pieces.h"

namespace SVG {

namespace detail {

// A run laid out in the text's user space: bytes of its piece's text.
struct TextRun {
    size_t piece = 0;
    size_t begin = 0, length = 0;
    WPoint at;
    double advance = 0;
    double trail = 0;    // the spacing after its last character, in its advance
    double stretch = 1;  // drawn that much wider (lengthAdjust="spacingAndGlyphs")
    double size = 0;     // its font size in user units
    std::optional<double> rotate;
    int32_t anchor = text_anchor::kStart;  // its piece's
    // In a vertical text: its glyphs' orientation (90 for glyphs turned
    // with the line, 0 upright, 180, 270) and the width of an upright or
    // reversed glyph.
    int32_t orientation = 90;
    double width = 0;
    bool onPath = false;    // placed along a path, its advance given
    bool measured = false;  // its advance is known
    bool placed = false;    // its characters laid one by one, its advance added up as they were
    // Its first letter joins the one before it, its last the one after it
    // (Arabic letters split apart by spacing or positions).
    bool joinBefore = false, joinAfter = false;
    bool absoluteX = false;   // its first character has an x of its own
    bool chunkStart = false;  // it starts a chunk
    // Characters turned alike: each one's place from `at` along the line,
    // unturned, a letter's marks after it along its turned baseline (none:
    // they follow one another by their advances).
    std::vector<WPoint> places;
};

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
    // glyph-orientation-vertical: kOrientationAuto, else 0, 90, 180 or 270.
    int32_t orientation = -1;
    // The room after the character at `at` of the piece's text.
    double SpacingAfter(const std::string& text, size_t at) const {
        return letterSpacing + (at < text.size() && text[at] == ' ' ? wordSpacing : 0);
    }
    bool Spaced() const { return letterSpacing != 0 || wordSpacing != 0; }
};

// A character cell's ascent and descent in font sizes: a typical face's.
inline constexpr double kCellAscent = 0.93;
inline constexpr double kCellDescent = 0.24;

// Lets go of the styles of the elements above `done` (itself included,
// the text element left out) that do not hold `next`: the pieces are in
// document order, so those have no piece left. A text of many spans then
// holds the records of the spans open at one place, not of all of them.
void ReleaseFinished(WStyleSource* styles, const markup::WDOMHandle& done, const markup::WDOMHandle& next,
                     const markup::WDOMHandle& text);

}  // namespace detail

struct WParser::TextLayout {
    using Run = detail::TextRun;

    TextLayout(WParser& parser, const markup::WDOMHandle& element, const detail::Attributes& attributes);

    // Where each piece's characters start among the text's; false for a
    // text without characters.
    bool CountCharacters();
    // Lays the runs out and draws (or outlines) them.
    void Lay();

  private:
    // How the runs made go on.
    enum class Mode {
        kStream,     // drawn as they come: nothing needs the whole text
        kKeep,       // kept, and worked out and drawn at the end
        kWorkOut,    // only worked out (the first of two layouts)
        kApply,      // moved as worked out and drawn (the second)
    };

    // --- Making the runs (text_runs.cpp) ---
    // Makes every run of the text in order, each handed on as it is done.
    void Generate();
    void Style(size_t i);
    detail::StyledPiece& Styled(size_t i) { return *styled[i]; }
    double ShiftOf(const markup::WDOMHandle& from, double fromSize);
    bool HasCharacters(size_t i) const { return pieceStarts[i + 1] > pieceStarts[i]; }
    // The advance of a run in user units, as the host measures it.
    double MeasureText(size_t i, std::string_view characters);
    // Each character's advance in user units at the byte it starts at.
    void MeasureCharacters(size_t i, std::string_view characters, std::vector<double>& out);
    double AdvanceOf(size_t i, size_t from, size_t to);
    void MeasureWindow(size_t i, size_t from, size_t to);
    // The characters of piece `i` from byte `at` on start a chunk: those
    // before it are measured without them.
    void CutWindow(size_t i, size_t at);
    static size_t WindowCut(const std::string& text, size_t least, size_t end);
    void PlacePiece(size_t i);
    // Opens a run of piece `i`, the pen moved by its first character's values.
    void OpenRun(size_t i, size_t begin, size_t end, const detail::CharacterValues& v);
    // Moves the pen by a character's values.
    void MovePen(const detail::CharacterValues& v);
    void AddPlaces(Run& run, size_t i, size_t begin, size_t end);
    // Whether piece `i`'s characters turned alike may share a run: not
    // where a right-to-left stretch is mirrored, a textLength fits them or
    // the text goes into a clip path's outlines.
    bool Placeable(size_t piece) const;
    // Whether a character's values place it along the line (its x, or in
    // a vertical text its y).
    bool Absolute(const detail::CharacterValues& v) const { return vertical ? v.y.has_value() : v.x.has_value(); }
    // Hands on the open run; `penNeeded` when what follows is placed by it.
    void Close(bool penNeeded);
    void Finish(Run& run, bool penNeeded);
    const detail::PathMeasure* PathOf(const detail::Attributes& attributes);
    void PathGlyphs(size_t from, size_t to, std::vector<detail::PathGlyph>& glyphs, std::vector<Run>& placed);
    void AlongPath(const detail::PieceCollector::PathElement& textPath, size_t from, size_t to);
    size_t PlacePathPieces(size_t i);
    // Starts a layout again from the first piece.
    void Rewind();

    // --- Fitting to textLength (text_runs.cpp) ---
    // Runs of the elements with a textLength are kept until the last such
    // element that overlaps them ends (a region), then fitted.
    struct Region {
        size_t firstPiece = 0, endPiece = 0;
        std::vector<size_t> fitted;  // indexes into collector.fitted, in order
    };
    void FindRegions();
    // Whether the piece lies in a region.
    bool Fitted(size_t piece) const;
    void Deliver(Run run);
    void FlushRegion();
    // Fits the region's runs; the move of what follows the region.
    double FitRegion(std::vector<Run>& runs, const Region& region);
    void SplitSpread(std::vector<Run>& runs, const Region& region);

    // --- Working out and drawing (text_arrange.cpp) ---
    void Route(Run& run);
    // Notes what the chunk and the right-to-left stretch a run lies in
    // need; then, once all are noted, moves each run where they put it.
    void WorkOut(const Run& run);
    void CloseChunk();
    void CloseStretch();
    void CloseDigits();
    void Apply(Run& run);
    void ResetWorkedOut();
    std::optional<WBox> KeptBox() const;
    void DrawKept();
    void Draw(const Run& run);
    // Lets go of the styles of the pieces before `piece` (none: all).
    void ReleaseBefore(size_t piece);
    void StyleByBox(const Run& run, detail::StyledPiece& piece, const markup::WDOMHandle& runElement);
    void PlaceCharacters(const Run& run, double turn, WText& out);
    // A box laid out along the line, in the text's user space: a vertical
    // text's line runs down, its glyphs' tops to the right.
    WBox UserBox(const WBox& box) const;

    WParser& parser;
    const markup::WDOMHandle& element;
    detail::PieceCollector collector;
    std::vector<detail::Piece>& pieces;
    bool listed = false;
    // writing-mode tb: the runs are laid out along a line as a horizontal
    // text's are, in a frame turned a quarter clockwise onto the page.
    bool vertical = false;
    std::vector<uint64_t> pieceStarts;
    std::vector<std::unique_ptr<detail::StyledPiece>> styled;
    std::unordered_map<const void*, double> shifts;

    // The layout's state as runs are made.
    Mode mode = Mode::kStream;
    WPoint pen;
    std::optional<Run> open;  // the run being made
    bool chunkPending = true;  // the next run starts a chunk
    bool lastTurned = false;   // the last run made is turned or on a path
    // The advances of the characters of part of a piece, each at the byte
    // it starts at.
    struct AdvanceWindow {
        size_t piece = SIZE_MAX;
        size_t begin = 0, end = 0;
        std::vector<double> advances;
    } window;
    // Where the next chunk starts in the piece being placed: no window
    // of that piece reaches past it.
    struct ChunkCut {
        size_t piece = SIZE_MAX;
        size_t at = SIZE_MAX;
    } chunkCut;
    std::vector<double> units;
    // A joined run's text with its joiners.
    std::string joined;

    std::vector<Region> regions;
    size_t region = 0;
    std::vector<Run> fitting;
    double carry = 0;  // moves the runs after a fitted element up to the next x of their own

    // Kept runs, and what working them out found.
    std::vector<Run> kept;
    bool needsWhole = false;
    std::optional<WBox> clipBox;  // the text's box, when a clip path is laid on it
    bool boxWanted = false;
    bool rightToLeft = false;  // the text holds right-to-left characters
    uint64_t ordinal = 0;      // of the run handed on
    std::vector<double> chunkShifts;
    size_t chunkIndex = 0;
    struct ChunkState {
        bool open = false;
        bool onPath = false;
        int32_t anchor = text_anchor::kStart;
        double first = 0, end = 0;
        std::optional<WBox> box;
    } chunk;
    // A right-to-left stretch: runs [first, last] mirrored within
    // [left, right].
    struct Stretch {
        uint64_t first = 0, last = 0;
        double left = 0, right = 0;
    };
    std::vector<Stretch> stretches;
    bool stretchOpen = false;
    Stretch stretch;
    std::optional<std::pair<double, double>> pendingRoom;  // of the neutral runs after its last
    // Digits inside a stretch, mirrored back: runs [first, last] of
    // greatest end `reach` and least start `start` (the first's end
    // counted), which move by the stretch's room less both.
    struct Digits {
        uint64_t first = 0, last = 0;
        double reach = 0, start = 0;
    };
    std::vector<Digits> digits;
    bool digitsOpen = false;
    Digits digit;
    size_t stretchIndex = 0, digitsIndex = 0;
    size_t released = 0;  // the pieces before it have let their styles go
    size_t lastPiece = SIZE_MAX;  // of the last run drawn
};

}  // namespace SVG

#endif  // SVGIMPORT_TEXT_LAYOUT_H

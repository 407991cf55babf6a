// Working a text's runs out and drawing them. `text-anchor` moves the runs
// of each chunk (the runs from one absolute position to the next) back by
// the chunk's whole advance or half of it, the spacing after its last
// character left out. Within a chunk, a stretch of runs that read right
// to left is laid out in visual order, as the Unicode bidirectional
// algorithm orders a left-to-right text's characters: it begins with a run
// whose first character with a direction is right-to-left and goes on
// through the right-to-left runs, the numbers and the runs of no direction
// between them. The stretch keeps its place and its runs are mirrored in
// it, the first at its right end; the runs of a number inside it are
// mirrored back, so that its digits read left to right.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "text_direction.h"
#include "text_layout.h"

namespace SVG {

using markup::WDOMHandle;
using detail::StyledPiece;

namespace {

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

// How many times as long an em is through `drawn`, the frame a run is
// drawn in, as through `measured`, the one its font's host size was taken
// through (along their y axes): 1 for an upright run, or a turned one in a
// frame of even scale; a turn in a skewed or unevenly scaled frame (or a
// vertical line's quarter turn there) makes it longer or shorter.
double EmScale(const WMatrix& measured, const WMatrix& drawn) {
    const double scale = std::hypot(drawn.c, drawn.d) / std::hypot(measured.c, measured.d);
    // A turn in a frame of even scale leaves the last bits of the length
    // to rounding: the size stays the one measured, not a unit below it.
    constexpr double kSame = 1e-9;
    return std::isfinite(scale) && scale > 0 && std::fabs(scale - 1) > kSame ? scale : 1.0;
}

// The top and bottom of a run's cells: from the ascent to the descent of
// its size, or in a vertical line as far on each side of it.
std::pair<double, double> CellSpan(double y, double size, bool vertical) {
    if (vertical) {
        const double half = (detail::kCellAscent + detail::kCellDescent) * size / 2;
        return {y - half, y + half};
    }
    return {y - detail::kCellAscent * size, y + detail::kCellDescent * size};
}

// The run's characters' cells, each its advance wide, added to `box`.
void AddCells(const detail::TextRun& run, bool vertical, std::optional<WBox>& box) {
    const double x0 = run.at.x, x1 = x0 + std::max(run.advance, 0.0);
    const auto [y0, y1] = CellSpan(run.at.y, run.size, vertical);
    if (!box) {
        box = WBox{x0, y0, x1 - x0, y1 - y0};
        return;
    }
    const double left = std::min(box->x, x0), top = std::min(box->y, y0);
    const double right = std::max(box->x + box->width, x1), bottom = std::max(box->y + box->height, y1);
    box = WBox{left, top, right - left, bottom - top};
}

}  // namespace

void WParser::TextLayout::Route(Run& run) {
    switch (mode) {
        case Mode::kStream:
            Draw(run);
            break;
        case Mode::kKeep:
            kept.push_back(std::move(run));
            if (kept.size() > static_cast<size_t>(std::max(parser.limits_.keptTextRuns, 1L))) {
                // Too many to keep: they are worked out as they come, and
                // the text is laid out again to be drawn.
                mode = Mode::kWorkOut;
                for (const Run& k : kept) WorkOut(k);
                ReleaseBefore(kept.back().piece);
                std::vector<Run>().swap(kept);
            }
            break;
        case Mode::kWorkOut:
            WorkOut(run);
            ReleaseBefore(run.piece);
            break;
        case Mode::kApply:
            Apply(run);
            Draw(run);
            break;
    }
}

void WParser::TextLayout::WorkOut(const Run& run) {
    if (run.chunkStart || !chunk.open) {
        CloseChunk();
        chunk.open = true;
        chunk.onPath = run.onPath;
        chunk.anchor = run.anchor;
        chunk.first = run.at.x;
        chunk.box.reset();
    }
    chunk.end = run.at.x + run.advance - run.trail;
    if (boxWanted) AddCells(run, vertical, chunk.box);
    if (rightToLeft) {
        using detail::Direction;
        const Direction d = detail::FirstDirection(
            std::string_view(collector.stretches[run.piece].text).substr(run.begin, run.length));
        const double x = run.at.x, reach = x + run.advance;
        if (!stretchOpen) {
            if (!run.onPath && d == Direction::kRightToLeft) {
                stretchOpen = true;
                stretch = {ordinal, ordinal, x, std::max(x, reach)};
                pendingRoom.reset();
            }
        } else if (run.onPath || d == Direction::kLeftToRight) {
            CloseStretch();
        } else if (d == Direction::kNeutral) {
            pendingRoom = pendingRoom ? std::make_pair(std::min(pendingRoom->first, x), std::max(pendingRoom->second, reach))
                                      : std::make_pair(x, reach);
            CloseDigits();
        } else {
            if (pendingRoom) {
                stretch.left = std::min(stretch.left, pendingRoom->first);
                stretch.right = std::max(stretch.right, pendingRoom->second);
                pendingRoom.reset();
            }
            stretch.left = std::min(stretch.left, x);
            stretch.right = std::max(stretch.right, reach);
            stretch.last = ordinal;
            if (d == Direction::kNumber) {
                if (!digitsOpen) {
                    digitsOpen = true;
                    digit = {ordinal, ordinal, reach, std::min(x, reach)};
                } else {
                    digit.last = ordinal;
                    digit.reach = std::max(digit.reach, reach);
                    digit.start = std::min(digit.start, x);
                }
            } else {
                CloseDigits();
            }
        }
    }
    ++ordinal;
}

void WParser::TextLayout::CloseDigits() {
    if (digitsOpen && digit.last > digit.first) digits.push_back(digit);
    digitsOpen = false;
}

void WParser::TextLayout::CloseStretch() {
    if (!stretchOpen) return;
    CloseDigits();
    stretches.push_back(stretch);
    stretchOpen = false;
    pendingRoom.reset();
}

// Each chunk moves back by its anchor's share of its advance (characters
// on a path were anchored along it).
void WParser::TextLayout::CloseChunk() {
    if (!chunk.open) return;
    CloseStretch();
    double shift = 0;
    if (!chunk.onPath && chunk.anchor != text_anchor::kStart) {
        const double advance = chunk.end - chunk.first;
        shift = chunk.anchor == text_anchor::kMiddle ? advance / 2 : advance;
    }
    chunkShifts.push_back(-shift);
    if (chunk.box) {
        chunk.box->x -= shift;
        if (!clipBox) {
            clipBox = chunk.box;
        } else {
            const double left = std::min(clipBox->x, chunk.box->x), top = std::min(clipBox->y, chunk.box->y);
            const double right = std::max(clipBox->x + clipBox->width, chunk.box->x + chunk.box->width);
            const double bottom = std::max(clipBox->y + clipBox->height, chunk.box->y + chunk.box->height);
            clipBox = WBox{left, top, right - left, bottom - top};
        }
    }
    chunk.open = false;
}

void WParser::TextLayout::ResetWorkedOut() {
    ordinal = 0;
    chunkIndex = 0;
    stretchIndex = 0;
    digitsIndex = 0;
}

// The run where its chunk's anchor and the stretch it lies in put it: a
// right-to-left run mirrored in its stretch's room, a number's run in it
// moved as the number is mirrored back.
void WParser::TextLayout::Apply(Run& run) {
    if (ordinal == 0 || run.chunkStart) ++chunkIndex;
    double x = run.at.x;
    while (stretchIndex < stretches.size() && stretches[stretchIndex].last < ordinal) ++stretchIndex;
    if (stretchIndex < stretches.size() && stretches[stretchIndex].first <= ordinal) {
        const Stretch& s = stretches[stretchIndex];
        const double room = s.left + s.right;
        x = room - run.at.x - run.advance;
        while (digitsIndex < digits.size() && digits[digitsIndex].last < ordinal) ++digitsIndex;
        if (digitsIndex < digits.size() && digits[digitsIndex].first <= ordinal) {
            const Digits& g = digits[digitsIndex];
            x = room - g.reach - g.start + run.at.x;
        }
    }
    run.at.x = x + (chunkIndex > 0 && chunkIndex <= chunkShifts.size() ? chunkShifts[chunkIndex - 1] : 0.0);
    ++ordinal;
}

// A clip path in box units counts on the whole text's box: its
// characters' cells.
std::optional<WBox> WParser::TextLayout::KeptBox() const {
    std::optional<WBox> box;
    for (const Run& run : kept) AddCells(run, vertical, box);
    return box;
}

void WParser::TextLayout::DrawKept() {
    for (const Run& run : kept) WorkOut(run);
    CloseChunk();
    ResetWorkedOut();
    for (Run& run : kept) Apply(run);
    if (boxWanted) clipBox = KeptBox();
    for (const Run& run : kept) Draw(run);
    std::vector<Run>().swap(kept);
}

void WParser::TextLayout::ReleaseBefore(size_t piece) {
    for (; released < piece && released < styled.size(); ++released) {
        if (styled[released] == nullptr) continue;
        styled[released]->text.ReleasePresentation();
        styled[released].reset();
    }
}

// Each run drawn (or outlined while the parser gathers outlines), a
// piece's style let go once a run of a later piece comes.
void WParser::TextLayout::Draw(const Run& run) {
    if (lastPiece != SIZE_MAX && run.piece != lastPiece)
        detail::ReleaseFinished(parser.styles_, pieces[lastPiece].element, pieces[run.piece].element, element);
    ReleaseBefore(run.piece);
    lastPiece = run.piece;
    StyledPiece& piece = Styled(run.piece);
    WText& out = piece.text;
    const std::string_view characters =
        std::string_view(collector.stretches[run.piece].text).substr(run.begin, run.length);
    out.text.Assign(JoinedText(characters, run.joinBefore, run.joinAfter, joined));
    WMatrix frame = parser.Current();
    WPoint origin = run.at;
    double turn = run.rotate ? *run.rotate : 0.0;
    if (vertical) {
        // The line's frame turned a quarter clockwise onto the page; its
        // glyphs centred on the line (the central baseline), an upright
        // or reversed one across it and an em along it.
        frame.Multiply(0, 1, -1, 0, 0, 0);
        if (!run.onPath) {
            const double ascent = detail::kCellAscent * run.size, descent = detail::kCellDescent * run.size;
            const double central = (ascent - descent) / 2;
            switch (run.orientation) {
                case 0:
                    origin = {run.at.x + ascent, run.at.y + run.width / 2};
                    break;
                case 180:
                    origin = {run.at.x + descent, run.at.y - run.width / 2};
                    break;
                case 270:
                    origin = {run.at.x + run.width, run.at.y - central};
                    break;
                default:
                    origin.y += central;
                    break;
            }
            turn += run.orientation - 90;
        }
    }
    out.matrix = frame;
    if (turn != 0) {
        // The character turns about its origin.
        const double angle = turn * std::numbers::pi / 180;
        const double cs = std::cos(angle), sn = std::sin(angle);
        out.matrix.Multiply(cs, sn, -sn, cs, origin.x - cs * origin.x + sn * origin.y,
                            origin.y - sn * origin.x - cs * origin.y);
    }
    if (run.stretch != 1) out.matrix.Multiply(run.stretch, 0, 0, 1, origin.x - run.stretch * origin.x, 0);
    PlaceCharacters(run, turn, out);
    const WPoint host = frame.Transform(origin);
    out.x = host.x;
    out.y = host.y;
    if (piece.referenceFill) StyleByBox(run, piece, pieces[run.piece].element);
    // Drawn at its size through its own frame, so that its glyphs are as
    // large as the places and advances they stand by; measured, the piece
    // keeps the size it was measured at.
    WFont* const font = out.presentation.font.get();
    const double measuredSize = font != nullptr ? font->size.value : 0;
    if (font != nullptr) font->size.value *= EmScale(parser.Current(), out.matrix);
    if (parser.textOutlines_ != nullptr) {
        parser.OutlineTextRun(out, origin, run.advance - run.trail, piece.size);
    } else if (parser.canvas_ != nullptr) {
        if (clipBox) parser.ClipOnBox(element, out.presentation, UserBox(*clipBox));
        parser.canvas_->DrawText(out);
    }
    if (font != nullptr) font->size.value = measuredSize;
}

// Characters turned alike stand at their places, turned back into the
// run's turned frame, one for each UTF-16 unit of its text (a joiner at
// the place of the character beside it).
void WParser::TextLayout::PlaceCharacters(const Run& run, double turn, WText& out) {
    out.origins.clear();
    if (run.places.size() < 2) return;
    const double angle = turn * std::numbers::pi / 180;
    const double cs = std::cos(angle), sn = std::sin(angle);
    const std::string_view text = out.text.Text();
    const std::vector<uint8_t> units = WideUnitsByByte(text);
    const size_t joinerEnd = run.joinBefore ? kJoiner.size() : 0;
    size_t character = 0;
    for (size_t b = 0; b < text.size(); ++b) {
        const bool starts = (static_cast<unsigned char>(text[b]) & 0xC0) != 0x80;
        if (starts && b > joinerEnd && character + 1 < run.places.size()) ++character;
        const WPoint& p = run.places[b < joinerEnd ? 0 : character];
        for (uint8_t k = 0; k < units[b]; ++k) out.origins.push_back({cs * p.x + sn * p.y, -sn * p.x + cs * p.y});
    }
}

WBox WParser::TextLayout::UserBox(const WBox& box) const {
    if (!vertical) return box;
    return WBox{-(box.y + box.height), box.x, box.height, box.width};
}

// Reference paints depend on the box (one in the box's units has none
// without it): the run's characters' cells, its advance wide and from the
// ascent to the descent of its size, as a clip path's box has them.
void WParser::TextLayout::StyleByBox(const Run& run, StyledPiece& piece, const WDOMHandle& runElement) {
    WText& out = piece.text;
    const double top = CellSpan(run.at.y, piece.size, vertical).first;
    const WBox box = UserBox({run.at.x, top, run.advance > 0 ? run.advance : piece.size,
                              (detail::kCellAscent + detail::kCellDescent) * piece.size});
    const WLength hostSize = out.presentation.font->size;
    parser.StyleTextRun(element, runElement, out.presentation, &box);
    if (out.presentation.font == nullptr) out.presentation.font = std::make_unique<WFont>();
    out.presentation.font->size = hostSize;
}

void WParser::TextLayout::Lay() {
    FindRegions();
    mode = needsWhole ? Mode::kKeep : Mode::kStream;
    Generate();
    if (mode == Mode::kKeep) {
        DrawKept();
    } else if (mode == Mode::kWorkOut) {
        CloseChunk();
        ResetWorkedOut();
        Rewind();
        released = 0;
        mode = Mode::kApply;
        Generate();
    }
    if (lastPiece != SIZE_MAX) detail::ReleaseFinished(parser.styles_, pieces[lastPiece].element, element, element);
    ReleaseBefore(styled.size());
}

}  // namespace SVG

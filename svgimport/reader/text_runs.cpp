// Making a text's runs. Each piece takes its element's style; a piece
// without values for its characters and without spacing is one run,
// measured as a whole once the run after it needs the pen; otherwise its
// characters (each with its marks) are laid one by one by their advances
// in the whole piece, so that shifts, turns and spacing move them without
// changing the advances the run would have had (an absolute position
// starts a chunk, measured apart from the characters before it), and each
// with a value of its own, or after a turn or spacing, opens a run. A span's
// baseline-shift, added to those of the spans around it, lifts its runs
// off the text's baseline without moving the pen. The characters of a
// `textPath` are runs of one character each, set along the path it names.
// An element's textLength widens (or narrows) the room between its
// characters, or its glyphs, to that length.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "svgimport/byte_runs.h"
#include "text_direction.h"
#include "text_layout.h"
#include "text_vertical.h"

namespace SVG {

using markup::WDOMHandle;
using detail::StyledPiece;

namespace {

// The most characters a run of characters turned alike holds.
constexpr size_t kMostPlaces = size_t{1} << 16;

// A piece is measured a window of at most this many bytes at a time, the
// first of kFirstWindow.
constexpr size_t kAdvanceWindow = size_t{1} << 16;
constexpr size_t kFirstWindow = 256;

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
        if (!Inseparable(previous, next)) break;
        previous = next;
        c.last = c.end;
        c.end = NextStart(text, c.end);
        ++c.characters;
    }
    return c;
}

bool Shifts(const std::optional<WLength>& shift) {
    return shift && shift->value != 0;
}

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

}  // namespace

bool WParser::TextLayout::CountCharacters() {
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

double WParser::TextLayout::MeasureText(size_t i, std::string_view characters) {
    StyledPiece& piece = Styled(i);
    if (parser.canvas_ == nullptr || !(piece.hostSize > 0) || !std::isfinite(piece.hostSize)) return 0.0;
    piece.text.text.Assign(characters);
    const double advance = parser.canvas_->MeasureText(piece.text) * piece.size / piece.hostSize;
    return std::isfinite(advance) ? advance : 0.0;
}

void WParser::TextLayout::MeasureCharacters(size_t i, std::string_view characters, std::vector<double>& out) {
    out.assign(characters.size(), 0.0);
    StyledPiece& piece = Styled(i);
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

// The characters [from, to) of piece `i` as the whole piece lays them out:
// kerned, ligated and joined with their neighbours. A long piece is
// measured in windows of at most kAdvanceWindow bytes, each cut after a
// blank near its end where one lies there (a cut elsewhere loses the
// kerning across it); a window never parts a character from its marks.
double WParser::TextLayout::AdvanceOf(size_t i, size_t from, size_t to) {
    if (window.piece != i || from < window.begin || to > window.end) MeasureWindow(i, from, to);
    double advance = 0;
    for (size_t b = from; b < to; ++b) advance += window.advances[b - window.begin];
    return advance;
}

void WParser::TextLayout::MeasureWindow(size_t i, size_t from, size_t to) {
    const std::string& text = collector.stretches[i].text;
    // Windows grow from a small one: the values that split a piece often
    // stop after its first characters.
    const size_t size = window.piece == i ? std::min(2 * (window.end - window.begin), kAdvanceWindow) : kFirstWindow;
    const size_t limit = chunkCut.piece == i && from < chunkCut.at ? chunkCut.at : text.size();
    size_t end = std::max(to, std::min(limit, from + size));
    if (end < limit) end = WindowCut(text, std::max(to, from + size / 2), end);
    window.piece = i;
    window.begin = from;
    window.end = end;
    MeasureCharacters(i, std::string_view(text).substr(from, end - from), window.advances);
}

// Each absolute position starts a chunk, laid out on its own: the
// characters before it are measured without those after it (no kerning or
// ligature across), except where letters join across it, which are drawn
// joined.
void WParser::TextLayout::CutWindow(size_t i, size_t at) {
    const std::string_view text = collector.stretches[i].text;
    if (detail::JoinAcross(text.substr(0, at), text.substr(at))) return;
    chunkCut = {i, at};
    if (window.piece == i && window.begin < at && window.end > at) MeasureWindow(i, window.begin, at);
}

// Where a window of `text` ending at `end` is cut: after the last blank
// from `least` on, else at the last character there that does not go with
// the one before it, else at the first such one after `end`.
size_t WParser::TextLayout::WindowCut(const std::string& text, size_t least, size_t end) {
    const auto separable = [&](size_t at) {
        if (at >= text.size()) return true;
        if (Continues(text, at)) return false;
        size_t before = at - 1;
        while (before > 0 && Continues(text, before)) --before;
        size_t unused = 0;
        return !Inseparable(detail::DecodeAt(text, before, &unused), detail::DecodeAt(text, at, &unused));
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

// The baseline shifts of an element and of the spans around it, up to the
// text (which has none of its own), summed; known ones kept by the
// element's node (a handle's object may be new each time).
double WParser::TextLayout::ShiftOf(const WDOMHandle& from, double fromSize) {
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

void WParser::TextLayout::Style(size_t i) {
    styled[i] = std::make_unique<StyledPiece>();
    StyledPiece& piece = Styled(i);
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
    if (vertical) piece.orientation = detail::QuarterTurns(computed.glyphOrientationVertical);
}

void WParser::TextLayout::Finish(Run& run, bool penNeeded) {
    if (run.onPath || run.measured) return;
    const std::string& text = collector.stretches[run.piece].text;
    const size_t end = run.begin + run.length;
    const std::string_view own = std::string_view(text).substr(run.begin, run.length);
    run.joinBefore = run.begin > 0 && detail::JoinAcross(std::string_view(text).substr(0, run.begin), own);
    run.joinAfter = end < text.size() && detail::JoinAcross(own, std::string_view(text).substr(end));
    if (run.placed) {
        run.measured = true;
        return;
    }
    // A run drawn as it comes is measured only where its advance counts:
    // for the pen, its paint's box, its outline's rough box or a fitting.
    const bool needed = penNeeded || mode != Mode::kStream || parser.textOutlines_ != nullptr ||
                        Styled(run.piece).referenceFill || Fitted(run.piece);
    if (!needed) return;
    run.measured = true;
    run.advance = MeasureText(run.piece, own);
    pen.x += run.advance;
}

void WParser::TextLayout::Close(bool penNeeded) {
    if (!open) return;
    Finish(*open, penNeeded);
    Run run = std::move(*open);
    open.reset();
    Deliver(std::move(run));
}

void WParser::TextLayout::MovePen(const detail::CharacterValues& v) {
    if (!vertical) {
        if (v.x) pen.x = detail::UserLength(parser, *v.x, kHorizontal, pen.x);
        if (v.y) pen.y = detail::UserLength(parser, *v.y, kVertical, pen.y);
        if (v.dx) pen.x += detail::UserLength(parser, *v.dx, kHorizontal);
        if (v.dy) pen.y += detail::UserLength(parser, *v.dy, kVertical);
        return;
    }
    // Along the line is down the page; across it, the line's frame turned
    // a quarter clockwise, is to the left.
    if (v.y) pen.x = detail::UserLength(parser, *v.y, kVertical, pen.x);
    if (v.x) pen.y = -detail::UserLength(parser, *v.x, kHorizontal, -pen.y);
    if (v.dy) pen.x += detail::UserLength(parser, *v.dy, kVertical);
    if (v.dx) pen.y -= detail::UserLength(parser, *v.dx, kHorizontal);
}

// Notes the places of a cluster's characters in the run: the first where
// the pen stands, each other one the advances before it within the
// cluster further along the baseline as the run's turn lays it, since the
// cluster turns as one.
void WParser::TextLayout::AddPlaces(Run& run, size_t i, size_t begin, size_t end) {
    const std::string& text = collector.stretches[i].text;
    const WPoint start{pen.x - run.at.x, pen.y - Styled(i).shift - run.at.y};
    const double angle = run.rotate.value_or(0.0) * std::numbers::pi / 180;
    const double cs = std::cos(angle), sn = std::sin(angle);
    for (size_t at = begin; at < end; at = NextStart(text, at)) {
        const double along = AdvanceOf(i, begin, at);
        run.places.push_back({start.x + cs * along, start.y + sn * along});
    }
}

void WParser::TextLayout::OpenRun(size_t i, size_t begin, size_t end, const detail::CharacterValues& v) {
    Close(!Absolute(v));
    Run run;
    run.chunkStart = chunkPending || v.x || v.y;
    chunkPending = false;
    MovePen(v);
    const StyledPiece& piece = Styled(i);
    run.piece = i;
    run.begin = begin;
    run.length = end - begin;
    run.at = {pen.x, pen.y - piece.shift};
    run.absoluteX = Absolute(v);
    run.anchor = piece.anchor;
    run.size = piece.size;
    open = std::move(run);
    lastTurned = false;
}

void WParser::TextLayout::PlacePiece(size_t i) {
    Style(i);
    const std::string& text = collector.stretches[i].text;
    const bool oneByOne = listed || Styled(i).Spaced() || vertical;
    const size_t firstStart = FirstStart(text);
    if (!oneByOne) {
        OpenRun(i, firstStart, text.size(), {});
        return;
    }
    const bool spaced = Styled(i).Spaced();
    uint64_t index = pieceStarts[i];
    // The values of the character after the one placed, asked ahead to
    // know where a chunk starts.
    std::optional<detail::CharacterValues> next;
    for (Cluster c = ClusterAt(text, firstStart); c.begin < text.size();
         index += c.characters, c = ClusterAt(text, c.end)) {
        const bool first = c.begin == firstStart;
        if (!spaced && !vertical && collector.positions.NoneFrom(pieces[i].owner, index)) {
            // No value moves the characters left: they go on as one run,
            // measured as a whole.
            if (first) {
                OpenRun(i, c.begin, text.size(), {});
            } else {
                open->length = text.size() - open->begin;
                open->placed = false;
                open->advance = 0;
                open->trail = 0;
                pen.x = open->at.x;
            }
            return;
        }
        const detail::CharacterValues v = next ? *next : collector.positions.At(pieces[i].owner, index);
        next.reset();
        if (chunkCut.piece == i && chunkCut.at == c.begin) {
            // A chunk starts here: its windows start afresh.
            window = {};
            chunkCut = {};
        }
        if (c.end < text.size()) {
            next = collector.positions.At(pieces[i].owner, index + c.characters);
            if (next->x || next->y) CutWindow(i, c.end);
        }
        const bool turned = v.rotate && std::isfinite(*v.rotate) && *v.rotate != 0;
        const bool afterSpacing = !first && open && open->trail != 0;
        if (vertical) {
            // A glyph that does not turn with the line stands alone: an
            // upright or reversed one takes an em of the line.
            size_t unused = 0;
            int32_t orientation = Styled(i).orientation;
            if (orientation == detail::kOrientationAuto)
                orientation = detail::UprightInVerticalText(detail::DecodeAt(text, c.begin, &unused)) ? 0 : 90;
            if (orientation != 90) {
                OpenRun(i, c.begin, c.end, v);
                Run& run = *open;
                if (turned) run.rotate = *v.rotate;
                run.placed = true;
                run.orientation = orientation;
                run.width = AdvanceOf(i, c.begin, c.end);
                run.trail = Styled(i).SpacingAfter(text, c.last);
                run.advance = (orientation == 270 ? run.width : Styled(i).size) + run.trail;
                pen.x += run.advance;
                lastTurned = true;
                continue;
            }
        }
        if (turned && !first && open && open->rotate && *open->rotate == *v.rotate && !open->places.empty() &&
            open->places.size() < kMostPlaces && !v.x && !v.y) {
            // Characters turned alike are one run, each at its own place
            // in it: the host takes their origins with one turn.
            MovePen(v);
            AddPlaces(*open, i, c.begin, c.end);
            open->length = c.end - open->begin;
            open->trail = Styled(i).SpacingAfter(text, c.last);
            pen.x += AdvanceOf(i, c.begin, c.end) + open->trail;
            open->advance = pen.x - open->at.x;
            continue;
        }
        if (first || v.x || v.y || Shifts(v.dx) || Shifts(v.dy) || turned || lastTurned || afterSpacing) {
            OpenRun(i, c.begin, c.end, v);
            if (turned) {
                open->rotate = *v.rotate;
                if (Placeable(i)) AddPlaces(*open, i, c.begin, c.end);
            }
            open->placed = true;
            lastTurned = turned;
        } else {
            open->length = c.end - open->begin;
        }
        Run& run = *open;
        run.trail = Styled(i).SpacingAfter(text, c.last);
        const double advance = AdvanceOf(i, c.begin, c.end) + run.trail;
        run.advance += advance;
        pen.x += advance;
    }
}

// The path a textPath names, measured once an import; none when it names
// no path element.
const detail::PathMeasure* WParser::TextLayout::PathOf(const detail::Attributes& attributes) {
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

// The runs of the pieces from `from` to `to`, one a character (with its
// marks), and the glyphs the path places them by.
void WParser::TextLayout::PathGlyphs(size_t from, size_t to, std::vector<detail::PathGlyph>& glyphs,
                                     std::vector<Run>& placed) {
    for (size_t i = from; i < to; ++i) {
        if (i > from) detail::ReleaseFinished(parser.styles_, pieces[i - 1].element, pieces[i].element, element);
        if (!HasCharacters(i)) continue;
        Style(i);
        const StyledPiece& piece = Styled(i);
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
            run.anchor = piece.anchor;
            run.size = piece.size;
            run.advance = AdvanceOf(i, c.begin, c.end) + piece.SpacingAfter(text, c.last);
            detail::PathGlyph glyph;
            glyph.advance = run.advance;
            if (v.dx) glyph.dx = detail::UserLength(parser, *v.dx, kHorizontal);
            if (v.dy) glyph.dy = detail::UserLength(parser, *v.dy, kVertical);
            if (v.rotate && std::isfinite(*v.rotate)) glyph.rotate = *v.rotate;
            glyph.shift = piece.shift;
            glyphs.push_back(glyph);
            placed.push_back(run);
        }
    }
}

// A textPath's characters, each a run of its own, set along the path it
// names; those whose middle falls off the path are not drawn, nor is
// anything when it names no path.
void WParser::TextLayout::AlongPath(const detail::PieceCollector::PathElement& textPath, size_t from, size_t to) {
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
    const int32_t anchor = placed.front().anchor;
    const std::vector<detail::PlacedGlyph> where = detail::PlaceAlongPath(*path, offset, anchor, glyphs, &pen);
    std::vector<detail::PathGlyph>().swap(glyphs);
    for (size_t k = 0; k < placed.size(); ++k) {
        if (!where[k].drawn) continue;
        Run& run = placed[k];
        run.at = where[k].origin;
        run.rotate = where[k].angle;
        // A vertical text's runs lie in its line's frame.
        if (vertical) {
            run.at = {where[k].origin.y, -where[k].origin.x};
            run.rotate = where[k].angle - 90;
        }
        run.chunkStart = chunkPending;
        chunkPending = false;
        lastTurned = true;
        Deliver(std::move(run));
    }
}

// The pieces of one textPath from `i` on, a chunk of their own; the index
// past them.
size_t WParser::TextLayout::PlacePathPieces(size_t i) {
    size_t end = i;
    while (end < pieces.size() && pieces[end].path == pieces[i].path) ++end;
    Close(false);
    chunkPending = true;
    AlongPath(collector.paths[pieces[i].path], i, end);
    // The characters after a path start a chunk of their own.
    chunkPending = true;
    return end;
}

void WParser::TextLayout::Generate() {
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) detail::ReleaseFinished(parser.styles_, pieces[i - 1].element, pieces[i].element, element);
        if (pieces[i].path != detail::kNoPath) {
            i = PlacePathPieces(i) - 1;
            continue;
        }
        if (!HasCharacters(i)) continue;
        PlacePiece(i);
    }
    if (!pieces.empty()) detail::ReleaseFinished(parser.styles_, pieces.back().element, element, element);
    Close(false);
    while (region < regions.size()) FlushRegion();
}

void WParser::TextLayout::Rewind() {
    collector.positions.Rewind();
    pen = {};
    open.reset();
    chunkPending = true;
    lastTurned = false;
    window = {};
    chunkCut = {};
    region = 0;
    fitting.clear();
    carry = 0;
    for (std::unique_ptr<StyledPiece>& piece : styled) piece.reset();
}

// --- textLength ------------------------------------------------------------

void WParser::TextLayout::FindRegions() {
    std::vector<size_t> order(collector.fitted.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return collector.fitted[a].firstPiece < collector.fitted[b].firstPiece; });
    for (const size_t f : order) {
        const detail::PieceCollector::Fitted& fitted = collector.fitted[f];
        if (fitted.firstPiece >= fitted.endPiece) continue;
        if (regions.empty() || fitted.firstPiece >= regions.back().endPiece) {
            regions.push_back({fitted.firstPiece, fitted.endPiece, {}});
        } else {
            regions.back().endPiece = std::max(regions.back().endPiece, fitted.endPiece);
        }
        regions.back().fitted.push_back(f);
    }
    // Within a region, the elements go in the order they were noted.
    for (Region& r : regions) std::sort(r.fitted.begin(), r.fitted.end());
}

bool WParser::TextLayout::Placeable(size_t piece) const {
    return !rightToLeft && parser.textOutlines_ == nullptr && !Fitted(piece);
}

bool WParser::TextLayout::Fitted(size_t piece) const {
    const auto after = std::upper_bound(regions.begin(), regions.end(), piece,
                                        [](size_t p, const Region& r) { return p < r.firstPiece; });
    return after != regions.begin() && piece < std::prev(after)->endPiece;
}

void WParser::TextLayout::Deliver(Run run) {
    while (region < regions.size() && run.piece >= regions[region].endPiece) FlushRegion();
    // A fitted element moves what follows it up to the next x of its own.
    if (run.absoluteX || run.onPath) carry = 0;
    run.at.x += carry;
    if (region < regions.size() && run.piece >= regions[region].firstPiece) {
        fitting.push_back(std::move(run));
        return;
    }
    Route(run);
}

void WParser::TextLayout::FlushRegion() {
    const Region& r = regions[region++];
    if (!fitting.empty()) carry += FitRegion(fitting, r);
    for (Run& run : fitting) Route(run);
    fitting.clear();
}

// The runs of the region's elements made as long as their textLength:
// their characters moved apart (or their glyphs widened), the runs after
// them up to the next x of their own moved on by as much. An element whose
// characters lie on a path, or have an x of their own after its first,
// keeps its length.
double WParser::TextLayout::FitRegion(std::vector<Run>& runs, const Region& r) {
    // How many runs placed on their own (by an x or along a path) come
    // before each index.
    std::vector<size_t> placed(runs.size() + 1, 0);
    for (size_t k = 0; k < runs.size(); ++k) placed[k + 1] = placed[k] + (runs[k].absoluteX || runs[k].onPath ? 1 : 0);
    const auto firstOf = [&](size_t piece) {
        return static_cast<size_t>(
            std::partition_point(runs.begin(), runs.end(), [&](const Run& run) { return run.piece < piece; }) -
            runs.begin());
    };
    std::vector<const detail::PieceCollector::Fitted*> fits;
    for (const size_t f : r.fitted) {
        const detail::PieceCollector::Fitted& fitted = collector.fitted[f];
        const size_t first = firstOf(fitted.firstPiece), end = firstOf(fitted.endPiece);
        if (first < end && !runs[first].onPath && placed[end] == placed[first + 1]) fits.push_back(&fitted);
    }
    if (fits.empty()) return 0;
    SplitSpread(runs, r);
    const size_t n = runs.size();
    // The first run after each that is placed on its own, where moves
    // stop (the region's end: they go on past it).
    std::vector<size_t> stop(n, n);
    for (size_t k = n; k-- > 1;) stop[k - 1] = runs[k].absoluteX || runs[k].onPath ? k : stop[k];
    RunMoves moved(n);
    double beyond = 0;
    const auto x = [&](size_t k) { return runs[k].at.x + moved.At(k); };
    for (auto it = fits.rbegin(); it != fits.rend(); ++it) {
        const detail::PieceCollector::Fitted& fitted = **it;
        const size_t first = firstOf(fitted.firstPiece), end = firstOf(fitted.endPiece);
        const double start = x(first);
        const double natural = x(end - 1) + runs[end - 1].advance - runs[end - 1].trail - start;
        const double wanted = detail::UserLength(parser, fitted.length, kHorizontal);
        if (!(natural > 0) || !std::isfinite(wanted)) continue;
        if (fitted.glyphs) {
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
        if (stop[end - 1] == n) beyond += wanted - natural;
    }
    for (size_t k = 0; k < n; ++k) runs[k].at.x += moved.At(k);
    return beyond;
}

// The runs of the elements whose textLength widens the room between their
// characters cut into runs of one character each (a combining mark stays
// with its letter, a turned or joined letter is a run already), each where
// the host's advances put it.
void WParser::TextLayout::SplitSpread(std::vector<Run>& runs, const Region& r) {
    // How many such elements hold each piece of the region.
    std::vector<int64_t> spread(r.endPiece - r.firstPiece + 1, 0);
    for (const size_t f : r.fitted) {
        const detail::PieceCollector::Fitted& fitted = collector.fitted[f];
        if (fitted.glyphs) continue;
        ++spread[fitted.firstPiece - r.firstPiece];
        --spread[fitted.endPiece - r.firstPiece];
    }
    for (size_t p = 1; p < spread.size(); ++p) spread[p] += spread[p - 1];
    std::vector<Run> split;
    std::vector<double> advances;
    for (const Run& run : runs) {
        if (spread[run.piece - r.firstPiece] == 0 || run.onPath || run.rotate || run.joinBefore || run.joinAfter) {
            split.push_back(run);
            continue;
        }
        const std::string& text = collector.stretches[run.piece].text;
        const size_t stop = run.begin + run.length;
        // Each character's advance within the run, kerned with the next.
        MeasureCharacters(run.piece, std::string_view(text).substr(run.begin, run.length), advances);
        double at = run.at.x;
        for (Cluster c = ClusterAt(text, run.begin); c.begin < stop; c = ClusterAt(text, c.end)) {
            c.end = std::min(c.end, stop);
            Run piece = run;
            piece.begin = c.begin;
            piece.length = c.end - c.begin;
            piece.at.x = at;
            piece.absoluteX = run.absoluteX && c.begin == run.begin;
            piece.chunkStart = run.chunkStart && c.begin == run.begin;
            piece.trail = 0;
            if (c.end < stop) {
                piece.advance = 0;
                for (size_t b = c.begin; b < c.end; ++b) piece.advance += advances[b - run.begin];
            } else {
                piece.advance = run.at.x + run.advance - at;
                piece.trail = run.trail;
            }
            at += piece.advance;
            split.push_back(piece);
        }
    }
    runs = std::move(split);
}

}  // namespace SVG

// The text builder: a `text` element's characters as host text runs. Each
// stretch of characters (the text's own, each `tspan`'s, each `tref`'s) is
// a run in its element's style (text_pieces.h); the x, y, dx, dy and
// rotate lists of the text and its spans give values to single characters,
// which then start runs of their own (text_runs.cpp); anchors and
// right-to-left stretches move the runs before they are drawn
// (text_arrange.cpp).
#include <cmath>
#include <optional>
#include <vector>

#include "text_direction.h"
#include "text_layout.h"

namespace SVG {

using markup::WDOMHandle;

namespace detail {

namespace {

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

}  // namespace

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

}  // namespace detail

void WParser::StyleTextRun(const WDOMHandle& textElement, const WDOMHandle& element, WPresentation& out,
                           const WBox* box) {
    const bool span = NodeIdentity(element) != NodeIdentity(textElement);
    // clip-path and mask apply to the text, a graphics element, and not to
    // the spans in it; nor are they inherited: the text's own hold every run.
    ResolveStyle(element, out, box, span ? Effects::kNone : Effects::kOwn);
    if (!span) return;
    out.opacity *= OpacityAround(element, textElement);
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

std::optional<double> WParser::ShownSpanSize(const WDOMHandle& span, double parentSize, bool* anchored) {
    // The record asked for goes at once: the drawing asks again for the
    // spans it draws, holding one open at a time.
    const detail::StyleRelease release(styles_, span);
    std::optional<double> size;
    if (Displayed(span)) {
        *anchored = StyleOf(span).textAnchor != text_anchor::kStart;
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

WParser::TextLayout::TextLayout(WParser& parser, const WDOMHandle& element, const detail::Attributes& attributes)
    : parser(parser),
      element(element),
      collector(
          parser,
          [reader = &parser](const WDOMHandle& span, double parentSize) -> std::optional<detail::ShownSpan> {
              bool anchored = false;
              const std::optional<double> size = reader->ShownSpanSize(span, parentSize, &anchored);
              if (!size) return std::nullopt;
              return detail::ShownSpan{*size, anchored};
          },
          [reader = &parser](const WDOMHandle& span) {
              if (reader->styles_ != nullptr) reader->styles_->Release(span);
          }),
      pieces(collector.pieces) {
    const uint32_t textOwner = collector.positions.Open(attributes, detail::TextPositions::kNone, 0, parser.FontSize());
    collector.Collect(element, textOwner, 0, parser.FontSize());
    collector.positions.Close(textOwner, collector.pieces.size());
    collector.Fit(attributes, 0);
    if (collector.tooDeep) parser.limitsMet_.depth = true;
    detail::ArrangeSpaces(collector.stretches);
    listed = !collector.positions.Empty();
    styled.resize(pieces.size());
    vertical = parser.StyleOf(element).verticalWriting;
    // What must be worked out over whole chunks, or the whole text, before
    // a run is drawn. A vertical line is read top to bottom whatever its
    // characters' directions.
    for (const detail::SpacedText& stretch : collector.stretches) {
        if (vertical) break;
        const std::string_view text = stretch.text;
        for (size_t at = 0; at < text.size() && !rightToLeft;) {
            if (static_cast<unsigned char>(text[at]) < 0x80) {
                ++at;
                continue;
            }
            rightToLeft = detail::DirectionOf(detail::DecodeAt(text, at, &at)) == detail::Direction::kRightToLeft;
        }
        if (rightToLeft) break;
    }
    boxWanted = parser.ClipsInBoxUnits(element);
    const bool anchored = collector.anchored || parser.StyleOf(element).textAnchor != text_anchor::kStart;
    needsWhole = anchored || rightToLeft || boxWanted;
}

int32_t WParser::LayText(const WDOMHandle& element, const detail::Attributes& attributes) {
    detail::DefinitionScope scope(definitions_);
    TextLayout layout(*this, element, attributes);
    if (layout.CountCharacters()) layout.Lay();
    return 1;
}

}  // namespace SVG

// Paints drawn as other objects where the host's own records fall short:
// a radial gradient that is an ellipse or has its focus off the centre
// (rings of uniform colour), a pattern whose lattice is turned or skewed
// (its content drawn once per cell, each cell clipped), both clipped to
// the shape; and a stroke under a map that scales unevenly, with corners
// its miter limit cuts otherwise than the host's, or painted with a
// gradient or a pattern (the region it covers, filled with its paint).
// The shape itself then goes with the paints left.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "canvas_detail.h"
#include "platform/messages.h"
#include "svgimport/dash_pattern.h"
#include "svgimport/import_caption.h"
#include "svgimport/radial_bands.h"
#include "svgimport/stroke_outline.h"

namespace SVG {

namespace {

// Cells of a turned pattern drawn one by one at most; past them the host's
// upright tiles stand in.
constexpr double kMostCells = 2500;

const WDefsObject* FillDefinition(const WPresentation& style) {
    const WFill* fill = style.fill.get();
    if (fill == nullptr || fill->kind() != paint::kUri) return nullptr;
    return static_cast<const WFill_URI&>(*fill).definition;
}

// The range of lattice steps whose cells meet the box.
struct CellRange {
    double i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    double Count() const { return (i1 - i0) * (j1 - j0); }
};

bool CellsOver(const WPattern::Lattice& lattice, const svgf::HostBox& box, CellRange& out) {
    WMatrix cell(lattice.across.x, lattice.across.y, lattice.down.x, lattice.down.y, lattice.origin.x,
                 lattice.origin.y);
    if (cell.Invert() == 0) return false;
    const WPoint corners[4] = {{static_cast<double>(box.left), static_cast<double>(box.top)},
                               {static_cast<double>(box.right), static_cast<double>(box.top)},
                               {static_cast<double>(box.right), static_cast<double>(box.bottom)},
                               {static_cast<double>(box.left), static_cast<double>(box.bottom)}};
    double lowI = INFINITY, highI = -INFINITY, lowJ = INFINITY, highJ = -INFINITY;
    for (const WPoint& corner : corners) {
        const WPoint at = cell.Transform(corner);
        lowI = std::min(lowI, at.x);
        highI = std::max(highI, at.x);
        lowJ = std::min(lowJ, at.y);
        highJ = std::max(highJ, at.y);
    }
    if (!std::isfinite(lowI) || !std::isfinite(highI) || !std::isfinite(lowJ) || !std::isfinite(highJ))
        return false;
    out = {std::floor(lowI), std::ceil(highI), std::floor(lowJ), std::ceil(highJ)};
    return true;
}

// The box of both (left, top, right, bottom; y up).
svgf::HostBox UnionOf(const svgf::HostBox& a, const svgf::HostBox& b) {
    return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The host's outline holds no miter limit: its mitred corners are cut
// where SVG's initial limit cuts them.
constexpr double kHostMiterLimit = 4;

}  // namespace

// A dash or gap shorter than half the line's width rounds away in the
// host's record of whole line widths (a line of such dashes vanishes).
bool detail::DashesHeld(const WStroke& stroke) {
    if (stroke.dashes.empty()) return true;
    return stroke.dashesWhole &&
           std::none_of(stroke.dashLengths.begin(), stroke.dashLengths.end(),
                        [&](double length) { return length > 0 && length < stroke.width / 2.0; });
}

double detail::OutlineCoverage(const WStroke& stroke) {
    return DashesHeld(stroke) ? 1 : DashCoverage(stroke.dashLengths, stroke.width, stroke.cap);
}

WCanvas_UDI::Omitted WCanvas_UDI::SubstitutesOf(const WGraphicsPrimitive& shape, const svgf::HostBox& box) const {
    Omitted out;
    const WPresentation& style = shape.presentation;
    if (substituting_ || !style.visible || (style.clipPath != nullptr && style.clipPath->clipsAll)) return out;
    const WStroke* stroke = style.stroke.get();
    // A gradient or pattern stroke has no other way to the host: its
    // region goes, masked or not.
    if (stroke != nullptr && stroke->paint != nullptr) out.stroke = true;
    // A mask's transparency lies over the whole object: it stays one.
    if (style.mask != nullptr) return out;
    out.fill = FillsInPieces(style, box);
    // Dashes keep the host's outline (its record dashes in whole line
    // widths) unless one of them is finer than the record can tell, or
    // the record has too little room for the pattern from its offset.
    if (stroke != nullptr && stroke->paint == nullptr)
        out.stroke = (stroke->dashes.empty() && ScalesUnevenly(shape.matrix)) || !detail::DashesHeld(*stroke);
    return out;
}

bool WCanvas_UDI::FillsInPieces(const WPresentation& style, const svgf::HostBox& box) const {
    const WDefsObject* definition = FillDefinition(style);
    if (definition == nullptr || style.mask != nullptr) return false;
    if (definition->kind() == kind::kRadialGradient)
        return static_cast<const WRadialGradient&>(*definition).banded.has_value();
    if (definition->kind() != kind::kPattern) return false;
    const auto& pattern = static_cast<const WPattern&>(*definition);
    // Inside its own cells a pattern paints nothing: its fill record says so.
    const void* element = pattern.element != nullptr ? pattern.element : static_cast<const void*>(&pattern);
    if (std::find(drawingTiles_.begin(), drawingTiles_.end(), element) != drawingTiles_.end()) return false;
    CellRange cells;
    return pattern.lattice && reader_ != nullptr && CellsOver(*pattern.lattice, box, cells) &&
           cells.Count() <= kMostCells;
}

void WCanvas_UDI::WarnOfUprightLattice(const WPresentation& style, const svgf::HostBox& box) {
    const WDefsObject* definition = FillDefinition(style);
    if (latticeWarned_ || definition == nullptr || definition->kind() != kind::kPattern) return;
    const auto& pattern = static_cast<const WPattern&>(*definition);
    CellRange cells;
    if (pattern.lattice && CellsOver(*pattern.lattice, box, cells) && cells.Count() > kMostCells) {
        latticeWarned_ = true;
        const std::string document = context_ != nullptr && context_->fileName != nullptr ? context_->fileName : "";
        platform::ShowMessage(platform::MessageKind::Warning, svgf::kImportCaption,
                              document + ": a turned pattern covers too many tiles; its tiles stand upright");
    }
}

size_t WCanvas_UDI::DashBudget() const {
    return static_cast<size_t>(
        std::clamp(dashLimits_.points, 0.0, static_cast<double>(std::numeric_limits<size_t>::max() / 2)));
}

std::vector<std::string> WCanvas_UDI::DescribeLeftOut() const {
    std::vector<std::string> lines;
    if (strokesTooLong_ > 0) {
        lines.push_back((strokesTooLong_ == 1 ? std::string("a gradient or pattern stroke")
                                              : std::to_string(strokesTooLong_) + " gradient or pattern strokes") +
                        " of more than " + std::to_string(kMostOutlineSegments) +
                        " segments (a long outline or fine dashes) " + (strokesTooLong_ == 1 ? "was" : "were") +
                        " left out: the host draws such a stroke only as the region it covers");
    }
    if (dashesAsLines_ > 0) {
        lines.push_back(
            (dashesAsLines_ == 1 ? std::string("a dashed stroke went as a solid line")
                                 : std::to_string(dashesAsLines_) + " dashed strokes went as solid lines") +
            ", at the share of the line the dashes cover: the host's outline holds dashes in whole "
            "line widths, " +
            std::to_string(std::size(svgf::HostOutlineRecord{}.dashes)) +
            " at the most, and the dashes' region was past " + std::to_string(kMostOutlineSegments) +
            " segments (or the outline a text's or a masked shape's)");
    }
    if (dashesPastBudget_ > 0) {
        lines.push_back(
            "dashes too fine for the host's outline, less than half a pixel apart, were traced up to " +
            std::to_string(DashBudget()) + " points in all: past them " +
            (dashesPastBudget_ == 1
                 ? std::string("a dashed stroke went as its solid line")
                 : std::to_string(dashesPastBudget_) + " dashed strokes went as their solid lines") +
            ", at the share of the line the dashes cover");
    }
    if (picturesNotLoaded_ > 0) {
        lines.push_back((picturesNotLoaded_ == 1 ? std::string("a linked picture")
                                                 : std::to_string(picturesNotLoaded_) + " linked pictures") +
                        " could not be loaded and " + (picturesNotLoaded_ == 1 ? "was" : "were") +
                        " left out (the first: " + firstPictureNotLoaded_ + ")");
    }
    return lines;
}

bool WCanvas_UDI::DrawSubstituted(
    const WGraphicsPrimitive& shape, const svgf::HostBox& box,
    const std::function<void(std::vector<svgf::HostPoint>&, std::vector<uint8_t>&)>& outline,
    const std::function<void()>& rest, std::optional<WPoint> start) {
    const WPresentation& style = shape.presentation;
    if (!substituting_) WarnOfUprightLattice(style, box);
    Omitted substitutes = SubstitutesOf(shape, box);
    std::vector<svgf::HostPoint> points;
    std::vector<uint8_t> kinds;
    bool outlined = false;
    // A mitred outline whose corners its miter limit cuts otherwise than
    // the host's would goes as the region it covers.
    const WStroke* stroke = style.stroke.get();
    if (!substitutes.stroke && !substituting_ && style.visible && style.mask == nullptr && stroke != nullptr &&
        stroke->paint == nullptr && stroke->join == join::kMiter && stroke->miterLimit != kHostMiterLimit &&
        (style.clipPath == nullptr || !style.clipPath->clipsAll)) {
        outline(points, kinds);
        outlined = true;
        substitutes.stroke = CornersCutOtherwise(points, kinds, stroke->miterLimit, kHostMiterLimit);
    }
    if (!substitutes.fill && !substitutes.stroke) return false;

    if (!outlined) outline(points, kinds);
    if (points.empty() || points.size() != kinds.size()) return false;
    WOutlinePath pen;
    // Fine dashes past the document's budget: the stroke as its line, at
    // the share of it its dashes cover.
    bool asLine = false;
    if (substitutes.stroke) {
        const WStroke& stroke = *style.stroke;
        const double scale = std::sqrt(std::fabs(shape.matrix.a * shape.matrix.d - shape.matrix.b * shape.matrix.c));
        if (scale > 0) {
            // The reader's host lengths back in user units.
            WDashes dashes;
            for (const double length : stroke.dashLengths) dashes.lengths.push_back(length / scale);
            dashes.offset = stroke.dashOffset / scale;
            dashes.start = start;
            const WStrokeShape nib{stroke.width / scale, stroke.cap, stroke.join, stroke.miterLimit};
            if (dashes.lengths.empty() || DashPitch(stroke.dashLengths) >= dashLimits_.visiblePitch) {
                pen = StrokeOutline(points, kinds, shape.matrix, nib, dashes);
            } else if (!dashBudgetSpent_) {
                const size_t budget = DashBudget();
                pen = StrokeOutline(points, kinds, shape.matrix, nib, dashes, kMostOutlineSegments,
                                    budget - std::min(budget, dashTraced_));
                dashTraced_ += pen.traced;
                // A stroke the budget's rest cannot hold spends it.
                dashBudgetSpent_ = asLine = pen.pastMostTraced;
            } else {
                asLine = true;
            }
            if (asLine) {
                pen = {};
                if (stroke.paint != nullptr) {
                    // The region of the line, filled at the dashes' share.
                    pen = StrokeOutline(points, kinds, shape.matrix, nib);
                } else if (detail::DashesHeld(stroke)) {
                    // Its corners aside, the host's dashed outline holds it.
                    asLine = false;
                    substitutes.stroke = false;
                    if (!substitutes.fill) return false;
                }
                if (asLine && !pen.tooLong) ++dashesPastBudget_;
            }
            // A gradient or pattern stroke has no other way to the host.
            if (pen.tooLong && stroke.paint != nullptr) ++strokesTooLong_;
        }
        if (pen.points.empty() && !substitutes.fill && !asLine) return false;
    }
    const bool strokeDrawn = !pen.points.empty();

    substituting_ = true;
    if (substitutes.fill) {
        PushClipPaths(style.clipPath.get());
        DrawPieces(style, points, kinds, box);
        PopClipPaths(style.clipPath.get());
    }
    // The shape with the paints left to it (a gradient or pattern stroke
    // not drawn is left out, as the host's outline cannot show it).
    const bool fillLeft = style.fill != nullptr && !substitutes.fill;
    const bool strokeLeft = style.stroke != nullptr && style.stroke->paint == nullptr && !strokeDrawn;
    if (fillLeft || strokeLeft) {
        omit_ = {!fillLeft, !strokeLeft};
        lineForBudget_ = asLine;
        rest();
        lineForBudget_ = false;
        omit_ = {};
    }
    if (strokeDrawn) {
        // The region filled with the stroke's paint, at its opacity.
        const WStroke& stroke = *style.stroke;
        WPresentation filled;
        if (stroke.paint != nullptr) {
            auto reference = std::make_unique<WFill_URI>();
            reference->definition = stroke.paint;
            filled.fill = std::move(reference);
        } else {
            auto colour = std::make_unique<WFill_Color>();
            colour->colour = stroke.colour;
            filled.fill = std::move(colour);
        }
        filled.fill->opacity = stroke.opacity;
        if (asLine) {
            const double share = DashCoverage(stroke.dashLengths, stroke.width, stroke.cap);
            filled.fill->opacity = static_cast<uint16_t>(std::lround(stroke.opacity * share));
        }
        filled.opacity = style.opacity;
        filled.mask = style.mask;
        // A paint is laid as the fill's is, on the shape's box, widened to
        // the region the stroke covers: a fountain's circle then reaches as
        // far as the fill's would (dashes may leave the box's edges bare).
        svgf::HostBox laid = detail::BoxOf(pen.points);
        if (stroke.paint != nullptr) laid = UnionOf(laid, box);
        WarnOfUprightLattice(filled, laid);
        PushClipPaths(style.clipPath.get());
        if (FillsInPieces(filled, laid)) {
            DrawPieces(filled, pen.points, pen.kinds, laid);
        } else {
            SendPath(filled, pen.points, pen.kinds, laid);
        }
        PopClipPaths(style.clipPath.get());
    }
    substituting_ = false;
    return true;
}

void WCanvas_UDI::DrawPieces(const WPresentation& style, const std::vector<svgf::HostPoint>& points,
                             const std::vector<uint8_t>& kinds, const svgf::HostBox& box) {
    const WDefsObject* definition = FillDefinition(style);
    if (definition == nullptr) return;
    WClippath own;
    auto path = std::make_unique<WPath>();
    path->points = points;
    path->kinds = kinds;
    path->presentation.clipEvenOdd = style.evenOdd;
    own.shapes.push_back(std::move(path));
    PushClipPaths(&own);
    if (definition->kind() == kind::kRadialGradient) {
        DrawBands(style, static_cast<const WRadialGradient&>(*definition), box);
    } else if (definition->kind() == kind::kPattern) {
        DrawLattice(static_cast<const WPattern&>(*definition), box);
    }
    PopClipPaths(&own);
}

void WCanvas_UDI::DrawBands(const WPresentation& style, const WRadialGradient& gradient, const svgf::HostBox& box) {
    const double paintOpacity = style.fill != nullptr ? style.fill->opacity / 255.0 : 1.0;
    bool opaque = paintOpacity >= 1 && style.opacity >= 1;
    const WStopMap& stops = gradient.banded->stops;
    for (const WStop& stop : stops) opaque = opaque && stop.value.opacity == kOpaque;
    for (WBand& band : RadialBands(*gradient.banded, stops, box, opaque)) {
        WPresentation ring;
        auto colour = std::make_unique<WFill_Color>();
        colour->colour = band.value.colour;
        colour->opacity = static_cast<uint16_t>(std::lround(band.value.opacity * paintOpacity));
        ring.fill = std::move(colour);
        ring.opacity = style.opacity;
        SendPath(ring, band.points, band.kinds, detail::BoxOf(band.points));
    }
}

void WCanvas_UDI::DrawLattice(const WPattern& pattern, const svgf::HostBox& box) {
    CellRange cells;
    if (!pattern.lattice || reader_ == nullptr || !CellsOver(*pattern.lattice, box, cells)) return;
    const WPattern::Lattice& l = *pattern.lattice;
    const void* element = pattern.element != nullptr ? pattern.element : static_cast<const void*>(&pattern);
    drawingTiles_.push_back(element);
    for (double j = cells.j0; j < cells.j1; ++j) {
        for (double i = cells.i0; i < cells.i1; ++i) {
            const WPoint shift{i * l.across.x + j * l.down.x, i * l.across.y + j * l.down.y};
            const WPoint o{l.origin.x + shift.x, l.origin.y + shift.y};
            // Each cell shows only its own part of the content.
            WClippath cell;
            auto path = std::make_unique<WPath>();
            const WPoint corners[4] = {o,
                                       {o.x + l.across.x, o.y + l.across.y},
                                       {o.x + l.across.x + l.down.x, o.y + l.across.y + l.down.y},
                                       {o.x + l.down.x, o.y + l.down.y}};
            for (int k = 0; k < 4; ++k)
                path->AddPoint({detail::RoundHost(corners[k].x), detail::RoundHost(corners[k].y)},
                               k == 0 ? segment::kMove : segment::kLine);
            path->AddPoint(path->points.front(), segment::kLine);
            path->CloseSubpath(0);
            cell.shapes.push_back(std::move(path));
            WPatternTile tile{this, &pattern, reader_, pattern.matrix, {}, {}};
            tile.matrix.e += shift.x;
            tile.matrix.f += shift.y;
            PushClipPaths(&cell);
            {
                const TileObjects own(*this);
                reader_->DrawPatternTile(tile);
            }
            PopClipPaths(&cell);
        }
    }
    drawingTiles_.pop_back();
}

}  // namespace SVG

// Masks of plain shapes, as far as the host can show them: the element
// clipped to the shapes that let it show, at the one level of the largest
// of them. A shape's level is the luminance of its fill colour (its alpha
// for mask-type alpha) times its opacities; an opaque black shape painted
// over one earlier shape cuts a hole in it. Content the clip cannot stand
// for (a picture, a nested viewport) leaves the element unmasked.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "content_reuse.h"
#include "reader_detail.h"
#include "svgimport/stroke_outline.h"
#include "svgimport/even_odd.h"

namespace SVG {

using markup::WDOMHandle;

namespace detail {

// What a mask's children make, in the order they are painted.
struct MaskPieces {
    bool alpha = false;                                        // mask-type: alpha
    bool unreadable = false;                                   // content the clip cannot stand for
    std::unique_ptr<WPath> shape = std::make_unique<WPath>();  // the union of what shows, holes cut
    struct Lit {
        svgf::HostBox box;
        std::unique_ptr<WPath> path;
    };
    std::vector<Lit> lit;  // the shapes that let the element show
    std::vector<svgf::HostBox> holes;
    // Spent on finding the shape a black one lies in: boxes compared, and
    // points tested against outlines.
    long comparisons = 0;
    double insideSteps = 0;
    double level = 1;    // the level of the largest shape that shows
    double largest = -1;
    std::optional<svgf::HostBox> reach;  // the box of all that shows

    // A shape painted at `cover` (its alpha) that makes the mask `value`.
    void Add(std::unique_ptr<WPath> piece, double value, double cover);
};

}  // namespace detail

namespace {

// A budget over the whole mask: a black shape met after it is spent is
// left out, so that many shapes cost no more than linear work.
constexpr long kMostComparisons = 1 << 16;
constexpr double kMostInsideSteps = 1 << 24;

// Below half a step of the host's 256 levels a shape lets nothing show.
constexpr double kLeastLevel = 0.5 / kOpaque;

svgf::HostBox BoxOfPoints(const std::vector<svgf::HostPoint>& points) {
    svgf::HostBox box{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const svgf::HostPoint p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::max(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
    }
    return box;
}

bool Overlap(const svgf::HostBox& a, const svgf::HostBox& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool Contains(const svgf::HostBox& outer, const svgf::HostBox& inner) {
    return outer.left <= inner.left && inner.right <= outer.right && outer.bottom <= inner.bottom &&
           inner.top <= outer.top;
}

// Whether shapes of host box `reach` reach past a region of user space
// (any of them, when the space is turned).
bool ReachesPast(const WMatrix& m, const ViewportRegion& region, const svgf::HostBox& reach) {
    if (m.b != 0 || m.c != 0) return true;
    const WPoint a = m.Transform({region.x, region.y});
    const WPoint b = m.Transform({region.x + region.width, region.y + region.height});
    return !(std::min(a.x, b.x) <= reach.left && reach.right <= std::max(a.x, b.x) &&
             std::min(a.y, b.y) <= reach.bottom && reach.top <= std::max(a.y, b.y));
}


// The alpha a paint paints at, before the shape's and its groups' opacity
// (negative for none: the shape paints nothing, not black), and what it
// makes the mask per unit of it: the colour's luminance, as the reference
// renderer weighs the sRGB channels (a gradient or pattern counts as
// white), or 1 when the mask takes the alpha.
struct PaintLevel {
    double cover = -1;
    double level = 1;
};

PaintLevel PaintLevelOf(const WStylePaint& paint, const std::optional<WStyleNumber>& opacity, bool alpha) {
    PaintLevel out;
    if (paint.kind == WStylePaint::Kind::kNone) return out;
    out.cover = detail::OpacityOf(opacity);
    if (paint.kind == WStylePaint::Kind::kColour) {
        out.cover *= std::clamp(paint.alpha, 0.0, 1.0);
        if (!alpha) {
            const WColour c = ColourFromPlatform(paint.colour);
            out.level = (0.2125 * c.red + 0.7154 * c.green + 0.0721 * c.blue) / 255;
        }
    }
    return out;
}

}  // namespace

// Whether a mask takes the alpha of its content: mask-type, from its
// attribute or, winning over it, its style attribute.
bool detail::AlphaMask(const detail::Attributes& attributes) {
    const auto alpha = [](std::string_view value) {
        while (!value.empty() && IsWhiteSpace(value.front())) value.remove_prefix(1);
        return value.starts_with("alpha");
    };
    bool result = false;
    if (const std::string_view* value = attributes.FindName("mask-type")) result = alpha(*value);
    if (const std::string_view* style = attributes.FindName("style")) {
        const std::string_view rest(*style);
        constexpr std::string_view kName = "mask-type";
        for (size_t at = rest.find(kName); at != std::string_view::npos; at = rest.find(kName, at + 1)) {
            if (at > 0 && (rest[at - 1] == '-' || std::isalnum(static_cast<unsigned char>(rest[at - 1]))))
                continue;
            std::string_view tail = rest.substr(at + kName.size());
            while (!tail.empty() && IsWhiteSpace(tail.front())) tail.remove_prefix(1);
            if (tail.empty() || tail.front() != ':') continue;
            tail.remove_prefix(1);
            result = alpha(tail.substr(0, tail.find(';')));
        }
    }
    return result;
}

void detail::MaskPieces::Add(std::unique_ptr<WPath> piece, double value, double cover) {
    if (piece->points.empty() || piece->kinds.size() != piece->points.size()) return;
    const svgf::HostBox box = BoxOfPoints(piece->points);
    if (value >= kLeastLevel) {
        AppendOriented(*piece, *shape);
        const double area = PieceArea(*piece);
        if (area > largest) {
            largest = area;
            level = std::min(value, 1.0);
        }
        if (!reach) reach = box;
        reach->left = std::min(reach->left, box.left);
        reach->top = std::max(reach->top, box.top);
        reach->right = std::max(reach->right, box.right);
        reach->bottom = std::min(reach->bottom, box.bottom);
        lit.push_back({box, std::move(piece)});
        return;
    }
    // An opaque black shape: turned against the one shape under it, it
    // takes its area out. Over two shapes, or over another hole, the
    // windings would not add up to a hole: it is left out, as is one that
    // only darkens what it covers, and anything in an alpha mask (where
    // painting never takes away).
    if (alpha || cover < 1 - kLeastLevel) return;
    const Lit* under = nullptr;
    for (const Lit& l : lit) {
        if (++comparisons > kMostComparisons) return;
        if (!Overlap(box, l.box)) continue;
        if (under != nullptr) return;
        under = &l;
    }
    for (const svgf::HostBox& hole : holes) {
        if (++comparisons > kMostComparisons || Overlap(box, hole)) return;
    }
    if (under == nullptr || !Contains(under->box, box)) return;
    insideSteps +=
        8.0 * static_cast<double>(under->path->points.size()) * static_cast<double>(piece->points.size());
    if (insideSteps > kMostInsideSteps || !LiesInside(*piece, *under->path)) return;
    AppendOriented(*piece, *shape, true);
    holes.push_back(box);
}

void WParser::AddMaskChild(const WDOMHandle& child, detail::MaskPieces& out, double opacity, int depth) {
    if (out.unreadable || child.GetNodeType() != markup::kDOMElementNode) return;
    if (depth > kMaxDepth) {
        limitsMet_.clipDepth = true;
        return;
    }
    // Each element using the mask draws its content again (instances of
    // instances multiply).
    if (!SpendDrawnAgain(1)) return;
    const detail::Attributes attributes(child);
    const detail::StyleRelease release(styles_, child);
    const WComputedStyle style = StyleOf(child);
    if (style.displayNone) return;
    const double within = opacity * detail::OpacityOf(style.opacity);
    const int32_t id = KindOf(child);
    detail::MatrixFrame frame(*this);
    frame.Compose(detail::TransformOf(attributes));
    if (id == element::kG || id == element::kA) {
        for (WDOMHandle c = child.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling())
            AddMaskChild(c, out, within, depth + 1);
        return;
    }
    if (id == element::kUse) {
        const std::string_view* href = attributes.Href();
        const WDOMHandle target = href != nullptr ? ResolveHref(*href) : WDOMHandle();
        detail::Visit visit(building_, target);
        if (visit.TooDeep()) limitsMet_.clipDepth = true;
        if (target.IsNull() || !visit.Entered()) return;
        frame.Compose(WMatrix(1, 0, 0, 1,
                              detail::UserLength(*this, attributes.Length(attribute::kX), kHorizontal),
                              detail::UserLength(*this, attributes.Length(attribute::kY), kVertical)));
        // The instance inherits from the use (its fill, say).
        ForgetStyle();
        {
            const detail::InstanceScope instance(styles_, child, target);
            AddMaskChild(target, out, within, depth + 1);
        }
        ForgetStyle();
        return;
    }
    const std::string name = SvgName(child);
    if (id == element::kImage || id == element::kSvg || id == element::kSwitch || name == "symbol" ||
        name == "foreignObject") {
        out.unreadable = true;
        return;
    }
    if (style.hidden) return;
    const PaintLevel fill = PaintLevelOf(style.fill, style.fillOpacity, out.alpha);
    if (fill.cover >= 0) {
        auto piece = std::make_unique<WPath>();
        AddShapePiece(child, id, attributes, *piece);
        if (style.evenOdd) OrientForEvenOdd(piece->points, piece->kinds, &evenOdd_);
        const double cover = fill.cover * within;
        // A text counts by its glyphs' outlines, but cuts no hole: a black
        // lettering over a shape is left to the shape.
        out.Add(std::move(piece), fill.level * cover, id == element::kText ? 0 : cover);
    }
    AddMaskStroke(child, id, attributes, style, out, within);
}

void WParser::AddMaskStroke(const WDOMHandle& child, int32_t id, const detail::Attributes& attributes,
                            const WComputedStyle& style, detail::MaskPieces& out, double within) {
    const PaintLevel paint = PaintLevelOf(style.stroke, style.strokeOpacity, out.alpha);
    const double value = paint.level * paint.cover * within;
    if (paint.cover < 0 || value < kLeastLevel || id == element::kText) return;
    const WStyleNumber n = style.strokeWidth;
    const WLength length{n.value, n.unit == style_unit::kPercent ? unit::kPercent
                                  : n.unit == style_unit::kPx    ? unit::kPx
                                                                 : unit::kUser};
    const double width = detail::UserLength(*this, length, kDiagonal);
    if (!(width > 0)) return;
    // The line as drawn: a polyline and a line stay open.
    const WMatrix& m = Current();
    WPath line;
    if (id == element::kPolyline) {
        if (const std::string_view* points = attributes.Find(attribute::kPoints))
            ReadPoints(*points, m, line, false);
    } else if (id == element::kLine) {
        const auto at = [&](int32_t x, int32_t y) {
            return HostPointOf(m, {detail::UserLength(*this, attributes.Length(x), kHorizontal),
                                   detail::UserLength(*this, attributes.Length(y), kVertical)});
        };
        line.AddPoint(at(attribute::kX1, attribute::kY1), segment::kMove);
        line.AddPoint(at(attribute::kX2, attribute::kY2), segment::kLine);
    } else {
        AddShapePiece(child, id, attributes, line);
    }
    if (line.points.empty()) return;
    const WOutlinePath pen =
        StrokeOutline(line.points, line.kinds, m,
                      {width, style.lineCap.value_or(cap::kButt), style.lineJoin.value_or(join::kMiter),
                       style.miterLimit ? style.miterLimit->value : 4});
    if (pen.tooLong) limitsMet_.maskStrokes = true;
    auto piece = std::make_unique<WPath>();
    piece->points = pen.points;
    piece->kinds = pen.kinds;
    // Its pieces overlap: turned against a shape, they would not add up to
    // a hole, so a stroke never cuts one.
    out.Add(std::move(piece), value, 0);
}

std::unique_ptr<WClippath> WParser::BuildMaskClip(const WDOMHandle& element, const WBox* box,
                                                  const ViewportRegion* region, double* level) {
    const detail::Attributes attributes(element);
    const bool contentBox = attributes.FindName("maskContentUnits") != nullptr &&
                            *attributes.FindName("maskContentUnits") == "objectBoundingBox";
    if (contentBox && (box == nullptr || !(box->width > 0 && box->height > 0))) return nullptr;
    detail::MaskPieces pieces;
    pieces.alpha = detail::AlphaMask(attributes);
    {
        detail::MatrixFrame frame(*this);
        if (contentBox) frame.Compose(WMatrix(box->width, 0, 0, box->height, box->x, box->y));
        // Content built in this space before is taken again, and counted
        // again (not so inside a `use` instance, whose styles may differ).
        const detail::ContentKey key{NodeIdentity(element), Current(), FontSize(), ViewportWidth(),
                                     ViewportHeight()};
        const detail::ReusedContent* kept = uses_ == 0 ? reuse_->Find(key) : nullptr;
        if (kept != nullptr) {
            if (SpendDrawnAgain(kept->elements)) {
                pieces.shape = detail::CopyGeometry(*kept->path);
                pieces.level = kept->level;
                pieces.reach = kept->reach;
                pieces.unreadable = kept->unreadable;
            }
        } else {
            const long before = DrawnAgain();
            for (WDOMHandle child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling())
                AddMaskChild(child, pieces, 1, 0);
            // Content cut short by the budget is never taken again.
            if (uses_ == 0 && !budgetSpent_) {
                detail::ReusedContent made;
                made.elements = DrawnAgain() - before;
                made.path = detail::CopyGeometry(*pieces.shape);
                made.level = pieces.level;
                made.reach = pieces.reach;
                made.unreadable = pieces.unreadable;
                reuse_->Keep(key, std::move(made));
            }
        }
    }
    if (pieces.unreadable) return nullptr;
    auto clip = std::make_unique<WClippath>();
    clip->clipsAll = pieces.shape->points.empty();
    if (clip->clipsAll) return clip;
    *level = pieces.level;
    // The mask's region clips too, where the shapes reach past it.
    const WMatrix& m = Current();
    if (region != nullptr && ReachesPast(m, *region, *pieces.reach)) {
        auto outer = std::make_unique<WClippath>();
        auto rectangle = std::make_unique<WRectangle>();
        rectangle->Place(m, region->x, region->y, region->width, region->height);
        outer->shapes.push_back(std::move(rectangle));
        clip->presentation.clipPath = std::move(outer);
    }
    pieces.shape->matrix = m;
    clip->shapes.push_back(std::move(pieces.shape));
    return clip;
}

}  // namespace SVG

// Clip paths: every shape child (a use child as the shape it names, a
// text as the outlines of its glyphs) goes into one host path, each child turned to one
// orientation so that under the nonzero rule the children add up to their
// union. A clip path in objectBoundingBox units lies on the element's box;
// its own clip-path clips it in turn; one with nothing to show clips
// everything away.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "content_reuse.h"
#include "reader_detail.h"
#include "svgimport/even_odd.h"
#include "svgimport/path_data.h"

namespace SVG {

using markup::WDOMHandle;

namespace {

namespace node = svgf::import_node;

constexpr uint8_t kRoleMask = 0xC0;

// A shape's points as subpaths of segments, to be written again reversed.
struct Segment {
    bool curve = false;
    svgf::HostPoint c1{}, c2{}, end{};
};
struct Subpath {
    svgf::HostPoint start{};
    std::vector<Segment> segments;
    bool closed = false;
};

std::vector<Subpath> SubpathsOf(const WPath& path) {
    std::vector<Subpath> out;
    std::vector<svgf::HostPoint> controls;
    for (size_t i = 0; i < path.points.size(); ++i) {
        const uint8_t kind = path.kinds[i];
        const uint8_t role = kind & kRoleMask;
        const svgf::HostPoint p = path.points[i];
        if (role == (node::kControl & kRoleMask)) {
            controls.push_back(p);
        } else if (role == (node::kMove & kRoleMask) || out.empty()) {
            out.push_back({p, {}, false});
            controls.clear();
        } else if (role == (node::kCurveEnd & kRoleMask) && controls.size() == 2) {
            out.back().segments.push_back({true, controls[0], controls[1], p});
            controls.clear();
        } else {
            out.back().segments.push_back({false, {}, {}, p});
            controls.clear();
        }
        if ((kind & node::kClose) != 0 && !out.empty()) out.back().closed = true;
    }
    return out;
}

// Twice the signed area the points enclose (controls taken as corners):
// positive when they run counter-clockwise with y up.
double SignedArea(const std::vector<svgf::HostPoint>& points, size_t from) {
    double area = 0;
    for (size_t i = from; i < points.size(); ++i) {
        const svgf::HostPoint a = points[i];
        const svgf::HostPoint b = i + 1 < points.size() ? points[i + 1] : points[from];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area;
}

void AppendSubpath(const Subpath& s, WPath& out) {
    const size_t first = out.points.size();
    out.AddPoint(s.start, segment::kMove);
    for (const Segment& g : s.segments) {
        if (g.curve) {
            out.AddPoint(g.c1, segment::kControl);
            out.AddPoint(g.c2, segment::kControl);
            out.AddPoint(g.end, segment::kCurveEnd);
        } else {
            out.AddPoint(g.end, segment::kLine);
        }
    }
    if (s.closed || !s.segments.empty()) out.CloseSubpath(first);
}

// The subpath run backwards: from its last point, each segment from its
// end to its start (a curve's controls swapped).
Subpath Reversed(const Subpath& s) {
    Subpath r;
    r.closed = s.closed;
    r.start = s.segments.empty() ? s.start : s.segments.back().end;
    for (size_t i = s.segments.size(); i-- > 0;) {
        const Segment& g = s.segments[i];
        const svgf::HostPoint to = i == 0 ? s.start : s.segments[i - 1].end;
        r.segments.push_back({g.curve, g.c2, g.c1, to});
    }
    return r;
}

// An ellipse as four cubic quarter arcs through `m`.
void AddEllipse(WPath& path, const WMatrix& m, double cx, double cy, double rx, double ry) {
    constexpr double k = 0.5522847498307936;
    const auto at = [&](double a, double b) { return HostPointOf(m, {cx + a * rx, cy + b * ry}); };
    const size_t first = path.points.size();
    path.AddPoint(at(1, 0), segment::kMove);
    const double quarter[4][6] = {{1, k, k, 1, 0, 1}, {-k, 1, -1, k, -1, 0}, {-1, -k, -k, -1, 0, -1},
                                  {k, -1, 1, -k, 1, 0}};
    for (const auto& q : quarter) {
        path.AddPoint(at(q[0], q[1]), segment::kControl);
        path.AddPoint(at(q[2], q[3]), segment::kControl);
        path.AddPoint(at(q[4], q[5]), segment::kCurveEnd);
    }
    path.CloseSubpath(first);
}

void AddBox(WPath& path, const WMatrix& m, double x, double y, double w, double h) {
    const size_t first = path.points.size();
    path.AddPoint(HostPointOf(m, {x, y}), segment::kMove);
    path.AddPoint(HostPointOf(m, {x + w, y}), segment::kLine);
    path.AddPoint(HostPointOf(m, {x + w, y + h}), segment::kLine);
    path.AddPoint(HostPointOf(m, {x, y + h}), segment::kLine);
    path.CloseSubpath(first);
}

}  // namespace

namespace detail {

double PieceArea(const WPath& piece) {
    return piece.points.empty() ? 0 : std::fabs(SignedArea(piece.points, 0)) / 2;
}

void AppendOriented(const WPath& piece, WPath& out, bool inward) {
    if (piece.points.empty() || piece.kinds.size() != piece.points.size()) return;
    const bool reverse = (SignedArea(piece.points, 0) < 0) != inward;
    for (const Subpath& s : SubpathsOf(piece)) AppendSubpath(reverse ? Reversed(s) : s, out);
}

namespace {

// How many chords stand for a curve of the outer shape: they lie inside a
// convex curve, so a point inside them is inside the curve.
constexpr int kChords = 8;

WPoint CubicAt(WPoint a, WPoint b, WPoint c, WPoint d, double t) {
    const double u = 1 - t;
    const double wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
    return {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y};
}

WPoint Real(svgf::HostPoint p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

}  // namespace

bool LiesInside(const WPath& inner, const WPath& outer) {
    std::vector<std::pair<WPoint, WPoint>> edges;
    for (const Subpath& s : SubpathsOf(outer)) {
        WPoint at = Real(s.start);
        for (const Segment& g : s.segments) {
            if (g.curve) {
                const WPoint from = at;
                for (int k = 1; k <= kChords; ++k) {
                    const WPoint p = CubicAt(from, Real(g.c1), Real(g.c2), Real(g.end), k / double{kChords});
                    edges.emplace_back(at, p);
                    at = p;
                }
            } else {
                edges.emplace_back(at, Real(g.end));
                at = Real(g.end);
            }
        }
        edges.emplace_back(at, Real(s.start));
    }
    // Every point (controls too: a curve stays within them) must wind, or
    // lie on the outline: a shape may share an edge with the one it is in.
    for (const svgf::HostPoint hp : inner.points) {
        const WPoint p = Real(hp);
        int winding = 0;
        bool onEdge = false;
        for (const auto& [a, b] : edges) {
            const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
            if (a.y > p.y && b.y <= p.y && side < 0) --winding;
            onEdge = onEdge || (std::fabs(side) <= 0.5 * std::hypot(b.x - a.x, b.y - a.y) &&
                                std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
                                std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y));
        }
        if (winding == 0 && !onEdge) return false;
    }
    return !inner.points.empty();
}

}  // namespace detail

void WParser::AddClipChild(const WDOMHandle& child, WPath& out, int depth) {
    if (depth > kMaxDepth) {
        limitsMet_.clipDepth = true;
        return;
    }
    // Each element using the clip path draws its content again.
    if (!SpendDrawnAgain(1)) return;
    const detail::Attributes attributes(child);
    // The child's style is asked for here only: its record goes with the
    // call, so that a clip path of many children holds none of theirs.
    const detail::StyleRelease release(styles_, child);
    // A hidden child takes no part in the clip.
    const WComputedStyle style = StyleOf(child);
    if (style.displayNone || style.hidden) return;
    const int32_t id = KindOf(child);
    if (id == element::kUse) {
        const std::string_view* href = attributes.Href();
        const WDOMHandle target = href != nullptr ? ResolveHref(*href) : WDOMHandle();
        detail::Visit visit(building_, target);
        if (visit.TooDeep()) limitsMet_.clipDepth = true;
        if (target.IsNull() || !visit.Entered()) return;
        detail::MatrixFrame frame(*this);
        frame.Compose(detail::TransformOf(attributes));
        frame.Compose(WMatrix(1, 0, 0, 1, detail::UserLength(*this, attributes.Length(attribute::kX), kHorizontal),
                              detail::UserLength(*this, attributes.Length(attribute::kY), kVertical)));
        // The instance inherits from the use (its clip rule, say).
        ForgetStyle();
        {
            const detail::InstanceScope instance(styles_, child, target);
            AddClipChild(target, out, depth + 1);
        }
        ForgetStyle();
        return;
    }
    detail::MatrixFrame frame(*this);
    frame.Compose(detail::TransformOf(attributes));
    WPath piece;
    AddShapePiece(child, id, attributes, piece);
    // The even-odd clip rule, as the non-zero one: subpaths turned by their
    // depth of nesting, before the child as a whole is turned.
    if (style.clipEvenOdd) OrientForEvenOdd(piece.points, piece.kinds, &evenOdd_);
    detail::AppendOriented(piece, out);
}

void WParser::AddShapePiece(const WDOMHandle& child, int32_t id, const detail::Attributes& attributes,
                            WPath& piece) {
    const WMatrix& m = Current();
    switch (id) {
        case element::kPath:
            if (const std::string_view* d = attributes.Find(attribute::kD)) ReadPathData(*d, m, piece);
            break;
        case element::kRect: {
            const auto [x, y, w, h] = detail::UserRegion(*this, attributes);
            if (!(w > 0 && h > 0)) break;
            const detail::Corners corners = detail::CornersOf(attributes, *this, w, h);
            if (corners.rx > 0) {
                const std::unique_ptr<WPath> rounded = RoundedRectPath(x, y, w, h, corners.rx, corners.ry);
                piece.points = rounded->points;
                piece.kinds = rounded->kinds;
                piece.box = rounded->box;
            } else {
                AddBox(piece, m, x, y, w, h);
            }
            break;
        }
        case element::kCircle:
        case element::kEllipse: {
            const double cx = detail::UserLength(*this, attributes.Length(attribute::kCx), kHorizontal);
            const double cy = detail::UserLength(*this, attributes.Length(attribute::kCy), kVertical);
            const bool circle = id == element::kCircle;
            const double rx = detail::UserLength(*this, attributes.Length(circle ? attribute::kR : attribute::kRx),
                                                 circle ? kDiagonal : kHorizontal);
            const double ry = circle ? rx : detail::UserLength(*this, attributes.Length(attribute::kRy), kVertical);
            if (rx > 0 && ry > 0) AddEllipse(piece, m, cx, cy, rx, ry);
            break;
        }
        case element::kPolygon:
        case element::kPolyline:
            // A clip path fills a polyline as if it were closed.
            if (const std::string_view* points = attributes.Find(attribute::kPoints))
                ReadPoints(*points, m, piece, true);
            break;
        case element::kText:
            // The outlines of its glyphs, laid out as the text is drawn.
            AddTextOutlines(child, attributes, piece);
            break;
        default:  // a line, or anything that is no shape, clips nothing in
            break;
    }
}

std::unique_ptr<WClippath> WParser::BuildClipPath(const WDOMHandle& element, const WBox* box) {
    if (!detail::SpendBuild(building_, nestedBuilds_, limits_.nestedBuilds, limitsMet_.nestedBuilds)) return nullptr;
    detail::Visit building(building_, element);
    if (!building.Entered()) {
        if (building.TooDeep()) limitsMet_.clipDepth = true;
        return nullptr;
    }
    // The clip path and its content are read again for each of its users.
    const detail::DrawingAgain again(styles_, false);
    auto clip = std::make_unique<WClippath>();
    // Past the drawn-again budget no content is taken, so the clip hides
    // everything: its own clip path (a chain of them) is not built.
    if (budgetSpent_) {
        clip->clipsAll = true;
        return clip;
    }
    // Its own clip-path clips it in turn; should it name itself, it ends here.
    ResolveStyle(element, clip->presentation, box);
    const detail::Attributes attributes(element);
    const std::string_view* units = attributes.FindName("clipPathUnits");
    const bool boundingBox = units != nullptr && *units == "objectBoundingBox";
    auto path = std::make_unique<WPath>();
    if (!boundingBox || (box != nullptr && box->width > 0 && box->height > 0)) {
        detail::MatrixFrame frame(*this);
        frame.Compose(detail::TransformOf(attributes));
        if (boundingBox) frame.Compose(WMatrix(box->width, 0, 0, box->height, box->x, box->y));
        // Content built in this space before is taken again, and counted
        // again; inside a `use` instance its style may differ, so it is
        // built anew there.
        const detail::ContentKey key{NodeIdentity(element), Current(), FontSize(), ViewportWidth(),
                                     ViewportHeight()};
        const detail::ReusedContent* kept = uses_ == 0 ? reuse_->Find(key) : nullptr;
        if (kept != nullptr) {
            if (SpendDrawnAgain(kept->elements)) path = detail::CopyGeometry(*kept->path);
        } else {
            path->matrix = Current();
            const long before = DrawnAgain();
            for (WDOMHandle child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
                if (child.GetNodeType() == markup::kDOMElementNode) AddClipChild(child, *path, 0);
            }
            // Content cut short by the budget is never taken again.
            if (uses_ == 0 && !budgetSpent_) {
                detail::ReusedContent made;
                made.elements = DrawnAgain() - before;
                made.path = detail::CopyGeometry(*path);
                reuse_->Keep(key, std::move(made));
            }
        }
    }
    // Nothing to show through: the element is clipped away.
    clip->clipsAll = path->points.empty();
    if (!clip->clipsAll) clip->shapes.push_back(std::move(path));
    return clip;
}

}  // namespace SVG

// The builders of drawable elements: paths, rectangles (rounded ones as
// the host's corner or as paths), circles and ellipses, lines, polylines
// and polygons, and images. Each reads its attributes, composes its
// transform into the current matrix for its geometry and its style, hands
// its object to the canvas and gives back everything it built.
#include <cmath>
#include <numbers>

#include "markup/link_target.h"
#include "reader_detail.h"
#include "svgimport/path_data.h"
#include "svgimport/path_vertices.h"

namespace SVG {

using markup::WDOMHandle;

// Resolves the style against the box, hands the path to the canvas when there is one, then draws
// the markers. The clip path is moved out of the presentation before the presentation is released,
// so the markers still receive it. With no vertices it stays in the presentation, and the markers
// get none.
void WParser::DrawPathObject(const WDOMHandle& element, WPath& path, const WBox& box,
                             const WPathVertices& vertices) {
    ResolveStyle(element, path.presentation, &box);
    if (canvas_ != nullptr) canvas_->DrawPath(path);
    // The element's clip path clips its markers too.
    std::unique_ptr<WClippath> clip = vertices.Count() > 0 ? std::move(path.presentation.clipPath) : nullptr;
    path.ReleasePresentation();
    DrawMarkers(element, vertices, std::move(clip));
}

// The path data is read through the current matrix into host points. Its user-space bounds become
// the box that the style resolves against.
int32_t WParser::DoPath(const WDOMHandle& element) {
    detail::DefinitionScope scope(definitions_);
    const detail::ElementFrame frame(*this, element);
    WPath path;
    path.matrix = Current();
    WUserBounds bounds;
    // The vertices as written only for an element that has markers.
    WPathVertices vertices;
    // Without a d attribute the path stays empty, yet it still goes through DrawPathObject with
    // its style, and the element counts as drawn.
    if (const std::string_view* d = frame.attributes.Find(attribute::kD))
        ReadPathData(*d, Current(), path, &bounds, Marked(element) ? &vertices : nullptr);
    DrawPathObject(element, path, detail::BoxOf(bounds), vertices);
    return 1;
}

namespace detail {

// An unset or unreadable radius comes back as -1 and takes the other's value. Each radius is then
// clamped to half its own side. Example: rx=30 with ry unset, width 40, height 100 gives ry=30,
// then rx=min(30,20)=20 and ry=min(30,50)=30. Both unset, or either at zero or below, gives the
// empty Corners, a sharp rectangle.
Corners CornersOf(const Attributes& attributes, const WCoordinates& coordinates, double width,
                  double height) {
    const WLength rxText = attributes.Length(attribute::kRx);
    const WLength ryText = attributes.Length(attribute::kRy);
    double rx = UserLength(coordinates, rxText, kHorizontal, -1);
    double ry = UserLength(coordinates, ryText, kVertical, -1);
    if (rx < 0) rx = ry;
    if (ry < 0) ry = rx;
    if (rx <= 0 || ry <= 0) return {};
    return {std::min(rx, width / 2), std::min(ry, height / 2)};
}

}  // namespace detail

// Builds the rectangle without drawing it, and the caller owns the result. Negative sizes are
// placed as zero, while the style box keeps the sizes as read.
std::unique_ptr<WRectangle> WParser::BuildRectangle(const WDOMHandle& element) {
    const detail::ElementFrame frame(*this, element);
    const detail::Attributes& attributes = frame.attributes;
    const auto [x, y, w, h] = detail::UserRegion(*this, attributes);
    auto rectangle = std::make_unique<WRectangle>();
    rectangle->Place(Current(), x, y, std::max(w, 0.0), std::max(h, 0.0));
    const WBox box{x, y, w, h};
    ResolveStyle(element, rectangle->presentation, &box);
    return rectangle;
}

// Runs clockwise from the end of the top-left corner, with each point taken through the current
// matrix into host units. Example: x=0, y=0, w=100, h=50, rx=ry=10 moves to (10,0), lines to
// (90,0), then curves through the controls (95.52,0) and (100,4.48) to (100,10).
std::unique_ptr<WPath> WParser::RoundedRectPath(double x, double y, double w, double h, double rx,
                                                double ry) const {
    // Each corner a quarter ellipse, as one cubic (kappa of a circle).
    constexpr double k = 0.5522847498307936;
    auto path = std::make_unique<WPath>();
    path->matrix = Current();
    const WMatrix& m = Current();
    const auto add = [&](double px, double py, int32_t code) {
        const svgf::HostPoint p = HostPointOf(m, {px, py});
        // A side that the corners take whole has no line.
        if (code == segment::kLine && !path->points.empty() && path->points.back().x == p.x &&
            path->points.back().y == p.y) {
            return;
        }
        path->AddPoint(p, code);
    };
    const auto corner = [&](double c1x, double c1y, double c2x, double c2y, double ex, double ey) {
        add(c1x, c1y, segment::kControl);
        add(c2x, c2y, segment::kControl);
        add(ex, ey, segment::kCurveEnd);
    };
    const double r = x + w, b = y + h;
    add(x + rx, y, segment::kMove);
    add(r - rx, y, segment::kLine);
    corner(r - rx + k * rx, y, r, y + ry - k * ry, r, y + ry);
    add(r, b - ry, segment::kLine);
    corner(r, b - ry + k * ry, r - rx + k * rx, b, r - rx, b);
    add(x + rx, b, segment::kLine);
    corner(x + rx - k * rx, b, x, b - ry + k * ry, x, b - ry);
    add(x, y + ry, segment::kLine);
    corner(x, y + ry - k * ry, x + rx - k * rx, y, x + rx, y);
    path->CloseSubpath(0);
    return path;
}

// A rectangle without area returns 1 and draws nothing. A rounded one goes either as the host's
// rectangle with one corner radius or as a path.
int32_t WParser::DoRect(const WDOMHandle& element) {
    detail::DefinitionScope scope(definitions_);
    const detail::ElementFrame frame(*this, element);
    const detail::Attributes& attributes = frame.attributes;
    const auto [x, y, w, h] = detail::UserRegion(*this, attributes);
    if (!(w > 0 && h > 0)) return 1;  // SVG draws nothing
    const WBox box{x, y, w, h};
    const detail::Corners corners = detail::CornersOf(attributes, *this, w, h);
    const WMatrix& m = Current();
    if (corners.rx > 0) {
        // The host's rectangle rounds its corners by one radius on its own
        // axes; other rounded rectangles go as paths.
        const bool straight =
            m.b == 0 && m.c == 0 && std::fabs(std::fabs(m.a) - std::fabs(m.d)) < 1e-9 * std::fabs(m.a);
        const double radius = corners.rx * std::fabs(m.a);
        const bool even = std::fabs(corners.rx - corners.ry) < 1e-9 * std::max(corners.rx, corners.ry);
        WRectangle rectangle;
        rectangle.Place(m, x, y, w, h);
        ResolveStyle(element, rectangle.presentation, &box);
        const WFill* fill = rectangle.presentation.fill.get();
        // A fill that refers to a linear gradient definition also sends a rounded rectangle down
        // the path route.
        const bool linear = fill != nullptr && fill->kind() == paint::kUri &&
                            static_cast<const WFill_URI*>(fill)->definition != nullptr &&
                            static_cast<const WFill_URI*>(fill)->definition->kind() == kind::kLinearGradient;
        if (straight && even && !linear) {
            rectangle.corner = radius;
            if (canvas_ != nullptr) canvas_->DrawRectangle(rectangle);
            rectangle.ReleasePresentation();
            return 1;
        }
        std::unique_ptr<WPath> path = RoundedRectPath(x, y, w, h, corners.rx, corners.ry);
        // The path takes over the presentation that was already resolved against the rectangle's
        // box, so the style is resolved only once.
        path->presentation = std::move(rectangle.presentation);
        if (canvas_ != nullptr) canvas_->DrawPath(*path);
        path->ReleasePresentation();
        return 1;
    }
    // No rounding: the plain host rectangle.
    WRectangle rectangle;
    rectangle.Place(m, x, y, w, h);
    ResolveStyle(element, rectangle.presentation, &box);
    if (canvas_ != nullptr) canvas_->DrawRectangle(rectangle);
    rectangle.ReleasePresentation();
    return 1;
}

// A circle's single radius is measured on the diagonal axis and used for both rx and ry. The style
// box is the bounding box of the ellipse. Example: cx=50, cy=40, r=10 give the box {40, 30, 20,
// 20}.
int32_t WParser::DoEllipse(const WDOMHandle& element, bool circle) {
    detail::DefinitionScope scope(definitions_);
    const detail::ElementFrame frame(*this, element);
    const detail::Attributes& attributes = frame.attributes;
    const double cx = detail::UserLength(*this, attributes.Length(attribute::kCx), kHorizontal);
    const double cy = detail::UserLength(*this, attributes.Length(attribute::kCy), kVertical);
    double rx, ry;
    if (circle) {
        rx = ry = detail::UserLength(*this, attributes.Length(attribute::kR), kDiagonal);
    } else {
        rx = detail::UserLength(*this, attributes.Length(attribute::kRx), kHorizontal);
        ry = detail::UserLength(*this, attributes.Length(attribute::kRy), kVertical);
    }
    if (!(rx > 0 && ry > 0)) return 1;  // SVG draws nothing
    WEllipse ellipse;
    ellipse.Place(Current(), cx, cy, rx, ry);
    const WBox box{cx - rx, cy - ry, 2 * rx, 2 * ry};
    ResolveStyle(element, ellipse.presentation, &box);
    if (canvas_ != nullptr) canvas_->DrawEllipse(ellipse);
    ellipse.ReleasePresentation();
    return 1;
}

int32_t WParser::DoLine(const WDOMHandle& element) {
    detail::DefinitionScope scope(definitions_);
    const detail::ElementFrame frame(*this, element);
    const detail::Attributes& attributes = frame.attributes;
    // Each end of the line is read in user units, and an absent coordinate gives whatever
    // UserLength makes of an unset length.
    const WPoint a{detail::UserLength(*this, attributes.Length(attribute::kX1), kHorizontal),
                   detail::UserLength(*this, attributes.Length(attribute::kY1), kVertical)};
    const WPoint b{detail::UserLength(*this, attributes.Length(attribute::kX2), kHorizontal),
                   detail::UserLength(*this, attributes.Length(attribute::kY2), kVertical)};
    WPath path;
    path.matrix = Current();
    // The path runs from a to b and back to a. The two AppendHostLine calls differ in their last
    // argument as well as their direction.
    path.AddPoint(HostPointOf(Current(), a), segment::kMove);
    AppendHostLine(path, Current().Transform(a), Current().Transform(b), true);
    AppendHostLine(path, Current().Transform(b), Current().Transform(a), false);
    // The bounds hold both ends, so a horizontal line yields a box of zero height.
    WUserBounds bounds;
    bounds.Add(a);
    bounds.Add(b);
    WPathVertices vertices;
    // The marker vertices carry only the one-way segment from a to b.
    if (Marked(element)) {
        vertices.Move(a);
        vertices.Line(a, b);
    }
    DrawPathObject(element, path, detail::BoxOf(bounds), vertices);
    return 1;
}

// The closed flag tells ReadPoints whether the shape is a polygon or a polyline. Without a points
// attribute the empty path is still styled and sent through DrawPathObject.
int32_t WParser::DoPoly(const WDOMHandle& element, bool closed) {
    detail::DefinitionScope scope(definitions_);
    const detail::ElementFrame frame(*this, element);
    const detail::Attributes& attributes = frame.attributes;
    WPath path;
    path.matrix = Current();
    WUserBounds bounds;
    WPathVertices vertices;
    if (const std::string_view* points = attributes.Find(attribute::kPoints)) {
        ReadPoints(*points, Current(), path, closed, &bounds, Marked(element) ? &vertices : nullptr);
    }
    DrawPathObject(element, path, detail::BoxOf(bounds), vertices);
    return 1;
}

// Without an href the image returns 0. The image has no ElementFrame, so its transform is composed
// here on a MatrixFrame.
int32_t WParser::DoImage(const WDOMHandle& element) {
    detail::DefinitionScope scope(definitions_);
    const detail::Attributes attributes(element);
    const std::string_view* href = attributes.Href();
    if (href == nullptr) return 0;
    // Blanks and control characters around a link are no part of it.
    const std::string_view link = markup::TrimLink(*href);
    // Only the prefixes "#", "url" and "URL" are checked, so other case mixes fall through to the
    // picture route.
    if (link.starts_with("#") || link.starts_with("url") || link.starts_with("URL")) {
        // A reference to a definition draws no picture.
        return ResolveHref(link).IsNull() ? 0 : 1;
    }
    detail::MatrixFrame frame(*this);
    frame.Compose(detail::TransformOf(attributes));
    const auto [x, y, w, h] = detail::UserRegion(*this, attributes);
    // An image without area returns 1 after the transform is composed, and nothing is placed.
    if (!(w > 0 && h > 0)) return 1;
    WImage image;
    image.Place(Current(), x, y, w, h);
    // preserveAspectRatio fits the picture's own size into the box, as a
    // view box of its pixels; a sliced picture shows only the box, unless
    // its overflow is visible.
    const detail::AspectRatio ratio = detail::AspectRatioOf(attributes);
    // The picture's size is asked for only when preserveAspectRatio is not none and a canvas
    // exists. Otherwise the image keeps its placement stretched over the whole box. The fit maps
    // the picture's corners (0,0) and (pw,ph) to a and b. Example: a 200 by 100 picture met into a
    // 100 by 100 box scales by 0.5 and spans 100 by 50.
    if (const auto size = ratio.none || canvas_ == nullptr ? std::nullopt : canvas_->PictureSize(link)) {
        const double pw = size->width, ph = size->height;
        const WMatrix fit = detail::ViewBoxMatrix({0, 0, pw, ph}, ratio, {x, y, w, h});
        const WPoint a = fit.Transform({0, 0}), b = fit.Transform({pw, ph});
        WImage viewport;
        viewport.Place(Current(), x, y, w, h);
        image.Place(Current(), a.x, a.y, b.x - a.x, b.y - a.y);
        // The visible region is the box itself, in host and user coordinates alike, copied from a
        // second image placed on that box.
        if (ratio.slice && !detail::OverflowShown(attributes, element))
            image.visible = WImage::Visible{viewport.x,     viewport.y,     viewport.width,     viewport.height,
                                            viewport.userX, viewport.userY, viewport.userWidth, viewport.userHeight};
    }
    // The image keeps the trimmed link, not the text as written.
    image.href.Assign(link);
    const WBox box{x, y, w, h};
    ResolveStyle(element, image.presentation, &box);
    if (canvas_ != nullptr) canvas_->DrawImage(image);
    image.ReleasePresentation();
    return 1;
}

}  // namespace SVG

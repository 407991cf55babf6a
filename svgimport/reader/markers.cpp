// Markers: the marker elements a path, line, polyline or polygon names,
// drawn after it at its vertices. Each is an instance of the marker's
// content in a viewport of its own (markerWidth by markerHeight, clipped
// unless its overflow shows) that the vertex places, the path's direction
// or a fixed angle turns and the stroke width scales. The content
// inherits from the marker's ancestors, as it is defined, and counts
// against the instance budget as a `use` instance's does.
#include <cmath>
#include <numbers>

#include "reader_detail.h"
#include "reader_frames.h"
#include "svgimport/path_vertices.h"

namespace SVG {

using markup::WDOMHandle;

namespace {

constexpr double kPi = std::numbers::pi;

std::string_view Trimmed(std::string_view v) {
    while (!v.empty() && IsWhiteSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsWhiteSpace(v.back())) v.remove_suffix(1);
    return v;
}

// An angle of orient: degrees by default, or deg, grad, rad; 0 for
// anything else.
double AngleOf(std::string_view value) {
    double number = 0;
    const size_t taken = ScanNumber(value, &number);
    if (taken == 0 || !std::isfinite(number)) return 0;
    const std::string_view unit = value.substr(taken);
    if (unit.empty() || unit == "deg") return number;
    if (unit == "grad") return number * 0.9;
    if (unit == "rad") return number * 180 / kPi;
    return 0;
}

}  // namespace

// A marker as its attributes place its content, read once for every
// vertex of the element that it marks.
struct WParser::MarkerPlacement {
    WDOMHandle element;
    bool shown = false;  // a marker with area (and a view box with area)
    bool strokeUnits = true;
    // orient: "auto" follows the path, SVG 2's "auto-start-reverse" too
    // but backwards at the start; else a fixed angle.
    bool automatic = false;
    bool reverseAtStart = false;
    double angle = 0;
    ViewportRegion region;  // 0, 0, markerWidth, markerHeight
    WPoint reference;       // refX, refY in the viewport's units
    double opacity = 1;     // the element's, times the marker's own
    double fontSize = 16;   // the marker's, which its content's em count from
};

bool WParser::Marked(const WDOMHandle& element) {
    const WComputedStyle& style = StyleOf(element);
    return !style.markerStart.Empty() || !style.markerMid.Empty() || !style.markerEnd.Empty();
}

WParser::MarkerPlacement WParser::PlaceMarker(const WStyleReference& reference) {
    MarkerPlacement out;
    const WDOMHandle target = reference.Empty() ? WDOMHandle() : Resolve(reference);
    if (target.IsNull() || SvgName(target) != "marker") return out;
    out.element = target;
    const detail::Attributes attributes(target);
    const std::string_view* units = attributes.Find(attribute::kMarkerUnits);
    out.strokeUnits = units == nullptr || Trimmed(*units) != "userSpaceOnUse";
    if (const std::string_view* orient = attributes.Find(attribute::kOrient)) {
        const std::string_view value = Trimmed(*orient);
        out.automatic = value == "auto" || value == "auto-start-reverse";
        out.reverseAtStart = value == "auto-start-reverse";
        if (!out.automatic) out.angle = AngleOf(value);
    }
    out.region.width = detail::UserLength(*this, attributes.Length(attribute::kMarkerWidth), kHorizontal, 3);
    out.region.height = detail::UserLength(*this, attributes.Length(attribute::kMarkerHeight), kVertical, 3);
    const WPoint ref{detail::UserLength(*this, attributes.Length(attribute::kRefX), kHorizontal),
                     detail::UserLength(*this, attributes.Length(attribute::kRefY), kVertical)};
    const std::optional<detail::ViewBox> box = detail::ViewBoxOf(attributes);
    // A size or view box without area (or one that does not read) draws nothing.
    out.shown =
        out.region.width > 0 && out.region.height > 0 && (!box || (box->width > 0 && box->height > 0));
    out.reference =
        box ? detail::ViewBoxMatrix(*box, detail::AspectRatioOf(attributes), out.region).Transform(ref) : ref;
    out.opacity = OpacityWithin(target);
    out.fontSize = FontSizeOf(target);
    return out;
}

void WParser::DrawMarkers(const WDOMHandle& element, const WPathVertices& path,
                          std::unique_ptr<WClippath> clip) {
    if (path.Count() == 0 || canvas_ == nullptr) return;
    // The markers are read again for each element they mark, their content
    // for each vertex.
    const detail::DrawingAgain again(styles_, false);
    // What the element's style gives is copied: other styles are asked for
    // while the markers are drawn.
    const WComputedStyle& style = StyleOf(element);
    const WStyleReference references[3] = {style.markerStart, style.markerMid, style.markerEnd};
    const double widthValue = style.strokeWidth.value;
    const bool widthShare = style.strokeWidth.unit == style_unit::kPercent;
    const double strokeWidth =
        detail::UserLength(*this, {widthValue, widthShare ? unit::kPercent : unit::kUser}, kDiagonal, 1);

    const double opacity = opacity_;
    // The element's own opacity holds for its markers too.
    opacity_ = OpacityWithin(element);
    MarkerPlacement placements[3];
    for (int i = 0; i < 3; ++i) {
        // The same marker named again ("marker" names all three) is read once.
        int same = 0;
        while (same < i && !(references[same] == references[i])) ++same;
        placements[i] = same < i ? placements[same] : PlaceMarker(references[i]);
    }
    ForgetStyle();

    const auto draw = [&] {
        const std::vector<WPathVertex> vertices = path.Vertices();
        const size_t last = vertices.size() - 1;
        for (size_t v = 0; v <= last; ++v) {
            const WPathVertex& vertex = vertices[v];
            if (v == 0 && !DrawMarker(placements[0], vertex, strokeWidth, true)) return;
            if (v > 0 && v < last && !DrawMarker(placements[1], vertex, strokeWidth, false)) return;
            if (v == last && !DrawMarker(placements[2], vertex, strokeWidth, false)) return;
        }
    };
    if (clip != nullptr) {
        WGroup group;
        group.matrix = Current();
        group.presentation.clipPath = std::move(clip);
        if (canvas_->BeginGroup(group) != 0) {
            draw();
            canvas_->EndGroup(group);
        }
        group.ReleasePresentation();
    } else {
        draw();
    }
    opacity_ = opacity;
    for (const MarkerPlacement& placement : placements) LetRecordGo(placement.element);
}

bool WParser::DrawMarker(const MarkerPlacement& marker, const WPathVertex& vertex, double strokeWidth,
                         bool start) {
    if (!marker.shown || marker.opacity <= 0) return true;
    const double scale = marker.strokeUnits ? strokeWidth : 1;
    if (!(scale > 0) || !std::isfinite(scale)) return true;
    // Each instance counts, so that a path of many vertices ends too.
    if (!SpendDrawnAgain(1)) return false;
    // A marker met again inside itself (through a shape of its content) is
    // not drawn.
    detail::Visit visit(drawing_, marker.element);
    if (!visit.Entered()) {
        if (visit.TooDeep()) limitsMet_.depth = true;
        return true;
    }
    double angle = marker.angle;
    if (marker.automatic) angle = vertex.angle + (start && marker.reverseAtStart ? 180 : 0);
    const double turn = angle * kPi / 180;
    const double cosine = std::cos(turn), sine = std::sin(turn);
    const double opacity = opacity_;
    const double fontSize = FontSize();
    {
        detail::MatrixFrame frame(*this);
        // At the vertex, turned, scaled, the reference point on the vertex.
        frame.Compose(WMatrix(cosine, sine, -sine, cosine, vertex.at.x, vertex.at.y));
        frame.Compose(WMatrix(scale, 0, 0, scale, -marker.reference.x * scale, -marker.reference.y * scale));
        opacity_ = marker.opacity;
        SetFontSize(marker.fontSize);
        ++uses_;
        {
            const detail::DrawingAgain again(styles_, true);
            InViewport(marker.element, marker.region, [&] { WalkChildren(marker.element); });
        }
        --uses_;
    }
    SetFontSize(fontSize);
    opacity_ = opacity;
    return true;
}

}  // namespace SVG

// Measuring a path along its length. The path data are read as for any
// path (into integer points, here at a fine scale), each cubic curve cut
// into straight pieces no longer than about a user unit (at most 64 a
// curve), and the lengths summed along the pieces. Only the segments and
// their lengths are kept: a distance is found among them by halving, and
// the one curve it falls in is cut again.
#include "svgimport/path_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "svgimport/path_data.h"
#include "svgimport/values.h"

namespace SVG::detail {

namespace {

// Points per user unit in the integer points the path is read into.
constexpr double kScale = 64;
constexpr int kMaxPieces = 64;

WPoint Cubic(WPoint p0, WPoint p1, WPoint p2, WPoint p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

double Distance(WPoint a, WPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

PathMeasure::PathMeasure(std::string_view data, const WMatrix& transform) {
    WMatrix toPoints(kScale, 0, 0, kScale, 0, 0);
    toPoints.Multiply(transform);
    WPath path;
    ReadPathData(data, toPoints, path);
    points_.reserve(path.points.size());
    for (const auto& p : path.points) points_.push_back({p.x / kScale, p.y / kScale});
    double length = 0;
    const auto add = [&](double after, size_t from, size_t to, bool cubic) {
        if (after > length)
            pieces_.push_back({length, after, static_cast<uint32_t>(from), static_cast<uint32_t>(to), cubic});
        length = after;
    };
    // The point the next piece starts at (none before the first) and the
    // start of its subpath.
    std::optional<size_t> current;
    size_t subpath = 0;
    const auto close = [&](uint8_t kind) {
        if ((kind & svgf::import_node::kClose) == 0) return;
        add(length + Distance(points_[*current], points_[subpath]), *current, subpath, false);
        current = subpath;
    };
    for (size_t i = 0; i < path.points.size(); ++i) {
        const uint8_t kind = path.kinds[i];
        const int32_t code = (kind >> 6) & 3;
        if (code == segment::kMove || (!current && code != segment::kControl)) {
            current = subpath = i;
        } else if (code == segment::kControl && i + 2 < path.points.size() && current) {
            add(FlattenedCubic(*current, i, length, std::numeric_limits<double>::infinity(), nullptr, nullptr),
                *current, i, true);
            current = i + 2;
            i += 2;
            close(path.kinds[i]);
        } else if (code == segment::kLine || code == segment::kCurveEnd) {
            add(length + Distance(points_[*current], points_[i]), *current, i, false);
            current = i;
            close(kind);
        }
    }
}

double PathMeasure::FlattenedCubic(size_t from, size_t to, double before, double distance, WPoint* point,
                                   double* angle) const {
    const WPoint p0 = points_[from], p1 = points_[to], p2 = points_[to + 1], p3 = points_[to + 2];
    const double hull = Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3);
    const int pieces = std::clamp(static_cast<int>(std::ceil(hull)), 1, kMaxPieces);
    WPoint a = p0;
    double along = before;
    for (int k = 1; k <= pieces; ++k) {
        const WPoint b = Cubic(p0, p1, p2, p3, static_cast<double>(k) / pieces);
        const double next = along + Distance(a, b);
        if (next >= distance && next > along) {
            const double t = std::clamp((distance - along) / (next - along), 0.0, 1.0);
            *point = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            *angle = std::atan2(b.y - a.y, b.x - a.x);
            return next;
        }
        a = b;
        along = next;
    }
    return along;
}

bool PathMeasure::At(double distance, WPoint* point, double* angle) const {
    if (pieces_.empty() || !(distance >= 0) || distance > Length()) return false;
    // The first piece that reaches the distance (there is one: the last
    // ends at the whole length).
    const Piece& piece = *std::lower_bound(pieces_.begin(), pieces_.end(), distance,
                                           [](const Piece& p, double d) { return p.after < d; });
    if (piece.cubic) {
        FlattenedCubic(piece.from, piece.to, piece.before, distance, point, angle);
        return true;
    }
    const WPoint a = points_[piece.from], b = points_[piece.to];
    const double t = std::clamp((distance - piece.before) / (piece.after - piece.before), 0.0, 1.0);
    *point = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    *angle = std::atan2(b.y - a.y, b.x - a.x);
    return true;
}

std::vector<PlacedGlyph> PlaceAlongPath(const PathMeasure& path, double startOffset, int32_t anchor,
                                        const std::vector<PathGlyph>& glyphs, WPoint* end) {
    double total = 0;
    for (const PathGlyph& g : glyphs) total += g.dx + g.advance;
    double along = startOffset;
    if (anchor == text_anchor::kMiddle) along -= total / 2;
    if (anchor == text_anchor::kEnd) along -= total;
    double across = 0;
    std::vector<PlacedGlyph> placed(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const PathGlyph& g = glyphs[i];
        along += g.dx;
        across += g.dy;
        WPoint middle;
        double angle = 0;
        if (path.At(along + g.advance / 2, &middle, &angle)) {
            const double cs = std::cos(angle), sn = std::sin(angle);
            placed[i].drawn = true;
            const double off = across - g.shift;
            placed[i].origin = {middle.x - cs * g.advance / 2 - sn * off, middle.y - sn * g.advance / 2 + cs * off};
            placed[i].angle = angle * 180 / std::numbers::pi + g.rotate;
        }
        along += g.advance;
    }
    if (end != nullptr) {
        WPoint point;
        double angle = 0;
        if (path.At(std::clamp(along, 0.0, path.Length()), &point, &angle))
            *end = {point.x - std::sin(angle) * across, point.y + std::cos(angle) * across};
    }
    return placed;
}

}  // namespace SVG::detail

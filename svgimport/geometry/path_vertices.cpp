// Marker vertices: the directions each segment gives its two ends, settled
// per subpath into one angle a vertex.
#include "svgimport/path_vertices.h"

#include <cmath>
#include <numbers>

namespace SVG {
namespace {

bool HasLength(WPoint d) {
    return (d.x != 0 || d.y != 0) && std::isfinite(d.x) && std::isfinite(d.y);
}

bool Same(WPoint a, WPoint b) {
    return a.x == b.x && a.y == b.y;
}

double Degrees(WPoint d) {
    return std::atan2(d.y, d.x) * 180 / std::numbers::pi;
}

// Half way from the direction in to the direction out, turning the short
// way round (a reversal turns counter-clockwise by a quarter).
double Bisector(WPoint in, WPoint out) {
    const double a = Degrees(in);
    double turn = Degrees(out) - a;
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return a + turn / 2;
}

}  // namespace

WPoint CubicStartDirection(WPoint from, WPoint c1, WPoint c2, WPoint to) {
    const WPoint towards = !Same(c1, from) ? c1 : !Same(c2, from) ? c2 : to;
    return {towards.x - from.x, towards.y - from.y};
}

WPoint CubicEndDirection(WPoint from, WPoint c1, WPoint c2, WPoint to) {
    const WPoint away = !Same(c2, to) ? c2 : !Same(c1, to) ? c1 : from;
    return {to.x - away.x, to.y - away.y};
}

void WPathVertices::Move(WPoint p) {
    points_.push_back({p, {}, {}});
    subpaths_.push_back({points_.size() - 1, points_.size() - 1, false, false});
    reopen_ = false;
}

void WPathVertices::Segment(WPoint out, WPoint in, WPoint end) {
    if (subpaths_.empty()) return;
    if (reopen_) {
        reopen_ = false;
        subpaths_.push_back({points_.size() - 1, points_.size() - 1, false, true});
    }
    points_.back().out = out;
    points_.push_back({end, in, {}});
    subpaths_.back().last = points_.size() - 1;
}

void WPathVertices::Cubic(WPoint from, WPoint c1, WPoint c2, WPoint to) {
    Segment(CubicStartDirection(from, c1, c2, to), CubicEndDirection(from, c1, c2, to), to);
}

void WPathVertices::Close() {
    // A second close in a row closes nothing more.
    if (subpaths_.empty() || reopen_) return;
    const WPoint start = points_[subpaths_.back().first].at;
    const WPoint back = Minus(start, points_.back().at);
    Segment(back, back, start);
    subpaths_.back().closed = true;
    reopen_ = true;
}

std::vector<WPathVertex> WPathVertices::Vertices() const {
    // Resolved directions have length: a zero vector is none.
    const size_t n = points_.size();
    std::vector<WPoint> in(n);
    // Directions in: the nearest segment of some length before the vertex,
    // the closing one counting before a closed subpath's start (unless that
    // start is the close of the subpath before, which keeps its own).
    for (const Subpath& sub : subpaths_) {
        WPoint last;
        if (sub.closed) {
            for (size_t v = sub.last; v > sub.first && !HasLength(last); --v) {
                if (HasLength(points_[v].in)) last = points_[v].in;
            }
            if (!sub.shared) in[sub.first] = last;
        }
        for (size_t v = sub.first + 1; v <= sub.last; ++v) {
            if (HasLength(points_[v].in)) last = points_[v].in;
            in[v] = last;
        }
    }
    std::vector<WPathVertex> vertices(n);
    const auto settle = [&](size_t v, WPoint out) {
        double angle = 0;
        if (HasLength(in[v]) && HasLength(out)) {
            angle = Bisector(in[v], out);
        } else if (HasLength(in[v])) {
            angle = Degrees(in[v]);
        } else if (HasLength(out)) {
            angle = Degrees(out);
        }
        vertices[v] = {points_[v].at, angle};
    };
    // Directions out: the nearest segment of some length after it, the
    // first one counting after a close; a segment that follows the close
    // directly leads out of the close's vertex instead (its subpath,
    // settled first, gives that vertex its angle).
    for (size_t s = subpaths_.size(); s-- > 0;) {
        const Subpath& sub = subpaths_[s];
        const bool continued = s + 1 < subpaths_.size() && subpaths_[s + 1].shared;
        WPoint next;
        if (sub.closed) {
            for (size_t v = sub.first; v < sub.last && !HasLength(next); ++v) {
                if (HasLength(points_[v].out)) next = points_[v].out;
            }
        }
        if (!continued) settle(sub.last, next);
        for (size_t v = sub.last; v-- > sub.first;) {
            if (HasLength(points_[v].out)) next = points_[v].out;
            settle(v, next);
        }
    }
    return vertices;
}

}  // namespace SVG

// A stroke as the union of its pieces: each straight segment a
// parallelogram, each join a wedge (miter, bevel) or the pen's ellipse
// (round), each cap a box or the pen's ellipse. Offsets are taken in the
// element's user space, where the pen is round, and mapped to host units
// by the map's linear part; curves are flattened in host units first.
#include "svgimport/stroke_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace SVG {

namespace {

namespace node = svgf::import_node;

constexpr uint8_t kRoleMask = 0xC0;
// Flattening tolerance: a tenth of a CSS pixel in host units.
constexpr double kTolerance = 254000.0 / 96 / 10;
// Sides of the pen's ellipse at round joins and caps.
constexpr int kPenSides = 24;
// How far a segment's piece reaches past a join into its neighbours, in
// host units, at most: pieces that only meet leave hairline seams once a
// renderer rounds their corners apart. Past a bevel the overlap shows by
// as much, so it stays a tenth of a CSS pixel, and small beside the piece.
constexpr double kOverlap = kTolerance;

struct Polyline {
    std::vector<WPoint> points;
    std::vector<bool> smooth;  // a vertex inside a flattened curve
    bool closed = false;
};

void FlattenCubic(Polyline& line, WPoint p0, WPoint c1, WPoint c2, WPoint p3) {
    const double ddx = std::max(std::fabs(p0.x - 2 * c1.x + c2.x), std::fabs(c1.x - 2 * c2.x + p3.x));
    const double ddy = std::max(std::fabs(p0.y - 2 * c1.y + c2.y), std::fabs(c1.y - 2 * c2.y + p3.y));
    const double dd = std::hypot(ddx, ddy);
    const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * dd / kTolerance))), 1, 64);
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, s = 1 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        line.points.push_back({a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y});
        line.smooth.push_back(i < n);
    }
}

std::vector<Polyline> Flatten(const std::vector<svgf::HostPoint>& points, const std::vector<uint8_t>& kinds) {
    std::vector<Polyline> out;
    std::vector<WPoint> controls;
    const size_t count = std::min(points.size(), kinds.size());
    for (size_t i = 0; i < count; ++i) {
        const WPoint p{static_cast<double>(points[i].x), static_cast<double>(points[i].y)};
        const uint8_t role = kinds[i] & kRoleMask;
        if (role == (node::kControl & kRoleMask)) {
            controls.push_back(p);
        } else if (role == (node::kMove & kRoleMask) || out.empty()) {
            out.push_back({{p}, {false}, false});
            controls.clear();
        } else {
            Polyline& line = out.back();
            if (role == (node::kCurveEnd & kRoleMask) && controls.size() == 2) {
                FlattenCubic(line, line.points.back(), controls[0], controls[1], p);
            } else {
                line.points.push_back(p);
                line.smooth.push_back(false);
            }
            controls.clear();
        }
        if ((kinds[i] & node::kClose) != 0 && !out.empty()) out.back().closed = true;
    }
    // Repeated points give no direction.
    for (Polyline& line : out) {
        std::vector<WPoint> kept;
        std::vector<bool> smooth;
        for (size_t i = 0; i < line.points.size(); ++i) {
            if (!kept.empty() && kept.back().x == line.points[i].x && kept.back().y == line.points[i].y) continue;
            kept.push_back(line.points[i]);
            smooth.push_back(line.smooth[i]);
        }
        if (line.closed && kept.size() > 1 && kept.front().x == kept.back().x && kept.front().y == kept.back().y) {
            kept.pop_back();
            smooth.pop_back();
        }
        line.points = std::move(kept);
        line.smooth = std::move(smooth);
    }
    return out;
}

// Appends a point unless it repeats the last, which gives no direction.
void Extend(Polyline& line, WPoint p, bool smooth) {
    if (!line.points.empty() && line.points.back().x == p.x && line.points.back().y == p.y) return;
    line.points.push_back(p);
    line.smooth.push_back(smooth);
}

// A closed subpath begun again at its point nearest `start` (a new vertex
// where that lies inside a side), turned to run positively in user space.
void BeginAt(Polyline& line, WPoint start, const WMatrix& toUser) {
    const size_t n = line.points.size();
    if (!line.closed || n < 2) return;
    size_t best = 0;
    double bestT = 0, bestDistance = INFINITY;
    for (size_t k = 0; k < n; ++k) {
        const WPoint a = line.points[k], b = line.points[(k + 1) % n];
        const WPoint v{b.x - a.x, b.y - a.y};
        const double length2 = v.x * v.x + v.y * v.y;
        const double along = (start.x - a.x) * v.x + (start.y - a.y) * v.y;
        const double t = length2 > 0 ? std::clamp(along / length2, 0.0, 1.0) : 0;
        const double distance = std::hypot(a.x + t * v.x - start.x, a.y + t * v.y - start.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
            bestT = t;
        }
    }
    std::vector<WPoint> points;
    std::vector<bool> smooth;
    const WPoint a = line.points[best], b = line.points[(best + 1) % n];
    size_t first = (best + 1) % n;
    if (bestT <= 0) {
        first = best;
    } else if (bestT < 1) {
        points.push_back({a.x + bestT * (b.x - a.x), a.y + bestT * (b.y - a.y)});
        smooth.push_back(line.smooth[first]);
    }
    for (size_t i = 0; i < n; ++i) {
        points.push_back(line.points[(first + i) % n]);
        smooth.push_back(line.smooth[(first + i) % n]);
    }
    // User space's signed area: SVG's shapes run from x toward y.
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const WPoint p = toUser.TransformVector(points[i]);
        const WPoint q = toUser.TransformVector(points[(i + 1) % points.size()]);
        area += p.x * q.y - q.x * p.y;
    }
    if (area < 0) {
        std::reverse(points.begin() + 1, points.end());
        std::reverse(smooth.begin() + 1, smooth.end());
    }
    line.points = std::move(points);
    line.smooth = std::move(smooth);
}

// The dashes of flattened subpaths: open polylines cut where the pattern
// says, lengths measured in user units (`toUser` maps host vectors back).
// A dash across the start of a closed subpath is one dash, joined there.
// False when more than `mostPoints` points would come out; `made` counts
// the points made, up to where it stopped.
bool Dash(std::vector<Polyline>& lines, const WMatrix& toUser, const std::vector<double>& pattern, double offset,
          size_t mostPoints, size_t& made) {
    double period = 0;
    for (double entry : pattern) period += entry;
    if (pattern.size() < 2 || !(period > 0) || !std::isfinite(period)) return true;
    double start = std::isfinite(offset) ? std::fmod(offset, period) : 0;
    if (start < 0) start += period;
    // Where the pattern stands at a subpath's start: a dash of no length
    // right there shows, one that ended there does not.
    size_t firstEntry = 0;
    while (firstEntry + 1 < pattern.size() && start > 0 && start >= pattern[firstEntry])
        start -= pattern[firstEntry++];
    const double firstLeft = std::max(0.0, pattern[firstEntry] - start);

    std::vector<Polyline> out;
    size_t& points = made;
    points = 0;
    for (const Polyline& line : lines) {
        const size_t n = line.points.size();
        if (n < 2) {
            if (firstEntry % 2 == 0) out.push_back(line);
            continue;
        }
        size_t entry = firstEntry;
        double left = firstLeft;
        const size_t lineStart = out.size();
        const bool startsOn = entry % 2 == 0;
        bool cut = false;  // a dash has ended somewhere along the line
        Polyline piece;
        if (startsOn) piece = {{line.points[0]}, {false}, false};
        const size_t edges = line.closed ? n : n - 1;
        for (size_t k = 0; k < edges; ++k) {
            const WPoint a = line.points[k], b = line.points[(k + 1) % n];
            const WPoint user = toUser.TransformVector({b.x - a.x, b.y - a.y});
            const double length = std::hypot(user.x, user.y);
            double at = 0;
            while (left <= length - at) {
                at += left;
                const double t = length > 0 ? at / length : 1;
                const WPoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                if (entry % 2 == 0) {
                    Extend(piece, p, false);
                    points += piece.points.size();
                    out.push_back(std::move(piece));
                    cut = true;
                    piece = {};
                } else {
                    piece = {{p}, {false}, false};
                }
                entry = (entry + 1) % pattern.size();
                left = pattern[entry];
                if (points > mostPoints) return false;
            }
            left -= length - at;
            if (entry % 2 == 0) Extend(piece, b, line.smooth[(k + 1) % n]);
        }
        if (entry % 2 != 0 || piece.points.empty()) continue;
        if (!cut && startsOn && line.closed) {
            out.push_back(line);  // one dash all the way round
        } else if (line.closed && startsOn && lineStart < out.size()) {
            // The last dash runs on into the first.
            Polyline& first = out[lineStart];
            piece.points.insert(piece.points.end(), first.points.begin() + 1, first.points.end());
            piece.smooth.insert(piece.smooth.end(), first.smooth.begin() + 1, first.smooth.end());
            first = std::move(piece);
        } else if (piece.points.size() > 1) {
            out.push_back(std::move(piece));
        }
        points += n;
        if (points > mostPoints) return false;
    }
    lines = std::move(out);
    return true;
}

class Builder {
  public:
    Builder(const WMatrix& toHost, const WStrokeShape& stroke) : stroke_(stroke), half_(stroke.width / 2) {
        map_ = WMatrix(toHost.a, toHost.b, toHost.c, toHost.d, 0, 0);
        inverse_ = map_;
        valid_ = inverse_.Invert() != 0;
    }
    bool Valid() const { return valid_ && half_ > 0; }
    // Makes at most `most` points; past them it stops, Over().
    void Limit(size_t most) { mostPoints_ = most; }
    bool Over() const { return over_; }
    size_t Made() const { return out_.points.size(); }

    void Add(const Polyline& line) {
        const size_t n = line.points.size();
        if (n == 0 || over_) return;
        if (n == 1) {
            // A subpath of no length shows its caps only.
            if (stroke_.cap == 1) Pen(line.points[0]);
            if (stroke_.cap == 2) Square(line.points[0]);
            return;
        }
        const size_t segments = line.closed ? n : n - 1;
        for (size_t i = 0; i < segments && !over_; ++i) {
            // Caps stay where they are; joins are overlapped.
            Segment(line.points[i], line.points[(i + 1) % n], line.closed || i > 0,
                    line.closed || i + 1 < segments);
        }
        for (size_t i = line.closed ? 0 : 1; i < (line.closed ? n : n - 1) && !over_; ++i) {
            const WPoint& before = line.points[(i + n - 1) % n];
            const WPoint& after = line.points[(i + 1) % n];
            Join(before, line.points[i], after, line.smooth[i]);
        }
        if (!line.closed) {
            Cap(line.points[0], line.points[1]);
            Cap(line.points[n - 1], line.points[n - 2]);
        }
    }

    WOutlinePath Take() { return std::move(out_); }

  private:
    // A user-space direction of a host vector, of unit length.
    WPoint UserDirection(WPoint from, WPoint to) const {
        const WPoint v = inverse_.TransformVector({to.x - from.x, to.y - from.y});
        const double length = std::hypot(v.x, v.y);
        return length > 0 ? WPoint{v.x / length, v.y / length} : WPoint{1, 0};
    }
    // A user-space offset as a host vector.
    WPoint Host(WPoint user) const { return map_.TransformVector(user); }

    void Polygon(std::vector<WPoint> p) {
        double area = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const WPoint& a = p[i];
            const WPoint& b = p[(i + 1) % p.size()];
            area += a.x * b.y - b.x * a.y;
        }
        if (area == 0 || over_) return;
        if (p.size() + 1 > mostPoints_ - std::min(mostPoints_, out_.points.size())) {
            over_ = true;
            return;
        }
        if (area < 0) std::reverse(p.begin(), p.end());
        for (size_t i = 0; i < p.size(); ++i) {
            out_.points.push_back({static_cast<int32_t>(std::lround(p[i].x)), static_cast<int32_t>(std::lround(p[i].y))});
            out_.kinds.push_back(i == 0 ? node::kMove : node::kLine);
        }
        out_.points.push_back(out_.points[out_.points.size() - p.size()]);
        out_.kinds.push_back(node::kLine | node::kClose);
        // The closing point lies on the first.
        out_.kinds[out_.kinds.size() - p.size() - 1] = 0x00;
    }

    void Segment(WPoint a, WPoint b, bool overlapStart, bool overlapEnd) {
        const WPoint d = UserDirection(a, b);
        const WPoint o = Host({-d.y * half_, d.x * half_});
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double overlap = std::min({kOverlap, length / 8, std::hypot(o.x, o.y) / 8});
        const WPoint e = length > 0 ? WPoint{(b.x - a.x) / length * overlap, (b.y - a.y) / length * overlap}
                                    : WPoint{0, 0};
        if (overlapStart) a = {a.x - e.x, a.y - e.y};
        if (overlapEnd) b = {b.x + e.x, b.y + e.y};
        Polygon({{a.x + o.x, a.y + o.y}, {b.x + o.x, b.y + o.y}, {b.x - o.x, b.y - o.y}, {a.x - o.x, a.y - o.y}});
    }

    void Pen(WPoint c) {
        std::vector<WPoint> p;
        for (int i = 0; i < kPenSides; ++i) {
            const double t = 2 * std::numbers::pi * i / kPenSides;
            const WPoint o = Host({half_ * std::cos(t), half_ * std::sin(t)});
            p.push_back({c.x + o.x, c.y + o.y});
        }
        Polygon(std::move(p));
    }

    void Square(WPoint c) {
        const WPoint u = Host({half_, 0}), w = Host({0, half_});
        Polygon({{c.x - u.x - w.x, c.y - u.y - w.y},
                 {c.x + u.x - w.x, c.y + u.y - w.y},
                 {c.x + u.x + w.x, c.y + u.y + w.y},
                 {c.x - u.x + w.x, c.y - u.y + w.y}});
    }

    // The cap at `end` of the segment coming from `inner`.
    void Cap(WPoint end, WPoint inner) {
        if (stroke_.cap == 1) {
            Pen(end);
        } else if (stroke_.cap == 2) {
            const WPoint d = UserDirection(inner, end);
            const WPoint o = Host({-d.y * half_, d.x * half_});
            const WPoint e = Host({d.x * half_, d.y * half_});
            Polygon({{end.x + o.x, end.y + o.y},
                     {end.x + o.x + e.x, end.y + o.y + e.y},
                     {end.x - o.x + e.x, end.y - o.y + e.y},
                     {end.x - o.x, end.y - o.y}});
        }
    }

    void Join(WPoint before, WPoint at, WPoint after, bool smooth) {
        const WPoint d0 = UserDirection(before, at), d1 = UserDirection(at, after);
        const double cross = d0.x * d1.y - d0.y * d1.x;
        const double dot = d0.x * d1.x + d0.y * d1.y;
        if (std::fabs(cross) < 1e-12 && dot > 0) return;  // straight on
        if (!smooth && stroke_.join == 1) {
            Pen(at);
            return;
        }
        // The outer side of the turn.
        const double side = cross > 0 ? -1 : 1;
        const WPoint n0{-d0.y * half_ * side, d0.x * half_ * side};
        const WPoint n1{-d1.y * half_ * side, d1.x * half_ * side};
        const WPoint a = Host(n0), b = Host(n1);
        // The miter's length over the width is 1 / sin(theta / 2), theta
        // the angle between the segments.
        const double sinHalf = std::sqrt(std::max(0.0, (1 + dot) / 2));
        if (!smooth && stroke_.join == 0 && sinHalf > 0 && 1 / sinHalf <= stroke_.miterLimit) {
            const WPoint tip = Host({(n0.x + n1.x) / (1 + dot), (n0.y + n1.y) / (1 + dot)});
            Polygon({at, {at.x + a.x, at.y + a.y}, {at.x + tip.x, at.y + tip.y}, {at.x + b.x, at.y + b.y}});
            return;
        }
        Polygon({at, {at.x + a.x, at.y + a.y}, {at.x + b.x, at.y + b.y}});
    }

    WStrokeShape stroke_;
    double half_;
    size_t mostPoints_ = SIZE_MAX;
    bool over_ = false;
    WMatrix map_;
    WMatrix inverse_;
    bool valid_ = false;
    WOutlinePath out_;
};

}  // namespace

bool ScalesUnevenly(const WMatrix& m) {
    // The singular values of the linear part, from its invariants.
    const double p = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    const double det = m.a * m.d - m.b * m.c;
    const double root = std::sqrt(std::max(0.0, p * p - 4 * det * det));
    const double high = std::sqrt((p + root) / 2), low = std::sqrt(std::max(0.0, (p - root) / 2));
    if (!std::isfinite(high) || !(high > 0)) return false;
    return low < high * (1 - 1.0 / 500);
}

bool CornersCutOtherwise(const std::vector<svgf::HostPoint>& points, const std::vector<uint8_t>& kinds,
                         double limit, double otherLimit) {
    for (const Polyline& line : Flatten(points, kinds)) {
        const size_t n = line.points.size();
        if (n < 3 && !(line.closed && n == 2)) continue;
        for (size_t i = line.closed ? 0 : 1; i < (line.closed ? n : n - 1); ++i) {
            if (line.smooth[i]) continue;
            const WPoint& before = line.points[(i + n - 1) % n];
            const WPoint& at = line.points[i];
            const WPoint& after = line.points[(i + 1) % n];
            const double l0 = std::hypot(at.x - before.x, at.y - before.y);
            const double l1 = std::hypot(after.x - at.x, after.y - at.y);
            if (!(l0 > 0) || !(l1 > 0)) continue;
            const double dot = ((at.x - before.x) * (after.x - at.x) + (at.y - before.y) * (after.y - at.y)) / (l0 * l1);
            // The miter's length over the width, as the region's joins
            // measure it.
            const double sinHalf = std::sqrt(std::max(0.0, (1 + dot) / 2));
            if (!(sinHalf > 0)) continue;
            const double ratio = 1 / sinHalf;
            if ((ratio <= limit) != (ratio <= otherLimit)) return true;
        }
    }
    return false;
}

namespace {

WOutlinePath TooLong(size_t traced, bool pastMostTraced) {
    WOutlinePath none;
    none.tooLong = true;
    none.traced = traced;
    none.pastMostTraced = pastMostTraced;
    return none;
}

}  // namespace

WOutlinePath StrokeOutline(const std::vector<svgf::HostPoint>& points, const std::vector<uint8_t>& kinds,
                           const WMatrix& toHost, const WStrokeShape& stroke, const WDashes& dashes,
                           size_t mostSegments, size_t mostTraced) {
    Builder builder(toHost, stroke);
    if (!builder.Valid()) return {};
    std::vector<Polyline> lines = Flatten(points, kinds);
    size_t dashed = 0;
    if (!dashes.lengths.empty()) {
        WMatrix toUser(toHost.a, toHost.b, toHost.c, toHost.d, 0, 0);
        if (toUser.Invert() == 0) return {};
        if (dashes.start) {
            for (Polyline& line : lines) BeginAt(line, *dashes.start, toUser);
        }
        if (!Dash(lines, toUser, dashes.lengths, dashes.offset, std::min(mostSegments, mostTraced), dashed))
            return TooLong(dashed, mostTraced < mostSegments);
    }
    size_t segments = 0;
    for (const Polyline& line : lines) segments += line.points.size();
    if (segments > mostSegments) return TooLong(dashed, false);
    builder.Limit(mostTraced - std::min(mostTraced, dashed));
    for (const Polyline& line : lines) builder.Add(line);
    if (builder.Over()) return TooLong(dashed + builder.Made(), true);
    WOutlinePath out = builder.Take();
    out.traced = dashed + out.points.size();
    return out;
}

}  // namespace SVG

// The outline of an even-odd region, in whole host units relative to the
// path's lower corner so that every orientation test is exact in 64 bits.
#include "even_odd_boundary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <utility>

namespace SVG::detail {
namespace {

namespace node = svgf::import_node;

// How far a chord may stray from its curve: about a fortieth of a CSS
// pixel, finer than any zoom a document is read at.
constexpr double kFlatness = 64;
constexpr int kMaxCurveSteps = 256;
constexpr int kLeastCoarseSteps = 4;
// Coordinates relative to the path's corner, doubled at midpoints, stay
// below 2^30, so a difference of two products of differences fits.
constexpr int64_t kMaxExtent = int64_t{1} << 29;
// Past these amounts of work the path keeps the nesting orientation.
constexpr size_t kMaxSegments = 20000;
constexpr double kMaxPairTests = 5e7;
constexpr size_t kMaxSplits = 20000;
constexpr int kMaxRounds = 3;
constexpr double kMaxRayTests = 5e7;

struct Point {
    int64_t x, y;
    bool operator==(const Point&) const = default;
    auto operator<=>(const Point&) const = default;
};

struct Segment {
    Point a, b;
    uint32_t ring, index, ringSize;
};

struct Edge {
    Point from, to;
};

int64_t Cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int Sign(int64_t v) {
    return (v > 0) - (v < 0);
}

bool WithinBox(const Segment& s, Point p) {
    return p.x >= std::min(s.a.x, s.b.x) && p.x <= std::max(s.a.x, s.b.x) && p.y >= std::min(s.a.y, s.b.y) &&
           p.y <= std::max(s.a.y, s.b.y);
}

struct Flattener {
    double originX, originY;
    // A quarter of the steps (four at the least) for the first look at a
    // curved path, which most often shows that nothing meets.
    bool coarse = false;
    std::vector<std::vector<Point>> rings;
    size_t count = 0;
    bool curved = false;

    // Half away from zero, as llround, without its call.
    static int64_t Nearest(double v) {
        return v >= 0 ? static_cast<int64_t>(v + 0.5) : -static_cast<int64_t>(0.5 - v);
    }
    Point Round(double x, double y) const { return {Nearest(x - originX), Nearest(y - originY)}; }

    void Add(std::vector<Point>& ring, Point p) {
        if (ring.empty() || !(ring.back() == p)) {
            ring.push_back(p);
            ++count;
        }
    }

    // Each subpath as a closed ring of distinct neighbouring points; a ring
    // of fewer than three encloses nothing and is dropped. False past the
    // segment budget.
    bool Run(const std::vector<svgf::HostPoint>& points, const std::vector<uint8_t>& kinds) {
        std::vector<Point> ring;
        const auto finish = [&] {
            if (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
            if (ring.size() >= 3) rings.push_back(std::move(ring));
            ring.clear();
        };
        for (size_t i = 0; i < points.size() && count <= kMaxSegments; ++i) {
            const double x = points[i].x, y = points[i].y;
            if (i > 0 && (kinds[i] & kCodeMask) == kMoveCode) finish();
            if ((kinds[i] & kCodeMask) == kControlCode && i > 0 && i + 2 < points.size() &&
                (kinds[i + 1] & kCodeMask) == kControlCode && (kinds[i + 2] & kCodeMask) != kMoveCode) {
                Curve(ring, points[i - 1], points[i], points[i + 1], points[i + 2]);
                i += 2;
            } else {
                Add(ring, Round(x, y));
            }
        }
        finish();
        return count <= kMaxSegments;
    }

    // Steps enough that each chord lies within kFlatness of the curve: a
    // chord over a parameter step h strays at most h^2/8 of the largest
    // second derivative, 6 times the larger second difference.
    void Curve(std::vector<Point>& ring, svgf::HostPoint h0, svgf::HostPoint h1, svgf::HostPoint h2,
               svgf::HostPoint h3) {
        const double x0 = h0.x, y0 = h0.y, x1 = h1.x, y1 = h1.y, x2 = h2.x, y2 = h2.y, x3 = h3.x, y3 = h3.y;
        const double bend = std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2),
                                     std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
        int steps = static_cast<int>(std::clamp(std::ceil(std::sqrt(0.75 * bend / kFlatness)), 1.0,
                                                static_cast<double>(kMaxCurveSteps)));
        if (coarse) steps = std::max(std::min(steps, kLeastCoarseSteps), (steps + 3) / 4);
        curved = true;
        for (int s = 1; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            Add(ring, Round(a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3));
        }
    }
};

// Splits segments where others meet them; notes whether any pair meets
// other than at the join of two neighbours of one ring.
struct Meetings {
    const std::vector<Segment>& segments;
    // The vertices and the crossings found so far: lines that cross at one
    // point round it apart by a unit when their pairs compute it apart, so
    // a crossing that rounds next to a known point takes that point. Made
    // at the first crossing: most paths have none.
    std::set<Point> known;
    bool knownMade = false;
    std::vector<std::pair<size_t, Point>> splits;
    bool met = false;

    Point Known(Point p) {
        if (!knownMade) {
            for (const Segment& s : segments) known.insert(s.a);
            knownMade = true;
        }
        if (known.count(p) != 0) return p;
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dx = -1; dx <= 1; ++dx)
                if (known.count({p.x + dx, p.y + dy}) != 0) return {p.x + dx, p.y + dy};
        known.insert(p);
        return p;
    }

    void Split(size_t s, Point p) {
        if (!(p == segments[s].a) && !(p == segments[s].b)) splits.push_back({s, p});
    }

    void Test(size_t i, size_t j) {
        const Segment& s = segments[i];
        const Segment& t = segments[j];
        const int d1 = Sign(Cross(t.a, t.b, s.a)), d2 = Sign(Cross(t.a, t.b, s.b));
        const int d3 = Sign(Cross(s.a, s.b, t.a)), d4 = Sign(Cross(s.a, s.b, t.b));
        if (d1 * d2 < 0 && d3 * d4 < 0) {
            const Point r{s.b.x - s.a.x, s.b.y - s.a.y};
            const double along = static_cast<double>(Cross(t.a, t.b, s.a)) /
                                 static_cast<double>(Cross(t.a, t.b, s.a) - Cross(t.a, t.b, s.b));
            Point x{s.a.x + std::llround(r.x * along), s.a.y + std::llround(r.y * along)};
            // Rounding keeps the point within both segments' boxes.
            x.x = std::clamp(x.x, std::max(std::min(s.a.x, s.b.x), std::min(t.a.x, t.b.x)),
                             std::min(std::max(s.a.x, s.b.x), std::max(t.a.x, t.b.x)));
            x.y = std::clamp(x.y, std::max(std::min(s.a.y, s.b.y), std::min(t.a.y, t.b.y)),
                             std::min(std::max(s.a.y, s.b.y), std::max(t.a.y, t.b.y)));
            x = Known(x);
            Split(i, x);
            Split(j, x);
            met = true;
            return;
        }
        const bool neighbours = s.ring == t.ring && ((s.index + 1) % s.ringSize == t.index ||
                                                     (t.index + 1) % t.ringSize == s.index);
        const auto touch = [&](size_t on, const Segment& seg, const Segment& other, Point p, int side) {
            if (side != 0 || !WithinBox(seg, p)) return;
            Split(on, p);
            if (!neighbours || !(p == other.a || p == other.b) || !(p == seg.a || p == seg.b)) met = true;
        };
        touch(i, s, t, t.a, d3);
        touch(i, s, t, t.b, d4);
        touch(j, t, s, s.a, d1);
        touch(j, t, s, s.b, d2);
        if (d1 == 0 && d2 == 0 && neighbours) {
            // Neighbours on one line meet only at their join unless the
            // second turns back over the first.
            const int64_t dot = (s.b.x - s.a.x) * (t.b.x - t.a.x) + (s.b.y - s.a.y) * (t.b.y - t.a.y);
            if (dot < 0) met = true;
        }
    }
};

// The segments cut wherever others meet them, in order along each, into
// `pieces`; `met` tells whether any two met but at the join of neighbours,
// `count` how many cuts were made (no pieces are made when none met, unless
// `piecesWhenApart`). False past the budget.
bool Cut(const std::vector<Segment>& segments, std::vector<Edge>& pieces, bool& met, double& tests,
         double mostTests, size_t& count, bool piecesWhenApart) {
    // Pairs found by sweeping the segments' boxes along the axis they span
    // least (rows of level segments would otherwise all meet along x).
    double spanX = 0, spanY = 0;
    for (const Segment& s : segments) {
        spanX += static_cast<double>(std::max(s.a.x, s.b.x) - std::min(s.a.x, s.b.x));
        spanY += static_cast<double>(std::max(s.a.y, s.b.y) - std::min(s.a.y, s.b.y));
    }
    const bool alongY = spanY < spanX;
    const auto along = [alongY](Point p) { return alongY ? p.y : p.x; };
    const auto across = [alongY](Point p) { return alongY ? p.x : p.y; };
    // Each segment's box, in the order of its low side along the sweep.
    struct Span {
        int64_t low, high, acrossLow, acrossHigh;
        size_t index;
    };
    std::vector<Span> order;
    order.reserve(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        order.push_back({std::min(along(s.a), along(s.b)), std::max(along(s.a), along(s.b)),
                         std::min(across(s.a), across(s.b)), std::max(across(s.a), across(s.b)), i});
    }
    std::sort(order.begin(), order.end(),
              [](const Span& l, const Span& r) { return l.low != r.low ? l.low < r.low : l.index < r.index; });
    Meetings meetings{segments, {}, false, {}, false};
    for (size_t k = 0; k < order.size(); ++k) {
        const Span& s = order[k];
        for (size_t m = k + 1; m < order.size() && order[m].low <= s.high; ++m) {
            if (++tests > mostTests) return false;
            const Span& t = order[m];
            if (s.acrossHigh < t.acrossLow || t.acrossHigh < s.acrossLow) continue;
            meetings.Test(s.index, t.index);
            if (meetings.splits.size() > kMaxSplits) return false;
        }
    }
    met = meetings.met;
    std::vector<std::pair<size_t, Point>>& splits = meetings.splits;
    count = splits.size();
    // Subpaths that meet nowhere are left as they are: no pieces are needed.
    if (!met && !piecesWhenApart) return true;
    std::sort(splits.begin(), splits.end(), [&](const auto& l, const auto& r) {
        if (l.first != r.first) return l.first < r.first;
        const Segment& s = segments[l.first];
        const Point d{s.b.x - s.a.x, s.b.y - s.a.y};
        return (l.second.x - s.a.x) * d.x + (l.second.y - s.a.y) * d.y <
               (r.second.x - s.a.x) * d.x + (r.second.y - s.a.y) * d.y;
    });
    size_t next = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        Point at = segments[i].a;
        for (; next < splits.size() && splits[next].first == i; ++next) {
            if (splits[next].second == at) continue;
            pieces.push_back({at, splits[next].second});
            at = splits[next].second;
        }
        if (!(at == segments[i].b)) pieces.push_back({at, segments[i].b});
    }
    return true;
}

// Even-odd parity just beside the midpoint of `pieces[k]` on its left (y
// up): a ray from the midpoint along +x (+y for a level piece) counts the
// pieces it crosses, all but those lying where this one does.
bool OddOnLeft(const std::vector<Edge>& pieces, size_t groupBegin, size_t groupEnd) {
    const Edge& e = pieces[groupBegin];
    const bool level = e.from.y == e.to.y;
    // A level piece is looked at with x and y swapped.
    const auto look = [level](Point p) { return level ? Point{2 * p.y, 2 * p.x} : Point{2 * p.x, 2 * p.y}; };
    const Point from = look(e.from), to = look(e.to);
    const Point mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    bool odd = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i >= groupBegin && i < groupEnd) continue;
        const Point a = look(pieces[i].from), b = look(pieces[i].to);
        if ((a.y > mid.y) == (b.y > mid.y)) continue;
        const int64_t side = Cross(a, b, mid);
        if (side != 0 && (side > 0) == (b.y > a.y)) odd = !odd;
    }
    // The ray's side is the left of a piece running down (in the looked-at
    // frame); swapping x and y mirrors, turning left into right.
    const bool rayOnLeft = (to.y < from.y) != level;
    return odd == rayOnLeft;
}

// Runs of pieces chained end to start into closed rings.
std::vector<std::vector<Point>> Chain(std::vector<Edge> edges) {
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.from < r.from; });
    std::vector<bool> used(edges.size(), false);
    std::vector<size_t> cursor(edges.size());
    for (size_t i = 0; i < edges.size(); ++i) cursor[i] = i;
    const auto nextFrom = [&](Point v) -> size_t {
        const auto first = std::lower_bound(edges.begin(), edges.end(), v,
                                            [](const Edge& e, Point p) { return e.from < p; });
        const size_t start = static_cast<size_t>(first - edges.begin());
        size_t& c = cursor[std::min(start, edges.size() - 1)];
        while (c < edges.size() && edges[c].from == v && used[c]) ++c;
        return c < edges.size() && edges[c].from == v ? c : edges.size();
    };
    std::vector<std::vector<Point>> rings;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (used[i]) continue;
        std::vector<Point> ring{edges[i].from};
        for (size_t cur = i; cur < edges.size(); cur = nextFrom(ring.back())) {
            used[cur] = true;
            ring.push_back(edges[cur].to);
            if (ring.back() == ring.front()) break;
        }
        // Pieces that fail to meet again (an intersection rounded off its
        // line) still close: the ring is shut by a short chord.
        if (ring.back() == ring.front()) ring.pop_back();
        std::vector<Point> kept;
        for (size_t k = 0; k < ring.size(); ++k) {
            const Point prev = kept.empty() ? ring.back() : kept.back(), next = ring[(k + 1) % ring.size()];
            const Point p = ring[k];
            const bool straight = Cross(prev, p, next) == 0 &&
                                  (p.x - prev.x) * (next.x - p.x) + (p.y - prev.y) * (next.y - p.y) > 0;
            if (!straight) kept.push_back(p);
        }
        if (kept.size() >= 3) rings.push_back(std::move(kept));
    }
    return rings;
}

}  // namespace

bool TraceEvenOddBoundary(std::vector<svgf::HostPoint>& points, std::vector<uint8_t>& kinds, double allowance,
                          double* spent) {
    double tests = 0;
    // What the call spent, whichever way it ends.
    struct Spent {
        double& tests;
        double* out;
        ~Spent() {
            if (out != nullptr) *out = tests;
        }
    } account{tests, spent};
    const double mostPairTests = std::min(kMaxPairTests, allowance);
    if (points.size() != kinds.size() || points.size() < 3) return false;
    int64_t lowX = points[0].x, lowY = points[0].y, highX = lowX, highY = lowY;
    for (const svgf::HostPoint& p : points) {
        lowX = std::min<int64_t>(lowX, p.x), lowY = std::min<int64_t>(lowY, p.y);
        highX = std::max<int64_t>(highX, p.x), highY = std::max<int64_t>(highY, p.y);
    }
    if (highX - lowX > kMaxExtent || highY - lowY > kMaxExtent) return false;
    const auto segmentsOf = [](const Flattener& f) {
        std::vector<Segment> out;
        out.reserve(f.count);
        for (uint32_t r = 0; r < f.rings.size(); ++r) {
            const std::vector<Point>& ring = f.rings[r];
            const auto n = static_cast<uint32_t>(ring.size());
            for (uint32_t i = 0; i < n; ++i) out.push_back({ring[i], ring[(i + 1) % n], r, i, n});
        }
        return out;
    };
    std::vector<Edge> pieces;
    bool met = false;
    size_t splits = 0;
    // Curves are looked at with fewer chords first: subpaths whose coarse
    // outlines meet nowhere are left as they are (curves that meet only
    // closer than the coarse chords stray are taken as apart), and only
    // those that meet are cut along their fine outlines.
    Flattener flat{static_cast<double>(lowX), static_cast<double>(lowY), true, {}};
    if (!flat.Run(points, kinds)) return false;
    if (flat.curved) {
        if (!Cut(segmentsOf(flat), pieces, met, tests, mostPairTests, splits, false) || !met) return false;
        pieces.clear();
        flat = Flattener{static_cast<double>(lowX), static_cast<double>(lowY), false, {}};
        if (!flat.Run(points, kinds)) return false;
    }
    std::vector<Segment> segments = segmentsOf(flat);
    if (!Cut(segments, pieces, met, tests, mostPairTests, splits, false) || !met) return false;
    // A rounded crossing moves its pieces off their lines by under a unit,
    // which can make them cross others anew: those are cut in turn.
    for (int round = 0; round < kMaxRounds && splits > 0; ++round) {
        segments.clear();
        for (size_t i = 0; i < pieces.size(); ++i)
            segments.push_back({pieces[i].from, pieces[i].to, static_cast<uint32_t>(i), 0, 1});
        pieces.clear();
        if (!Cut(segments, pieces, met, tests, mostPairTests, splits, true)) return false;
    }
    // Copies of one piece, either way round, side by side: between them
    // an even number leaves both sides alike.
    for (Edge& e : pieces)
        if (e.to < e.from) std::swap(e.from, e.to);
    std::sort(pieces.begin(), pieces.end(),
              [](const Edge& l, const Edge& r) { return l.from != r.from ? l.from < r.from : l.to < r.to; });
    std::vector<std::pair<size_t, size_t>> groups;
    for (size_t i = 0; i < pieces.size();) {
        size_t end = i + 1;
        while (end < pieces.size() && pieces[end].from == pieces[i].from && pieces[end].to == pieces[i].to)
            ++end;
        if ((end - i) % 2 == 1) groups.push_back({i, end});
        i = end;
    }
    const double rayTests = static_cast<double>(groups.size()) * static_cast<double>(pieces.size());
    if (rayTests > std::min(kMaxRayTests, allowance - tests)) return false;
    tests += rayTests;
    std::vector<Edge> boundary;
    for (const auto& [begin, end] : groups) {
        const Edge& e = pieces[begin];
        boundary.push_back(OddOnLeft(pieces, begin, end) ? e : Edge{e.to, e.from});
    }
    const std::vector<std::vector<Point>> rings = Chain(std::move(boundary));
    if (rings.empty()) return false;

    points.clear();
    kinds.clear();
    for (const std::vector<Point>& ring : rings) {
        for (size_t i = 0; i <= ring.size(); ++i) {
            const Point p = ring[i % ring.size()];
            points.push_back({static_cast<int32_t>(p.x + lowX), static_cast<int32_t>(p.y + lowY)});
            kinds.push_back(i == 0             ? kMoveCode
                            : i == ring.size() ? uint8_t(node::kLine | node::kClose)
                                               : node::kLine);
        }
    }
    return true;
}

}  // namespace SVG::detail

// Paths whose subpaths cross or touch, filled even-odd by a non-zero host:
// wherever a sample point lies clear of the edges, the non-zero winding of
// the turned path agrees with the even-odd parity of the path as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "svgimport/even_odd.h"

namespace {

using SVG::OrientForEvenOdd;
namespace node = svgf::import_node;

// A sample point in double coordinates, so grid samples and points on flattened curves need not
// fall on whole host units.
struct Spot {
    double x, y;
};

// A path in the host's node form: points and kinds run in parallel, one kind byte per point, and
// the builders below append subpaths to both so they stay the same length.
struct Path {
    std::vector<svgf::HostPoint> points;
    std::vector<uint8_t> kinds;

    // The corners arrive by value, so closing the ring by repeating the first corner never touches
    // the caller's list.
    Path& Polygon(std::vector<svgf::HostPoint> corners) {
        corners.push_back(corners.front());
        for (size_t i = 0; i < corners.size(); ++i) {
            points.push_back(corners[i]);
            // The first node has no bits set and starts a subpath, the repeated first corner ends
            // it as a closing line, and every node between is a plain line; a square of 4 corners
            // gives 5 nodes.
            kinds.push_back(i == 0                    ? uint8_t{0x00}
                            : i + 1 == corners.size() ? uint8_t(node::kLine | node::kClose)
                                                      : node::kLine);
        }
        return *this;
    }

    // Four cubic quarters, counter-clockwise (y up) from the rightmost point.
    Path& Circle(int32_t cx, int32_t cy, int32_t r) {
        // 0.5523 is the usual cubic control length for a quarter circle; r = 40000 gives k =
        // 22092.
        const auto k = static_cast<int32_t>(std::lround(r * 0.5523));
        const svgf::HostPoint p[13] = {{cx + r, cy},     {cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r},
                                       {cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy},     {cx - r, cy - k},
                                       {cx - k, cy - r}, {cx, cy - r},     {cx + k, cy - r}, {cx + r, cy - k},
                                       {cx + r, cy}};
        for (int i = 0; i < 13; ++i) {
            points.push_back(p[i]);
            // Indices 3, 6, 9 and 12 end the four quarters; the two nodes before each are its
            // controls.
            kinds.push_back(i == 0 ? uint8_t{0x00} : i % 3 == 0 ? node::kCurveEnd : node::kControl);
        }
        // Only the final curve end closes the subpath, back onto its first point.
        kinds.back() |= node::kClose;
        return *this;
    }

    struct Node {
        int32_t x, y;
        uint8_t kind;
    };
    // Appends raw nodes with whatever kinds are given, for paths that mix curves and lines in ways
    // the other builders cannot.
    Path& Nodes(const std::vector<Node>& nodes) {
        for (const Node& n : nodes) points.push_back({n.x, n.y}), kinds.push_back(n.kind);
        return *this;
    }

    // Nothing guards overflow, so callers keep every shifted point within int32; far_out stays
    // about 390000 below the largest int32 at its rightmost point.
    Path& Shifted(int32_t dx, int32_t dy) {
        for (svgf::HostPoint& p : points) p = {p.x + dx, p.y + dy};
        return *this;
    }

    // Each subpath as a closed polygon, curves in fine steps.
    std::vector<std::vector<Spot>> Rings() const {
        std::vector<std::vector<Spot>> rings;
        for (size_t i = 0; i < points.size(); ++i) {
            const Spot at{double(points[i].x), double(points[i].y)};
            // A node with both top bits clear starts a new ring, so every path must begin with one
            // for rings.back() below to exist.
            if ((kinds[i] & 0xC0) == 0x00) {
                rings.push_back({at});
            } else if ((kinds[i] & 0xC0) == 0xC0 && i + 2 < points.size()) {
                const Spot p0 = rings.back().back(), c1 = at,
                           c2{double(points[i + 1].x), double(points[i + 1].y)},
                           p1{double(points[i + 2].x), double(points[i + 2].y)};
                // 400 steps keep each chord well within the 200-unit margin the test leaves around
                // edges, even on a circle of radius 40000.
                for (int s = 1; s <= 400; ++s) {
                    const double t = s / 400.0, u = 1 - t;
                    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    rings.back().push_back({a * p0.x + b * c1.x + c * c2.x + d * p1.x,
                                            a * p0.y + b * c1.y + c * c2.y + d * p1.y});
                }
                // Skips the second control and the end, which the samples already reached at t =
                // 1.
                i += 2;
            } else {
                // Any other node, a line or a curve end, is a corner of the ring; the closing edge
                // back to the ring's start comes from the modulo in Winding and NearEdge.
                rings.back().push_back(at);
            }
        }
        return rings;
    }
};

// Signed crossings of a ray along +x: the non-zero winding number.
int Winding(const std::vector<std::vector<Spot>>& rings, Spot p) {
    int winding = 0;
    for (const auto& ring : rings) {
        for (size_t i = 0; i < ring.size(); ++i) {
            const Spot a = ring[i], b = ring[(i + 1) % ring.size()];
            // Half-open test on y: an edge counts only if exactly one end lies above p, so a
            // vertex at p's height is counted once, not twice.
            if ((a.y > p.y) == (b.y > p.y)) continue;
            // Cross product of the edge with a to p: positive when p lies left of the edge a to b.
            const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            // An upward edge with p on its left crosses the ray to the right of p. For the
            // counter-clockwise square (0,0) to (10,10) and p = (5,5), the edge up x = 10 gives
            // side 50 and winding 1.
            if (b.y > a.y && side > 0) ++winding;
            if (b.y < a.y && side < 0) --winding;
        }
    }
    return winding;
}

double Distance(Spot p, Spot a, Spot b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    // Projects p onto the segment, clamped to its ends; a segment of zero length measures to a
    // alone.
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool NearEdge(const std::vector<std::vector<Spot>>& rings, Spot p, double margin) {
    for (const auto& ring : rings)
        for (size_t i = 0; i < ring.size(); ++i)
            if (Distance(p, ring[i], ring[(i + 1) % ring.size()]) < margin) return true;
    return false;
}

// A named path; the name becomes the test's name, so it must be a valid test name.
struct CrossingRow {
    const char* name;
    Path path;
};

class Crossing : public ::testing::TestWithParam<CrossingRow> {};

TEST_P(Crossing, NonZeroFillOfTheResultIsTheEvenOddFillOfThePath) {
    Path path = GetParam().path;
    const std::vector<std::vector<Spot>> before = path.Rings();
    // A crossing path must come back changed, which OrientForEvenOdd reports with true.
    ASSERT_TRUE(OrientForEvenOdd(path.points, path.kinds));
    // No node may keep both top bits set afterwards, so no curve control survives.
    for (const uint8_t kind : path.kinds) EXPECT_NE(kind & 0xC0, 0xC0) << "curves come back flattened";
    const std::vector<std::vector<Spot>> after = path.Rings();
    // The bounding box comes from the path as drawn, including its finely stepped curves.
    double lowX = 1e18, lowY = 1e18, highX = -1e18, highY = -1e18;
    for (const auto& ring : before)
        for (const Spot& p : ring)
            lowX = std::min(lowX, p.x), lowY = std::min(lowY, p.y), highX = std::max(highX, p.x),
            highY = std::max(highY, p.y);
    int inside = 0, tested = 0;
    // The grid reaches 500 units past the box so outside samples are tested too, and the odd
    // divisors give steps that do not divide the box evenly. A path flat in either axis would make
    // the step zero.
    for (double y = lowY - 500; y <= highY + 500; y += (highY - lowY) / 61.3) {
        for (double x = lowX - 500; x <= highX + 500; x += (highX - lowX) / 59.7) {
            // Chords of the curves lie within a few host units of them.
            if (NearEdge(before, {x, y}, 200)) continue;
            // Even-odd parity of the original path is the expected fill.
            const bool odd = Winding(before, {x, y}) % 2 != 0;
            // The turned path filled non-zero must agree at every tested sample.
            ASSERT_EQ(Winding(after, {x, y}) != 0, odd) << x << ", " << y;
            ++tested;
            inside += odd;
        }
    }
    // At least 50 samples inside and 50 outside, so a path that filled everything or nothing could
    // not pass.
    EXPECT_GT(inside, 50);
    EXPECT_GT(tested - inside, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Crossing,
    ::testing::Values(
        CrossingRow{
            "pentagram",
            Path().Polygon({{50000, 5000}, {20000, 95000}, {95000, 35000}, {5000, 35000}, {80000, 95000}})},
        CrossingRow{"overlapping_squares",
                    Path()
                        .Polygon({{0, 0}, {60000, 0}, {60000, 60000}, {0, 60000}})
                        .Polygon({{30000, 30000}, {90000, 30000}, {90000, 90000}, {30000, 90000}})},
        CrossingRow{"figure_eight", Path().Polygon({{0, 0}, {80000, 80000}, {80000, 0}, {0, 80000}})},
        CrossingRow{
            "crossing_at_a_corner",
            Path().Polygon({{0, 0}, {40000, 40000}, {80000, 80000}, {80000, 0}, {40000, 40000}, {0, 80000}})},
        CrossingRow{"shared_edge_part",
                    Path()
                        .Polygon({{0, 0}, {60000, 0}, {60000, 60000}, {0, 60000}})
                        .Polygon({{20000, 0}, {100000, 0}, {100000, 30000}, {20000, 30000}})},
        CrossingRow{"one_square_twice_round_a_third",
                    Path()
                        .Polygon({{0, 0}, {60000, 0}, {60000, 60000}, {0, 60000}})
                        .Polygon({{0, 60000}, {60000, 60000}, {60000, 0}, {0, 0}})
                        .Polygon({{20000, 20000}, {40000, 20000}, {40000, 40000}, {20000, 40000}})},
        CrossingRow{"spike_and_repeated_points", Path().Polygon({{0, 0},
                                                                 {0, 0},
                                                                 {60000, 0},
                                                                 {60000, 60000},
                                                                 {30000, 60000},
                                                                 {30000, 90000},
                                                                 {30000, 90000},
                                                                 {30000, 60000},
                                                                 {0, 60000}})},
        CrossingRow{"overlapping_circles", Path().Circle(40000, 40000, 40000).Circle(80000, 40000, 40000)},
        CrossingRow{
            "circle_through_a_square",
            Path().Polygon({{0, 0}, {60000, 0}, {60000, 60000}, {0, 60000}}).Circle(60000, 30000, 25000)},
        // Several lines through points whose coordinates round either way.
        CrossingRow{"concurrent_lines",
                    Path()
                        .Polygon({{39595, 31676}, {0, 0}, {0, 7919}, {15838, 39595}, {15838, 0}})
                        .Polygon({{0, 15838}, {31676, 15838}, {0, 15838}, {31676, 7919}, {23757, 39595}})
                        .Polygon({{0, 7919},
                                  {0, 0},
                                  {7919, 39595},
                                  {15838, 23757},
                                  {39595, 39595},
                                  {7919, 23757},
                                  {7919, 39595}})
                        .Polygon({{15838, 15838},
                                  {23757, 0},
                                  {39595, 31676},
                                  {7919, 23757},
                                  {15838, 15838},
                                  {31676, 31676},
                                  {23757, 39595},
                                  {15838, 7919}})},
        // Curves and lines meeting at and near corners: rounded crossings
        // push pieces across others nearby.
        CrossingRow{
            "pieces_pushed_across",
            Path()
                .Polygon(
                    {{6000, 5000}, {0, 6000}, {8000, 7000}, {8000, 8000}, {2000, 0}, {1000, 8000}, {5000, 0}})
                .Polygon({{6000, 4000},
                          {5000, 10000},
                          {7000, 10000},
                          {2000, 5000},
                          {1000, 8000},
                          {7000, 9000},
                          {10000, 2000},
                          {4000, 7000}})
                .Polygon({{9000, 4000}, {4000, 3000}, {1000, 6000}})
                .Polygon({{8000, 8000}, {10000, 7000}, {6000, 0}, {7000, 6000}})
                .Nodes({{1000, 6000, node::kMove},
                        {9000, 3000, node::kControl},
                        {0, 10000, node::kControl},
                        {9000, 9000, node::kCurveEnd},
                        {6000, 10000, node::kControl},
                        {0, 0, node::kControl},
                        {3000, 1000, node::kCurveEnd},
                        {2000, 1000, node::kControl},
                        {5000, 0, node::kControl},
                        {8000, 9000, node::kCurveEnd | node::kClose}})},
        CrossingRow{
            "far_out",
            Path()
                .Polygon({{50000, 5000}, {20000, 95000}, {95000, 35000}, {5000, 35000}, {80000, 95000}})
                .Shifted(2147000000, -2147400000)}),
    [](const auto& info) { return std::string(info.param.name); });

// Subpaths that only nest keep their curves and their nesting orientation.
TEST(CrossingNone, NestedCirclesKeepTheirCurves) {
    // Concentric circles only nest, so no subpath crosses another.
    Path path = Path().Circle(0, 0, 40000).Circle(0, 0, 20000);
    const std::vector<uint8_t> kinds = path.kinds;
    // False with the kinds unchanged shows no flattening took place.
    EXPECT_FALSE(OrientForEvenOdd(path.points, path.kinds));
    EXPECT_EQ(path.kinds, kinds);
}

// Curved subpaths that meet nowhere cost the look at their coarse chords
// only: less than the fine cut of the same circles where they do meet.
TEST(CrossingNone, CurvesApartAreLookedAtWithCoarseChords) {
    // Measures how much of a fresh budget one path spends: the drop in its tests count.
    const auto spent = [](Path path) {
        SVG::WEvenOddBudget budget;
        const double start = budget.tests;
        OrientForEvenOdd(path.points, path.kinds, &budget);
        return start - budget.tests;
    };
    // Radii 400000 and 200000 about one centre never meet.
    const double apart = spent(Path().Circle(0, 0, 400000).Circle(0, 0, 200000));
    // The small circle spans x from 100000 to 500000, so it crosses the large one at radius
    // 400000.
    const double meeting = spent(Path().Circle(0, 0, 400000).Circle(300000, 0, 200000));
    EXPECT_GT(apart, 0);
    // Meeting curves cost more than three times as much as curves apart.
    EXPECT_LT(apart * 3, meeting);
}

// Hostile sizes: a crossing path wider than exact arithmetic affords, of
// more segments or crossings than the budget, stays as the nesting
// orientation leaves it.
TEST(CrossingBudget, PathsPastTheBoundsAreLeftAsTheyAre) {
    // Spans 4e9 in x, past what an int32 difference holds, and its diagonal edges cross.
    Path wide = Path().Polygon({{-2000000000, 0}, {2000000000, 1000}, {2000000000, 0}, {-2000000000, 1000}});
    std::vector<Path> paths{wide, Path(), Path()};
    std::vector<svgf::HostPoint> zigzag, across;
    // 30000 teeth 10 apart and 100000 tall; the closing edge back from (299990, 100000) to (0, 0)
    // cuts across them.
    for (int32_t i = 0; i < 30000; ++i) zigzag.push_back({i * 10, (i % 2) * 100000});
    paths[1].Polygon(zigzag);
    // Two combs, each tooth of one crossing every tooth of the other.
    zigzag.resize(2000);
    for (const svgf::HostPoint& p : zigzag) across.push_back({p.y, p.x});
    paths[2].Polygon(zigzag).Polygon(across);
    // Subpaths may turn, but keep their points.
    const auto sorted = [](std::vector<svgf::HostPoint> points) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const svgf::HostPoint& p : points) out.push_back({p.x, p.y});
        std::sort(out.begin(), out.end());
        return out;
    };
    for (Path& path : paths) {
        const auto before = sorted(path.points);
        // Each path is past a bound, so none is reported as turned.
        EXPECT_FALSE(OrientForEvenOdd(path.points, path.kinds));
        EXPECT_EQ(sorted(path.points), before);
    }
}

// Paths that share a budget (an import's) spend it together: once it is
// spent, a crossing path is left as it is, and a path that fits traces.
TEST(CrossingBudget, PathsSharingABudgetStopWhenItIsSpent) {
    const std::vector<svgf::HostPoint> star{
        {50000, 5000}, {20000, 95000}, {95000, 35000}, {5000, 35000}, {80000, 95000}};
    SVG::WEvenOddBudget budget;
    Path first = Path().Polygon(star);
    EXPECT_TRUE(OrientForEvenOdd(first.points, first.kinds, &budget));
    EXPECT_LT(budget.tests, SVG::WEvenOddBudget().tests);
    // With nothing left in the shared budget, the same star can no longer be traced.
    budget.tests = 0;
    Path second = Path().Polygon(star);
    const std::vector<uint8_t> kinds = second.kinds;
    const size_t count = second.points.size();
    // False with equal point count and kinds shows the path was left as it was.
    EXPECT_FALSE(OrientForEvenOdd(second.points, second.kinds, &budget));
    EXPECT_EQ(second.points.size(), count);
    EXPECT_EQ(second.kinds, kinds);
}

}  // namespace

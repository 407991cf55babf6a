// The region a stroke covers under an uneven scale: its extent along and
// across the line for each cap and join, every piece turned for the union,
// the dashes it is cut into, and the maps that need it at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "svgimport/stroke_outline.h"
#include "svgimport/objects.h"

namespace {

using namespace SVG;
namespace node = svgf::import_node;

struct Shape {
    std::vector<svgf::HostPoint> points;
    std::vector<uint8_t> kinds;
};

Shape Line(svgf::HostPoint a, svgf::HostPoint b) {
    return {{a, b}, {node::kMove, node::kLine}};
}

Shape Square(int32_t side) {
    return {{{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}},
            {0x00, node::kLine, node::kLine, node::kLine, node::kLine | node::kClose}};
}

svgf::HostBox BoxOf(const WOutlinePath& out) {
    svgf::HostBox box{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    for (const svgf::HostPoint& p : out.points) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    return box;
}

struct Case {
    const char* name;
    Shape shape;
    WMatrix map;
    WStrokeShape stroke;
    svgf::HostBox box;  // left, top, right, bottom
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class StrokeOutlineCase : public ::testing::TestWithParam<Case> {};

TEST_P(StrokeOutlineCase, CoversTheMappedStroke) {
    const Case& c = GetParam();
    const WOutlinePath out = StrokeOutline(c.shape.points, c.shape.kinds, c.map, c.stroke);
    ASSERT_FALSE(out.points.empty());
    ASSERT_EQ(out.points.size(), out.kinds.size());
    const svgf::HostBox box = BoxOf(out);
    EXPECT_NEAR(box.left, c.box.left, 1);
    EXPECT_NEAR(box.top, c.box.top, 1);
    EXPECT_NEAR(box.right, c.box.right, 1);
    EXPECT_NEAR(box.bottom, c.box.bottom, 1);

    // Every piece runs counter-clockwise, so that non-zero filling joins them.
    size_t start = 0;
    for (size_t i = 0; i < out.points.size(); ++i) {
        if ((out.kinds[i] & node::kClose) == 0) continue;
        double area = 0;
        for (size_t k = start; k < i; ++k) {
            area += double(out.points[k].x) * out.points[k + 1].y - double(out.points[k + 1].x) * out.points[k].y;
        }
        EXPECT_GT(area, 0) << "piece from point " << start;
        start = i + 1;
    }
    EXPECT_EQ(start, out.points.size()) << "every piece is closed";
}

// scale(4, 1): a user unit is 4 host units across, 1 up; a stroke 16 wide
// is 16 high on a horizontal line and 64 wide on a vertical one.
const WMatrix kWide(4, 0, 0, 1, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Caps, StrokeOutlineCase,
    ::testing::Values(
        Case{"butt_horizontal", Line({20, 0}, {180, 0}), kWide, {16, cap::kButt, join::kMiter, 4}, {20, 8, 180, -8}},
        Case{"butt_vertical", Line({0, 0}, {0, 100}), kWide, {16, cap::kButt, join::kMiter, 4}, {-32, 100, 32, 0}},
        Case{"square_horizontal", Line({20, 0}, {180, 0}), kWide, {16, cap::kSquare, join::kMiter, 4},
             {-12, 8, 212, -8}},
        Case{"round_horizontal", Line({20, 0}, {180, 0}), kWide, {16, cap::kRound, join::kMiter, 4},
             {-12, 8, 212, -8}},
        // A dot: a round cap on a subpath of no length is the pen itself.
        Case{"round_dot", Line({50, 50}, {50, 50}), kWide, {16, cap::kRound, join::kMiter, 4}, {18, 58, 82, 42}},
        // Mitred corners reach the square's offset corners; bevelled ones
        // reach its sides only.
        Case{"miter_square", Square(100), kWide, {8, cap::kButt, join::kMiter, 4}, {-16, 104, 116, -4}},
        Case{"bevel_square", Square(100), kWide, {8, cap::kButt, join::kBevel, 4}, {-16, 104, 116, -4}},
        Case{"round_square", Square(100), kWide, {8, cap::kButt, join::kRound, 4}, {-16, 104, 116, -4}},
        // A mirror (the page's y up) keeps the pieces' turn.
        Case{"mirrored", Line({0, 0}, {100, 0}), WMatrix(1, 0, 0, -3, 0, 0), {10, cap::kButt, join::kMiter, 4},
             {0, 15, 100, -15}}),
    [](const auto& info) { return std::string(info.param.name); });

// How many of the outline's pieces wind about a host point (each is
// counter-clockwise); the union covers it when any does.
int CoveringPieces(const WOutlinePath& out, double x, double y) {
    int pieces = 0;
    size_t start = 0;
    for (size_t i = 0; i < out.points.size(); ++i) {
        if ((out.kinds[i] & node::kClose) == 0) continue;
        int winding = 0;
        for (size_t k = start; k < i; ++k) {
            const double ax = out.points[k].x, ay = out.points[k].y;
            const double bx = out.points[k + 1].x, by = out.points[k + 1].y;
            const double side = (bx - ax) * (y - ay) - (x - ax) * (by - ay);
            if (ay <= y && by > y && side > 0) ++winding;
            if (ay > y && by <= y && side < 0) --winding;
        }
        pieces += winding != 0;
        start = i + 1;
    }
    return pieces;
}

bool Covers(const WOutlinePath& out, double x, double y) {
    return CoveringPieces(out, x, y) > 0;
}

struct DashCase {
    const char* name;
    Shape shape;
    WMatrix map;
    WStrokeShape stroke;
    WDashes dashes;
    std::vector<WPoint> inside;
    std::vector<WPoint> outside;
};

std::ostream& operator<<(std::ostream& out, const DashCase& c) {
    return out << c.name;
}

class DashedOutline : public ::testing::TestWithParam<DashCase> {};

TEST_P(DashedOutline, CoversTheDashesOnly) {
    const DashCase& c = GetParam();
    const WOutlinePath out = StrokeOutline(c.shape.points, c.shape.kinds, c.map, c.stroke, c.dashes);
    ASSERT_FALSE(out.points.empty());
    for (const WPoint& p : c.inside) EXPECT_TRUE(Covers(out, p.x, p.y)) << "(" << p.x << ", " << p.y << ")";
    for (const WPoint& p : c.outside) EXPECT_FALSE(Covers(out, p.x, p.y)) << "(" << p.x << ", " << p.y << ")";
}


INSTANTIATE_TEST_SUITE_P(
    Dashes, DashedOutline,
    ::testing::Values(
        // Dashes 20 and gaps 10 from the start: dashes at 0-20, 30-50,
        // 60-80 and a last one cut short at 90-100.
        DashCase{"plain", Line({0, 0}, {100, 0}), WMatrix(), {8, cap::kButt, join::kMiter, 4}, {{20, 10}, 0, {}},
                 {{10, 0}, {40, 3}, {70, -3}, {95, 0}},
                 {{25, 0}, {55, 0}, {85, 0}, {101, 0}}},
        // An offset of 25 starts inside the first gap, 5 before its end.
        DashCase{"offset", Line({0, 0}, {100, 0}), WMatrix(), {8, cap::kButt, join::kMiter, 4}, {{20, 10}, 25, {}},
                 {{6, 0}, {24, 0}, {36, 0}, {99, 0}},
                 {{2, 0}, {30, 0}, {60, 0}, {90, 0}}},
        // A negative offset runs the pattern backwards: -5 starts 5 before
        // the end of a gap.
        DashCase{"negative_offset", Line({0, 0}, {100, 0}), WMatrix(),
                 {8, cap::kButt, join::kMiter, 4}, {{20, 10}, -5, {}}, {{6, 0}, {24, 0}}, {{2, 0}, {30, 0}}},
        // Lengths are the user space's: under scale(4, 1) a dash of 20 is
        // 80 host units along a horizontal line.
        DashCase{"uneven_map", Line({0, 0}, {400, 0}), WMatrix(4, 0, 0, 1, 0, 0),
                 {8, cap::kButt, join::kMiter, 4}, {{20, 10}, 0, {}}, {{70, 0}, {130, 0}}, {{100, 0}, {210, 0}}},
        // Dashes of no length with round caps are dots.
        DashCase{"round_dots", Line({0, 0}, {100, 0}), WMatrix(), {8, cap::kRound, join::kMiter, 4}, {{0, 20}, 0, {}},
                 {{0, 0}, {20, 3}, {100, 0}, {-3, 0}},
                 {{10, 0}, {50, 0}}},
        // ...and with butt caps nothing.
        DashCase{"butt_dots", Line({0, 0}, {100, 0}), WMatrix(),
                 {8, cap::kButt, join::kMiter, 4}, {{0, 20, 30, 10}, 0, {}}, {{30, 0}}, {{0, 0}, {15, 0}, {60, 0}}},
        // Round a square: a dash reaching past the start joins the first
        // one, its miter filling the corner there; a corner where a dash
        // ends stays open.
        DashCase{"across_the_start", Square(100), WMatrix(),
                 {10, cap::kButt, join::kMiter, 4}, {{325, 75}, 25, {}},
                 {{-4, -4}, {104, -4}, {104, 104}, {50, -4}},
                 {{0, 50}, {-4, 104}}},
        // A dash that turns a corner keeps its join.
        DashCase{"corner", Square(100), WMatrix(), {10, cap::kButt, join::kMiter, 4}, {{150, 50}, 0, {}},
                 {{104, -4}, {100, 40}, {50, 100}}, {{100, 60}, {0, 25}, {-4, -4}}},
        // A shape's outline is dashed from where SVG starts it (here the
        // middle of a side), running from the user x axis toward the y
        // axis: counter-clockwise on the host's page under the identity...
        DashCase{"shape_start", Square(100), WMatrix(), {10, cap::kButt, join::kMiter, 4},
                 {{50, 50}, 0, WPoint{100, 50}}, {{100, 75}, {25, 100}, {0, 25}, {75, 0}},
                 {{100, 25}, {75, 100}, {0, 75}, {25, 0}}},
        // ...and clockwise under the page's mirror.
        DashCase{"shape_start_mirrored", Square(100), WMatrix(1, 0, 0, -1, 0, 0), {10, cap::kButt, join::kMiter, 4},
                 {{50, 50}, 0, WPoint{100, 50}}, {{100, 25}, {25, 0}, {0, 75}, {75, 100}},
                 {{100, 75}, {75, 0}, {0, 25}, {25, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrokeOutline, PiecesOverlapWhereTheyJoin) {
    // A slight left turn at (10000, 0), 2000 wide: just past the turn on
    // its outer side the first segment's piece still lies under the
    // join's, so that corners rounded apart leave no seam; the butt caps
    // at the ends do not grow.
    const Shape bend{{{0, 0}, {10000, 0}, {20000, 2000}}, {node::kMove, node::kLine, node::kLine}};
    const WOutlinePath out = StrokeOutline(bend.points, bend.kinds, WMatrix(), {2000, cap::kButt, join::kBevel, 4});
    EXPECT_GE(CoveringPieces(out, 10001, -500), 2);
    EXPECT_FALSE(Covers(out, -1, 0));
    EXPECT_TRUE(Covers(out, 1, 0));
}

TEST(StrokeOutline, DashesRestartOnEachSubpath) {
    // Two lines, each 100 long: the second starts with a dash again.
    const Shape two{{{0, 0}, {100, 0}, {0, 50}, {100, 50}},
                    {node::kMove, node::kLine, node::kMove, node::kLine}};
    const WOutlinePath out = StrokeOutline(two.points, two.kinds, WMatrix(), {8, 0, 0, 4}, {{30, 40}, 0, {}});
    EXPECT_TRUE(Covers(out, 10, 0));
    EXPECT_TRUE(Covers(out, 10, 50));
    EXPECT_FALSE(Covers(out, 50, 50));
}

TEST(StrokeOutline, TooManyDashesAreRefused) {
    const Shape line = Line({0, 0}, {100000, 0});
    EXPECT_TRUE(StrokeOutline(line.points, line.kinds, WMatrix(), {2, 0, 0, 4}, {{1, 1}, 0, {}}, 1000).points.empty());
    EXPECT_FALSE(StrokeOutline(line.points, line.kinds, WMatrix(), {2, 0, 0, 4}, {{1000, 1000}, 0, {}}, 1000)
                     .points.empty());
}

// What a stroke traces (its dashes' points and its region's) is counted and
// bound by `mostTraced`: a stroke that would pass it is refused, having
// traced no more than its bound, whether the dashes or their region (round
// caps make it the larger) would pass it; one past `mostSegments` is
// refused for that.
TEST(StrokeOutline, TracingStaysWithinItsBound) {
    const Shape line = Line({0, 0}, {100000, 0});
    const WDashes dashes{{1000, 1000}, 0, {}};
    const WStrokeShape pen{200, cap::kRound, join::kMiter, 4};
    const WOutlinePath whole = StrokeOutline(line.points, line.kinds, WMatrix(), pen, dashes);
    ASSERT_FALSE(whole.tooLong);
    ASSERT_GT(whole.traced, whole.points.size());
    const struct {
        size_t mostSegments, mostTraced;
        bool refused, pastMostTraced;
    } rows[] = {
        {kMostOutlineSegments, whole.traced, false, false},
        {kMostOutlineSegments, whole.traced - 1, true, true},  // in the region
        {kMostOutlineSegments, 60, true, true},                // in the dashes
        {60, SIZE_MAX, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mostTraced);
        const WOutlinePath out =
            StrokeOutline(line.points, line.kinds, WMatrix(), pen, dashes, row.mostSegments, row.mostTraced);
        EXPECT_EQ(out.tooLong, row.refused);
        EXPECT_EQ(out.pastMostTraced, row.pastMostTraced);
        EXPECT_EQ(out.points.empty(), row.refused);
        if (row.pastMostTraced) {
            EXPECT_LE(out.traced, row.mostTraced + 2);
        }
    }
}

TEST(StrokeOutline, MiterBeyondItsLimitIsBevelled) {
    // A sharp spike: with a limit of 1.5 the tip is cut at the bevel.
    const Shape spike{{{0, 0}, {100, 10}, {0, 20}}, {node::kMove, node::kLine, node::kLine}};
    const WMatrix map(2, 0, 0, 1, 0, 0);
    const svgf::HostBox cut = BoxOf(StrokeOutline(spike.points, spike.kinds, map, {4, cap::kButt, join::kMiter, 1.5}));
    const svgf::HostBox long_ = BoxOf(StrokeOutline(spike.points, spike.kinds, map, {4, cap::kButt, join::kMiter, 100}));
    EXPECT_LT(cut.right, 105);
    EXPECT_GT(long_.right, 115);
}

TEST(StrokeOutline, CornersCutOtherwiseUnderAnotherLimit) {
    // The spike's tip has a miter ratio of 10.05; the square's corners
    // 1.41; a curve's inner vertices and a straight run are no corners.
    const Shape spike{{{0, 0}, {100, 10}, {0, 20}}, {node::kMove, node::kLine, node::kLine}};
    EXPECT_TRUE(CornersCutOtherwise(spike.points, spike.kinds, 12, 4));
    EXPECT_TRUE(CornersCutOtherwise(spike.points, spike.kinds, 4, 10.1));
    EXPECT_FALSE(CornersCutOtherwise(spike.points, spike.kinds, 4, 10));
    EXPECT_FALSE(CornersCutOtherwise(spike.points, spike.kinds, 10.1, 20));
    const Shape square = Square(100);
    EXPECT_FALSE(CornersCutOtherwise(square.points, square.kinds, 10, 4));
    EXPECT_TRUE(CornersCutOtherwise(square.points, square.kinds, 1.4, 4)) << "the closing corner counts too";
    const Shape open{{{0, 0}, {100, 0}, {100, 100}}, {node::kMove, node::kLine, node::kLine}};
    EXPECT_FALSE(CornersCutOtherwise(open.points, open.kinds, 1.5, 4)) << "an open path's ends are no corners";
    EXPECT_TRUE(CornersCutOtherwise(open.points, open.kinds, 1.4, 4));
    const Shape run{{{0, 0}, {50, 0}, {100, 0}}, {node::kMove, node::kLine, node::kLine}};
    EXPECT_FALSE(CornersCutOtherwise(run.points, run.kinds, 1, 4));
    constexpr double k = 0.5522847498307936 * 100000;
    const Shape arc{{{100000, 0}, {100000, static_cast<int32_t>(k)}, {static_cast<int32_t>(k), 100000}, {0, 100000}},
                    {node::kMove, node::kControl, node::kControl, node::kCurveEnd}};
    EXPECT_FALSE(CornersCutOtherwise(arc.points, arc.kinds, 1, 4));
}

TEST(StrokeOutline, CurvesAreFollowed) {
    // A quarter circle of radius 100000 as one cubic, stroked 10 wide
    // under scale(1, 2): the outline stays within the mapped band about
    // the arc.
    constexpr double k = 0.5522847498307936 * 100000;
    const Shape arc{{{100000, 0}, {100000, static_cast<int32_t>(k)}, {static_cast<int32_t>(k), 100000}, {0, 100000}},
                    {node::kMove, node::kControl, node::kControl, node::kCurveEnd}};
    const WOutlinePath out = StrokeOutline(arc.points, arc.kinds, WMatrix(1, 0, 0, 2, 0, 0), {10, 0, 0, 4});
    ASSERT_GT(out.points.size(), 100u) << "flattened into many segments";
    const svgf::HostBox box = BoxOf(out);
    EXPECT_NEAR(box.right, 100005, 2);
    EXPECT_NEAR(box.top, 100010, 2);
    EXPECT_NEAR(box.left, 0, 2);
}

TEST(StrokeOutline, RefusesWhatItCannotOutline) {
    const Shape line = Line({0, 0}, {100, 0});
    EXPECT_TRUE(StrokeOutline(line.points, line.kinds, WMatrix(0, 0, 0, 0, 0, 0), {4, 0, 0, 4}).points.empty());
    EXPECT_TRUE(StrokeOutline(line.points, line.kinds, kWide, {0, 0, 0, 4}).points.empty());
    EXPECT_TRUE(StrokeOutline(line.points, line.kinds, kWide, {4, 0, 0, 4}, 1).points.empty()) << "past the bound";
}

TEST(StrokeOutline, OnlyUnevenMapsNeedIt) {
    EXPECT_FALSE(ScalesUnevenly(WMatrix()));
    EXPECT_FALSE(ScalesUnevenly(WMatrix(3, 0, 0, -3, 10, 10)));        // the page's mirror
    EXPECT_FALSE(ScalesUnevenly(WMatrix(0.6, 0.8, -0.8, 0.6, 0, 0)));  // a turn
    EXPECT_TRUE(ScalesUnevenly(WMatrix(4, 0, 0, 1, 0, 0)));
    EXPECT_TRUE(ScalesUnevenly(WMatrix(1, 0, 1, 1, 0, 0)));  // a skew keeps the area, not the lengths
}

}  // namespace

// Path data and point lists: the commands, their numbers and where reading
// stops, as kind bytes and host points; quadratic curves and arcs against
// the curves they stand for.
#include "svgimport/path_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "recording_canvas.h"

namespace {

using namespace SVG;
using reader_test::PointsOf;

struct PathCase {
    const char* data;
    const char* points;  // kind:x,y under the identity
};

class PathData : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathData, GivesItsPoints) {
    WPath path;
    ReadPathData(GetParam().data, WMatrix(), path);
    EXPECT_EQ(PointsOf(path), GetParam().points) << GetParam().data;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PathData,
    ::testing::Values(
        PathCase{"M 10 10 20 20 30 30", "04:10,10 44:20,20 44:30,30"},
        PathCase{"m 10 10 l 5 0", "04:10,10 44:15,10"},
        PathCase{"M0,0 C10,0 10,10 0,10 S-10,0 0,0 Z",
                 "00:0,0 c0:10,0 c0:10,10 84:0,10 c0:-10,10 c0:-10,0 8c:0,0"},
        PathCase{"M0,0 c10,0 10,10 0,10 s-10,-10 0,-10",
                 "04:0,0 c0:10,0 c0:10,10 84:0,10 c0:-10,10 c0:-10,0 84:0,0"},
        // S without a cubic before it: the first control is the current point.
        PathCase{"M0 0 L5 0 S10 10 20 0", "04:0,0 44:5,0 c0:5,0 c0:10,10 84:20,0"}, PathCase{"L 10 10", ""},
        PathCase{"  ", ""}, PathCase{"M1e1,2E+0", "04:10,2"}, PathCase{"M 10 10 H 50", "04:10,10 44:50,10"},
        PathCase{"M 10 10 h 5 v -5 V 20", "04:10,10 44:15,10 44:15,5 44:15,20"},
        // A "+" starts a number.
        PathCase{"M 0 0 L 10 10 +5 5", "04:0,0 44:10,10 44:5,5"}, PathCase{"M-1-2L.5.5", "04:-1,-2 44:1,1"},
        // After a close the current point is the start, and the next command starts there.
        PathCase{"M0 0 L10 0 L10 10 Z l 5 5", "04:0,0 44:10,0 4c:10,10 04:0,0 44:5,5"},
        PathCase{"M5 5 L10 5 z m 1 1 h 1", "04:5,5 4c:10,5 04:6,6 44:7,6"},
        PathCase{"M0 0 L4 0 Z Z L 0 4", "04:0,0 4c:4,0 04:0,0 44:0,4"},
        // A close right after a move is a line of no length back to it,
        // so that a round or square cap shows a dot there.
        PathCase{"M3 3 z", "00:3,3 4c:3,3"}, PathCase{"M0 0 m3 3 Z z l 1 0", "04:0,0 00:3,3 4c:3,3 04:3,3 44:4,3"},
        // A missing coordinate ends the data; what came before stays.
        PathCase{"M 0 0 L 10 0 L", "04:0,0 44:10,0"}, PathCase{"M 0 0 L 10 0 L 20", "04:0,0 44:10,0"},
        PathCase{"M 0 0 C 1 1 2 2", "04:0,0"}, PathCase{"M", ""},
        // Anything that is not path data ends it too.
        PathCase{"M 0 0 L 10 0 X 5 5", "04:0,0 44:10,0"}, PathCase{"x M 0 0", ""},
        PathCase{"M 0 0 L 10 0 Z 5 5", "04:0,0 4c:10,0"},
        // Quadratics become the cubic that is the same curve.
        PathCase{"M 0 0 Q 30 0 30 30", "04:0,0 c0:20,0 c0:30,10 84:30,30"},
        PathCase{"M 0 0 Q 30 0 30 30 T 30 60", "04:0,0 c0:20,0 c0:30,10 84:30,30 c0:30,50 c0:30,60 84:30,60"},
        PathCase{"M 0 0 t 30 30", "04:0,0 c0:0,0 c0:10,10 84:30,30"},
        // An arc with a zero radius is a line; one whose ends meet is nothing.
        PathCase{"M 0 0 A 0 5 0 0 1 10 10 L 20 0", "04:0,0 44:10,10 44:20,0"},
        PathCase{"M 5 5 A 5 5 0 0 1 5 5 L 20 0", "04:5,5 44:20,0"},
        // Flags need no separators.
        PathCase{"M0 0 a5 5 0 1010 0", "04:0,0 c0:0,3 c0:2,5 84:5,5 c0:8,5 c0:10,3 84:10,0"},
        PathCase{"M0 0 A5 5 0 2 0 10 0", "04:0,0"}));

TEST(PathDataScale, ConvertsEveryPointThroughTheMatrix) {
    WPath path;
    // The root of a two-inch drawing: y turned upwards from the page's foot.
    const WMatrix root(254000.0 / 96, 0, 0, -254000.0 / 96, 0, 508000);
    ReadPathData("M 96 0 l 0 96", root, path);
    EXPECT_EQ(PointsOf(path), "04:254000,508000 44:254000,254000");
    EXPECT_EQ(path.box.left, 254000);
    EXPECT_EQ(path.box.top, 508000);
    EXPECT_EQ(path.box.bottom, 254000);
}

TEST(PathDataScale, HorizontalLinesKeepTheirYUnderRotation) {
    WPath path;
    WMatrix m(1000, 0, 0, 1000, 0, 0);
    m.Multiply(ParseTransform("rotate(30)"));
    ReadPathData("M 10 10 H 50", m, path);
    ASSERT_EQ(path.Count(), 2u);
    const WPoint end = m.Transform({50, 10});
    EXPECT_EQ(path.points[1].x, std::lround(end.x));
    EXPECT_EQ(path.points[1].y, std::lround(end.y));
}

// Bezier points of a cubic from its start.
WPoint Cubic(WPoint p0, const WCubic& c, double t) {
    const double u = 1 - t;
    return {
        u * u * u * p0.x + 3 * u * u * t * c.control1.x + 3 * u * t * t * c.control2.x + t * t * t * c.end.x,
        u * u * u * p0.y + 3 * u * u * t * c.control1.y + 3 * u * t * t * c.control2.y + t * t * t * c.end.y};
}

TEST(Quadratics, AreTheSameCurveAsCubics) {
    WPath path;
    const double k = 1e4;  // fine host units, so that rounding is far below the check
    ReadPathData("M 3 7 Q 40 -10 25 30", WMatrix(k, 0, 0, k, 0, 0), path);
    ASSERT_EQ(path.Count(), 4u);
    const auto user = [&](size_t i) { return WPoint{path.points[i].x / k, path.points[i].y / k}; };
    const WCubic c{user(1), user(2), user(3)};
    for (double t = 0; t <= 1; t += 0.125) {
        const double u = 1 - t;
        const WPoint q{u * u * 3 + 2 * u * t * 40 + t * t * 25, u * u * 7 + 2 * u * t * -10 + t * t * 30};
        const WPoint p = Cubic(user(0), c, t);
        EXPECT_NEAR(p.x, q.x, 2e-4) << t;
        EXPECT_NEAR(p.y, q.y, 2e-4) << t;
    }
}

// Arcs against the ellipse they lie on: every point of every cubic within
// a small share of the radius from it, the ends exact, the bulge on the
// side the flags ask for.
struct ArcCase {
    const char* name;
    WPoint from;
    double rx, ry, rotation;
    bool large, sweep;
    WPoint to;
    WPoint centre;    // of the ellipse the arc lies on
    double frx, fry;  // its radii after enlarging
    size_t segments;
    WPoint middle;  // a point the arc passes through halfway
};

class Arcs : public ::testing::TestWithParam<ArcCase> {};

TEST_P(Arcs, LieOnTheirEllipse) {
    const ArcCase& a = GetParam();
    const std::vector<WCubic> cubics = ArcToCubics(a.from, a.rx, a.ry, a.rotation, a.large, a.sweep, a.to);
    ASSERT_EQ(cubics.size(), a.segments);
    EXPECT_EQ(cubics.back().end.x, a.to.x);
    EXPECT_EQ(cubics.back().end.y, a.to.y);
    const double phi = a.rotation * std::numbers::pi / 180;
    double worst = 0;
    WPoint start = a.from;
    std::vector<WPoint> samples;
    for (const WCubic& c : cubics) {
        for (int i = 0; i <= 16; ++i) {
            const WPoint p = Cubic(start, c, i / 16.0);
            samples.push_back(p);
            const double dx = p.x - a.centre.x, dy = p.y - a.centre.y;
            const double u = (std::cos(phi) * dx + std::sin(phi) * dy) / a.frx;
            const double v = (-std::sin(phi) * dx + std::cos(phi) * dy) / a.fry;
            worst = std::max(worst, std::fabs(std::hypot(u, v) - 1));
        }
        start = c.end;
    }
    EXPECT_LT(worst, 3e-4) << a.name;  // a quarter-turn cubic is off by 0.027 %
    double nearest = 1e9;
    for (const WPoint& p : samples)
        nearest = std::min(nearest, std::hypot(p.x - a.middle.x, p.y - a.middle.y));
    EXPECT_LT(nearest, 0.05 * std::max(a.frx, a.fry)) << a.name;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, Arcs,
    ::testing::Values(
        // y points down: a sweep arc from left to right bulges upwards.
        ArcCase{"semicircle_sweep", {0, 0}, 5, 5, 0, false, true, {10, 0}, {5, 0}, 5, 5, 2, {5, -5}},
        ArcCase{"semicircle_against", {0, 0}, 5, 5, 0, false, false, {10, 0}, {5, 0}, 5, 5, 2, {5, 5}},
        ArcCase{"radii_too_small", {0, 0}, 1, 1, 0, false, true, {10, 0}, {5, 0}, 5, 5, 2, {5, -5}},
        ArcCase{"tiny_radii", {0, 0}, 1e-160, 1e-160, 0, false, true, {10, 0}, {5, 0}, 5, 5, 2, {5, -5}},
        ArcCase{"tiny_turned_ellipse", {0, 0}, 2e-200, 1e-200, 90, false, true, {0, 20}, {0, 10}, 10, 5, 2, {5, 10}},
        ArcCase{"small_quarter",
                {0, 0},
                10,
                10,
                0,
                false,
                true,
                {10, 10},
                {0, 10},
                10,
                10,
                1,
                {10 * std::sin(std::numbers::pi / 4), 10 - 10 * std::cos(std::numbers::pi / 4)}},
        ArcCase{"large_three_quarters", {0, 0}, 10, 10, 0, true, true, {10, 10}, {10, 0}, 10, 10, 3, {20, 0}},
        ArcCase{"large_against", {0, 0}, 10, 10, 0, true, false, {10, 10}, {0, 10}, 10, 10, 3, {-10, 10}},
        ArcCase{"turned_ellipse", {0, 0}, 10, 5, 90, false, true, {0, 20}, {0, 10}, 10, 5, 2, {5, 10}},
        ArcCase{"negative_radii", {0, 0}, -5, -5, 0, false, true, {10, 0}, {5, 0}, 5, 5, 2, {5, -5}}),
    [](const auto& info) { return std::string(info.param.name); });

// SVG's rules for radii out of proportion with the chord: too small to
// reach the end, they grow (keeping their ratio) until they just do, so
// that a tiny circle's arc is the half circle over the chord; huge ones
// bend the arc so little that it lies on the chord; a zero one draws the
// chord. No value reaches infinity or NaN on the way.
TEST(ArcRadii, FollowSvgsRulesWithoutOverflow) {
    const WPoint from{0, 0}, to{20, 20};
    const auto finite = [](const std::vector<WCubic>& cubics) {
        for (const WCubic& c : cubics) {
            for (const WPoint p : {c.control1, c.control2, c.end})
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        }
        return !cubics.empty();
    };
    // Too small: the same half circle as any radius that cannot reach.
    const std::vector<WCubic> half = ArcToCubics(from, 1, 1, 0, false, false, to);
    for (const double r : {1e-160, 1e-300, 4.9e-324}) {
        SCOPED_TRACE(r);
        const std::vector<WCubic> tiny = ArcToCubics(from, r, r, 0, false, false, to);
        ASSERT_TRUE(finite(tiny));
        ASSERT_EQ(tiny.size(), half.size());
        for (size_t i = 0; i < tiny.size(); ++i) {
            EXPECT_NEAR(tiny[i].control1.x, half[i].control1.x, 1e-9);
            EXPECT_NEAR(tiny[i].control1.y, half[i].control1.y, 1e-9);
            EXPECT_NEAR(tiny[i].control2.x, half[i].control2.x, 1e-9);
            EXPECT_NEAR(tiny[i].end.y, half[i].end.y, 1e-9);
        }
    }
    // Huge: the short arc lies on the chord, ends exact.
    for (const double r : {1e12, 1e300, 1e308, 1.7976931348623157e308}) {
        SCOPED_TRACE(r);
        const std::vector<WCubic> flat = ArcToCubics(from, r, r, 30, false, true, to);
        ASSERT_TRUE(finite(flat));
        EXPECT_EQ(flat.back().end.x, to.x);
        EXPECT_EQ(flat.back().end.y, to.y);
        for (const WCubic& c : flat) {
            for (const WPoint p : {c.control1, c.control2, c.end}) EXPECT_NEAR(p.x, p.y, 1e-6);
        }
        // The long way round stays finite too.
        EXPECT_TRUE(finite(ArcToCubics(from, r, r, 0, true, true, to)));
    }
    // Radii of no proportion to each other, or not numbers at all.
    const double odd[][2] = {{1e-300, 1e300}, {1e300, 1e-300}, {4.9e-324, 1}, {NAN, 1}, {INFINITY, 1}};
    for (const auto& r : odd) {
        SCOPED_TRACE(std::to_string(r[0]) + " " + std::to_string(r[1]));
        EXPECT_TRUE(finite(ArcToCubics(from, r[0], r[1], 0, true, false, to)));
    }
    // Zero: the chord, its controls a third of the way along.
    const std::vector<WCubic> chord = ArcToCubics(from, 0, 5, 0, false, true, to);
    ASSERT_EQ(chord.size(), 1u);
    EXPECT_NEAR(chord[0].control1.x, 20.0 / 3, 1e-12);
    EXPECT_NEAR(chord[0].control1.y, 20.0 / 3, 1e-12);
}

TEST(PointLists, StopAtABadCharacterAndDropAnIncompletePair) {
    struct Case {
        const char* points;
        bool closed;
        const char* expected;
    };
    const Case cases[] = {
        {"0,0 10,0 10,10", true, "00:0,0 44:10,0 4c:10,10"},
        {"0,0 10,0 0,0", true, "00:0,0 44:10,0 4c:0,0"},
        {"0,0 10,0", false, "04:0,0 44:10,0"},
        {"0,0 10,0 5", false, "04:0,0 44:10,0"},
        {"0,0 10,0 x 5,5", false, "04:0,0 44:10,0"},
        {"1e1-2 +3,4", false, "04:10,-2 44:3,4"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        WPath path;
        ReadPoints(c.points, WMatrix(), path, c.closed);
        EXPECT_EQ(PointsOf(path), c.expected) << c.points;
    }
}

// Coordinates too small for a double are 0, in path data and point lists
// alike, written with an exponent or without.
TEST(PointLists, NumbersTooSmallForADoubleAreZero) {
    const std::string tiny = "0." + std::string(340, '0') + "1";
    WPath path;
    ReadPathData("M " + tiny + " 5 L 10 " + tiny + "e20", WMatrix(), path);
    EXPECT_EQ(PointsOf(path), "04:0,5 44:10,0");
    WPath points;
    ReadPoints("-" + tiny + "," + tiny + " 10,0", WMatrix(), points, false);
    EXPECT_EQ(PointsOf(points), "04:0,0 44:10,0");
}

// A segment that leaves the host's 32-bit range is cut at its edge and runs
// along it: the part within keeps its slope (each point held to the range
// alone turned it towards the corner), and so does the line that closes
// the subpath for filling.
TEST(HostRange, SegmentsBeyondItAreCutAtItsEdge) {
    struct Case {
        const char* data;
        bool points;  // a points list (closed) rather than path data
        const char* expected;
    };
    const Case cases[] = {
        {"M0 0 L4294967294 2147483647", false,
         "04:0,0 44:2147483647,1073741824 44:2147483647,2147483647 44:2147483647,1073741824"},
        {"M0 0 L-4294967296 -2147483648 Z", false,
         "04:0,0 44:-2147483648,-1073741824 44:-2147483648,-2147483648 4c:-2147483648,-1073741824"},
        {"0,0 4294967294,0 4294967294,2147483647", true,
         "00:0,0 44:2147483647,0 44:2147483647,0 44:2147483647,2147483647 4c:2147483647,1073741824"},
        // Within the range nothing is added.
        {"M0 0 L2000000000 -2000000000", false, "04:0,0 44:2000000000,-2000000000"},
    };
    for (const Case& c : cases) {
        WPath path;
        if (c.points) {
            ReadPoints(c.data, WMatrix(), path, true);
        } else {
            ReadPathData(c.data, WMatrix(), path);
        }
        EXPECT_EQ(PointsOf(path), c.expected) << c.data;
    }
    // A curve that reaches beyond the range stays a curve where it lies
    // within, and runs along the edge beyond.
    WPath curve;
    ReadPathData("M0 0 Q 8e9 0 8e9 8e9", WMatrix(), curve);
    const std::string points = PointsOf(curve);
    EXPECT_EQ(points.rfind("04:0,0 c0:", 0), 0u) << points;
    EXPECT_NE(points.find("44:2147483647,"), std::string::npos) << points;
    EXPECT_EQ(points.substr(points.rfind(' ') + 1), "44:2147483647,2147483647") << points;
}

// Long data is read into arrays made once: a path of millions of points is
// not held twice while its arrays grow.
TEST(PathDataStorage, LongDataIsReadIntoArraysMadeOnce) {
    std::string data = "M0 0";
    for (int i = 0; i < 100000; ++i) data += "h1";
    WPath path;
    ReadPathData(data, WMatrix(), path);
    ASSERT_EQ(path.points.size(), 100001u);
    EXPECT_EQ(path.points.back().x, 100000);
    EXPECT_LE(path.points.capacity(), data.size() / 2 + 1);
    EXPECT_LE(path.kinds.capacity(), data.size() / 2 + 1);
}

}  // namespace

// The vertices markers stand on: one per command's end (an arc is one
// segment, a close one more vertex), each with the angle orient="auto"
// turns by there, in user space (y down: 90 points down).
#include "svgimport/path_vertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "svgimport/path_data.h"

namespace {

using namespace SVG;

struct Expected {
    double x, y, angle;
};

struct VertexCase {
    const char* name;
    const char* data;
    bool points;  // a polygon's points list rather than path data
    std::vector<Expected> vertices;
};

// Angles compared on the circle: 180 and -180 are one direction.
double Apart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

class Vertices : public ::testing::TestWithParam<VertexCase> {};

TEST_P(Vertices, StandWhereTheCommandsEndTurnedAlongThePath) {
    const VertexCase& c = GetParam();
    WPath path;
    WPathVertices trace;
    if (c.points) {
        ReadPoints(c.data, WMatrix(), path, true, nullptr, &trace);
    } else {
        ReadPathData(c.data, WMatrix(), path, nullptr, &trace);
    }
    const std::vector<WPathVertex> got = trace.Vertices();
    ASSERT_EQ(got.size(), c.vertices.size()) << c.data;
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_NEAR(got[i].at.x, c.vertices[i].x, 1e-9);
        EXPECT_NEAR(got[i].at.y, c.vertices[i].y, 1e-9);
        EXPECT_LT(Apart(got[i].angle, c.vertices[i].angle), 1e-6) << got[i].angle;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Vertices,
    ::testing::Values(
        VertexCase{"line", "M 0 0 L 10 0", false, {{0, 0, 0}, {10, 0, 0}}},
        // A corner's marker halves the turn; the ends follow their segment.
        VertexCase{"corner", "M 0 0 L 10 0 L 10 10", false, {{0, 0, 0}, {10, 0, 45}, {10, 10, 90}}},
        // Reversing, the bisector turns a quarter counter-clockwise.
        VertexCase{"reversal", "M 0 0 L 10 0 L 0 0", false, {{0, 0, 0}, {10, 0, 90}, {0, 0, 180}}},
        // A closed subpath's start takes the closing segment in and the
        // first one out; the close is a vertex of its own, turned alike.
        VertexCase{"closed",
                   "M 0 0 L 10 0 L 10 10 Z",
                   false,
                   {{0, 0, -67.5}, {10, 0, 45}, {10, 10, 157.5}, {0, 0, -67.5}}},
        VertexCase{
            "polygon", "0,0 10,0 10,10", true, {{0, 0, -67.5}, {10, 0, 45}, {10, 10, 157.5}, {0, 0, -67.5}}},
        // A close that is already back has no length: the segment before
        // it gives the direction.
        VertexCase{"closed_at_its_start",
                   "M 0 0 L 10 0 L 0 10 L 0 0 Z",
                   false,
                   {{0, 0, -45}, {10, 0, 67.5}, {0, 10, -157.5}, {0, 0, -45}, {0, 0, -45}}},
        // A curve leaves towards its first control and arrives from its
        // last; a control on its end point gives way to the next one.
        VertexCase{"curve", "M 0 0 C 0 10 10 10 10 0", false, {{0, 0, 90}, {10, 0, -90}}},
        VertexCase{"curve_control_on_start", "M 0 0 C 0 0 10 10 10 0", false, {{0, 0, 45}, {10, 0, -90}}},
        VertexCase{"quadratic", "M 0 0 Q 10 0 10 10", false, {{0, 0, 0}, {10, 10, 90}}},
        // An arc is one segment however many curves draw it.
        VertexCase{"half_circle_arc", "M 0 0 A 5 5 0 0 1 10 0", false, {{0, 0, -90}, {10, 0, 90}}},
        VertexCase{"three_quarter_arc", "M 0 0 A 5 5 0 1 1 5 5", false, {{0, 0, -90}, {5, 5, 180}}},
        VertexCase{"empty_arc", "M 0 0 L 10 0 A 5 5 0 0 1 10 0", false, {{0, 0, 0}, {10, 0, 0}}},
        // A segment of no length is still a vertex, turned as the segments
        // of some length around it.
        VertexCase{"zero_length",
                   "M 0 0 L 10 0 L 10 0 L 10 10",
                   false,
                   {{0, 0, 0}, {10, 0, 45}, {10, 0, 45}, {10, 10, 90}}},
        VertexCase{"only_zero_length", "M 5 5 L 5 5", false, {{5, 5, 0}, {5, 5, 0}}},
        VertexCase{"lone_move", "M 5 5", false, {{5, 5, 0}}},
        // A later subpath's start is a vertex of its own; directions do
        // not reach across the move.
        VertexCase{"subpaths",
                   "M 0 0 L 10 0 M 20 0 L 20 10",
                   false,
                   {{0, 0, 0}, {10, 0, 0}, {20, 0, 90}, {20, 10, 90}}},
        // A segment right after a close starts at the closed subpath's
        // start without a vertex of its own: the close's vertex leads into it.
        VertexCase{"drawing_after_a_close",
                   "M 0 0 L 10 0 L 10 10 Z L 0 10",
                   false,
                   {{0, 0, -67.5}, {10, 0, 45}, {10, 10, 157.5}, {0, 0, 157.5}, {0, 10, 90}}},
        VertexCase{"moving_after_a_close",
                   "M 0 0 L 10 0 L 10 10 Z M 0 0 L 0 10",
                   false,
                   {{0, 0, -67.5}, {10, 0, 45}, {10, 10, 157.5}, {0, 0, -67.5}, {0, 0, 90}, {0, 10, 90}}},
        // What the reader stops at ends the vertices too.
        VertexCase{"bad_data", "M 0 0 L 10 0 L 20", false, {{0, 0, 0}, {10, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

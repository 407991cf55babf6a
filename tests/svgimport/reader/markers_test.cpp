// Markers drawn at the vertices of paths, lines, polylines and polygons:
// where each instance stands, how it turns and scales, which vertices take
// which marker, and the bounds that end documents that multiply them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_fixture.h"

namespace {

using namespace SVG;
using namespace reader_test;

// The matrices of the groups drawn, in order.
std::vector<std::string> Groups(const Read& read) {
    std::vector<std::string> out;
    for (const std::string& line : read.canvas.Lines("group"))
        out.push_back(line.substr(0, line.find(']') + 1));
    return out;
}

// The fills of the rectangles drawn, in order.
std::vector<std::string> RectFills(const Read& read) {
    std::vector<std::string> out;
    for (const std::string& line : read.canvas.Lines("rect")) {
        const size_t at = line.find("fill=");
        out.push_back(at == std::string::npos ? "" : line.substr(at + 5, 7));
    }
    return out;
}

// An arrowhead at a line's end: the marker's viewport (6 by 6, twice the
// stroke width) has its reference point on the vertex, the view box fits
// its content into it, and the content is clipped to it.
TEST(Markers, PlaceTheirViewportByTheReferencePoint) {
    Read read(Doc(
        R"svg(<marker id="a" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="6" markerHeight="6" orient="auto">
<path d="M0 0L10 5L0 10z"/></marker>
<path d="M10 50 L150 50" stroke="black" stroke-width="2" marker-end="url(#a)"/>)svg"));
    EXPECT_EQ(read.Text(),
              "path 04:10000,204000 44:150000,204000 fill=#000000 stroke=#000000/2000\n"
              "group [2000 0 0 -2000 138000 210000] clip=[rect 138000,198000 12000x12000]\n"
              "  path 04:138000,210000 44:150000,204000 4c:138000,198000 fill=#000000\n"
              "end group\n");
}

struct OrientCase {
    const char* name;
    const char* orient;
    std::vector<std::string> groups;  // at (10,10), (20,10), (20,20)
};

class Orients : public ::testing::TestWithParam<OrientCase> {};

// A polyline going right, then down: auto follows it (half the turn at the
// corner), a fixed angle holds everywhere, auto-start-reverse turns back
// at the start alone.
TEST_P(Orients, TurnTheMarkerAtEachVertex) {
    const OrientCase& c = GetParam();
    Read read(Doc(
        std::string(
            R"svg(<marker id="m" markerUnits="userSpaceOnUse" markerWidth="1" markerHeight="1" overflow="visible" )svg") +
        c.orient + R"svg(><rect width="1" height="1"/></marker>
<polyline points="10,10 20,10 20,20" fill="none" stroke-width="4" style="marker: url(#m)"/>)svg"));
    EXPECT_EQ(Groups(read), c.groups);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, Orients,
    ::testing::Values(
        OrientCase{"none",
                   "",
                   {"group [1000 0 0 -1000 10000 244000]", "group [1000 0 0 -1000 20000 244000]",
                    "group [1000 0 0 -1000 20000 234000]"}},
        OrientCase{"auto",
                   R"svg(orient="auto")svg",
                   {"group [1000 0 0 -1000 10000 244000]", "group [707 -707 -707 -707 20000 244000]",
                    "group [0 -1000 -1000 0 20000 234000]"}},
        OrientCase{"auto_start_reverse",
                   R"svg(orient=" auto-start-reverse ")svg",
                   {"group [-1000 0 0 1000 10000 244000]", "group [707 -707 -707 -707 20000 244000]",
                    "group [0 -1000 -1000 0 20000 234000]"}},
        OrientCase{"degrees",
                   R"svg(orient="30")svg",
                   {"group [866 -500 -500 -866 10000 244000]", "group [866 -500 -500 -866 20000 244000]",
                    "group [866 -500 -500 -866 20000 234000]"}},
        OrientCase{"grads",
                   R"svg(orient="100grad")svg",
                   {"group [0 -1000 -1000 0 10000 244000]", "group [0 -1000 -1000 0 20000 244000]",
                    "group [0 -1000 -1000 0 20000 234000]"}},
        OrientCase{"unknown_unit",
                   R"svg(orient="90turns")svg",
                   {"group [1000 0 0 -1000 10000 244000]", "group [1000 0 0 -1000 20000 244000]",
                    "group [1000 0 0 -1000 20000 234000]"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The stroke width scales a marker in strokeWidth units (the default), not
// one in userSpaceOnUse; markerWidth and markerHeight default to 3.
TEST(Markers, ScaleByTheStrokeWidthInItsUnits) {
    Read read(Doc(R"svg(<marker id="s" refX="1" refY="1"><rect width="1" height="1"/></marker>
<marker id="u" refX="1" refY="1" markerUnits="userSpaceOnUse"><rect width="1" height="1"/></marker>
<line x1="10" y1="10" x2="20" y2="10" stroke-width="4" marker-start="url(#s)" marker-end="url(#u)"/>)svg"));
    const std::vector<std::string> groups = read.canvas.Lines("group");
    ASSERT_EQ(groups.size(), 2u) << read.Text();
    EXPECT_EQ(groups[0], "group [4000 0 0 -4000 6000 248000] clip=[rect 6000,236000 12000x12000]");
    EXPECT_EQ(groups[1], "group [1000 0 0 -1000 19000 245000] clip=[rect 19000,242000 3000x3000]");
}

struct VertexCase {
    const char* name;
    const char* shape;
    std::vector<std::string> fills;  // of the markers drawn, in order
};

class MarkedVertices : public ::testing::TestWithParam<VertexCase> {};

// marker-start at the first vertex, marker-end at the last, marker-mid at
// every other (later subpaths' starts and a close's vertex among them).
TEST_P(MarkedVertices, TakeTheirMarker) {
    Read read(Doc(std::string(R"svg(<defs overflow="visible">
<marker id="r" overflow="visible"><rect width="1" height="1" fill="#FF0000"/></marker>
<marker id="g" overflow="visible"><rect width="1" height="1" fill="#00FF00"/></marker>
<marker id="b" overflow="visible"><rect width="1" height="1" fill="#0000FF"/></marker></defs>)svg") +
                  GetParam().shape));
    EXPECT_EQ(RectFills(read), GetParam().fills) << read.Text();
    EXPECT_EQ(read.canvas.open, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MarkedVertices,
    ::testing::Values(
        VertexCase{
            "subpaths",
            R"svg(<path d="M 10 10 L 20 10 L 30 10 M 40 10 L 50 10" marker-start="url(#r)" marker-mid="url(#g)" marker-end="url(#b)"/>)svg",
            {"#ff0000", "#00ff00", "#00ff00", "#00ff00", "#0000ff"}},
        VertexCase{
            "closed_subpath",
            R"svg(<path d="M 10 10 L 20 10 L 20 20 Z" marker-start="url(#r)" marker-mid="url(#g)" marker-end="url(#b)"/>)svg",
            {"#ff0000", "#00ff00", "#00ff00", "#0000ff"}},
        VertexCase{
            "polygon",
            R"svg(<polygon points="10,10 20,10 20,20" marker-start="url(#r)" marker-mid="url(#g)" marker-end="url(#b)"/>)svg",
            {"#ff0000", "#00ff00", "#00ff00", "#0000ff"}},
        VertexCase{"line_has_no_middle",
                   R"svg(<line x2="10" marker-mid="url(#g)" marker-end="url(#b)"/>)svg",
                   {"#0000ff"}},
        // One vertex is both the first and the last.
        VertexCase{"lone_vertex",
                   R"svg(<path d="M 5 5" marker-start="url(#r)" marker-end="url(#b)"/>)svg",
                   {"#ff0000", "#0000ff"}},
        // The shorthand names all three; a longhand beside it wins.
        VertexCase{"shorthand",
                   R"svg(<polyline points="1,1 2,2 3,3" style="marker: url(#g); marker-end: url(#b)"/>)svg",
                   {"#00ff00", "#00ff00", "#0000ff"}},
        // Not as an attribute.
        VertexCase{"shorthand_attribute", R"svg(<polyline points="1,1 2,2 3,3" marker="url(#g)"/>)svg", {}},
        VertexCase{
            "inherited",
            R"svg(<g marker-end="url(#b)"><path d="M 1 1 L 2 2"/><path d="M 1 1 L 2 2" marker-end="none"/></g>)svg",
            {"#0000ff"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a marker cannot show draws nothing, and the shape stays.
TEST(Markers, WithoutAreaOrTargetDrawNothing) {
    const struct {
        const char* what;
        const char* content;
    } kCases[] = {
        {"no stroke width", R"svg(<marker id="m"><rect width="1" height="1"/></marker>
<path d="M 1 1 L 5 5" stroke-width="0" marker-end="url(#m)"/>)svg"},
        {"no width", R"svg(<marker id="m" markerWidth="0"><rect width="1" height="1"/></marker>
<path d="M 1 1 L 5 5" marker-end="url(#m)"/>)svg"},
        {"negative height", R"svg(<marker id="m" markerHeight="-2"><rect width="1" height="1"/></marker>
<path d="M 1 1 L 5 5" marker-end="url(#m)"/>)svg"},
        {"view box without area",
         R"svg(<marker id="m" viewBox="0 0 0 10"><rect width="1" height="1"/></marker>
<path d="M 1 1 L 5 5" marker-end="url(#m)"/>)svg"},
        {"not a marker", R"svg(<defs><g id="m"><rect width="1" height="1"/></g></defs>
<path d="M 1 1 L 5 5" marker-end="url(#m)"/>)svg"},
        {"unknown id", R"svg(<path d="M 1 1 L 5 5" marker-end="url(#m)"/>)svg"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Read read(Doc(c.content));
        EXPECT_EQ(read.canvas.Lines("path").size(), 1u) << read.Text();
        EXPECT_TRUE(read.canvas.Lines("rect").empty()) << read.Text();
        EXPECT_TRUE(read.canvas.Lines("group").empty()) << read.Text();
    }
}

// A marker whose content uses it again, directly or through another
// marker, ends: each marker is drawn at most once inside itself.
TEST(Markers, ThatUseThemselvesEnd) {
    Read self(Doc(R"svg(<marker id="m" overflow="visible"><path d="M0 0 L1 0" marker-end="url(#m)"/></marker>
<path d="M0 0 L10 0" marker-end="url(#m)"/>)svg"));
    EXPECT_EQ(self.canvas.Lines("path").size(), 2u) << self.Text();
    EXPECT_EQ(self.canvas.open, 0);

    Read mutual(Doc(
        R"svg(<marker id="a" overflow="visible"><path d="M0 0 L1 0 L2 0" style="marker: url(#b)"/></marker>
<marker id="b" overflow="visible"><path d="M0 0 L1 0 L2 0" style="marker: url(#a)"/></marker>
<path d="M0 0 L10 0" marker-end="url(#a)"/>)svg"));
    // The shape, a's content, b's content at its three vertices; b's
    // content refuses a there.
    EXPECT_EQ(mutual.canvas.Lines("path").size(), 5u) << mutual.Text();
    EXPECT_EQ(mutual.canvas.open, 0);
    EXPECT_TRUE(mutual.reader.DescribeLimitsMet().empty());
}

// Every marker instance counts against the instance budget, with the
// elements of its content: a path of many vertices ends there, and says so.
TEST(Markers, ManyVerticesEndAtTheInstanceBudget) {
    std::string points;
    for (int i = 0; i < 5000; ++i) points += std::to_string(i % 200) + "," + std::to_string(i / 200) + " ";
    const WReadLimits limits{300, 50, 0};
    const std::vector<std::string> told{
        "drawing stopped after 300 elements drawn again through references (`use` and marker instances, pattern "
        "tiles, clip paths and masks for each element using them); the rest was left out"};
    // An instance and its rectangle count two.
    Read full(Doc(R"svg(<marker id="m"><rect width="1" height="1"/></marker>
<polyline points=")svg" +
                  points + R"svg(" marker-mid="url(#m)"/>)svg"),
              limits);
    EXPECT_EQ(full.canvas.Lines("rect").size(), 150u);
    EXPECT_EQ(full.canvas.open, 0);
    EXPECT_EQ(full.reader.DescribeLimitsMet(), told);
    // An empty marker's instances count too.
    Read empty(
        Doc(R"svg(<marker id="m"/><polyline points=")svg" + points + R"svg(" marker-mid="url(#m)"/>)svg"),
        limits);
    EXPECT_EQ(empty.canvas.Lines("group").size(), 300u);
    EXPECT_EQ(empty.reader.DescribeLimitsMet(), told);
}

// A shape inside a clip path draws no markers; one in a `use` instance or
// a pattern's tile draws them where the shape is drawn.
TEST(Markers, FollowTheirShapeIntoInstancesButNotIntoClipPaths) {
    const char* marker = R"svg(<marker id="m" overflow="visible"><rect width="1" height="1"/></marker>)svg";
    Read clipped(Doc(std::string(marker) +
                     R"svg(<clipPath id="c"><path d="M0 0 L10 0 L10 10" style="marker: url(#m)"/></clipPath>
<rect width="20" height="20" clip-path="url(#c)"/>)svg"));
    EXPECT_EQ(clipped.canvas.Lines("rect").size(), 1u) << clipped.Text();

    Read used(Doc(std::string(marker) + R"svg(<defs><path id="p" d="M0 0 L10 0" marker-end="url(#m)"/></defs>
<use xlink:href="#p" x="5" y="7"/>)svg"));
    const std::vector<std::string> groups = Groups(used);
    ASSERT_EQ(groups.size(), 2u) << used.Text();
    EXPECT_EQ(groups[1], "group [1000 0 0 -1000 15000 247000]");

    Read tiled(
        Doc(std::string(marker) + R"svg(<pattern id="t" width="20" height="20" patternUnits="userSpaceOnUse">
<path d="M0 0 L10 0" marker-end="url(#m)"/></pattern>
<rect width="40" height="40" fill="url(#t)"/>)svg"));
    EXPECT_EQ(tiled.canvas.Lines("rect").size(), 2u) << tiled.Text();
}

// The shape's clip path clips its markers too, and its opacity fades them;
// the marker's content keeps its own style.
TEST(Markers, TakeTheShapesClipPathAndOpacity) {
    Read read(
        Doc(R"svg(<clipPath id="c" clipPathUnits="userSpaceOnUse"><rect width="8" height="8"/></clipPath>
<marker id="m" overflow="visible" opacity="0.5"><rect width="1" height="1" fill="#0000FF"/></marker>
<path d="M0 0 L10 0" fill="#FF0000" opacity="0.5" clip-path="url(#c)" marker-end="url(#m)"/>)svg"));
    EXPECT_EQ(
        read.Text(),
        "path 04:0,254000 44:10000,254000 fill=#ff0000 clip=[path 04:0,246000 44:8000,246000 44:8000,254000 "
        "4c:0,254000] opacity=0.5\n"
        "group [1000 0 0 -1000 0 254000] clip=[path 04:0,246000 44:8000,246000 44:8000,254000 4c:0,254000]\n"
        "  group [1000 0 0 -1000 10000 254000]\n"
        "    rect 10000,253000 1000x1000 fill=#0000ff opacity=0.25\n"
        "  end group\n"
        "end group\n");
}

}  // namespace

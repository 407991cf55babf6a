// Definitions built for references: gradients with their units, defaults,
// transforms, stops and xlink:href chains; patterns and their tiles; clip
// paths and masks; and the cycles among them, each of which ends.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "reader_fixture.h"

namespace {

using namespace SVG;
using namespace reader_test;

// The fill of the first rectangle drawn.
std::string FillOfRect(const Read& read) {
    const auto rects = read.canvas.Lines("rect");
    if (rects.empty()) return "no rect";
    const size_t at = rects[0].find(" fill=");
    return at == std::string::npos ? "none" : rects[0].substr(at + 6);
}

struct PaintCase {
    const char* name;
    std::string svg;
    const char* fill;
};

class Paints : public ::testing::TestWithParam<PaintCase> {};

TEST_P(Paints, BecomeTheirDefinitions) {
    Read read(Doc(GetParam().svg));
    EXPECT_EQ(FillOfRect(read), GetParam().fill);
}

constexpr const char* kRedBlue =
    R"svg(<stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/>)svg";

std::string With(const char* before, const char* after = "") {
    return std::string(before) + kRedBlue + after;
}

const std::string kInherit =
    With(R"svg(<linearGradient id="base" x2="0.5">)svg", R"svg(</linearGradient>)svg");

INSTANTIATE_TEST_SUITE_P(
    Gradients, Paints,
    ::testing::Values(
        // Stops in document order, none before the one ahead of it; a
        // repeated position keeps both (a hard edge).
        PaintCase{"stops_ordered",
                  R"svg(<linearGradient id="g"><stop offset="1" stop-color="blue"/>
<stop offset="0.5" stop-color="lime" stop-opacity=".5"/><stop offset="0" stop-color="red"/></linearGradient>
<rect x="10" y="20" width="100" height="50" fill="url(#g)"/>)svg",
                  "linear(10000,234000 110000,234000; 255:#0000ff/255 255:#00ff00/128 255:#ff0000/255)"},
        PaintCase{
            "stops_repeated",
            R"svg(<linearGradient id="g"><stop offset="50%" stop-color="red"/><stop offset=".5" stop-color="blue"/>
</linearGradient><rect width="100" height="100" fill="url(#g)"/>)svg",
            "linear(0,254000 100000,254000; 128:#ff0000/255 128:#0000ff/255)"},
        // objectBoundingBox, SVG's default, maps through the box; on a box
        // that is not square the ramp runs along the normal of its mapped
        // lines of equal colour (not to the mapped end, 110000,184000),
        // as long as the ramp between them.
        PaintCase{"box_units",
                  R"svg(<linearGradient id="g" x1="0.25" y1="50%" x2="1" y2="1"/>
<rect x="10" y="20" width="100" height="50" fill="url(#g)"/>)svg",
                  "linear(35000,209000 74000,157000;)"},
        // The host only pads: a reflected or repeated ramp is widened to
        // whole periods over the box, its stops once per period (mirrored
        // every other one).
        PaintCase{"reflected",
                  R"svg(<linearGradient id="g" x2="0.25" spreadMethod="reflect"><stop offset="0" stop-color="red"/>
<stop offset="1" stop-color="blue"/></linearGradient><rect width="100" height="10" fill="url(#g)"/>)svg",
                  "linear(0,254000 100000,254000; 0:#ff0000/255 64:#0000ff/255 64:#0000ff/255 128:#ff0000/255 "
                  "128:#ff0000/255 191:#0000ff/255 191:#0000ff/255 255:#ff0000/255)"},
        PaintCase{"repeated_both_ways",
                  R"svg(<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="40" x2="60" spreadMethod="repeat">
<stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
<rect width="100" height="10" fill="url(#g)"/>)svg",
                  "linear(0,254000 100000,254000; 0:#ff0000/255 51:#0000ff/255 51:#ff0000/255 102:#0000ff/255 "
                  "102:#ff0000/255 153:#0000ff/255 153:#ff0000/255 204:#0000ff/255 204:#ff0000/255 255:#0000ff/255)"},
        // Under a skew the ramp runs across the skewed lines of equal colour.
        PaintCase{"user_units_skewed",
                  R"svg(<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" x2="10" gradientTransform="skewX(45)"/>
<rect width="10" height="10" fill="url(#g)"/>)svg",
                  "linear(0,254000 5000,259000;)"},
        PaintCase{"user_units",
                  R"svg(<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="5" x2="100"/>
<rect width="10" height="10" fill="url(#g)"/>)svg",
                  "linear(5000,254000 100000,254000;)"},
        PaintCase{
            "user_units_default_end",
            R"svg(<linearGradient id="g" gradientUnits="userSpaceOnUse"/><rect width="10" height="10" fill="url(#g)"/>)svg",
            "linear(0,254000 254000,254000;)"},
        PaintCase{
            "transform_in_box",
            R"svg(<linearGradient id="g" gradientTransform="rotate(90)"/><rect width="100" height="100" fill="url(#g)"/>)svg",
            "linear(0,254000 0,154000;)"},
        PaintCase{"transform_of_the_element",
                  R"svg(<linearGradient id="g" gradientUnits="userSpaceOnUse" x2="10"/>
<rect width="10" height="10" fill="url(#g)" transform="translate(20 0) scale(2)"/>)svg",
                  "linear(20000,254000 40000,254000;)"},
        PaintCase{"radial_box",
                  R"svg(<radialGradient id="g"/><rect width="100" height="100" fill="url(#g)"/>)svg",
                  "radial(50000,204000 r50000 f50000,204000;)"},
        PaintCase{"radial_user",
                  R"svg(<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="10" cy="10" r="5" fx="12"/>
<rect width="100" height="100" fill="url(#g)"/>)svg",
                  "radial(10000,244000 r5000 f12000,244000;)"},
        // Inheritance: what the element lacks comes along its chain.
        PaintCase{"inherits_geometry_and_stops",
                  (kInherit + R"svg(<linearGradient id="g" xlink:href="#base" x1="0.25"/>
<rect width="100" height="100" fill="url(#g)"/>)svg"),
                  "linear(25000,254000 50000,254000; 0:#ff0000/255 255:#0000ff/255)"},
        PaintCase{"radial_takes_only_stops", (kInherit + R"svg(<radialGradient id="g" xlink:href="#base"/>
<rect width="100" height="100" fill="url(#g)"/>)svg"),
                  "radial(50000,204000 r50000 f50000,204000; 0:#ff0000/255 255:#0000ff/255)"},
        PaintCase{"units_inherited",
                  R"svg(<linearGradient id="base" gradientUnits="userSpaceOnUse"/>
<linearGradient id="g" xlink:href="#base" x2="10"/><rect width="100" height="100" fill="url(#g)"/>)svg",
                  "linear(0,254000 10000,254000;)"},
        PaintCase{
            "own_stops_kept",
            (kInherit + R"svg(<linearGradient id="g" xlink:href="#base"><stop offset="0" stop-color="lime"/>
</linearGradient><rect width="100" height="100" fill="url(#g)"/>)svg"),
            "linear(0,254000 50000,254000; 0:#00ff00/255)"},
        // Chains that loop end, keeping what was found.
        PaintCase{
            "refers_to_itself",
            R"svg(<linearGradient id="s" xlink:href="#s"><stop offset="0" stop-color="red"/></linearGradient>
<rect width="100" height="100" fill="url(#s)"/>)svg",
            "linear(0,254000 100000,254000; 0:#ff0000/255)"},
        PaintCase{"loop_of_two",
                  R"svg(<linearGradient id="a" xlink:href="#b"/>
<linearGradient id="b" xlink:href="#a" x1="0.5"><stop offset="1" stop-color="red"/></linearGradient>
<rect width="100" height="100" fill="url(#a)"/>)svg",
                  "linear(50000,254000 100000,254000; 255:#ff0000/255)"},
        PaintCase{
            "refers_to_nothing",
            R"svg(<linearGradient id="g" xlink:href="#gone"/><rect width="100" height="100" fill="url(#g)"/>)svg",
            "linear(0,254000 100000,254000;)"},
        // Reference texts.
        PaintCase{"spaced_reference",
                  R"svg(<linearGradient id="g"/><rect width="100" height="100" fill="url( #g )"/>)svg",
                  "linear(0,254000 100000,254000;)"},
        PaintCase{"reference_without_hash",
                  R"svg(<linearGradient id="g"/><rect width="100" height="100" fill="url(g)"/>)svg", "none"},
        PaintCase{"reference_to_a_shape",
                  R"svg(<circle id="c" r="1"/><rect width="100" height="100" fill="url(#c)"/>)svg", "none"},
        // Patterns: the tile in the referring space, the content's matrix
        // from the tile's corner (through the view box).
        PaintCase{
            "pattern_view_box",
            R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="10" height="10" viewBox="0 0 20 20">
<rect width="20" height="20"/></pattern><rect width="30" height="30" fill="url(#p)"/>)svg",
            "#000000"},
        PaintCase{
            "pattern_in_box_units",
            R"svg(<pattern id="p" width=".5" height=".5"/><rect x="10" y="20" width="100" height="50" fill="url(#p)"/>)svg",
            "pattern(10000,234000 50000x25000 m=[1000 0 0 -1000 10000 234000])"},
        PaintCase{
            "pattern_without_area",
            R"svg(<pattern id="p" width="0" height=".5"/><rect width="100" height="50" fill="url(#p)"/>)svg",
            "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// A curve's box is the curve's own extent, not its control points': the
// arch peaks at three quarters of its controls' height, and the gradient
// runs from its top to there.
TEST(Gradients, SpanTheBoxOfACurveNotOfItsControls) {
    Read read(Doc(R"svg(<linearGradient id="g" x2="0" y2="1"/>
<path d="M0 0 C 0 100 100 100 100 0" fill="url(#g)"/>)svg"));
    const auto paths = read.canvas.Lines("path");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_NE(paths[0].find("fill=linear(0,254000 0,179000;)"), std::string::npos) << paths[0];
}

// Keeps the form in which each radial gradient filling a rectangle is
// drawn as rings: its centre, focus and radius in its own space.
class RingsKept : public RecordingCanvas {
  public:
    using RecordingCanvas::RecordingCanvas;
    int32_t DrawRectangle(const WRectangle& r) override {
        const WFill* fill = r.presentation.fill.get();
        if (fill != nullptr && fill->kind() == paint::kUri) {
            const WDefsObject* d = static_cast<const WFill_URI&>(*fill).definition;
            if (d != nullptr && d->kind() == kind::kRadialGradient)
                rings.push_back(static_cast<const WRadialGradient&>(*d).banded);
        }
        return RecordingCanvas::DrawRectangle(r);
    }
    std::vector<std::optional<WRadialGradient::Banded>> rings;
};

struct FocusCase {
    const char* name;
    const char* gradient;  // the radialGradient element's attributes
    WPoint given;          // the focus as written, in the gradient's space
};

void PrintTo(const FocusCase& c, std::ostream* out) {
    *out << c.name;
}

class FarFoci : public ::testing::TestWithParam<FocusCase> {};

// A focus outside the circle is moved onto its edge (just inside it), on
// the line from the centre through the focus as written; one inside
// stays where it is.
TEST_P(FarFoci, LieOnTheCircle) {
    const FocusCase& c = GetParam();
    const std::string svg = Doc(std::string("<radialGradient id=\"g\" ") + c.gradient +
                                R"svg(><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/>
</radialGradient><rect width="100" height="100" fill="url(#g)"/>)svg");
    SvgDom dom(svg);
    AttributeStyles styles;
    WParser reader(dom.Document(), &styles);
    RingsKept canvas(&reader);
    ASSERT_EQ(reader.Parse(&canvas), 1);
    ASSERT_EQ(canvas.rings.size(), 1u);
    ASSERT_TRUE(canvas.rings[0].has_value());
    const WRadialGradient::Banded& g = *canvas.rings[0];
    const double r = g.radius;
    const WPoint written{c.given.x - g.centre.x, c.given.y - g.centre.y};
    const WPoint moved{g.focus.x - g.centre.x, g.focus.y - g.centre.y};
    const double off = std::hypot(written.x, written.y);
    if (off < r) {
        EXPECT_NEAR(g.focus.x, c.given.x, 1e-6);  // lengths are read as floats
        EXPECT_NEAR(g.focus.y, c.given.y, 1e-6);
        return;
    }
    const double at = std::hypot(moved.x, moved.y);
    EXPECT_LT(at, r);
    EXPECT_GT(at, 0.99 * r);
    // Same direction: no turn between them, and not the opposite way.
    EXPECT_NEAR(written.x * moved.y - written.y * moved.x, 0, 1e-6 * off * r);
    EXPECT_GT(written.x * moved.x + written.y * moved.y, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Gradients, FarFoci,
    ::testing::Values(FocusCase{"PastTheRight", R"(fx="1.5")", {1.5, 0.5}},
                      FocusCase{"FarAbove", R"(fy="-2")", {0.5, -2}},
                      FocusCase{"OnTheDiagonal", R"(fx="1" fy="1")", {1, 1}},
                      FocusCase{"OnTheEdge", R"(fx="1")", {1, 0.5}},
                      FocusCase{"Inside", R"(fx="0.7" fy="0.4")", {0.7, 0.4}},
                      FocusCase{"InUserUnits", R"(gradientUnits="userSpaceOnUse" cx="50" cy="50" r="20" fx="0" fy="10")",
                                {0, 10}},
                      FocusCase{"TurnedByItsTransform", R"a(gradientTransform="rotate(30)" fx="-1")a", {-1, 0.5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gradients, NeedABoxWithAreaInBoxUnits) {
    Read read(Doc(R"svg(<linearGradient id="g"/><line x2="10" fill="url(#g)" stroke="red"/>)svg"));
    EXPECT_EQ(read.canvas.Lines("path")[0], "path 04:0,254000 44:10000,254000 stroke=#ff0000/1000");
}

TEST(Patterns, DrawTheirContentInTheirTile) {
    Read read(
        Doc(R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="10" height="10" viewBox="0 0 20 20">
<rect width="20" height="20"/></pattern>
<pattern id="q" patternUnits="userSpaceOnUse" x="5" y="5" width="10" height="10"><rect width="1" height="1"/></pattern>
<rect width="30" height="30" fill="url(#p)"/><rect width="30" height="30" fill="url(#q)"/><rect x="40" width="1" height="1"/>)svg"));
    EXPECT_EQ(
        read.Text(),
        "tile {\n"
        "  rect 0,244000 10000x10000 fill=#000000\n"
        "}\n"
        "rect 0,224000 30000x30000 fill=pattern(0,254000 10000x10000 m=[500 0 0 -500 0 254000])\n"
        "tile {\n"
        "  rect 5000,248000 1000x1000 fill=#000000\n"
        "}\n"
        "rect 0,224000 30000x30000 fill=pattern(5000,249000 10000x10000 m=[1000 0 0 -1000 5000 249000])\n"
        "rect 40000,253000 1000x1000 fill=#000000\n");
}

// Along its xlink:href chain a pattern takes the attributes it does not give
// and the first content there is (a loop ends); a view box is fitted by
// preserveAspectRatio.
TEST(Patterns, InheritAlongTheirChainAndFitTheirViewBox) {
    Read read(Doc(R"svg(<pattern id="base" patternUnits="userSpaceOnUse" width="10" height="10" xlink:href="#turned">
<rect width="2" height="2"/></pattern>
<pattern id="turned" xlink:href="#base" patternTransform="translate(1 0)"/>
<pattern id="met" patternUnits="userSpaceOnUse" width="20" height="10" viewBox="0 0 10 10" preserveAspectRatio="xMaxYMid meet">
<rect width="10" height="10"/></pattern>
<rect width="30" height="30" fill="url(#turned)"/><rect width="30" height="30" fill="url(#met)"/>)svg"));
    EXPECT_EQ(read.Text(),
              "tile {\n"
              "  rect 1000,252000 2000x2000 fill=#000000\n"
              "}\n"
              "rect 0,224000 30000x30000 fill=pattern(1000,254000 10000x10000 m=[1000 0 0 -1000 1000 254000])\n"
              "tile {\n"
              "  rect 10000,244000 10000x10000 fill=#000000\n"
              "}\n"
              "rect 0,224000 30000x30000 fill=pattern(0,254000 20000x10000 m=[1000 0 0 -1000 10000 254000])\n");
}

// A clip path is one path of all its shapes (a use as the shape it names),
// each turned counter-clockwise (the path's rectangle runs clockwise on the
// page, so it is reversed), so that the nonzero rule fills their union; a
// line, a hidden shape and a group add nothing; one with nothing to show
// clips everything (a clip of no area).
TEST(ClipPaths, AreTheUnionOfTheirShapes) {
    Read read(Doc(R"svg(<clipPath id="c"><rect x="1" y="2" width="3" height="4"/><path d="M0 0 L10 0 L0 10 Z"/>
<line x2="10" y2="10"/><g><rect width="1" height="1"/></g><rect width="9" height="9" display="none"/>
<rect width="9" height="9" style="visibility: hidden"/></clipPath>
<defs><rect id="r" width="2" height="1"/></defs>
<clipPath id="used"><use xlink:href="#r" x="5"/><circle r="1"/></clipPath>
<clipPath id="t" transform="translate(1 0)"><rect width="1" height="1" transform="scale(2)"/></clipPath>
<clipPath id="self" clip-path="url(#self)"><rect width="1" height="1"/></clipPath>
<clipPath id="inner" clip-path="url(#t)"><polyline points="0,0 4,0 4,4"/></clipPath>
<clipPath id="empty"/><clipPath id="lines"><line x2="5"/></clipPath>
<rect width="10" height="10" clip-path="url(#c)"/><rect width="10" height="10" clip-path="url(#used)"/>
<rect width="10" height="10" transform="translate(10 0)" clip-path="url(#t)"/>
<rect width="10" height="10" clip-path="url(#self)"/><rect width="10" height="10" clip-path="url(#inner)"/>
<rect width="10" height="10" clip-path="url(#empty)"/><rect width="10" height="10" clip-path="url(#lines)"/>
<rect width="10" height="10" clip-path="url(#nothing)"/>)svg"));
    const auto rects = read.canvas.Lines("rect");
    ASSERT_EQ(rects.size(), 8u);
    const std::string base = "rect 0,244000 10000x10000 fill=#000000";
    EXPECT_EQ(rects[0], base + " clip=[path 04:1000,248000 44:4000,248000 44:4000,252000 4c:1000,252000 "
                               "04:0,244000 44:10000,254000 4c:0,254000]");
    EXPECT_EQ(rects[1], base + " clip=[path 04:5000,253000 44:7000,253000 44:7000,254000 4c:5000,254000 "
                               "00:1000,254000 c0:1000,254552 c0:552,255000 84:0,255000 c0:-552,255000 "
                               "c0:-1000,254552 84:-1000,254000 c0:-1000,253448 c0:-552,253000 84:0,253000 "
                               "c0:552,253000 c0:1000,253448 8c:1000,254000]");
    EXPECT_EQ(rects[2], "rect 10000,244000 10000x10000 fill=#000000 clip=[path 04:11000,252000 44:13000,252000 "
                        "44:13000,254000 4c:11000,254000]");
    EXPECT_EQ(rects[3], base + " clip=[path 04:0,253000 44:1000,253000 44:1000,254000 4c:0,254000]");
    // A clip path's own clip-path clips inside it.
    EXPECT_EQ(rects[4], base + " clip=[path 04:4000,250000 44:4000,254000 4c:0,254000 "
                               "inside [path 04:1000,252000 44:3000,252000 44:3000,254000 4c:1000,254000]]");
    EXPECT_EQ(rects[5], base + " clip=[] clips-all");
    EXPECT_EQ(rects[6], base + " clip=[] clips-all");
    EXPECT_EQ(rects[7], base);
}

// In objectBoundingBox units a clip path lies on the element's box.
TEST(ClipPaths, InBoxUnitsTakeTheElementsBox) {
    Read read(Doc(R"svg(<clipPath id="half" clipPathUnits="objectBoundingBox"><rect width="0.5" height="1"/></clipPath>
<rect x="10" y="10" width="20" height="10" clip-path="url(#half)"/>
<path d="M0 0 L0 0" clip-path="url(#half)"/>)svg"));
    const auto rects = read.canvas.Lines("rect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], "rect 10000,234000 20000x10000 fill=#000000 "
                        "clip=[path 04:10000,234000 44:20000,234000 44:20000,244000 4c:10000,244000]");
}

// A text clips by its runs laid out as they are drawn (spans of no display
// left out, shifts counted); where the host gives no glyph outlines, as
// this canvas does, each run by its box: its advance wide (half the size a
// character here), its size tall above the baseline.
TEST(ClipPaths, TakeATextsRunsAsLaidOut) {
    Read read(Doc(R"svg(<clipPath id="c"><text x="2" y="10" font-size="4">a b<tspan display="none">xyz</tspan><tspan
dx="1">cd</tspan></text></clipPath><rect width="10" height="10" clip-path="url(#c)"/>)svg"));
    const auto rects = read.canvas.Lines("rect");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], "rect 0,244000 10000x10000 fill=#000000 "
                        "clip=[path 04:2000,244000 44:8000,244000 44:8000,248000 4c:2000,248000 "
                        "04:9000,244000 44:13000,244000 44:13000,248000 4c:9000,248000]");
}

TEST(Masks, TakeTheirLastRectangleOverTheirRegion) {
    Read read(Doc(R"svg(<linearGradient id="g"><stop offset="0" stop-color="white"/></linearGradient>
<mask id="m"><rect width="1" height="1"/><rect width="2" height="2" fill="url(#g)"/></mask>
<mask id="n"><g><rect width="1" height="1"/></g></mask>
<mask id="u" maskUnits="userSpaceOnUse" x="0" y="0" width="50" height="50"/>
<mask id="z"><rect width="1" height="1" mask="url(#z)"/></mask>
<rect width="100" height="100" mask="url(#m)"/><rect width="100" height="100" mask="url(#n)"/>
<rect width="100" height="100" mask="url(#u)"/><rect width="100" height="100" mask="url(#z)"/>)svg"));
    const auto rects = read.canvas.Lines("rect");
    ASSERT_EQ(rects.size(), 4u);
    const std::string base = "rect 0,154000 100000x100000 fill=#000000";
    // SVG's region: ten per cent around the element's box. Outside the
    // gradient's rectangle nothing of the element shows.
    EXPECT_EQ(rects[0], base +
                            " clip=[rect 0,252000 2000x2000] mask=(-10000,144000 120000x120000 rect 0,252000 "
                            "2000x2000 fill=linear(0,254000 2000,254000; 0:#ffffff/255))");
    // Content that is all black, or none, shows nothing of the element.
    EXPECT_EQ(rects[1], base + " clip=[] clips-all mask=(-10000,144000 120000x120000)");
    EXPECT_EQ(rects[2], base + " clip=[] clips-all mask=(0,204000 50000x50000)");
    EXPECT_EQ(rects[3], base + " clip=[] clips-all mask=(-10000,144000 120000x120000 rect 0,253000 1000x1000 "
                               "fill=#000000)");
}


// A mask of plain shapes: the element is clipped to the shapes whose level
// is above zero (a black shape inside one of them cut out of it, turned
// the other way), at the level of the largest, the luminance of its fill
// times its opacities. The mask's region clips where the shapes reach past
// it; the element's own clip path clips inside the mask's.
struct MaskCase {
    const char* name;
    const char* mask;     // the mask element, id "m"
    const char* element;  // what follows "rect" in the masked rectangle's line
};

class MaskShapes : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskShapes, ClipAndLevelTheElement) {
    Read read(Doc(std::string(GetParam().mask) + R"svg(<rect width="10" height="10" mask="url(#m)"/>)svg"));
    const auto rects = read.canvas.Lines("rect");
    ASSERT_EQ(rects.size(), 1u);
    const std::string line = rects[0];
    const size_t mask = line.find(" mask=(");
    const size_t end = mask == std::string::npos ? mask : line.find(')', mask);
    // The mask's own record says only its region here.
    EXPECT_EQ(line.substr(0, mask) + (end == std::string::npos ? "" : line.substr(end + 1)),
              std::string("rect 0,244000 10000x10000 fill=#000000") + GetParam().element);
}

constexpr const char* kSquare = " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000]";

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskShapes,
    ::testing::Values(
        MaskCase{"white_square", R"svg(<mask id="m"><rect width="10" height="10" fill="white"/></mask>)svg",
                 kSquare},
        // rsvg weighs the sRGB channels as they are: #D9D9D9 is 0.851.
        MaskCase{"grey_level", R"svg(<mask id="m"><rect width="10" height="10" fill="#D9D9D9"/></mask>)svg",
                 " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000] opacity=0.85098"},
        MaskCase{"green_level", R"svg(<mask id="m"><rect width="10" height="10" fill="#00FF00"/></mask>)svg",
                 " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000] opacity=0.7154"},
        MaskCase{"opacities_multiply", R"svg(<mask id="m"><g opacity="0.5"><rect width="10" height="10"
fill="white" fill-opacity="0.5" opacity="0.8"/></g></mask>)svg",
                 " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000] opacity=0.2"},
        // mask-type alpha takes the alpha alone: black at half counts half.
        MaskCase{"alpha_style", R"svg(<mask id="m" style="color: red; mask-type : alpha"><rect width="10"
height="10" fill-opacity="0.5"/></mask>)svg",
                 " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000] opacity=0.5"},
        MaskCase{"alpha_attribute", R"svg(<mask id="m" mask-type="alpha"><rect width="10" height="10"
fill-opacity="0.5"/></mask>)svg",
                 " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000] opacity=0.5"},
        MaskCase{"luminance_style_over_alpha",
                 R"svg(<mask id="m" mask-type="alpha" style="mask-type:luminance">
<rect width="10" height="10" fill="white"/>
<rect width="10" height="10" fill-opacity="0.5"/></mask>)svg",
                 kSquare},
        // The largest shape gives the level.
        MaskCase{"largest_gives_level", R"svg(<mask id="m"><rect width="2" height="2" fill="white"/>
<rect x="2" width="8" height="10" fill="#808080"/></mask>)svg",
                 " clip=[path 04:0,252000 44:2000,252000 44:2000,254000 4c:0,254000 04:2000,244000 "
                 "44:10000,244000 44:10000,254000 4c:2000,254000] opacity=0.501961"},
        // A rounded rectangle (a design tool's avatar) keeps its corners.
        MaskCase{"rounded",
                 R"svg(<mask id="m"><rect width="10" height="10" rx="5" ry="2" fill="white"/></mask>)svg",
                 " clip=[path 00:5000,254000 c0:2239,254000 c0:0,253105 84:0,252000 44:0,246000 "
                 "c0:0,244895 c0:2239,244000 84:5000,244000 c0:7761,244000 c0:10000,244895 84:10000,246000 "
                 "44:10000,252000 c0:10000,253105 c0:7761,254000 8c:5000,254000]"},
        // A black shape inside one white shape is cut out of it: it runs
        // clockwise.
        MaskCase{"black_cuts_hole", R"svg(<mask id="m"><rect width="10" height="10" fill="white"/>
<rect x="2" y="2" width="3" height="3"/></mask>)svg",
                 " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000 04:2000,252000 "
                 "44:5000,252000 44:5000,249000 4c:2000,249000]"},
        // A white shape painted later shows over the hole.
        MaskCase{"white_over_hole", R"svg(<mask id="m"><rect width="10" height="10" fill="white"/>
<rect x="2" y="2" width="3" height="3"/><rect x="3" y="3" width="1" height="1" fill="white"/></mask>)svg",
                 " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000 04:2000,252000 "
                 "44:5000,252000 44:5000,249000 4c:2000,249000 04:3000,250000 44:4000,250000 44:4000,251000 "
                 "4c:3000,251000]"},
        // Black across an edge, over two shapes, over another hole, or
        // first: no hole would come out right, so none is cut.
        MaskCase{"black_across_edge", R"svg(<mask id="m"><rect width="10" height="10" fill="white"/>
<rect x="8" y="2" width="4" height="3"/></mask>)svg",
                 kSquare},
        MaskCase{"black_over_two", R"svg(<mask id="m"><rect width="10" height="10" fill="white"/>
<rect width="10" height="10" fill="white"/><rect x="2" y="2" width="3" height="3"/></mask>)svg",
                 " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000 04:0,244000 "
                 "44:10000,244000 44:10000,254000 4c:0,254000]"},
        MaskCase{"black_over_hole", R"svg(<mask id="m"><rect width="10" height="10" fill="white"/>
<rect x="2" y="2" width="3" height="3"/><rect x="3" y="3" width="3" height="3"/></mask>)svg",
                 " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000 04:2000,252000 "
                 "44:5000,252000 44:5000,249000 4c:2000,249000]"},
        MaskCase{"black_first", R"svg(<mask id="m"><rect x="2" y="2" width="3" height="3"/>
<rect width="10" height="10" fill="white"/></mask>)svg",
                 kSquare},
        // Black at half darkens what it covers: no hole.
        MaskCase{"black_at_half", R"svg(<mask id="m"><rect width="10" height="10" fill="white"/>
<rect x="2" y="2" width="3" height="3" fill-opacity="0.5"/></mask>)svg",
                 kSquare},
        // A text's rough box shows, but cuts no hole.
        MaskCase{"text", R"svg(<mask id="m"><rect width="10" height="10" fill="white"/>
<text x="2" y="6" font-size="2">ab</text><text x="2" y="9" font-size="2" fill="white">c</text></mask>)svg",
                 " clip=[path 04:0,244000 44:10000,244000 44:10000,254000 4c:0,254000 04:2000,245000 "
                 "44:3000,245000 44:3000,247000 4c:2000,247000]"},
        // Inside the box of a circle, outside its curve: left out.
        MaskCase{"black_in_circles_corner", R"svg(<mask id="m"><circle cx="5" cy="5" r="5" fill="white"/>
<rect width="1" height="1"/></mask>)svg",
                 " clip=[path 00:10000,249000 c0:10000,251761 c0:7761,254000 84:5000,254000 c0:2239,254000 "
                 "c0:0,251761 84:0,249000 c0:0,246239 c0:2239,244000 84:5000,244000 c0:7761,244000 "
                 "c0:10000,246239 8c:10000,249000]"},
        // No fill paints nothing (no hole either, nor a black stroke);
        // hidden shapes neither.
        MaskCase{"unfilled_and_hidden", R"svg(<mask id="m"><rect width="10" height="10" fill="white"/>
<rect x="2" y="2" width="3" height="3" fill="none" stroke="black"/>
<rect x="2" y="2" width="3" height="3" visibility="hidden"/><rect width="20" height="1" fill="white"
display="none"/></mask>)svg",
                 kSquare},
        // A stroke shows as the region it covers: a line's open ends square
        // off, a polyline stays open.
        MaskCase{"stroked_line", R"svg(<mask id="m"><line x1="1" y1="5" x2="9" y2="5" stroke="white"
stroke-width="2" stroke-linecap="square"/></mask>)svg",
                 " clip=[path 00:1000,248000 44:9000,248000 44:9000,250000 44:1000,250000 4c:1000,248000 "
                 "00:1000,250000 44:0,250000 44:0,248000 44:1000,248000 4c:1000,250000 00:9000,248000 "
                 "44:10000,248000 44:10000,250000 44:9000,250000 4c:9000,248000]"},
        MaskCase{"stroked_polyline", R"svg(<mask id="m"><polyline points="1,1 9,1 9,9" fill="none"
stroke="white" stroke-width="2"/></mask>)svg",
                 // The stroke's pieces overlap a little where they join.
                 " clip=[path 00:1000,252000 44:9125,252000 44:9125,254000 44:1000,254000 4c:1000,252000 "
                 "00:8000,253125 44:8000,245000 44:10000,245000 44:10000,253125 4c:8000,253125 "
                 "00:10000,253000 44:10000,254000 44:9000,254000 44:9000,253000 4c:10000,253000]"},
        // Nothing that shows: the element goes.
        MaskCase{"all_black", R"svg(<mask id="m"><rect width="10" height="10"/></mask>)svg",
                 " clip=[] clips-all"},
        MaskCase{"no_content", R"svg(<mask id="m"/>)svg", " clip=[] clips-all"},
        MaskCase{"hidden_content", R"svg(<mask id="m"><rect width="10" height="10" fill="white"
visibility="hidden"/></mask>)svg",
                 " clip=[] clips-all"},
        // A picture the clip cannot stand for: the element is drawn whole.
        MaskCase{"picture", R"svg(<mask id="m"><rect width="10" height="10" fill="white"/>
<image width="10" height="10" xlink:href="a.png"/></mask>)svg",
                 ""},
        // In the content's box units the shapes lie on the element's box.
        MaskCase{"content_box_units", R"svg(<mask id="m" maskContentUnits="objectBoundingBox">
<rect x="0.5" width="0.5" height="1" fill="white"/></mask>)svg",
                 " clip=[path 04:5000,244000 44:10000,244000 44:10000,254000 4c:5000,254000]"},
        // The region clips what reaches past it.
        MaskCase{"region", R"svg(<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="5" height="10">
<rect width="20" height="20" fill="white"/></mask>)svg",
                 " clip=[path 04:0,234000 44:20000,234000 44:20000,254000 4c:0,254000 inside [rect 0,244000 "
                 "5000x10000]]"},
        // A use names its shape; one naming its own mask adds nothing.
        MaskCase{"use", R"svg(<defs><rect id="r" width="5" height="10" fill="white"/></defs>
<mask id="m"><use xlink:href="#r" x="5"/><use xlink:href="#m"/></mask>)svg",
                 " clip=[path 04:5000,244000 44:10000,244000 44:10000,254000 4c:5000,254000]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The element's own clip path clips inside the mask's (and its region's).
TEST(Masks, ClipInsideTheElementsOwnClipPath) {
    Read read(Doc(R"svg(<clipPath id="c"><rect width="8" height="10"/></clipPath>
<clipPath id="none"/>
<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="5" height="10"><rect width="20" height="20"
fill="#808080"/></mask>
<rect width="10" height="10" clip-path="url(#c)" mask="url(#m)"/>
<rect width="10" height="10" clip-path="url(#none)" mask="url(#m)"/>)svg"));
    const auto rects = read.canvas.Lines("rect");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], "rect 0,244000 10000x10000 fill=#000000 clip=[path 04:0,234000 44:20000,234000 "
                        "44:20000,254000 4c:0,254000 inside [rect 0,244000 5000x10000 inside [path "
                        "04:0,244000 44:8000,244000 44:8000,254000 4c:0,254000]]] mask=(0,244000 5000x10000 "
                        "rect 0,234000 20000x20000 fill=#808080) opacity=0.501961");
    // An element its own clip path hides stays hidden, at its own opacity.
    EXPECT_EQ(rects[1],
              "rect 0,244000 10000x10000 fill=#000000 clip=[] clips-all mask=(0,244000 5000x10000 "
              "rect 0,234000 20000x20000 fill=#808080)");
}

// A group's box is not known: its mask in box units clips by its shapes
// alone, and its level passes to what the group holds; content in box
// units, or a gradient's fountain, needs the box and goes.
TEST(Masks, OnAGroupGoWithoutTheirRegion) {
    Read read(Doc(R"svg(<mask id="m"><rect width="5" height="10" fill="#808080"/></mask>
<mask id="box" maskContentUnits="objectBoundingBox"><rect width="1" height="1" fill="white"/></mask>
<linearGradient id="g"><stop offset="0" stop-color="white"/></linearGradient>
<mask id="fade"><rect width="10" height="10" fill="url(#g)"/></mask>
<g mask="url(#m)"><rect width="10" height="10"/></g><g mask="url(#box)"><rect width="10" height="10"/></g>
<g mask="url(#fade)"><rect width="10" height="10"/></g>)svg"));
    const auto groups = read.canvas.Lines("group");
    ASSERT_EQ(groups.size(), 3u);
    const std::string group = "group [1000 0 0 -1000 0 254000] fill=#000000";
    EXPECT_EQ(groups[0], group + " clip=[path 04:0,244000 44:5000,244000 44:5000,254000 4c:0,254000] "
                                 "mask=(0,0 0x0 rect 0,244000 5000x10000 fill=#808080) opacity=0.501961");
    EXPECT_EQ(groups[1], group);
    EXPECT_EQ(groups[2], group);
    const auto rects = read.canvas.Lines("rect");
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], "rect 0,244000 10000x10000 fill=#000000 opacity=0.501961");
}

// Many shapes cost no more than linear work: black shapes past the budget
// for finding what they lie in are left out, the white ones all count.
TEST(Masks, ManyShapesStayBounded) {
    std::string content =
        R"svg(<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="254" height="254">)svg";
    constexpr int kShapes = 3000;
    for (int i = 0; i < kShapes; ++i) {
        const std::string at =
            " x=\"" + std::to_string(i % 50 * 5) + "\" y=\"" + std::to_string(i / 50 * 4) + "\"";
        content += "<rect" + at + " width=\"4\" height=\"3\" fill=\"white\"/><rect" + at +
                   " width=\"1\" height=\"1\"/>";
    }
    content += R"svg(</mask><rect width="254" height="254" mask="url(#m)"/>)svg";
    Read read(Doc(content));
    const auto rects = read.canvas.Lines("rect");
    ASSERT_EQ(rects.size(), 1u);
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = rects[0].find(what); at != std::string::npos; at = rects[0].find(what, at + 1)) ++n;
        return n;
    };
    // Each subpath opens with a move: the white squares, and some holes.
    const size_t moves = count(" 04:");
    EXPECT_GT(moves, static_cast<size_t>(kShapes) + 10);
    EXPECT_LT(moves, static_cast<size_t>(kShapes) * 2);
}


// Instances of instances in a mask count against the drawing's bound: ten
// uses of ten uses, eight deep, stop after the bound.
TEST(Masks, NestedInstancesMeetTheBound) {
    std::string content = R"svg(<defs><rect id="g0" width="1" height="1" fill="white"/>)svg";
    for (int level = 1; level <= 8; ++level) {
        content += "<g id=\"g" + std::to_string(level) + "\">";
        for (int i = 0; i < 10; ++i) content += "<use xlink:href=\"#g" + std::to_string(level - 1) + "\"/>";
        content += "</g>";
    }
    content += R"svg(</defs><mask id="m"><use xlink:href="#g8"/></mask><rect width="10" height="10"
mask="url(#m)"/>)svg";
    WReadLimits limits;
    limits.drawnAgain = 5000;
    Read read(Doc(content), limits);
    ASSERT_EQ(read.canvas.Lines("rect").size(), 1u);
    EXPECT_TRUE(read.reader.LimitsMet().drawnAgain);
}

}  // namespace

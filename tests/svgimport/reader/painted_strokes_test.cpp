// Strokes painted with a gradient or a pattern, read from SVG text and
// drawn on the stand-in host: the host's outline holds only a colour, so
// the region the stroke covers arrives as a filled object of its own, after
// the shape's fill, with the paint laid on the element's geometry box; and
// dashed strokes whose dashes the outline cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "canvas_fixtures.h"
#include "host/host_fonts.h"
#include "import_calls.h"
#include "reader_fixture.h"
#include "reader_scenes.h"

namespace {

using namespace SVG;
using namespace reader_test;
using host::import::ImportHost;

// The host's call log of the elements; `leftOut` receives what the canvas
// says it left out or drew otherwise; `dashes`, when given, bounds the
// dashes the canvas traces; `drawn`, when given, receives the number of
// objects drawn, and then no log is kept.
std::string ImportLog(const std::string& elements, std::vector<std::string>* leftOut = nullptr,
                      const WDashLimits* dashes = nullptr, uint64_t* drawn = nullptr) {
    host::StandInHost host{&import_test::NoModule};
    ImportHost import{host};
    // Counting the objects drawn needs no log.
    import.Log().SetRecording(drawn == nullptr);
    SvgDom dom(SceneDocument(elements));
    AttributeStyles styles;
    WParser reader(dom.Document(), &styles);
    EXPECT_TRUE(reader.Rooted()) << DescribeReadStatus(reader.Status());
    canvas_test::WithCanvas(
        host,
        [&](WCanvas_UDI& canvas) {
            if (dashes != nullptr) canvas.SetDashLimits(*dashes);
            EXPECT_EQ(reader.Parse(&canvas), 1);
            if (leftOut != nullptr) *leftOut = canvas.DescribeLeftOut();
        },
        &reader);
    if (drawn != nullptr) *drawn = import.Drawn();
    const auto balance = import.Balance();
    EXPECT_TRUE(balance.Balanced()) << balance.problems.front();
    return import.Log().Text();
}

// The number after `key` in `line`, or -1.
long long NumberAfter(const std::string& line, const std::string& key, size_t from = 0) {
    const size_t at = line.find(key, from);
    if (at == std::string::npos) return -1;
    return std::stoll(line.substr(at + key.size()));
}

// The lines of a log, their indentation taken off.
std::vector<std::string> LogLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) out.push_back(line.erase(0, line.find_first_not_of(' ')));
    return out;
}

// Each drawn object or clip of a log in short: the call, the fill's kind
// (a fountain with its type: 2.1 linear, 2.2 radial), the outline's kind,
// and "alpha" when it has a transparency; a run of equal ones (rings) is
// one, marked "(several)".
std::vector<std::string> Summary(const std::string& log) {
    std::vector<std::string> out;
    for (const std::string& line : LogLines(log)) {
        const std::string call = line.substr(0, line.find(' '));
        if (call == "PushClip" || call == "PopClip") {
            out.push_back(call);
            continue;
        }
        if (call != "Path" && call != "Rectangle" && call != "Ellipse") continue;
        std::string item = call + " fill=" + std::to_string(NumberAfter(line, "fill={kind="));
        if (NumberAfter(line, "fill={kind=") == svgf::kFillFountain)
            item += "." + std::to_string(NumberAfter(line, "type=", line.find("fill={kind=")));
        item += " outline=" + std::to_string(NumberAfter(line, "outline={kind="));
        if (line.find("transparency=null") == std::string::npos) item += " alpha";
        if (!out.empty() && (out.back() == item || out.back() == item + " (several)")) {
            out.back() = item + " (several)";
            continue;
        }
        out.push_back(item);
    }
    return out;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += item + "\n";
    return out;
}

// The lines of a log that draw an object of `call`.
std::vector<std::string> Calls(const std::string& log, const std::string& call) {
    std::vector<std::string> out;
    for (const std::string& line : LogLines(log)) {
        if (line.rfind(call + " ", 0) == 0) out.push_back(line);
    }
    return out;
}

const std::string kStops = R"svg(<stop offset="0" stop-color="#FF0000"/><stop offset="1" stop-color="#0000FF"/>)svg";

struct Case {
    const char* name;
    std::string svg;
    std::vector<std::string> summary;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class PaintedStroke : public ::testing::TestWithParam<Case> {};

TEST_P(PaintedStroke, ArrivesAsItsFilledRegion) {
    EXPECT_EQ(Joined(Summary(ImportLog(GetParam().svg))), Joined(GetParam().summary));
}

INSTANTIATE_TEST_SUITE_P(
    Paints, PaintedStroke,
    ::testing::Values(
        // The shape keeps its fill and loses its outline; the stroke's
        // region follows, filled with the gradient.
        Case{"linear_over_fill",
             "<linearGradient id=\"g\">" + kStops +
                 "</linearGradient><rect x=\"20\" y=\"20\" width=\"100\" height=\"60\" fill=\"#00FF00\" "
                 "stroke=\"url(#g)\" stroke-width=\"10\"/>",
             {"Rectangle fill=1 outline=1", "Path fill=2.1 outline=1"}},
        // Without a fill the shape itself is not drawn at all.
        Case{"radial_alone",
             "<radialGradient id=\"g\">" + kStops +
                 "</radialGradient><circle cx=\"90\" cy=\"90\" r=\"50\" fill=\"none\" stroke=\"url(#g)\" "
                 "stroke-width=\"12\"/>",
             {"Path fill=2.2 outline=1"}},
        Case{"pattern",
             R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="10" height="10"><rect width="5" height="5" fill="#000000"/></pattern>
<rect x="25" y="25" width="100" height="60" fill="none" stroke="url(#p)" stroke-width="10"/>)svg",
             {"Path fill=10 outline=1", "Rectangle fill=1 outline=1"}},
        // The stroke's opacity is the region's, the object's applies too;
        // the fill keeps its own.
        Case{"stroke_opacity",
             "<linearGradient id=\"g\">" + kStops +
                 "</linearGradient><rect x=\"20\" y=\"20\" width=\"100\" height=\"60\" fill=\"#00FF00\" "
                 "stroke=\"url(#g)\" stroke-width=\"10\" stroke-opacity=\"0.5\"/>",
             {"Rectangle fill=1 outline=1", "Path fill=2.1 outline=1 alpha"}},
        // An off-centre radial arrives as rings clipped to the region.
        Case{"radial_rings",
             "<radialGradient id=\"g\" fx=\"0.2\" fy=\"0.3\">" + kStops +
                 "</radialGradient><rect x=\"20\" y=\"20\" width=\"100\" height=\"100\" fill=\"none\" "
                 "stroke=\"url(#g)\" stroke-width=\"10\"/>",
             {"PushClip", "Path fill=1 outline=1 (several)", "PopClip"}},
        // A circle wider than half the box arrives as rings, as on a fill,
        // however far a mitred corner may reach past the box.
        Case{"wide_radial_rings",
             "<radialGradient id=\"g\" r=\"0.65\">" + kStops +
                 "</radialGradient><rect x=\"20\" y=\"20\" width=\"100\" height=\"100\" fill=\"none\" "
                 "stroke=\"url(#g)\" stroke-width=\"10\"/>",
             {"PushClip", "Path fill=1 outline=1 (several)", "PopClip"}},
        // References that paint nothing leave the stroke out, as before: one
        // naming nothing, one naming a shape, and a gradient in the units of
        // a box without height.
        Case{"paints_nothing",
             R"svg(<rect id="r" x="80" y="20" width="40" height="40" fill="#00FF00" stroke="url(#missing)" stroke-width="6"/>
<rect x="20" y="80" width="40" height="40" fill="#00FF00" stroke="url(#r)" stroke-width="6"/>
<linearGradient id="g">)svg" + kStops +
                 R"svg(</linearGradient><line x1="80" y1="100" x2="160" y2="100" stroke="url(#g)" stroke-width="6"/>)svg",
             {"Rectangle fill=1 outline=1 (several)", "Path fill=1 outline=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// In objectBoundingBox units the gradient spans the element's geometry,
// not the wider region of its stroke; the region reaches half the stroke
// width past the geometry.
TEST(PaintedStrokes, GradientSpansTheGeometryNotTheStroke) {
    const std::string log = ImportLog("<linearGradient id=\"g\">" + kStops +
                                      "</linearGradient><rect x=\"20\" y=\"20\" width=\"100\" height=\"60\" "
                                      "fill=\"none\" stroke=\"url(#g)\" stroke-width=\"10\"/>");
    const double unit = canvas_test::kUser;
    const std::vector<std::string> angles = Calls(log, "AngleOfPoints");
    ASSERT_EQ(angles.size(), 1u) << log;
    EXPECT_NEAR(NumberAfter(angles[0], "("), 20 * unit, 2);
    EXPECT_NEAR(NumberAfter(angles[0], ") (", angles[0].find(") (") + 3), 120 * unit, 2);
    const std::vector<std::string> paths = Calls(log, "Path");
    ASSERT_EQ(paths.size(), 1u) << log;
    EXPECT_NEAR(NumberAfter(paths[0], "box={left="), 15 * unit, 2);
    EXPECT_NEAR(NumberAfter(paths[0], "right=", paths[0].find("box={")), 125 * unit, 2);
}

// A repeated gradient is repeated over what the stroke covers, past the
// box it is laid on: the stroke's outer half shows more periods than the
// fill inside the box.
TEST(PaintedStrokes, RepeatedGradientReachesPastTheBox) {
    const std::string log = ImportLog(
        R"svg(<linearGradient id="g" x2="0.25" spreadMethod="repeat">)svg" + kStops +
        R"svg(</linearGradient><rect x="40" y="40" width="100" height="60" fill="url(#g)" stroke="url(#g)" stroke-width="30"/>)svg");
    const std::vector<std::string> paths = Calls(log, "Path");
    ASSERT_EQ(paths.size(), 2u) << log;
    EXPECT_GT(NumberAfter(paths[1], "stops="), NumberAfter(paths[0], "stops=")) << log;
}

// A dashed stroke's region covers its dashes: less than the solid one's,
// one piece a dash and corner.
TEST(PaintedStrokes, DashedStrokeCoversItsDashes) {
    const std::string gradient =
        "<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"20\" x2=\"160\">" + kStops +
        "</linearGradient>";
    const std::string line =
        R"svg(<line x1="20" y1="90" x2="160" y2="90" fill="none" stroke="url(#g)" stroke-width="10")svg";
    const std::vector<std::string> solid = Calls(ImportLog(gradient + line + "/>"), "Path");
    const std::vector<std::string> dashed =
        Calls(ImportLog(gradient + line + " stroke-dasharray=\"20 20\"/>"), "Path");
    ASSERT_EQ(solid.size(), 1u);
    ASSERT_EQ(dashed.size(), 1u);
    // 140 long in dashes of 20 and gaps of 20: four dashes, each a closed
    // piece of five points.
    EXPECT_EQ(NumberAfter(solid[0], "count="), 5);
    EXPECT_EQ(NumberAfter(dashed[0], "count="), 20);
}

// Dashes that leave the line's end bare do not shrink the box the fountain
// is laid on: a circle that fits the line's box keeps its radius.
TEST(PaintedStrokes, FountainSpansTheGeometryPastBareDashes) {
    const std::string log = ImportLog(
        R"svg(<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="90" cy="90" r="70">)svg" + kStops +
        R"svg(</radialGradient><line x1="20" y1="90" x2="160" y2="90" stroke="url(#g)" stroke-width="10" stroke-dasharray="20 30"/>)svg");
    const double unit = canvas_test::kUser;
    // The line's own (black, empty) fill, then its stroke's region.
    const std::vector<std::string> paths = Calls(log, "Path");
    ASSERT_EQ(paths.size(), 2u) << log;
    const std::string& region = paths[1];
    EXPECT_EQ(NumberAfter(region, "fill={kind="), svgf::kFillFountain) << log;
    EXPECT_EQ(NumberAfter(region, "pad="), 0) << log;
    EXPECT_NEAR(NumberAfter(region, "box={left="), 20 * unit, 2);
    EXPECT_NEAR(NumberAfter(region, "right=", region.find("box={")), 160 * unit, 2);
}

// The shapes of a pattern's tile are objects of their own: a gradient
// stroke inside the tile is drawn even while the filled shape's own stroke
// is drawn as its region.
TEST(PaintedStrokes, TileContentKeepsItsPaintedStrokes) {
    const std::string log = ImportLog(
        "<linearGradient id=\"g\">" + kStops +
        R"svg(</linearGradient><pattern id="p" patternUnits="userSpaceOnUse" width="40" height="40">
<rect x="10" y="10" width="20" height="20" fill="none" stroke="url(#g)" stroke-width="4"/></pattern>
<rect x="40" y="40" width="120" height="120" fill="url(#p)" stroke="url(#g)" stroke-width="6"/>)svg");
    const std::vector<std::string> paths = Calls(log, "Path");
    size_t fountains = 0;
    for (const std::string& path : paths) fountains += NumberAfter(path, "fill={kind=") == svgf::kFillFountain;
    EXPECT_EQ(fountains, 2u) << log;
}

// A turned pattern whose content is stroked and filled with the pattern
// itself: drawn cell by cell, and inside a cell the pattern paints nothing.
TEST(PaintedStrokes, ATurnedPatternInsideItsOwnCellEnds) {
    const std::string log = ImportLog(
        R"svg(<pattern id="p" patternUnits="userSpaceOnUse" width="40" height="40" patternTransform="rotate(30)">
<rect x="5" y="5" width="20" height="20" fill="url(#p)" stroke="url(#p)" stroke-width="4"/><circle cx="30" cy="30" r="5" fill="#0000FF"/></pattern>
<rect x="20" y="20" width="100" height="100" fill="none" stroke="url(#p)" stroke-width="10"/>)svg");
    size_t circles = 0, tiles = 0;
    for (const std::string& path : Calls(log, "Path")) {
        circles += path.find("rgb=#0000FF") != std::string::npos;
        tiles += NumberAfter(path, "fill={kind=") == svgf::kFillPatternTile;
    }
    EXPECT_GT(circles, 0u) << "the cells' content is drawn";
    EXPECT_EQ(tiles, 0u) << log;
}

// Dashes the host's outline cannot hold (finer than half the line's width,
// or of a text or a masked shape, where no region is drawn) never go as
// another pattern: as their region where it is traced, else as the line at
// the share of it they cover (equal dashes and gaps with butt caps half
// of it, round caps that close the gaps all of it), which the canvas says.
struct DashCase {
    const char* name;
    std::string svg;
    // Each object drawn with an outline: its call, outline kind, the
    // record's dashes and its transparency level ("-" for none).
    std::vector<std::string> outlines;
    bool told;
};

std::ostream& operator<<(std::ostream& out, const DashCase& c) {
    return out << c.name;
}

std::vector<std::string> Outlines(const std::string& log) {
    std::vector<std::string> out;
    for (const std::string& line : LogLines(log)) {
        const long long kind = NumberAfter(line, "outline={kind=");
        if (kind < 0 || kind == svgf::kOutlineNone) continue;
        std::string item = line.substr(0, line.find(' ')) + " outline=" + std::to_string(kind);
        const size_t dashes = line.find(" dashes=");
        if (dashes != std::string::npos) item += line.substr(dashes, line.find(']', dashes) + 1 - dashes);
        const size_t start = line.find("start=", line.find("transparency={"));
        item += start != std::string::npos && line.find("transparency=null") == std::string::npos
                    ? " " + line.substr(start, line.find(' ', start) - start)
                    : " -";
        out.push_back(item);
    }
    return out;
}

class DashedStroke : public ::testing::TestWithParam<DashCase> {};

TEST_P(DashedStroke, GoesAsItsDashesTheirRegionOrTheLine) {
    const auto& outlines = GetParam().outlines;
    const bool drawsText = std::any_of(outlines.begin(), outlines.end(),
                                       [](const std::string& o) { return o.rfind("Text ", 0) == 0; });
    if (drawsText && host::MakeHostFonts() == nullptr)
        GTEST_SKIP() << "this build's host has no fonts to lay text out with";
    std::vector<std::string> leftOut;
    const std::string log = ImportLog(GetParam().svg, &leftOut);
    EXPECT_EQ(Joined(Outlines(log)), Joined(GetParam().outlines)) << log;
    bool told = false;
    for (const std::string& line : leftOut) told = told || line.find("dashed stroke") != std::string::npos;
    EXPECT_EQ(told, GetParam().told);
}

const std::string kLine =
    R"svg(<line x1="5" y1="90" x2="175" y2="90" fill="none" stroke="#000000" stroke-width="2")svg";

INSTANTIATE_TEST_SUITE_P(
    Dashes, DashedStroke,
    ::testing::Values(
        DashCase{"whole_widths",
                 kLine + R"svg( stroke-dasharray="4 2"/>)svg",
                 {"Path outline=4 dashes=2:[2 1] -"},
                 false},
        // 1700 dashes: their region, filled.
        DashCase{"traced", kLine + R"svg( stroke-dasharray="0.1"/>)svg", {}, false},
        // 34,000 dashes, past what is traced.
        DashCase{"past_tracing",
                 kLine + R"svg( stroke-dasharray="0.005"/>)svg",
                 {"Path outline=2 start=49.80392157"},
                 true},
        DashCase{"past_tracing_translucent",
                 kLine + R"svg( stroke-dasharray="0.005" stroke-opacity="0.5"/>)svg",
                 {"Path outline=2 start=74.90196078"},
                 true},
        DashCase{"past_tracing_round_caps",
                 kLine + R"svg( stroke-dasharray="0.005" stroke-linecap="round"/>)svg",
                 {"Path outline=2 -"},
                 true},
        DashCase{
            "text",
            R"svg(<text x="20" y="90" font-size="40" fill="none" stroke="#000000" stroke-width="4" stroke-dasharray="1">Dash</text>)svg",
            {"Text outline=2 start=49.80392157"},
            true},
        DashCase{
            "masked",
            "<linearGradient id=\"g\">" + kStops +
                R"svg(</linearGradient><mask id="m"><rect width="180" height="180" fill="url(#g)"/></mask>
<rect x="20" y="20" width="140" height="140" fill="none" stroke="#000000" stroke-width="2" stroke-dasharray="0.5" mask="url(#m)"/>)svg",
            {"Path outline=2 start=0"},
            true}),
    [](const auto& info) { return std::string(info.param.name); });

// Dashes less than half a pixel apart are traced within one budget for
// the document. Once a stroke of them does not fit in what is left, it and
// every later such stroke go as their lines at the share the dashes cover
// (a gradient's as its line's region, filled at that share), one whose
// dashes the host's outline holds as that outline; the canvas tells it
// once, with how many. Dashes further apart are traced all the same.
TEST(DashBudget, PastItFineDashesGoAsTheirLines) {
    // 850 dashes 0.1 long, 0.21 pixels apart, each two points and a
    // region of five: 5,952 points.
    const std::string fine = kLine + R"svg( stroke-dasharray="0.1"/>)svg";
    const std::string gradientFine =
        "<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x1=\"5\" x2=\"175\">" + kStops +
        "</linearGradient>" + R"svg(<line x1="5" y1="120" x2="175" y2="120" fill="none" stroke="url(#g)" stroke-width="2" stroke-dasharray="0.1"/>)svg";
    // Fine dashes the host's outline holds (a line as thin), traced only
    // for a corner the host's miter limit cuts.
    const std::string mitred =
        R"svg(<polyline points="20,150 160,150 20,120" fill="none" stroke="#000000" stroke-width="0.1" stroke-miterlimit="10" stroke-dasharray="0.1 0.1"/>)svg";
    // Dashes 0.85 pixels apart: their region, budget or none.
    const std::string apart =
        R"svg(<line x1="5" y1="60" x2="175" y2="60" fill="none" stroke="#000000" stroke-width="2" stroke-dasharray="0.4"/>)svg";
    const WDashLimits limits{8000};
    std::vector<std::string> leftOut;
    const std::string log = ImportLog(fine + fine + gradientFine + mitred + apart, &leftOut, &limits);
    EXPECT_EQ(Joined(Outlines(log)),
              Joined({"Path outline=2 start=49.80392157", "Path outline=4 dashes=2:[1 1] -"}))
        << log;
    // The first line's dashes, then the gradient's line at half strength.
    EXPECT_EQ(Joined(Summary(log)),
              Joined({"Path fill=1 outline=1", "Path fill=0 outline=2 alpha", "Path fill=2.1 outline=1 alpha",
                      "Path fill=0 outline=4", "Path fill=1 outline=1"}))
        << log;
    const std::vector<std::string> paths = Calls(log, "Path");
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_NE(paths[2].find(" start=49.80392157 "), std::string::npos) << paths[2];
    EXPECT_EQ(Joined(leftOut),
              Joined({"dashes too fine for the host's outline, less than half a pixel apart, were "
                      "traced up to 8000 points in all: past them 2 dashed strokes went as their "
                      "solid lines, at the share of the line the dashes cover"}));
}

// Dashes a pixel or more apart are traced whole however many there are: a
// drawing of 480 lines across the page, dashed as charts are, with round
// dots a pixel apart on most of them, traces some 4,300,000 points (more
// than the fine dashes' budget) and draws every line as its dashes.
TEST(DashBudget, AnOrdinaryDrawingIsDrawnWhole) {
    const char* const patterns[][3] = {{"0.5 0.5", "2", "round"},
                                       {"0.5 0.5", "1", "round"},
                                       {"2 2", "4", "butt"},
                                       {"10 5 2 5", "10", "square"}};
    std::string elements;
    for (int i = 0; i < 480; ++i) {
        const char* const* pattern = patterns[i % 8 < 6 ? i % 2 : i % 8 - 4];
        const std::string y = std::to_string(i * 0.375);
        elements += "<line x1=\"0\" y1=\"" + y + "\" x2=\"180\" y2=\"" + std::to_string(180 - i * 0.375) +
                    "\" fill=\"none\" stroke=\"#000000\" stroke-dasharray=\"" + pattern[0] +
                    "\" stroke-width=\"" + pattern[1] + "\" stroke-linecap=\"" + pattern[2] + "\"/>";
    }
    std::vector<std::string> leftOut;
    uint64_t drawn = 0;
    ImportLog(elements, &leftOut, nullptr, &drawn);
    EXPECT_TRUE(leftOut.empty()) << Joined(leftOut);
    EXPECT_EQ(drawn, 480u);
}

// Elements that draw no fine dashes add nothing to their budget: of 20
// lines of dashes 0.1 long, 5 fit in a budget of 30,000 points, however
// many empty groups come before them.
TEST(DashBudget, EmptyElementsGrantNothing) {
    std::string lines;
    for (int i = 0; i < 20; ++i) {
        const std::string y = std::to_string(5 + i * 8);
        lines += "<line x1=\"5\" y1=\"" + y + "\" x2=\"175\" y2=\"" + y +
                 "\" fill=\"none\" stroke=\"#000000\" stroke-dasharray=\"0.1\"/>";
    }
    std::string groups;
    for (int i = 0; i < 2000; ++i) groups += "<g/>";
    const WDashLimits limits{30000};
    for (const std::string& padding : {std::string(), groups}) {
        std::vector<std::string> leftOut;
        ImportLog(padding + lines, &leftOut, &limits);
        EXPECT_EQ(
            Joined(leftOut),
            Joined(
                {"dashes too fine for the host's outline, less than half a pixel apart, were traced up to "
                 "30000 points in all: past them 15 dashed strokes went as their solid lines, at the share "
                 "of the line the dashes cover"}))
            << padding.size() << " bytes of groups";
    }
}

// An ordinary document never reaches the budget: 10^4 elements, dashed
// strokes of usual patterns (the host's outline holds them) and one in ten
// with dashes finer than half its width (traced), import alike with the
// budget and without.
TEST(DashBudget, AnOrdinaryDocumentNeverReachesIt) {
    std::string elements;
    for (int i = 0; i < 10000; ++i) {
        const std::string x = std::to_string(i % 100 * 1.8), y = std::to_string(i / 100 * 1.8);
        switch (i % 10) {
            case 0:
                elements += "<line x1=\"" + x + "\" y1=\"" + y + "\" x2=\"" + x + "\" y2=\"" +
                            std::to_string(i / 100 * 1.8 + 150) +
                            "\" stroke=\"#000000\" stroke-width=\"3\" stroke-dasharray=\"1 2\"/>";
                break;
            case 1:
            case 2:
                elements += "<rect x=\"" + x + "\" y=\"" + y +
                            "\" width=\"20\" height=\"10\" fill=\"none\" stroke=\"#0000FF\" stroke-dasharray=\"6 3\"/>";
                break;
            case 3:
            case 4:
                elements += "<circle cx=\"" + x + "\" cy=\"" + y +
                            "\" r=\"5\" fill=\"#FFFF00\" stroke=\"#000000\" stroke-width=\"2\" "
                            "stroke-linecap=\"round\" stroke-dasharray=\"2 2\"/>";
                break;
            default:
                elements += "<path d=\"M" + x + " " + y + " l30 10 l-10 20\" fill=\"none\" stroke=\"#FF0000\" "
                            "stroke-dasharray=\"8 4 2 4\"/>";
        }
    }
    std::vector<std::string> leftOut, leftOutUnbounded;
    const WDashLimits unbounded{INFINITY, 0};
    const std::string log = ImportLog(elements, &leftOut);
    EXPECT_EQ(log, ImportLog(elements, &leftOutUnbounded, &unbounded));
    EXPECT_EQ(leftOut, leftOutUnbounded);
    EXPECT_TRUE(leftOut.empty()) << Joined(leftOut);
    // The fine dashes went as their regions.
    size_t regions = 0;
    for (const std::string& item : Summary(log)) regions += item.rfind("Path fill=1 outline=1", 0) == 0;
    EXPECT_GE(regions, 1000u);
}

}  // namespace

// The stand-in host's import side, driven by calls made as the module's
// canvas makes them: the call log and the description of a small scene
// (golden files), the description read back, the balance checks, pattern
// tiles drawn through the module's callback, links, deep nesting and long
// paths, and the services that need no fonts or images.
#include "host/import/import_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "golden.h"
#include "host/drawing_reader.h"
#include "import_calls.h"

namespace {

using host::import::ImportHost;
using namespace import_test;
namespace import_node = svgf::import_node;

constexpr int32_t kInch = 254000;

class ImportHostTest : public ::testing::Test {
  protected:
    host::StandInHost host{&NoModule};
    ImportHost import{host};
    ModuleCalls calls{import};

    // Wraps f in a callable that returns 0 and hands it to host.Report, the same pattern the tests
    // without this fixture write out by hand; f is captured by reference, so it may write the
    // test's locals.
    template <typename F>
    void AsModule(F&& f) {
        host.Report([&] {
            f();
            return 0;
        });
    }

    // Parses the import side's description. On failure it records a non-fatal failure with the
    // reader's error and the whole text, and returns an empty Drawing, so later ASSERTs on sizes
    // or at() calls stop the test instead of reading garbage.
    host::Drawing ReadBack() {
        const host::DrawingResult read = host::ReadDrawing(import.Description());
        EXPECT_TRUE(read) << read.error.Describe("description") << "\n" << import.Description();
        return read ? *read.drawing : host::Drawing{};
    }
};

// What the module's canvas installs with the host: a record whose callback
// draws a pattern tile, here a square filling the tile (and, for `nested`
// tiles, a second square with a pattern fill of its own).
struct Tile {
    // The calls object the callback draws through, which is the test fixture's own.
    ModuleCalls* calls;
    // Side of the grey square, and twice the side of the nested tile's pattern.
    int32_t size;
    // Adds a second square filled with a pattern of half this size, drawn through the same
    // callback with a separate Tile.
    bool nested = false;
    // Makes the inner pattern's argument this same Tile, so each drawing of the tile asks for
    // another one until the import side's nesting limit stops it.
    bool endless = false;
};

// The argument is the Tile pointer given to PatternFill; null draws nothing and returns 0. For
// size 20000 with nested set, it draws a 20000 square at (1000, 2000), then a square whose pattern
// is 10000 wide with box {0, 10000, 10000, 0}. That inner tile's own call draws a 10000 square at
// (1000, 2000), which the pattern test reads back unshifted.
int32_t SVGF_CALL DrawTileCallback(svgf::HostHandle target, uintptr_t argument, uintptr_t) {
    const Tile* tile = reinterpret_cast<const Tile*>(argument);
    if (tile == nullptr) return 0;
    const Attributes grey(UniformFill(200, 200, 200));
    tile->calls->Rectangle(target, grey, 1000, 2000, tile->size, tile->size);
    if (tile->nested || tile->endless) {
        // Static, so the pointer put in the inner pattern still points at a live Tile after this
        // call returns; each call with nesting overwrites it.
        static Tile inner;
        inner = Tile{tile->calls, tile->size / 2, false, tile->endless};
        const Attributes patterned(PatternFill(tile->endless ? tile : &inner, inner.size, inner.size,
                                               HostRect{0, inner.size, inner.size, 0}));
        tile->calls->Rectangle(target, patterned, 1000, 2000, tile->size, tile->size);
    }
    return 1;
}

// The record the module installs with Exchange: this callback, with all four extra words zero.
const svgf::HostCallbackRecord kModuleRecord{&DrawTileCallback, {0, 0, 0, 0}};

// A group holding a clip with a rectangle and a transparent ellipse, and a
// linked path with a curve, closed; the callback record exchanged around it.
void PlayScene(const ModuleCalls& calls) {
    // Exchange installs the module's record and stores the one it replaced in saved. The closing
    // Exchange puts it back; without that, the balance check reports "was not restored".
    const svgf::HostHandle h = calls.Handle();
    svgf::HostCallbackRecord saved{};
    calls.Exchange(h, kModuleRecord, &saved);
    calls.BeginGroup(h);
    calls.PushClip(h, RectangleClip(0, 0, 200000, 200000));
    // Outline width 2540, black, with the 1 and 2 that read back as cap and join.
    const Attributes red(UniformFill(255, 0, 0), Outline(true, 2540, Rgb(0, 0, 0), 1, 2));
    // Lower-left corner (25400, 127000), 76200 by 50800; read back as a centre of x + w/2, y +
    // h/2.
    calls.Rectangle(h, red, 25400, 127000, 76200, 50800);
    Attributes blue(UniformFill(0, 0, 255));
    // The read-back test expects a transparency start of 49.8, which equals (255 − 128) / 255 ×
    // 100.
    blue.Uniform(128);
    // Centre (177800, 177800), radii 50800 and 25400, so width and height come back doubled. The
    // ellipse's far edges, 228600 and 203200, set the page's right and top.
    calls.Ellipse(h, blue, 177800, 177800, 50800, 25400);
    calls.PopClip(h);
    Attributes green(UniformFill(0, 128, 0));
    green.Link(u"https://example.org/a");
    // The first kind byte is 0x00, not a move flag, yet it reads back as node kMove; the two
    // controls and the closing curve end make one closed Bézier.
    calls.Path(h, green, {{25400, 25400}, {127000, 25400}, {150000, 50000}, {100000, 100000}, {25400, 25400}},
               {0x00, import_node::kLine, import_node::kControl, import_node::kControl,
                import_node::kCurveEnd | import_node::kClose});
    calls.EndGroup(h);
    svgf::HostCallbackRecord ignored{};
    calls.Exchange(h, saved, &ignored);
}

TEST_F(ImportHostTest, ASceneGivesItsLogAndDescription) {
    AsModule([&] { PlayScene(calls); });
    EXPECT_TRUE(import.Balance().Balanced());
    // The message after << is only evaluated when the check fails, so front() is only reached on a
    // non-empty list.
    EXPECT_TRUE(import.Warnings().empty()) << import.Warnings().front();
    testsupport::ExpectGolden("import/scene.log", import.Log().Text());
    testsupport::ExpectGolden("import/scene.json", import.Description());
}

// A host run for a user keeps no logs and lets finished top-level objects
// wait in a file: the description is the same, also when it is asked for
// while the drawing goes on.
TEST(ImportHostForAUser, GivesTheSameDescriptionAsATestsHost) {
    // Each mode gets a fresh host and import side. In user mode both logs stop recording and
    // finished top-level objects spill to a file, which must not change any description.
    const auto describe = [](bool forAUser) {
        host::StandInHost host{&NoModule};
        ImportHost import{host};
        const ModuleCalls calls{import};
        if (forAUser) {
            host.Log().SetRecording(false);
            import.Log().SetRecording(false);
            import.SetSpilling(true);
        }
        std::vector<std::string> descriptions;
        // Two rounds, each asking for the description after it, so the second round checks a
        // description taken while the drawing goes on. The extra rectangle's blue, 255 then 254,
        // makes the rounds differ.
        for (int round = 0; round < 2; ++round) {
            host.Report([&] {
                PlayScene(calls);
                calls.Rectangle(calls.Handle(), Attributes(UniformFill(0, 0, 255 - round)), 1000, 2000, 3000, 4000);
                return 0;
            });
            descriptions.push_back(import.Description());
        }
        EXPECT_TRUE(import.Balance().Balanced());
        // The log is empty exactly when recording was turned off.
        EXPECT_EQ(import.Log().Lines().empty(), forAUser);
        return descriptions;
    };
    EXPECT_EQ(describe(true), describe(false));
}

TEST_F(ImportHostTest, TheDescriptionReadsBackAsDrawn) {
    AsModule([&] { PlayScene(calls); });
    const host::Drawing drawing = ReadBack();
    // The page runs from the origin to the right and top of what was drawn.
    EXPECT_EQ(drawing.page.left, 0);
    EXPECT_EQ(drawing.page.bottom, 0);
    EXPECT_EQ(drawing.page.right, 228600);
    EXPECT_EQ(drawing.page.top, 203200);
    ASSERT_EQ(drawing.layers.size(), 1u);
    ASSERT_EQ(drawing.layers[0].objects.size(), 1u);
    const host::DrawingObject& group = drawing.layers[0].objects[0];
    ASSERT_EQ(group.kind, host::ObjectKind::kGroup);
    ASSERT_EQ(group.objects.size(), 2u);

    const host::DrawingObject& clip = group.objects[0];
    ASSERT_EQ(clip.kind, host::ObjectKind::kClip);
    EXPECT_EQ(clip.clipKind, 3);
    EXPECT_EQ(clip.clipRect.right, 200000);
    EXPECT_EQ(clip.clipRect.top, 200000);
    ASSERT_EQ(clip.objects.size(), 2u);
    const host::DrawingObject& rect = clip.objects[0];
    EXPECT_EQ(rect.kind, host::ObjectKind::kRectangle);
    // 25400 + 76200/2 and 127000 + 50800/2.
    EXPECT_EQ(rect.centre.x, 25400 + 38100);
    EXPECT_EQ(rect.centre.y, 127000 + 25400);
    EXPECT_EQ(rect.width, 76200);
    EXPECT_EQ(rect.style.outline->width, 2540);
    EXPECT_EQ(rect.style.outline->cap, 1);
    EXPECT_EQ(rect.style.outline->join, 2);
    const host::DrawingObject& ellipse = clip.objects[1];
    EXPECT_EQ(ellipse.kind, host::ObjectKind::kEllipse);
    // Twice the radii passed to Ellipse.
    EXPECT_EQ(ellipse.width, 101600);
    EXPECT_EQ(ellipse.height, 50800);
    ASSERT_TRUE(ellipse.style.transparency);
    EXPECT_NEAR(ellipse.style.transparency->start, 49.8, 0.01);

    const host::DrawingObject& link = group.objects[1];
    ASSERT_EQ(link.kind, host::ObjectKind::kLink);
    EXPECT_EQ(link.link->url, "https://example.org/a");
    // The linked path is the single child of the link object, not a sibling of it.
    const host::DrawingObject& path = link.objects.at(0);
    ASSERT_EQ(path.kind, host::ObjectKind::kPath);
    ASSERT_EQ(path.points.size(), 5u);
    EXPECT_EQ(path.points[3].x, 100000);
    const std::vector<uint8_t> expected{svgf::node::kMove, svgf::node::kLine, svgf::node::kControl,
                                        svgf::node::kControl, svgf::node::kCurveEnd | svgf::node::kClose};
    EXPECT_EQ(path.nodeTypes, expected);
}

// name becomes the test's suffix, play makes the unbalanced calls, and problem is a substring
// expected in the first reported problem.
struct Unbalanced {
    const char* name;
    std::function<void(const ModuleCalls&)> play;
    const char* problem;
};

// Each row runs with a fresh fixture, so one row's leftovers never reach another.
class ImportBalance : public ImportHostTest, public ::testing::WithParamInterface<Unbalanced> {};

TEST_P(ImportBalance, IsReported) {
    AsModule([&] { GetParam().play(calls); });
    const auto balance = import.Balance();
    ASSERT_FALSE(balance.Balanced());
    EXPECT_NE(balance.problems.front().find(GetParam().problem), std::string::npos) << balance.problems.front();
    // What was drawn is still described.
    ReadBack();
}

// Two rows leave something open, two end what was never begun or end it across an open clip, one
// keeps the module's record installed, and one draws on handle 77, which the import side never
// gave out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportBalance,
    ::testing::Values(
        Unbalanced{"GroupLeftOpen", [](const ModuleCalls& c) { c.BeginGroup(c.Handle()); }, "groups were not ended"},
        Unbalanced{"ClipLeftPushed", [](const ModuleCalls& c) { c.PushClip(c.Handle(), RectangleClip(0, 0, 9, 9)); },
                   "clips were not popped"},
        Unbalanced{"EndWithoutBegin", [](const ModuleCalls& c) { c.EndGroup(c.Handle()); }, "with none open"},
        Unbalanced{"EndAcrossAClip",
                   [](const ModuleCalls& c) {
                       c.BeginGroup(c.Handle());
                       c.PushClip(c.Handle(), RectangleClip(0, 0, 9, 9));
                       c.EndGroup(c.Handle());
                   },
                   "while a clip is open inside it"},
        Unbalanced{"CallbackNotRestored",
                   [](const ModuleCalls& c) {
                       svgf::HostCallbackRecord saved{};
                       c.Exchange(c.Handle(), kModuleRecord, &saved);
                   },
                   "was not restored"},
        Unbalanced{"ForeignHandle", [](const ModuleCalls& c) { c.BeginGroup(77); }, "which is not a drawing"}),
    [](const auto& info) { return std::string(info.param.name); });

// A rectangle filled with the tile's pattern, the module's callback record
// installed around it.
void DrawPatterned(const ModuleCalls& calls, const Tile& tile, HostRect box) {
    // Installs the module's record, fills a 100000 square with the tile's pattern, then puts the
    // earlier record back, so the balance stays whole.
    svgf::HostCallbackRecord saved{};
    calls.Exchange(calls.Handle(), kModuleRecord, &saved);
    const Attributes patterned(PatternFill(&tile, tile.size, tile.size, box));
    calls.Rectangle(calls.Handle(), patterned, 0, 0, 100000, 100000);
    calls.Exchange(calls.Handle(), saved, &saved);
}

TEST_F(ImportHostTest, PatternTilesAreDrawnThroughTheModulesCallback) {
    Tile tile{&calls, 20000, true};
    // The tile's box has its lower-left corner at (1000, 2000): the tile's
    // objects are moved to start at (0, 0).
    AsModule([&] { DrawPatterned(calls, tile, HostRect{1000, 22000, 21000, 2000}); });
    EXPECT_TRUE(import.Balance().Balanced());
    const host::Drawing drawing = ReadBack();
    const host::DrawingObject& rect = drawing.layers.at(0).objects.at(0);
    ASSERT_EQ(rect.style.fill->kind, svgf::kFillPatternFirst);
    EXPECT_EQ(rect.style.fill->pattern.width, 20000);
    // Pattern tile numbers in the read-back drawing start at 1, so number n is tiles[n − 1].
    const auto& outer = drawing.tiles.at(rect.style.fill->pattern.tile - 1);
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[0].box.left, 0);
    EXPECT_EQ(outer[0].box.bottom, 0);
    // The nested tile, drawn while the outer one was.
    ASSERT_EQ(outer[1].style.fill->kind, svgf::kFillPatternFirst);
    const auto& inner = drawing.tiles.at(outer[1].style.fill->pattern.tile - 1);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].width, 10000);
    // The inner pattern's box has its lower-left corner at (0, 0), so nothing shifts and the
    // square keeps its x of 1000.
    EXPECT_EQ(inner[0].box.left, 1000);  // that tile's box starts at (0, 0)

    const std::string log = import.Log().Text();
    // The log line for the tile's drawing names the handle it was drawn for and the target handle
    // the callback drew on.
    EXPECT_NE(log.find("  DrawTile handle=0x10001 target=0x10002"), std::string::npos) << log;
}

// A tile box at the low end of the coordinates' range (a pattern tile
// thousands of times its object's size) cannot move to 0: its objects go as
// far as the range lets them, and no offset overflows.
TEST_F(ImportHostTest, ATileBoxAtTheRangesEndMovesItsObjectsAsFarAsTheRangeGoes) {
    Tile tile{&calls, 20000};
    // Moving the square at (1000, 2000) down to the box's lower-left corner would need an offset
    // of 1000 − INT32_MIN, which does not fit in int32_t.
    AsModule([&] { DrawPatterned(calls, tile, HostRect{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}); });
    EXPECT_TRUE(import.Balance().Balanced());
    const host::Drawing drawing = ReadBack();
    const host::DrawingObject& rect = drawing.layers.at(0).objects.at(0);
    ASSERT_EQ(rect.style.fill->kind, svgf::kFillPatternFirst);
    const auto& objects = drawing.tiles.at(rect.style.fill->pattern.tile - 1);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].box.left, INT32_MAX - 1);  // the reader's bound
    EXPECT_EQ(objects[0].box.bottom, INT32_MAX - 1);
}

TEST_F(ImportHostTest, APatternUsingItselfEndsAtTheNestingLimit) {
    // endless: every drawing of this tile asks for the same tile again.
    Tile tile{&calls, 40000, false, true};
    AsModule([&] { DrawPatterned(calls, tile, HostRect{0, 40000, 40000, 0}); });
    EXPECT_TRUE(import.Balance().Balanced());
    ASSERT_FALSE(import.Warnings().empty());
    EXPECT_EQ(import.Warnings().back(), "a pattern tile nested too deep was left empty");
    const host::Drawing drawing = ReadBack();
    // Each nesting's fill has its tile; the one past the limit is empty.
    ASSERT_EQ(drawing.tiles.size(), size_t(host::import::kMaxTileNesting + 1));
    EXPECT_EQ(std::count_if(drawing.tiles.begin(), drawing.tiles.end(), [](const auto& t) { return t.empty(); }), 1);
}

// Every kind of shape writes its pattern tiles in place, nested ones
// within them: a rectangle, an ellipse, a path of one run, and a path of
// three runs (each run repeats the tile, drawn once).
struct CountedTile {
    // Its first member is the Tile, but the counting callback swaps the argument explicitly rather
    // than relying on that layout.
    Tile tile;
    // Incremented only for drawings whose argument is this record itself.
    int drawn = 0;
};

// The tile whose drawings are counted; the tiles nested in it are drawn
// through the same callback with arguments of their own.
CountedTile* g_counted = nullptr;

// Counts the drawings of the registered record and then hands the callback its Tile. Nested tiles
// come with the static inner Tile's address, which does not match, so they pass through uncounted.
int32_t SVGF_CALL CountingTileCallback(svgf::HostHandle target, uintptr_t argument, uintptr_t value) {
    if (g_counted != nullptr && argument == reinterpret_cast<uintptr_t>(g_counted)) {
        ++g_counted->drawn;
        argument = reinterpret_cast<uintptr_t>(&g_counted->tile);
    }
    return DrawTileCallback(target, argument, value);
}

struct ShapeRow {
    const char* name;
    std::function<void(const ModuleCalls&, const Attributes&)> draw;
    // Expected number of top-level objects; the long path's three runs come back as three.
    size_t objects;
};

class PatternedShape : public ImportHostTest, public ::testing::WithParamInterface<ShapeRow> {};

TEST_P(PatternedShape, WritesItsNestedTilesInPlace) {
    // A nested tile, so every outer tile should hold two squares and every inner tile one.
    CountedTile counted{Tile{&calls, 20000, true}};
    g_counted = &counted;
    AsModule([&] {
        svgf::HostCallbackRecord saved{};
        calls.Exchange(calls.Handle(), svgf::HostCallbackRecord{&CountingTileCallback, {0, 0, 0, 0}}, &saved);
        // The same tile as a transparency, after the fill and an outline.
        Attributes patterned(PatternFill(&counted, 20000, 20000, HostRect{0, 20000, 20000, 0}), Outline(true, 100));
        // An import transparency whose fill is the same pattern as the shape's fill, wired into
        // the record the helper passes, so both fill and transparency use the one counted tile.
        patterned.transparency.type = svgf::kTransparencyImport;
        patterned.transparency.fill = &patterned.fill;
        patterned.record.transparency = reinterpret_cast<const svgf::HostTransparency*>(&patterned.transparency);
        GetParam().draw(calls, patterned);
        calls.Exchange(calls.Handle(), saved, &saved);
    });
    // Cleared before any check can stop the test, so the callback stops matching a record that
    // goes out of scope.
    g_counted = nullptr;
    EXPECT_TRUE(import.Balance().Balanced());
    // Two, even for the three-run path: the tile is drawn once for the fill and once for the
    // transparency, and each run repeats what was drawn.
    EXPECT_EQ(counted.drawn, 2);  // the fill's and the transparency's
    const host::Drawing drawing = ReadBack();
    const auto& objects = drawing.layers.at(0).objects;
    ASSERT_EQ(objects.size(), GetParam().objects);
    for (const host::DrawingObject& object : objects) {
        for (const auto* pattern : {&object.style.fill->pattern, &object.style.transparency->pattern}) {
            const auto& outer = drawing.tiles.at(pattern->tile - 1);
            ASSERT_EQ(outer.size(), 2u);
            ASSERT_EQ(outer[1].style.fill->kind, svgf::kFillPatternFirst);
            EXPECT_EQ(drawing.tiles.at(outer[1].style.fill->pattern.tile - 1).size(), 1u);
        }
        ASSERT_TRUE(object.style.outline.has_value());
    }
}

// Three subpaths of 40000 points, each at y = s × 1000. No two fit together in one described path
// (80000 is more than the 65535 points a piece holds in the long-subpath test), so the path reads
// back as three objects.
std::vector<HostPoint> LongPathPoints(std::vector<uint8_t>& kinds) {
    std::vector<HostPoint> points;
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 40000; ++i) {
            points.push_back({i, s * 1000});
            kinds.push_back(i == 0 ? import_node::kMove : import_node::kLine);
        }
    }
    return points;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PatternedShape,
    ::testing::Values(
        ShapeRow{"Rectangle", [](const ModuleCalls& c, const Attributes& a) { c.Rectangle(c.Handle(), a, 0, 0, 9, 9); },
                 1},
        ShapeRow{"Ellipse", [](const ModuleCalls& c, const Attributes& a) { c.Ellipse(c.Handle(), a, 5, 5, 4, 4); }, 1},
        ShapeRow{"Path",
                 [](const ModuleCalls& c, const Attributes& a) {
                     c.Path(c.Handle(), a, {{0, 0}, {9, 0}, {9, 9}},
                            {import_node::kMove, import_node::kLine, import_node::kLine | import_node::kClose});
                 },
                 1},
        ShapeRow{"LongPath",
                 [](const ModuleCalls& c, const Attributes& a) {
                     std::vector<uint8_t> kinds;
                     const std::vector<HostPoint> points = LongPathPoints(kinds);
                     c.Path(c.Handle(), a, points, kinds);
                 },
                 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A tile's text goes into the object being written around it: drawing on
// that object's handle meanwhile is refused, and the description stays
// whole.
struct ParentTile {
    ModuleCalls* calls;
    svgf::HostHandle parent;
};

// The first two calls draw on the handle whose tile is being drawn and are refused, each giving
// one balance problem. The refused BeginGroup leaves no group open. Only the 7 by 7 square on the
// target lands in the tile.
int32_t SVGF_CALL DrawingOnTheParentCallback(svgf::HostHandle target, uintptr_t argument, uintptr_t) {
    const auto* tile = reinterpret_cast<const ParentTile*>(argument);
    const Attributes grey(UniformFill(200, 200, 200));
    tile->calls->Rectangle(tile->parent, grey, 0, 0, 5, 5);
    tile->calls->BeginGroup(tile->parent);
    tile->calls->Rectangle(target, grey, 0, 0, 7, 7);
    return 1;
}

TEST_F(ImportHostTest, DrawingOnAHandleWhileItsTileIsDrawnIsRefused) {
    ParentTile tile{&calls, calls.Handle()};
    AsModule([&] {
        svgf::HostCallbackRecord saved{};
        calls.Exchange(calls.Handle(), svgf::HostCallbackRecord{&DrawingOnTheParentCallback, {0, 0, 0, 0}}, &saved);
        const Attributes patterned(PatternFill(&tile, 100, 100, HostRect{0, 100, 100, 0}));
        calls.Rectangle(calls.Handle(), patterned, 0, 0, 9, 9);
        calls.Exchange(calls.Handle(), saved, &saved);
    });
    const host::import::ImportBalance balance = import.Balance();
    // Exactly two problems: the refused group adds no "not ended" problem.
    ASSERT_EQ(balance.problems.size(), 2u);
    EXPECT_NE(balance.problems[0].find("a rectangle drawn on handle"), std::string::npos);
    EXPECT_NE(balance.problems[0].find("while one of its pattern tiles was being drawn"), std::string::npos);
    EXPECT_NE(balance.problems[1].find("a group begun"), std::string::npos);
    const host::Drawing drawing = ReadBack();
    ASSERT_EQ(drawing.layers.at(0).objects.size(), 1u);
    const auto& objects = drawing.tiles.at(drawing.layers[0].objects[0].style.fill->pattern.tile - 1);
    ASSERT_EQ(objects.size(), 1u);
    // The 5-wide square drawn on the parent appears neither in the tile nor at the top level.
    EXPECT_EQ(objects[0].width, 7);
}

// An outer tile whose callback fills more rectangles with an inner pattern
// than there are tile handle numbers: each inner tile gets a handle of its
// own while the outer one is open, never the outer one's.
struct ManyTiles {
    // The calls object, reached from both callbacks through the one argument.
    ModuleCalls* calls;
    // How many inner-tile rectangles the outer tile draws.
    int count;
    // The handle the outer tile is being drawn on, set when its callback starts.
    svgf::HostHandle outer = 0;
    // Set if any inner tile is given the outer tile's handle while it is still open.
    bool clashed = false;
};

// Uses the same ManyTiles argument as the outer callback, since the outer pattern passes many as
// its argument too.
int32_t SVGF_CALL InnerTileCallback(svgf::HostHandle target, uintptr_t argument, uintptr_t) {
    auto* many = reinterpret_cast<ManyTiles*>(argument);
    if (target == many->outer) many->clashed = true;
    many->calls->Rectangle(target, Attributes(UniformFill(1, 2, 3)), 0, 0, 10, 10);
    return 1;
}

// Installs the inner callback on the outer tile's own handle, draws count pattern-filled
// rectangles there, each of which opens and finishes an inner tile, then restores the earlier
// record on that handle.
int32_t SVGF_CALL OuterTileCallback(svgf::HostHandle target, uintptr_t argument, uintptr_t) {
    auto* many = reinterpret_cast<ManyTiles*>(argument);
    many->outer = target;
    const svgf::HostCallbackRecord inner{&InnerTileCallback, {0, 0, 0, 0}};
    svgf::HostCallbackRecord saved{};
    many->calls->Exchange(target, inner, &saved);
    const Attributes patterned(PatternFill(many, 10, 10, HostRect{0, 10, 10, 0}));
    for (int i = 0; i < many->count; ++i) many->calls->Rectangle(target, patterned, 0, 0, 10, 10);
    many->calls->Exchange(target, saved, &saved);
    return 1;
}

TEST(ImportHostHandles, TileHandlesNeverNameALiveTile) {
    host::StandInHost host{&NoModule};
    ImportHost import{host};
    ModuleCalls calls{import};
    // More inner tiles than handle numbers.
    ManyTiles many{&calls, 70000};
    host.Report([&] {
        const svgf::HostCallbackRecord outer{&OuterTileCallback, {0, 0, 0, 0}};
        svgf::HostCallbackRecord saved{};
        calls.Exchange(calls.Handle(), outer, &saved);
        const Attributes patterned(PatternFill(&many, 100, 100, HostRect{0, 100, 100, 0}));
        calls.Rectangle(calls.Handle(), patterned, 0, 0, 100, 100);
        calls.Exchange(calls.Handle(), saved, &saved);
        return 0;
    });
    EXPECT_FALSE(many.clashed);
    EXPECT_TRUE(import.Balance().Balanced());
    EXPECT_TRUE(import.Warnings().empty()) << import.Warnings().front();
    const host::DrawingResult read = host::ReadDrawing(import.Description());
    ASSERT_TRUE(read) << read.error.Describe("description");
    // One tile per inner rectangle plus the outer one, with no warning of handles running out, so
    // each finished inner tile's number was given out again.
    EXPECT_EQ(read.drawing->tiles.size(), size_t(many.count + 1));
}

TEST(ImportHostHandles, ImageHandlesNeverNameALiveOneAndRunOutClearly) {
    host::StandInHost host{&NoModule};
    ImportHost import{host};
    svgf::HostImageCallbackBlock block{};
    const svgf::HostHandle held = import.OpenImageHandle(&block);
    ASSERT_NE(held, 0u);
    // Each round opens and releases a handle, walking through and past every number; none may be
    // the one still held.
    for (int i = 0; i < 70000; ++i) {
        const svgf::HostHandle h = import.OpenImageHandle(&block);
        ASSERT_NE(h, 0u);
        ASSERT_NE(h, held) << "round " << i;
        ASSERT_TRUE(import.ReleaseImageHandle(h));
    }
    // With every number held, the next one is refused with a warning.
    for (uint32_t i = 1; i < 0xFFFF; ++i) ASSERT_NE(import.OpenImageHandle(&block), 0u);
    EXPECT_EQ(import.OpenImageHandle(&block), 0u);
    ASSERT_FALSE(import.Warnings().empty());
    EXPECT_EQ(import.Warnings().back(), "an image was not loaded: every image handle is in use");
}

TEST(ImportHostHandles, OnePictureAFile) {
    host::StandInHost host{&NoModule};
    ImportHost import{host};
    const svgf::HostWord a = import.AddPicture("/tmp/a.png");
    // "/tmp/./a.png" names the same file as "/tmp/a.png" and gets the same picture number; another
    // file gets a new one.
    EXPECT_EQ(import.AddPicture("/tmp/./a.png"), a);
    EXPECT_NE(import.AddPicture("/tmp/b.png"), a);
}

TEST_F(ImportHostTest, APatternWithoutACallbackRecordIsEmpty) {
    Tile tile{&calls, 20000};
    // No Exchange here, so the tile has no callback to be drawn through.
    AsModule([&] {
        const Attributes patterned(PatternFill(&tile, 20000, 20000, HostRect{0, 20000, 20000, 0}));
        calls.Rectangle(calls.Handle(), patterned, 0, 0, 100000, 100000);
    });
    EXPECT_EQ(import.Warnings().at(0), "a pattern tile had no callback to be drawn through; it is empty");
    const host::Drawing drawing = ReadBack();
    EXPECT_TRUE(drawing.tiles.at(0).empty());
}

TEST_F(ImportHostTest, NeighboursUnderOneLinkShareIt) {
    AsModule([&] {
        Attributes a(UniformFill(1, 2, 3)), b(UniformFill(1, 2, 3)), c(UniformFill(1, 2, 3));
        a.Link(u"#one");
        b.Link(u"#one");
        c.Link(u"caf\u00e9/\u20ac");
        // a and b are neighbours with one URL and share a link object; c's URL differs and gets
        // its own.
        for (const Attributes* at : {&a, &b, &c}) calls.Rectangle(calls.Handle(), *at, 0, 0, 10, 10);
    });
    const host::Drawing drawing = ReadBack();
    const auto& objects = drawing.layers.at(0).objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].objects.size(), 2u);
    EXPECT_EQ(objects[0].link->url, "#one");
    // ISO-8859-1 as it is, beyond it the URL form of its UTF-8.
    EXPECT_EQ(objects[1].link->url, "caf\xe9/%E2%82%AC");
}

TEST_F(ImportHostTest, StructuresPastTheDeepestLevelGoToTheOneAroundThem) {
    // Far deeper than the structure limit. Groups past it are folded into the one around them,
    // while every EndGroup still matches a BeginGroup, so the balance holds and only a warning is
    // given.
    constexpr int kDepth = 300;
    AsModule([&] {
        const Attributes fill(UniformFill(9, 9, 9));
        for (int i = 0; i < kDepth; ++i) calls.BeginGroup(calls.Handle());
        calls.Rectangle(calls.Handle(), fill, 0, 0, 10, 10);
        for (int i = 0; i < kDepth; ++i) calls.EndGroup(calls.Handle());
    });
    EXPECT_TRUE(import.Balance().Balanced());
    ASSERT_FALSE(import.Warnings().empty());
    const host::Drawing drawing = ReadBack();
    int depth = 0;
    // Follows each group's first child down to the rectangle, counting the groups on the way.
    for (const host::DrawingObject* o = &drawing.layers.at(0).objects.at(0); o->kind == host::ObjectKind::kGroup;
         o = &o->objects.at(0)) {
        ++depth;
    }
    EXPECT_EQ(depth, host::import::kMaxStructureLevel);
}

TEST_F(ImportHostTest, PathsLongerThanADescribedPathAreSplitAtSubpaths) {
    std::vector<HostPoint> points;
    std::vector<uint8_t> kinds;
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 30000; ++i) {
            points.push_back({i, s * 1000});
            kinds.push_back(i == 0 ? import_node::kMove : import_node::kLine);
        }
    }
    // Three subpaths of 30000 points: the first two, 60000 together, fit one described path, and
    // the third starts a second path.
    AsModule([&] { calls.Path(calls.Handle(), Attributes(NoFill(), Outline(true, 10)), points, kinds); });
    const host::Drawing drawing = ReadBack();
    const auto& objects = drawing.layers.at(0).objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].points.size(), 60000u);
    EXPECT_EQ(objects[1].points.size(), 30000u);
    // The second path is the third subpath, drawn at y = 2 × 1000.
    EXPECT_EQ(objects[1].points[0].y, 2000);
}

TEST_F(ImportHostTest, KindBytesOutOfOrderStillGiveAReadablePath) {
    AsModule([&] {
        // The kinds start with a control and end with one, yet the path reads back with a move
        // first. The empty path draws nothing, and each path adds one warning.
        calls.Path(calls.Handle(), Attributes(UniformFill(0, 0, 0)), {{0, 0}, {5, 5}, {9, 0}, {3, 3}},
                   {import_node::kControl, import_node::kLine, import_node::kCurveEnd, import_node::kControl});
        calls.Path(calls.Handle(), Attributes(UniformFill(0, 0, 0)), {}, {});
    });
    ASSERT_EQ(import.Warnings().size(), 2u);
    const host::Drawing drawing = ReadBack();
    ASSERT_EQ(drawing.layers.at(0).objects.size(), 1u);
    const auto& path = drawing.layers[0].objects[0];
    EXPECT_EQ(path.points.size(), 4u);
    EXPECT_EQ(path.nodeTypes.front(), svgf::node::kMove);
}

TEST_F(ImportHostTest, CoordinatesAtTheEdgesOfTheRangeStayReadable) {
    AsModule([&] {
        const Attributes fill(UniformFill(1, 1, 1));
        // Calls the drawing table's rectangle and ellipse entries directly, so the extreme values
        // reach the import side exactly as written.
        calls.Draw<svgf::draw::RectangleFn>(svgf::draw::kRectangle)(calls.Handle(), fill.get(), INT32_MAX, INT32_MIN,
                                                                    INT32_MIN, INT32_MAX, 0, 0, nullptr, 0);
        calls.Draw<svgf::draw::EllipseFn>(svgf::draw::kEllipse)(calls.Handle(), fill.get(), INT32_MAX - 5, 0,
                                                                INT32_MAX, INT32_MIN, 0, 0, 0, 0, nullptr, 0);
        calls.Path(calls.Handle(), fill, {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}},
                   {import_node::kMove, import_node::kLine});
    });
    // All three objects must survive into a description the reader accepts.
    EXPECT_EQ(ReadBack().layers.at(0).objects.size(), 3u);
}

struct AngleRow {
    svgf::HostPoint from, to;
    int32_t angle;
};

class AngleOfPoints : public ImportHostTest, public ::testing::WithParamInterface<AngleRow> {};

// The angle is read in thousandths of a degree, counter-clockwise from the horizontal, from -90000
// to 180000 in these rows. Equal points give 0.
TEST_P(AngleOfPoints, IsCounterClockwiseFromTheHorizontal) {
    const AngleRow row = GetParam();
    int32_t angle = -1;
    AsModule([&] {
        auto service = calls.Service<svgf::svc::AngleOfPointsFn>(svgf::svc::kAngleOfPoints);
        // The reference ray runs from the start point to a point kInch to its right, so it is
        // always horizontal.
        angle = service(row.from.x, row.from.y, row.from.x + kInch, row.from.y, row.to.x, row.to.y);
    });
    EXPECT_EQ(angle, row.angle);
}

INSTANTIATE_TEST_SUITE_P(Rays, AngleOfPoints,
                         ::testing::Values(AngleRow{{0, 0}, {10, 0}, 0}, AngleRow{{0, 0}, {0, 10}, 90000},
                                           AngleRow{{5, 5}, {-5, 5}, 180000}, AngleRow{{0, 0}, {0, -10}, -90000},
                                           AngleRow{{0, 0}, {7, 7}, 45000}, AngleRow{{100, 100}, {100, 100}, 0}));

TEST_F(ImportHostTest, ServicesAnswerAndAreLogged) {
    AsModule([&] {
        namespace svc = svgf::svc;
        char buffer[260];
        import.SetDictionaryFolder("/usr/share/svgfilter/dictionaries");
        EXPECT_EQ(calls.Service<svc::DictionaryFolderFn>(svc::kDictionaryFolder)(buffer, sizeof buffer), 1);
        EXPECT_STREQ(buffer, "/usr/share/svgfilter/dictionaries");
        EXPECT_EQ(calls.Service<svc::DictionaryFolderFn>(svc::kDictionaryFolder)(buffer, 10), 0);
        EXPECT_STREQ(buffer, "");

        // Initialised, then set from another record: a copy.
        svgf::HostMatrix source{{0, -1, 7, 1, 0, 9}}, copy{};
        // Identity combined with source gives source, so copy ends up equal to it.
        calls.Service<svc::MatrixIdentityFn>(svc::kMatrixIdentity)(&copy);
        calls.Service<svc::MatrixCombineFn>(svc::kMatrixCombine)(&copy, &source);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(copy.m[i], source.m[i]);
        svgf::HostPoint corners[2] = {{0, 0}, {10, 20}};
        // With m = {0, -1, 7, 1, 0, 9}, x' = 0·x − y + 7 and y' = x + 0·y + 9, so (10, 20) becomes
        // (-13, 19) and (0, 0) becomes (7, 9).
        calls.Service<svc::TransformPointsFn>(svc::kTransformPoints)(corners, &copy, 2);
        EXPECT_EQ(corners[1].x, -13);
        svgf::HostRect box{};
        calls.Service<svc::BoundingBoxFn>(svc::kBoundingBox)(corners, 2, &box);
        // The box's top is the larger y of the two corners, 19.
        EXPECT_EQ(box.top, 19);
    });
    testsupport::ExpectGolden("import/services.log", import.Log().Text());
}

TEST(ImportHostLifetime, TheHostsDefaultsComeBackWithoutTheImportSide) {
    host::StandInHost plain(&NoModule);
    {
        ImportHost import(plain);
        // While the import side lives, the host offers its angle service and its context points at
        // the import side's drawing table.
        EXPECT_TRUE(plain.Services().Has(svgf::svc::kAngleOfPoints));
        EXPECT_EQ(plain.Context().callbackRecord, &import.DrawingTable());
    }
    // Afterwards the angle service is gone, the host's own matrix service is still there, and the
    // context has no callback record.
    EXPECT_FALSE(plain.Services().Has(svgf::svc::kAngleOfPoints));
    EXPECT_TRUE(plain.Services().Has(svgf::svc::kMatrixIdentity));
    EXPECT_EQ(plain.Context().callbackRecord, nullptr);
}


// A subpath longer than a described path goes on in the next from where
// the last one ended; the text is made as it is written, never whole.
TEST_F(ImportHostTest, ASubpathLongerThanADescribedPathGoesOnWhereTheLastEnded) {
    std::vector<HostPoint> points;
    std::vector<uint8_t> kinds;
    constexpr int kPoints = 150000;
    // One subpath of 150000 points alternating between y = 0 and y = 1.
    for (int i = 0; i < kPoints; ++i) {
        points.push_back({i, i % 2});
        kinds.push_back(i == 0 ? import_node::kMove : import_node::kLine);
    }
    AsModule([&] { calls.Path(calls.Handle(), Attributes(NoFill(), Outline(true, 10)), points, kinds); });
    const host::Drawing drawing = ReadBack();
    const auto& objects = drawing.layers.at(0).objects;
    ASSERT_EQ(objects.size(), 3u);
    // Each piece after the first repeats the previous piece's last point: 0–65534, 65534–131068,
    // then 131068–149999, which is 18932 points.
    EXPECT_EQ(objects[0].points.size(), 65535u);
    EXPECT_EQ(objects[1].points.size(), 65535u);
    EXPECT_EQ(objects[1].points.front().x, objects[0].points.back().x);
    EXPECT_EQ(objects[2].points.front().x, objects[1].points.back().x);
    EXPECT_EQ(objects[2].points.back().x, kPoints - 1);
    ASSERT_EQ(import.Warnings().size(), 1u);
    // One warning for the whole path, naming its point count and the number of pieces.
    EXPECT_EQ(import.Warnings().at(0), "a path of 150000 points went as 3 paths");
}

// A warning met for each of many objects is kept once, with its count.
TEST(WarningList, KeepsEachWarningOnceWithItsCount) {
    host::import::WarningList warnings;
    // Alternating pushes leave two entries, each with a count of 50000; size() counts distinct
    // warnings, not pushes.
    for (int i = 0; i < 100000; ++i) warnings.push_back(i % 2 == 0 ? "tile left empty" : "path cut");
    warnings.push_back("once");
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings.at(0), "tile left empty");
    EXPECT_EQ(warnings.Times(0), 50000u);
    EXPECT_EQ(warnings.Times(1), 50000u);
    EXPECT_EQ(warnings.back(), "once");
    EXPECT_EQ(warnings.Times(2), 1u);
}

}  // namespace

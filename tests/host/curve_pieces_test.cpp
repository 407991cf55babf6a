// A text drawn as curves goes to the module in pieces of bounded size, cut
// only where the next glyph stands clear of the piece, the glyphs in order.
#include "host/curve_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace host {
namespace {

constexpr int32_t kDegree = svgf::svc::kFontRotationUnitsPerDegree;

// A square glyph of `side` units at each origin, on a baseline turned by
// `angle` (degrees): the origins lie along it and the squares turn with it.
std::vector<TextPath> Squares(const std::vector<double>& along, double side, double angle) {
    const double radians = angle * std::numbers::pi / 180, c = std::cos(radians), s = std::sin(radians);
    std::vector<TextPath> glyphs;
    for (const double a : along) {
        TextPath glyph;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}}) {
            glyph.points.push_back({static_cast<int32_t>(std::lround(a * c + x * c - y * s)),
                                    static_cast<int32_t>(std::lround(a * s + x * s + y * c))});
        }
        glyph.nodeTypes = {svgf::node::kMove, svgf::node::kLine, svgf::node::kLine,
                           uint8_t(svgf::node::kLine | svgf::node::kClose)};
        glyphs.push_back(glyph);
    }
    return glyphs;
}

// Each node's x, y and type, in order.
std::vector<int64_t> Nodes(const TextPath& path) {
    std::vector<int64_t> nodes;
    EXPECT_EQ(path.points.size(), path.nodeTypes.size());
    for (size_t i = 0; i < path.points.size() && i < path.nodeTypes.size(); ++i)
        nodes.insert(nodes.end(), {path.points[i].x, path.points[i].y, path.nodeTypes[i]});
    return nodes;
}

std::vector<double> Spaced(int count, double spacing) {
    std::vector<double> along;
    for (int i = 0; i < count; ++i) along.push_back(i * spacing);
    return along;
}

TEST(CurvePieces, CutOnlyBetweenGlyphsThatStandClearOfTheirPiece) {
    // A piece is whole at 1024 nodes (256 squares) and never holds more than
    // 4096 (1024 squares).
    std::vector<double> stepBack = Spaced(600, 10);
    stepBack[256] = stepBack[255] + 2;  // overlaps the square before it
    const struct {
        const char* name;
        std::vector<double> along;
        double side, angle, reach;
        std::vector<size_t> pieces;  // squares in each
    } cases[] = {
        {"apart", Spaced(1000, 10), 4, 0, 0, {256, 256, 256, 232}},
        {"apart on a turned baseline", Spaced(1000, 10), 4, 30, 0, {256, 256, 256, 232}},
        {"apart down the page", Spaced(600, 10), 4, -90, 0, {256, 256, 88}},
        {"touching", Spaced(2500, 4), 4, 0, 0, {1024, 1024, 452}},
        {"overlapping on a turned baseline", Spaced(2500, 3), 4, 45, 0, {1024, 1024, 452}},
        {"apart, but the outline's paint meets", Spaced(1000, 10), 4, 0, 3, {1000}},
        {"the whole piece's next glyph overlaps", stepBack, 4, 0, 0, {257, 256, 87}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextPath> glyphs = Squares(c.along, c.side, c.angle);
        std::vector<TextPath> drawn;
        CurvePieces pieces(static_cast<int32_t>(c.angle * kDegree), c.reach, [&drawn](const TextPath& piece) {
            drawn.push_back(piece);
            return true;
        });
        for (const TextPath& glyph : glyphs) ASSERT_TRUE(pieces.Add(glyph));
        ASSERT_TRUE(pieces.Finish());
        std::vector<size_t> sizes;
        std::vector<int64_t> all;
        for (const TextPath& piece : drawn) {
            sizes.push_back(piece.points.size() / 4);
            const std::vector<int64_t> nodes = Nodes(piece);
            all.insert(all.end(), nodes.begin(), nodes.end());
        }
        EXPECT_EQ(sizes, c.pieces);
        // Every glyph once, in order.
        std::vector<int64_t> expected;
        for (const TextPath& glyph : glyphs) {
            const std::vector<int64_t> nodes = Nodes(glyph);
            expected.insert(expected.end(), nodes.begin(), nodes.end());
        }
        EXPECT_EQ(all, expected);
    }
}

TEST(CurvePieces, AGlyphLargerThanAPieceGoesAloneAndAFailedDrawStops) {
    TextPath large;
    for (int i = 0; i < 5000; ++i) {
        large.points.push_back({i, i % 2});
        large.nodeTypes.push_back(i == 0 ? svgf::node::kMove : svgf::node::kLine);
    }
    const TextPath small = Squares({0}, 4, 0).front();
    std::vector<size_t> drawn;
    CurvePieces pieces(0, 0, [&drawn](const TextPath& piece) {
        drawn.push_back(piece.points.size());
        return drawn.size() < 3;
    });
    EXPECT_TRUE(pieces.Add(small));
    EXPECT_TRUE(pieces.Add(large));
    EXPECT_EQ(drawn, (std::vector<size_t>{4}));
    EXPECT_TRUE(pieces.Add(small));
    EXPECT_EQ(drawn, (std::vector<size_t>{4, 5000}));
    // The third draw fails.
    EXPECT_FALSE(pieces.Add(large));
    EXPECT_EQ(drawn, (std::vector<size_t>{4, 5000, 4}));
}

}  // namespace
}  // namespace host

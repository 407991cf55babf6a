// A uniform transparency makes the whole object translucent, as the host
// draws it: the outline over the fill, then the transparency. Rendered by a
// real SVG renderer, the translucent drawing must look like the opaque one
// composited at the same level over the background; had the fill and the
// outline each been made translucent on its own, the inner half of the
// outline would show the fill through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "render_check.h"

namespace {

using host::media::Image;

constexpr uint32_t kSize = 60;

// A white page behind a black band, so that the fill and the outline blend
// with something other than white.
const char kBackground[] = R"({"kind": "rectangle", "x": 0, "y": 0, "width": 1, "height": 1,
                              "fill": {"kind": "uniform", "colour": "#FFFFFF"}},
                             {"kind": "rectangle", "x": 0, "y": 0.35, "width": 1, "height": 0.3,
                              "fill": {"kind": "uniform", "colour": "#000000"}})";

// A blue shape with a wide red outline, with `transparency` as its last member.
std::string Shape(const std::string& geometry, const std::string& transparency) {
    return "{" + geometry + R"(, "fill": {"kind": "uniform", "colour": "#0000FF"},
              "outline": {"kind": "solid", "colour": "#FF0000", "width": 0.08})" +
           transparency + "}";
}

struct ShapeCase {
    const char* name;
    const char* geometry;
};

const ShapeCase kShapes[] = {
    {"rectangle", R"("kind": "rectangle", "x": 0.2, "y": 0.2, "width": 0.6, "height": 0.6)"},
    {"ellipse", R"("kind": "ellipse", "cx": 0.5, "cy": 0.5, "rx": 0.32, "ry": 0.26)"},
    {"path", R"("kind": "path", "nodes": [["M", 0.15, 0.15], ["L", 0.85, 0.2], ["L", 0.5, 0.85], ["Z"]])"},
};

class TransparencyRender : public render_check::PlacementRender {
  protected:
    Image RenderObjects(const std::string& objects) {
        return Render(render_check::Drawing(objects, 1, 1), kSize, kSize).image;
    }
};

TEST_P(TransparencyRender, TheOutlineBandShowsOneBlend) {
    const Image background = RenderObjects(kBackground);
    ASSERT_FALSE(background.empty());
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const Image opaque = RenderObjects(std::string(kBackground) + "," + Shape(c.geometry, ""));
        const Image half = RenderObjects(std::string(kBackground) + "," +
                                         Shape(c.geometry, R"(, "transparency": {"kind": "uniform", "level": 50})"));
        ASSERT_FALSE(opaque.empty());
        ASSERT_FALSE(half.empty());
        // Where the opaque shape differs from the background, the translucent
        // one lies halfway between them, the outline's inner band included.
        int worst = 0;
        uint32_t worstX = 0, worstY = 0, covered = 0;
        for (uint32_t y = 0; y < kSize; ++y) {
            for (uint32_t x = 0; x < kSize; ++x) {
                const uint8_t* b = background.pixel(x, y);
                const uint8_t* o = opaque.pixel(x, y);
                const uint8_t* h = half.pixel(x, y);
                if (o[0] != b[0] || o[1] != b[1] || o[2] != b[2]) ++covered;
                for (int ch = 0; ch < 3; ++ch) {
                    const int expected = (o[ch] + b[ch] + 1) / 2;
                    const int off = std::abs(h[ch] - expected);
                    if (off > worst) {
                        worst = off;
                        worstX = x;
                        worstY = y;
                    }
                }
            }
        }
        EXPECT_GT(covered, kSize * kSize / 5);
        // A fill seen through the outline's inner half is off by about 64 in blue.
        EXPECT_LE(worst, 6) << "at (" << worstX << ", " << worstY << ")";
    }
}

// Seeded drawings of shapes at places and sizes that fall between pixels,
// some outlined, each under a varying transparency that is opaque all over
// (a gradient or a white pattern: a mask). Rendered, each must match the
// same drawing without the transparencies, edges included: a mask whose
// region ended on the shape's edge would have the edge's pixels smoothed
// twice, and come out too light.
class SeededShapes {
  public:
    explicit SeededShapes(uint32_t seed) : state_(seed * 2654435761u + 1) {}

    // The objects, with or without their transparencies.
    std::string Objects(bool masked) {
        static const char* const kOpaque[] = {
            R"({"kind": "linear", "angle": 30, "stops": [{"level": 0, "at": 0}, {"level": 0, "at": 100}]})",
            R"({"kind": "radial", "stops": [{"level": 0, "at": 0}, {"level": 0, "at": 100}]})",
            R"({"kind": "pattern", "width": 0.3, "height": 0.3, "objects": [{"kind": "rectangle", "x": 0, "y": 0,
                "width": 0.3, "height": 0.3, "fill": {"kind": "uniform", "colour": "#FFFFFF"}}]})",
        };
        std::string objects;
        for (int i = 0; i < 10; ++i) {
            const int kind = static_cast<int>(Next() * 3);
            const double x = Between(0.1, 3), y = Between(0.1, 2.2), w = Between(0.1, 1), h = Between(0.1, 0.8);
            std::string o;
            if (kind == 0) {
                o = R"({"kind": "rectangle", "x": )" + N(x) + R"(, "y": )" + N(y) + R"(, "width": )" + N(w) +
                    R"(, "height": )" + N(h);
            } else if (kind == 1) {
                o = R"({"kind": "ellipse", "cx": )" + N(x + w / 2) + R"(, "cy": )" + N(y + h / 2) + R"(, "rx": )" +
                    N(w / 2) + R"(, "ry": )" + N(h / 2);
            } else {
                o = R"({"kind": "path", "nodes": [["M", )" + N(x) + ", " + N(y) + R"(], ["L", )" + N(x + w) + ", " +
                    N(y + h / 3) + R"(], ["L", )" + N(x + w / 3) + ", " + N(y + h) + R"(], ["Z"]])";
            }
            const unsigned r = Byte(), g = Byte(), b = Byte();
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%02X%02X%02X", r, g, b);
            o += R"(, "fill": {"kind": "uniform", "colour": ")" + std::string(colour) + "\"}";
            if (Next() < 0.5)
                o += R"(, "outline": {"kind": "solid", "colour": "#000000", "width": )" + N(Between(0.005, 0.05)) + "}";
            const char* transparency = kOpaque[static_cast<int>(Next() * 3)];
            if (masked) o += R"(, "transparency": )" + std::string(transparency);
            objects += (objects.empty() ? "" : ",\n") + o + "}";
        }
        return objects;
    }

  private:
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ / 4294967296.0;
    }
    double Between(double low, double high) { return low + (high - low) * Next(); }
    unsigned Byte() { return static_cast<unsigned>(Next() * 255); }
    static std::string N(double v) { return std::to_string(v); }

    uint32_t state_;
};

TEST_P(TransparencyRender, AnOpaqueMaskLeavesEveryEdgeAsItWas) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        SeededShapes masked(seed), plain(seed);
        const render_check::Rendered withMasks = Render(render_check::Drawing(masked.Objects(true)), 400, 300);
        const render_check::Rendered without = Render(render_check::Drawing(plain.Objects(false)), 400, 300);
        ASSERT_FALSE(withMasks.image.empty());
        ASSERT_FALSE(without.image.empty());
        ASSERT_NE(withMasks.document.find("<mask"), std::string::npos);
        // Pixels whose premultiplied colour or alpha differ by more than 8.
        uint32_t misses = 0, firstX = 0, firstY = 0;
        for (uint32_t y = 0; y < 300; ++y) {
            for (uint32_t x = 0; x < 400; ++x) {
                const uint8_t* a = withMasks.image.pixel(x, y);
                const uint8_t* b = without.image.pixel(x, y);
                int off = std::abs(a[3] - b[3]);
                for (int ch = 0; ch < 3; ++ch) off = std::max(off, std::abs(a[ch] * a[3] - b[ch] * b[3]) / 255);
                if (off > 8 && misses++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        EXPECT_EQ(misses, 0u) << "first at (" << firstX << ", " << firstY << ")\n" << withMasks.document;
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, TransparencyRender,
                         ::testing::Values(svgf::kCssInternal, svgf::kCssExternal, svgf::kCssStyleAttribute));

}  // namespace

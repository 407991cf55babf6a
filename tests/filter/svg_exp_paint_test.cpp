// Patterns whose tile the host draws through the callback record while the
// module waits, and masks from transparencies, with the stand-in host's
// style records and services.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/stand_in_host.h"
#include "host/style_records.h"
#include "platform/memory_settings_store.h"
#include "platform/scripted_files.h"
#include "svg_exp.h"

namespace svgf {
namespace {

// Export counts up from this number, so each export has a descriptor of its own and Output reads
// only the latest document.
constexpr int kOutputDescriptor = 7;

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one byte past each match, so overlapping matches are counted too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class PaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FilterContext& context = host_.Context();
        // The same one-inch page at precision 1000 as the bitmap tests, with internal CSS unless a
        // test changes the placement.
        context.fileName = fileName_.data();
        context.fileHandle = kOutputDescriptor;
        context.pageRect = HostRect{0, 254000, 254000, 0};
        options_ = SVGExportOptions{1, 0, 0, kBitmapPng, 1000, kCssInternal, &context};
        context.exportOptions = &options_;
    }
    void TearDown() override {
        // The handler captures the export by reference, so it is dropped before the export's scope
        // is gone.
        host_.SetFirstCallbackHandler({});
        host_.Context().fileName = nullptr;
        host_.Context().fileHandle = 0;
    }

    // A half-inch square at the page's lower left with the style.
    static int32_t DrawSquare(SVGExp& exp, const host::Style& style) {
        // The records must stay alive while DrawRectangle reads the attributes, which they do,
        // since they live until this function returns.
        const host::StyleRecords records(style);
        const HostRect box{0, 127000, 127000, 0};
        // 127000 host units make 500 user units; the record's first two numbers are half of the
        // next two, as the margin test's records are too.
        const RectangleRecord r{records.Attributes(), 63500, 63500, 127000, 127000, 0, 0, &box};
        return exp.DrawRectangle(&r);
    }

    void Export(const std::function<void(SVGExp&)>& body) {
        // Each export writes through a descriptor of its own.
        host_.Context().fileHandle = ++descriptor_;
        host_.Report([&] {
            SVGExp exp(files_, &settings_);
            ASSERT_EQ(exp.BeginExport(&host_.Context()), 1);
            body(exp);
            // Unlike in the bitmap tests, a failed EndExport also fails the test here.
            EXPECT_EQ(exp.EndExport(&host_.Context()), 1);
        });
    }
    std::string Output() const { return files_.DescriptorContent(descriptor_); }

    host::StandInHost host_{nullptr};
    platform::ScriptedFiles files_;
    platform::MemorySettingsStore settings_;
    std::string fileName_ = "/out/paint.svg";
    SVGExportOptions options_{};
    int descriptor_ = kOutputDescriptor;
};

host::Style PatternStyle(uint32_t tile) {
    host::Style style;
    host::FillStyle fill;
    fill.kind = kFillPatternFirst;
    // A tile of 25400 host units is 100 user units square; the tile number reaches the first
    // callback as its second argument.
    fill.pattern = host::PatternStyle{kFillPatternFirst, tile, 25400, 25400};
    style.fill = fill;
    return style;
}

host::Style Uniform(uint8_t red) {
    host::Style style;
    host::FillStyle fill;
    fill.kind = kFillUniform;
    fill.colour.model = kColorModelRgb;
    // Only channels[6] is set; all the other channels stay at their defaults.
    fill.colour.channels[6] = red;
    style.fill = fill;
    return style;
}

TEST_F(PaintTest, TheHostDrawsThePatternTileIntoThePatternInEveryPlacement) {
    // The tile has to land inside the pattern whether the CSS is internal, external or in style
    // attributes.
    for (uint32_t placement : {kCssInternal, kCssExternal, kCssStyleAttribute}) {
        options_.cssPlacement = placement;
        host_.Log().Clear();
        Export([&](SVGExp& exp) {
            // The host draws the tile while the export waits: a square drawn from inside the
            // callback has to end up inside the pattern element.
            host_.SetFirstCallbackHandler([&](HostHandle, uintptr_t tile) {
                EXPECT_EQ(tile, 5u);
                EXPECT_EQ(DrawSquare(exp, Uniform(200)), kDone);
                return int32_t{1};
            });
            EXPECT_EQ(DrawSquare(exp, PatternStyle(5)), kDone);
        });
        const std::string out = Output();
        // With the tile at the bottom of a page 1000 units tall, the pattern starts at y = 1000 -
        // 100 = 900.
        const size_t pattern = out.find(
            "<pattern id=\"id0\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"900\" "
            "width=\"100\" height=\"100\" viewBox=\"0 900 100 100\">");
        ASSERT_NE(pattern, std::string::npos) << placement << out;
        const size_t end = out.find("</pattern>", pattern);
        EXPECT_NE(out.substr(pattern, end - pattern).find("<rect"), std::string::npos) << out;
        EXPECT_LT(out.find("<defs>"), pattern) << out;
        EXPECT_NE(out.find("style=\"fill:url(#id0)\""), std::string::npos) << placement << out;
        // The log is cleared before each placement, so this counts the callback once per export.
        EXPECT_EQ(host_.Log().Count("Callback1"), 1u);
    }
}

TEST_F(PaintTest, ATileThatUsesItsOwnPatternStopsAtTheDepthBound) {
    int drawn = 0;
    Export([&](SVGExp& exp) {
        // Every tile draws the same pattern again, so only the depth bound stops the recursion.
        host_.SetFirstCallbackHandler([&](HostHandle, uintptr_t) {
            ++drawn;
            DrawSquare(exp, PatternStyle(1));
            return int32_t{1};
        });
        EXPECT_EQ(DrawSquare(exp, PatternStyle(1)), kDone);
    });
    EXPECT_EQ(drawn, kMaxPatternDepth);
    // Each level of depth writes one pattern element, as many as the callback calls.
    EXPECT_EQ(Count(Output(), "<pattern "), static_cast<size_t>(kMaxPatternDepth));
}

TEST_F(PaintTest, WithoutAFirstCallbackThePatternIsEmptyButWritten) {
    // First only the first callback is missing, then the whole callback set; neither export may
    // fail.
    host_.Context().callbackSet->first = nullptr;
    Export([&](SVGExp& exp) { EXPECT_EQ(DrawSquare(exp, PatternStyle(1)), kDone); });
    host_.Context().callbackSet = nullptr;
    Export([&](SVGExp& exp) { EXPECT_EQ(DrawSquare(exp, PatternStyle(1)), kDone); });
    EXPECT_NE(Output().find("</pattern>"), std::string::npos);
}

TEST_F(PaintTest, GradientTransparenciesBecomeMasksAndOtherKindsLeaveNone) {
    host::Style style = Uniform(255);
    host::TransparencyStyle fade;
    fade.kind = kFillFountain;
    fade.fountain.stops = {HostFountainStop{}, HostFountainStop{}};
    // Only channels[4] of the second stop is set; the test then expects a stop with opacity 0
    // somewhere in the gradient.
    fade.fountain.stops[1].colour.channels[4] = 255;
    fade.fountain.stops[1].position = 100;
    style.transparency = fade;
    Export([&](SVGExp& exp) { EXPECT_EQ(DrawSquare(exp, style), kDone); });
    std::string out = Output();
    // The region reaches a sixteenth of an inch (63 units) past the square.
    EXPECT_NE(
        out.find(
            "<mask maskUnits=\"userSpaceOnUse\" id=\"id0\" x=\"-63\" y=\"437\" width=\"626\" height=\"626\">"),
        std::string::npos)
        << out;
    // The rectangle that paints the mask covers its whole region, filled with the gradient id1
    // made from the transparency.
    EXPECT_NE(out.find("<rect style=\"fill:url(#id1)\" x=\"-63\" y=\"437\" width=\"626\" height=\"626\"/>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("stop-opacity:0"), std::string::npos) << out;
    EXPECT_NE(out.find("style=\"mask:url(#id0)\""), std::string::npos) << out;

    // Any other kind of transparency writes neither a mask nor a reference to one.
    fade.kind = 4;  // a host kind without a gradient or pattern
    style.transparency = fade;
    Export([&](SVGExp& exp) { EXPECT_EQ(DrawSquare(exp, style), kDone); });
    out = Output();
    EXPECT_EQ(out.find("<mask"), std::string::npos) << out;
    EXPECT_EQ(out.find("mask:url"), std::string::npos) << out;
}

// The values of `attributes` on the first element whose text starts with
// `start` (after its "<"); empty when it is missing or lacks one of them.
std::vector<int> Numbers(const std::string& text, const std::string& start,
                         const std::vector<std::string>& attributes) {
    std::vector<int> out;
    const size_t at = text.find("<" + start);
    if (at == std::string::npos) return out;
    // The element runs up to its first ">", so an attribute value that held a ">" would cut it
    // short.
    const std::string element = text.substr(at, text.find('>', at) - at);
    for (const std::string& a : attributes) {
        const size_t v = element.find(" " + a + "=\"");
        if (v == std::string::npos) return {};
        // The value starts after the space, the "=" and the quote, three bytes past the name; stoi
        // stops at the closing quote.
        out.push_back(std::stoi(element.substr(v + a.size() + 3)));
    }
    return out;
}

// The region less its margin (a sixteenth of an inch, 63 units, each side
// for a shape this small).
std::vector<int> WithoutMargin(std::vector<int> region) {
    // Any size other than four is returned unchanged, so an empty result still fails the
    // comparison that follows.
    if (region.size() == 4) region = {region[0] + 63, region[1] + 63, region[2] - 126, region[3] - 126};
    return region;
}

TEST_F(PaintTest, AMaskCoversWhatItsShapeDrawsToTheUnit) {
    // At 1000 units an inch, the box's corners (0.5 and 2.0 units) round to
    // 1 and 2 while its width (1.5 units) rounds to 2: a mask made from the
    // corners would be a unit narrower than the rectangle.
    host::Style style = Uniform(255);
    host::TransparencyStyle fade;
    fade.kind = kFillFountain;
    fade.fountain.stops = {HostFountainStop{}, HostFountainStop{}};
    fade.fountain.stops[1].colour.channels[4] = 128;
    fade.fountain.stops[1].position = 100;
    style.transparency = fade;
    const host::StyleRecords records(style);
    // 127 to 508 host units is 0.5 to 2.0 user units, with a width of 381 host units (1.5 units).
    const HostRect box{127, 508, 508, 127};
    Export([&](SVGExp& exp) {
        const RectangleRecord r{records.Attributes(), 317, 317, 381, 381, 0, 0, &box};
        EXPECT_EQ(exp.DrawRectangle(&r), kDone);
    });
    std::string out = Output();
    std::vector<int> shape = Numbers(out, "rect class", {"x", "y", "width", "height"});
    ASSERT_EQ(shape.size(), 4u) << out;
    // The mask's region, less its margin, must match the numbers the rectangle was written with,
    // not those rounded from the corners.
    EXPECT_EQ(WithoutMargin(Numbers(out, "mask ", {"x", "y", "width", "height"})), shape) << out;

    Export([&](SVGExp& exp) {
        const EllipseRecord e{records.Attributes(), 317, 317, 381, 381, {}, &box};
        EXPECT_EQ(exp.DrawEllipse(&e), kDone);
    });
    out = Output();
    const std::vector<int> ellipse = Numbers(out, "ellipse ", {"cx", "cy", "rx", "ry"});
    ASSERT_EQ(ellipse.size(), 4u) << out;
    // For the ellipse, the region less its margin must be its centre minus its radii, and twice
    // its radii across.
    EXPECT_EQ(WithoutMargin(Numbers(out, "mask ", {"x", "y", "width", "height"})),
              (std::vector<int>{ellipse[0] - ellipse[2], ellipse[1] - ellipse[3], 2 * ellipse[2], 2 * ellipse[3]}))
        << out;
}

// A region that ended on the element's edge would have renderers smooth that
// edge twice; the margin is a tenth of the extent, at least 1/16 inch, past
// what an outline reaches. The rectangle that paints the mask fills it all.
TEST_F(PaintTest, AMaskRegionReachesPastItsElement) {
    host::TransparencyStyle fade;
    fade.kind = kFillFountain;
    fade.fountain.stops = {HostFountainStop{}, HostFountainStop{}};
    fade.fountain.stops[1].position = 100;
    const struct {
        const char* name;
        int32_t width, height;  // host units; 254 make a unit
        int32_t outline;        // host units, 0 for none
        int marginX, marginY;
    } cases[] = {
        {"small", 127000, 127000, 0, 63, 63},
        {"wide", 508000, 25400, 0, 200, 63},
        {"tall", 25400, 762000, 0, 63, 300},
        // A half width of 10 units, mitred: 4 half widths and the unit of smoothing.
        {"outlined", 127000, 127000, 5080, 63 + 41, 63 + 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::Style style = Uniform(255);
        style.transparency = fade;
        if (c.outline != 0) {
            host::OutlineStyle outline;
            outline.kind = kOutlineSolid;
            outline.width = c.outline;
            style.outline = outline;
        }
        const host::StyleRecords records(style);
        const HostRect box{0, c.height, c.width, 0};
        Export([&](SVGExp& exp) {
            // Half the width and height for the first two numbers, so the rectangle sits at the
            // page's lower left.
            const RectangleRecord r{records.Attributes(), c.width / 2, c.height / 2, c.width, c.height, 0, 0, &box};
            EXPECT_EQ(exp.DrawRectangle(&r), kDone);
        });
        const std::string out = Output();
        const std::vector<int> shape = Numbers(out, "rect class", {"x", "y", "width", "height"});
        ASSERT_EQ(shape.size(), 4u) << out;
        const std::vector<int> region{shape[0] - c.marginX, shape[1] - c.marginY, shape[2] + 2 * c.marginX,
                                      shape[3] + 2 * c.marginY};
        EXPECT_EQ(Numbers(out, "mask ", {"x", "y", "width", "height"}), region) << out;
        // The painting rectangle must fill exactly the mask's region, margin included.
        EXPECT_EQ(Numbers(out, "rect style", {"x", "y", "width", "height"}), region) << out;
    }
}

TEST_F(PaintTest, InTheStyleAttributePlacementAGradientIsItsOwnDefinition) {
    // With CSS in style attributes, a gradient is written as its own definition, referenced from
    // the element's style attribute.
    options_.cssPlacement = kCssStyleAttribute;
    host::Style style;
    host::FillStyle fill;
    fill.kind = kFillFountain;
    fill.fountain.blend = 0;
    fill.fountain.stops = {HostFountainStop{}, HostFountainStop{}};
    fill.fountain.stops[1].position = 100;
    style.fill = fill;
    Export([&](SVGExp& exp) { EXPECT_EQ(DrawSquare(exp, style), kDone); });
    const std::string out = Output();
    // The gradient runs across the square at y = 750, halfway up its 500 units from the bottom of
    // a page 1000 units tall.
    EXPECT_NE(
        out.find("<linearGradient id=\"id0\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"750\" x2=\"500\" "
                 "y2=\"750\">"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("style=\"fill:url(#id0)\""), std::string::npos) << out;
}

}  // namespace
}  // namespace svgf

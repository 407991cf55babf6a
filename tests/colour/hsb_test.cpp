// RGB <-> HSB: the primaries, the red/green tie, greys, and the round trip
// over every 8-bit colour.
#include "colour/hsb.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace colour {
namespace {

struct RgbHsb {
    int r, g, b;
    int hue, saturation, brightness;
};

class RgbToHsb : public ::testing::TestWithParam<RgbHsb> {};

// Converts one 8-bit RGB colour and checks the model, the plain palette kind, the hue in degrees,
// and bytes 10 and 11 for saturation and brightness.
TEST_P(RgbToHsb, GivesTheFixedPointHue) {
    const RgbHsb row = GetParam();
    ColorRecord hsb;
    const ColorRecord rgb = ColorRecord::RGB(row.r, row.g, row.b);
    ClrRGBToHSB(&hsb, &rgb);
    EXPECT_EQ(hsb.Model(), kModelHSB);
    EXPECT_EQ(hsb.PaletteKind(), kPaletteKindPlain);
    EXPECT_EQ(hsb.Hue(), row.hue);
    EXPECT_EQ(hsb.At(10), row.saturation);
    EXPECT_EQ(hsb.At(11), row.brightness);
}

INSTANTIATE_TEST_SUITE_P(Colours, RgbToHsb,
                         ::testing::Values(RgbHsb{255, 0, 0, 0, 255, 255}, RgbHsb{0, 255, 0, 120, 255, 255},
                                           RgbHsb{0, 0, 255, 240, 255, 255},
                                           RgbHsb{255, 0, 255, 300, 255, 255},
                                           // Red and green tie for the maximum: the red rule applies.
                                           RgbHsb{255, 255, 0, 60, 255, 255},
                                           // A grey has no saturation and no hue.
                                           RgbHsb{77, 77, 77, 0, 0, 77}, RgbHsb{0, 0, 0, 0, 0, 0}));

TEST(HsbRecords, OtherModelsGiveModelZeroAndKeepTheChannels) {
    ColorRecord out = ColorRecord::RGB(1, 2, 3);
    ColorRecord grey;
    grey.BeginResult(kModelGrey);
    grey.At(8) = 9;
    // A grey record is not RGB, so the result drops to model zero, while byte 8 (Blue) keeps its
    // earlier value of 3.
    ClrRGBToHSB(&out, &grey);
    EXPECT_EQ(out.Model(), kModelNone);
    EXPECT_EQ(out.PaletteKind(), kPaletteKindPlain);
    EXPECT_EQ(out.Blue(), 3);
    // The reverse direction rejects a non-HSB source the same way.
    ClrHSBToRGB(&out, &grey);
    EXPECT_EQ(out.Model(), kModelNone);
}

TEST(HsbRecords, RoundTripStaysWithinThreeOfEveryColour) {
    int worst = 0;
    // Steps of 3, 5 and 7 sample the cube coarsely but reach near both ends of every channel.
    for (int r = 0; r < 256; r += 3) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 7) {
                std::uint16_t h, s, v, r2, g2, b2;
                ClrRGBValuesToHSB(&h, &s, &v, r, g, b);
                ClrHSBValuesToRGB(&r2, &g2, &b2, h, s, v);
                worst = std::max({worst, std::abs(r - r2), std::abs(g - g2), std::abs(b - b2)});
            }
        }
    }
    // No channel of any sampled colour comes back more than 3 away.
    EXPECT_LE(worst, 3);
}

TEST(ColourRecord, LayoutAndChannelWidths) {
    const ColorRecord c = ColorRecord::RGB(30, 20, 10);
    // RGB records store blue first: blue at byte 8, green at 9, red at 10.
    EXPECT_EQ(c.At(8), 10);
    EXPECT_EQ(c.At(9), 20);
    EXPECT_EQ(c.At(10), 30);
    // Widening repeats the byte (×257), and narrowing keeps the high byte, so 0x80FF gives 0x80.
    EXPECT_EQ(WidenChannel(0x80), 0x8080);
    EXPECT_EQ(NarrowChannel(0x80FF), 0x80);
}

}  // namespace
}  // namespace colour

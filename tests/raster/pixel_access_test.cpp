// Colours and pixels: models, palette indices, pixels read back as colours,
// and single pixels painted under merge modes, masks and linked planes.
#include <gtest/gtest.h>

#include <vector>

#include "kernels/palette.h"
#include "memory_tile_store.h"
#include "raster/image.h"
#include "raster/mapping.h"
#include "raster/pixel_access.h"
#include "raster/pixel_colour.h"
#include "raster/raster_state.h"
#include "raster/region.h"
#include "raster/storage.h"

namespace raster {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies n bytes starting at the pixel's address; with (0, 0) and imageSize it snapshots the whole
// one-block image.
Bytes PixelBytes(const RIPImage* image, std::int32_t x, std::int32_t y, std::size_t n) {
    const std::uint8_t* p = RIPBlockPixelAddress(image, x, y);
    return {p, p + n};
}

TEST(PixelColour, GreyAndOutsidePoints) {
    const colour::ColorRecord grey = colour::ColorRecord::Grey(77);
    RIPImage* image = RIPCreateImageEx(kTypeGrey8, 4, 3, 0, 0, kOneBlock, &grey, 0);
    colour::ColorRecord c;
    ASSERT_EQ(RIPGetPixelColor(&c, image, 3, 2), 1);
    // Grey reads back as an RGB colour with all three channels equal.
    EXPECT_EQ(c, colour::ColorRecord::RGB(77, 77, 77));
    // Preset to a non-black value so the next check shows that a point outside overwrites it with
    // black.
    c = grey;
    EXPECT_EQ(RIPGetPixelColor(&c, image, 4, 0), 0);  // x = width
    EXPECT_EQ(c, colour::ColorRecord::RGB(0, 0, 0));
    // A negative y is outside as well.
    EXPECT_EQ(RIPGetPixelColor(&c, image, 0, -1), 0);
    RIPDestroyImage(image);
}

TEST(PixelColour, EveryTypeReadsBackInItsModel) {
    struct Case {
        std::int32_t type;
        colour::ColorRecord fill, want;
    };
    // Most types read back the colour they were filled with; type 99 returns its grey as RGB, and
    // type 6 returns BW(1) as white.
    const Case cases[] = {
        {1, colour::ColorRecord::RGB(1, 2, 3), colour::ColorRecord::RGB(1, 2, 3)},
        {11, colour::ColorRecord::LabOffset(4, 5, 6), colour::ColorRecord::LabOffset(4, 5, 6)},
        {3, colour::ColorRecord::CMYK(3, 7, 8, 9, 10), colour::ColorRecord::CMYK(3, 7, 8, 9, 10)},
        {12, colour::ColorRecord::RGB48(100, 200, 300), colour::ColorRecord::RGB48(100, 200, 300)},
        {14, colour::ColorRecord::Grey16Level(4000), colour::ColorRecord::Grey16Level(4000)},
        {99, colour::ColorRecord::Grey(5), colour::ColorRecord::RGB(5, 5, 5)},
        {6, colour::ColorRecord::BW(1), colour::ColorRecord::RGB(255, 255, 255)},
        {8, colour::ColorRecord::RGB(255, 0, 0), colour::ColorRecord::RGB(255, 0, 0)},
        {9, colour::ColorRecord::RGB(0, 0, 128), colour::ColorRecord::RGB(0, 0, 128)},
    };
    for (const Case& c : cases) {
        // A 3×2 image, so (2, 1) is its last pixel.
        RIPImage* image = RIPCreateImageEx(c.type, 3, 2, 0, 0, kOneBlock, &c.fill, 0);
        ASSERT_NE(image, nullptr) << c.type;
        colour::ColorRecord got;
        ASSERT_EQ(RIPGetPixelColor(&got, image, 2, 1), 1) << c.type;
        EXPECT_EQ(got, c.want) << c.type;
        RIPDestroyImage(image);
    }
}

TEST(PixelColour, TiledPixelsReadUnderAReadLock) {
    testing::ScopedTileStore scoped(4);
    const colour::ColorRecord red = colour::ColorRecord::RGB(200, 10, 20);
    // 200×160 with tiling allowed, split so that two tiles lie across, as asserted next.
    RIPImage* image = RIPCreateImageEx(kTypeRGB24, 200, 160, 0, 0, kAllowTiling, &red, 0);
    ASSERT_EQ(image->tilesAcross, 2);
    colour::ColorRecord c;
    // x = 150 lies in the second tile column.
    ASSERT_EQ(RIPGetPixelColor(&c, image, 150, 155), 1);
    EXPECT_EQ(c, red);
    // The last lock taken was a read lock, and none is still held once the read returns.
    EXPECT_EQ(scoped.store().Locks().back(), kTileLockRead);
    EXPECT_EQ(scoped.store().HeldLocks(), 0);
    RIPDestroyImage(image);
}

TEST(PixelColour, ResolvingMapsThroughTheState) {
    RIPImage* image = RIPCreateImageEx(kTypeGrey8, 10, 10, 0, 0, kOneBlock, nullptr, 0);
    *RIPBlockPixelAddress(image, 5, 2) = 99;
    RIPRasterState* state = RIPCreateRS();
    RIPSetExtents(state, 100, 100, 50, 50);  // logical 10 → device 5
    RIPSetDevOrigin(nullptr, state, RIPPoint{0, -3});
    colour::ColorRecord c;
    // With the extents halving and origin (0, -3), logical (10, 10) scales to (5, 5) and then
    // moves to (5, 2), where 99 was written.
    ASSERT_EQ(RIPResolveColour(&c, state, image, 10, 10), 1);
    EXPECT_EQ(c, colour::ColorRecord::RGB(99, 99, 99));
    // Without a state the coordinates are used as device coordinates directly.
    ASSERT_EQ(RIPResolveColour(&c, nullptr, image, 5, 2), 1);
    EXPECT_EQ(c.Red(), 99);
    RIPDestroyRS(state);
    RIPDestroyImage(image);
}

TEST(ColourModels, ImageModelsAndPaletteIndices) {
    RIPImage* grey = RIPCreateImageEx(kTypeGrey8, 1, 1, 0, 0, kOneBlock, nullptr, 0);
    colour::ColorRecord out = colour::ColorRecord::Grey(3);
    const colour::ColorRecord g = colour::ColorRecord::Grey(40);
    ASSERT_EQ(RIPColorToImageModel(&out, grey, &g), 1);
    EXPECT_EQ(out, g);
    RIPImage odd;
    odd.type = 7;
    // Type 7 has no model: 0 is returned and out keeps its previous value.
    EXPECT_EQ(RIPColorToImageModel(&out, &odd, &g), 0);
    EXPECT_EQ(out, g);  // left as it was
    RIPDestroyImage(grey);

    RIPPalette* palette = RIPCreatePalette(kPaletteStandard16, 0);
    const colour::ColorRecord red = colour::ColorRecord::RGB(250, 0, 0);
    // (250, 0, 0) in the 16-entry palette maps to index 9, stored as a 16-bit value at position 8
    // under the palette-index model.
    ASSERT_EQ(RIPColorToPaletteIndex(&out, palette, &red), 1);
    EXPECT_EQ(out.Model(), colour::kModelPaletteIndex);
    EXPECT_EQ(out.PaletteKind(), colour::kPaletteKindPlain);
    EXPECT_EQ(out.U16(8), 9);
    colour::ColorRecord same;
    ASSERT_EQ(RIPColorToPaletteIndex(&same, palette, &out), 1);  // an index keeps its index
    EXPECT_EQ(same.U16(8), 9);
    colour::ColorRecord back;
    ASSERT_EQ(RIPPaletteIndexToColor(&back, palette, &out), 1);
    // Index 9 reads back as that entry's colour, pure red 255, not the 250 that was asked for.
    EXPECT_EQ(back, colour::ColorRecord::RGB(255, 0, 0));
    out.SetU16(8, 300);  // past the entries: entry 0
    ASSERT_EQ(RIPPaletteIndexToColor(&back, palette, &out), 1);
    EXPECT_EQ(back, colour::ColorRecord::RGB(0, 0, 0));
    RIPDestroyPalette(palette);
}

TEST(ColourModels, PixelsReadBackIntoEveryModel) {
    const std::uint8_t pixel[6] = {1, 2, 3, 4, 5, 6};
    // Each model round-trips through a pixel; the bytes compared are 4 for model 3, 1 for 9, 6 for
    // 23, 2 for 24 and 3 for 5 and 18.
    for (std::uint16_t model : {3, 5, 18, 9, 23, 24}) {
        colour::ColorRecord c;
        c.SetModel(model);
        ASSERT_EQ(RIPPixelToColor(&c, pixel), 1) << model;
        std::uint8_t again[6] = {};
        ASSERT_EQ(RIPColorToPixel(again, c), 1);
        const std::size_t n = model == 3 ? 4 : model == 9 ? 1 : model == 23 ? 6 : model == 24 ? 2 : 3;
        EXPECT_EQ(Bytes(again, again + n), Bytes(pixel, pixel + n)) << model;
        // Reading a pixel keeps the record's model.
        EXPECT_EQ(c.Model(), model);
    }
    colour::ColorRecord bw = colour::ColorRecord::BW(0);
    EXPECT_EQ(RIPPixelToColor(&bw, pixel), 0);  // one way only
    EXPECT_EQ(bw, colour::ColorRecord::BW(0));
}

TEST(ColourModels, SixteenColourIndices) {
    struct Case {
        int r, g, b, want;
    };
    // (300, -5, 0) clamps to the same index 9 as (255, 0, 0).
    const Case cases[] = {{200, 200, 200, 8}, {255, 0, 0, 9}, {100, 0, 0, 1},  {0, 0, 0, 0},
                          {64, 64, 64, 7},    {10, 10, 10, 0}, {0, 255, 255, 14}, {300, -5, 0, 9}};
    for (const Case& c : cases) EXPECT_EQ(RIPStd16PaletteIndex(c.r, c.g, c.b), c.want) << c.r << "," << c.g << "," << c.b;
    std::uint32_t squares[511];
    // The filled table agrees with squares[i] = (i − 255)² over i = 0..510: squares[0] = 255² =
    // 65025 and squares[255] = 0.
    RIPInitSquareTable(squares);
    EXPECT_EQ(squares[0], 65025u);
    EXPECT_EQ(squares[255], 0u);
    for (int r = 0; r < 256; r += 3) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 7) {
                // The lookup built on the square table must agree with RIPStd16PaletteIndex on a
                // grid of 86 × 52 × 37 colours.
                ASSERT_EQ(RIPBuildColorLookup(squares, r, g, b), RIPStd16PaletteIndex(r, g, b));
            }
        }
    }
}

// One painted pixel: the image type and its fill, the colour, merge mode and opacity, and the
// bytes expected at pixel (1, 1).
struct SetCase {
    const char* name;
    std::int32_t type;
    colour::ColorRecord before, colour;
    std::uint32_t mode;
    std::uint8_t opacity;
    Bytes want;  // pixel (1, 1)
};

class SetPixel : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetPixel, PaintsOnePixelAndNothingElse) {
    const SetCase& c = GetParam();
    RIPImage* image = RIPCreateImageEx(c.type, 3, 3, 0, 0, kOneBlock, &c.before, 0);
    ASSERT_NE(image, nullptr);
    const Bytes block = PixelBytes(image, 0, 0, image->imageSize);
    ASSERT_EQ(RIPSetPixel(image, 1, 1, &c.colour, c.opacity, c.mode), 1);
    Bytes after = PixelBytes(image, 0, 0, image->imageSize);
    // Offset of pixel (1, 1): one stride down plus one pixel's bytes, e.g. stride + 3 at 24 bits.
    // Bilevel uses the stride alone, since pixel 1 sits in the row's first byte.
    const std::size_t at = image->stride + (image->bitsPerPixel >= 8 ? image->bitsPerPixel / 8 : 0);
    EXPECT_EQ(Bytes(after.begin() + static_cast<std::ptrdiff_t>(at),
                    after.begin() + static_cast<std::ptrdiff_t>(at + c.want.size())),
              c.want);
    // Putting the original bytes back over the painted span lets the next check compare every byte
    // outside it.
    std::copy(block.begin() + static_cast<std::ptrdiff_t>(at),
              block.begin() + static_cast<std::ptrdiff_t>(at + c.want.size()),
              after.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(after, block);  // every other byte as it was
    RIPDestroyImage(image);
}

// Mode 0 at opacity 255 is plain painting. RGB is stored blue first and 16-bit grey low byte
// first. 0xBF is 0xFF with only pixel 1's bit 0x40 cleared. Mode 35 is accepted but leaves the 9.
INSTANTIATE_TEST_SUITE_P(
    Pixels, SetPixel,
    ::testing::Values(
        SetCase{"Rgb", 1, colour::ColorRecord::RGB(0, 0, 0), colour::ColorRecord::RGB(10, 20, 30), 0, 255, {30, 20, 10}},
        SetCase{"GreyFromRgb", 5, colour::ColorRecord::Grey(0), colour::ColorRecord::Grey(123), 0, 255, {123}},
        SetCase{"Cmyk", 3, colour::ColorRecord::CMYK(3, 0, 0, 0, 0), colour::ColorRecord::CMYK(3, 1, 2, 3, 4), 0, 255,
                {1, 2, 3, 4}},
        SetCase{"Grey16", 14, colour::ColorRecord::Grey16Level(0), colour::ColorRecord::Grey16Level(0x1234), 0, 255,
                {0x34, 0x12}},
        // One bit of the middle row: bit 1 of its first byte.
        SetCase{"Bilevel", 6, colour::ColorRecord::BW(0), colour::ColorRecord::BW(1), 0, 255, {0x40}},
        SetCase{"Paletted", 8, colour::ColorRecord::RGB(0, 0, 0), colour::ColorRecord::RGB(255, 0, 0), 0, 255,
                {180}},
        // Half opacity over black: the constant-opacity kernel blends half way.
        SetCase{"HalfOpacity", 5, colour::ColorRecord::Grey(0), colour::ColorRecord::Grey(255), 0, 128, {128}},
        // No 48-bit kernel multiplies: painted in 24-bit RGB, written back as doubled bytes.
        SetCase{"Rgb48ThroughWorkingRgb", 12, colour::ColorRecord::RGB48(0xFFFF, 0xFFFF, 0xFFFF),
                colour::ColorRecord::RGB(100, 150, 200), 9, 255, {200, 200, 150, 150, 100, 100}},
        // No bilevel kernel for mode 13: painted in 8-bit grey, where blue is dark.
        SetCase{"BilevelThroughWorkingGrey", 6, colour::ColorRecord::BW(1), colour::ColorRecord::RGB(0, 0, 255), 13,
                255, {0xBF}},
        SetCase{"ModeThatDoesNothing", 5, colour::ColorRecord::Grey(9), colour::ColorRecord::Grey(200), 35, 255, {9}}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return info.param.name; });

TEST(SetPixelGates, MaskAndLinkedPlaneDecideCoverage) {
    const colour::ColorRecord black = colour::ColorRecord::Grey(0);
    const colour::ColorRecord white = colour::ColorRecord::Grey(255);
    RIPImage* image = RIPCreateImageEx(kTypeGrey8, 4, 2, 0, 0, kOneBlock, &black, 0);
    EXPECT_EQ(RIPSetPixel(image, 4, 0, &white, 255, 0), 1);  // outside: nothing, and no failure
    EXPECT_EQ(RIPSetPixel(image, 0, 0, &white, 255, 36), 0);  // no such mode
    // A mask whose column 1 is transparent.
    RIPImage* maskBits = RIPCreateImageEx(kTypeBilevel, 4, 2, 0, 0, kOneBlock, nullptr, 0);
    *RIPBlockPixelAddress(maskBits, 0, 0) = 0xB0;  // 1011: column 1 clear
    *RIPBlockPixelAddress(maskBits, 0, 1) = 0xF0;  // the top row all opaque
    RIPRegion* mask = RIPCreateRegion(4, 2);
    // The region is built from the bilevel image: below, a set bit lets a pixel be painted and a
    // clear bit blocks it.
    ASSERT_EQ(RIPRegionFromMask(mask, maskBits, nullptr), 1);
    RIPSetImageMask(image, mask);
    ASSERT_EQ(RIPSetPixel(image, 1, 0, &white, 255, 0), 1);
    // Column 1 is masked, so the pixel stays black even though 1 is returned.
    EXPECT_EQ(*RIPBlockPixelAddress(image, 1, 0), 0);
    ASSERT_EQ(RIPSetPixel(image, 1, 0, &white, 255, kIgnoreMask), 1);
    // kIgnoreMask in the mode bypasses the mask.
    EXPECT_EQ(*RIPBlockPixelAddress(image, 1, 0), 255);
    ASSERT_EQ(RIPSetPixel(image, 2, 0, &white, 255, 0), 1);
    // Column 2 is set in the mask, so it is painted.
    EXPECT_EQ(*RIPBlockPixelAddress(image, 2, 0), 255);
    // A linked plane placed at (2, 0) weights the pixels it covers.
    RIPImage* alpha = RIPCreateImageEx(kTypeCoverage, 2, 2, 0, 0, kOneBlock, nullptr, 0);
    *RIPBlockPixelAddress(alpha, 0, 1) = 0;
    *RIPBlockPixelAddress(alpha, 1, 1) = 128;
    const RIPRect at{2, 1, 3, 0};
    RIPSetLinkedImage(image, alpha, &at, nullptr);
    ASSERT_EQ(RIPSetPixel(image, 2, 1, &white, 255, 0), 1);
    // Pixel (2, 1) falls on the plane's (0, 1), which holds 0.
    EXPECT_EQ(*RIPBlockPixelAddress(image, 2, 1), 0);  // coverage 0: untouched
    ASSERT_EQ(RIPSetPixel(image, 3, 1, &white, 255, 0), 1);
    // Pixel (3, 1) falls on 128, and white over black at that weight gives 128.
    EXPECT_EQ(*RIPBlockPixelAddress(image, 3, 1), 128);
    ASSERT_EQ(RIPSetPixel(image, 2, 1, &white, 255, kIgnoreLinkedImage), 1);
    // kIgnoreLinkedImage paints at full strength.
    EXPECT_EQ(*RIPBlockPixelAddress(image, 2, 1), 255);
    RIPDestroyImage(maskBits);
    RIPDestroyImage(image);
}

TEST(SetPixelGates, SolidColourMapsAndConverts) {
    RIPPalette* palette = RIPCreatePalette(kPaletteStandard16, 0);
    RIPImage* image = RIPCreatePalettedImageEx(palette, 10, 10, 8, 1, 0, 0, kOneBlock, nullptr, 0);
    RIPRasterState* state = RIPCreateRS();
    RIPSetExtents(state, 2, 2, 1, 1);  // logical (8, 6) → device (4, 3)
    const colour::ColorRecord blue = colour::ColorRecord::RGB(0, 0, 250);
    ASSERT_EQ(RIPSetSolidColour(state, image, &blue, 8, 6), 1);
    // Blue (0, 0, 250) maps to index 12 of the 16-entry palette, written at device (4, 3).
    EXPECT_EQ(*RIPBlockPixelAddress(image, 4, 3), 12);
    // Without a state the call is refused.
    EXPECT_EQ(RIPSetSolidColour(nullptr, image, &blue, 8, 6), 0);
    RIPDestroyRS(state);
    RIPDestroyImage(image);
    RIPDestroyPalette(palette);
}

}  // namespace
}  // namespace raster

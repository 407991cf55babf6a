// The rectangle fill: every format against the whole-image fill, clipping,
// the refused and empty cases, constant opacity, masks and 48-bit rows whose
// padding is not a whole pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "colour/convert.h"
#include "kernels/palette.h"
#include "raster/fill_rect.h"
#include "raster/image.h"
#include "raster/raster_state.h"
#include "raster/storage.h"

namespace raster {
namespace {

// A plain-palette RGB colour record with the three channels in bytes 8, 9 and 10.
colour::ColorRecord Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    colour::ColorRecord c;
    c.SetModel(colour::kModelRGB);
    c.SetPaletteKind(colour::kPaletteKindPlain);
    c.bytes[8] = r;
    c.bytes[9] = g;
    c.bytes[10] = b;
    return c;
}

// All imageSize bytes from pixel (0, 0). This covers the whole image only for one-block images,
// and those are the only kind it is used on.
std::vector<std::uint8_t> Bytes(const RIPImage* image) {
    const std::uint8_t* p = RIPBlockPixelAddress(image, 0, 0);
    return std::vector<std::uint8_t>(p, p + image->imageSize);
}

class FillEveryType : public ::testing::TestWithParam<std::int32_t> {};

// Each type code, filled over the whole 7 by 3 image, must match what RIPFillImage writes.
TEST_P(FillEveryType, MatchesTheWholeImageFill) {
    const colour::ColorRecord colour = Rgb(200, 120, 40);
    RIPImage* filled = RIPCreateImageEx(GetParam(), 7, 3, 0, 0, kOneBlock, nullptr, 0);
    RIPImage* expected = RIPCreateImageEx(GetParam(), 7, 3, 0, 0, kOneBlock, nullptr, 0);
    ASSERT_NE(filled, nullptr);
    ASSERT_EQ(RIPFillImage(expected, &colour), 1);
    // Only the pixels: the row padding of the two images may differ.
    EXPECT_EQ(RIPFillRect(nullptr, filled, 0, 0, 7, 3, nullptr, 0, nullptr, 0, &colour, 0), 1);
    // These are the bytes that hold pixels: 21 for 24 bits, or 1 for 1 bit. In the 1-bit case the
    // last bit of that byte is padding, and it is compared too.
    const std::size_t used = static_cast<std::size_t>((7 * filled->bitsPerPixel + 7) / 8);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(std::memcmp(RIPBlockPixelAddress(filled, 0, y), RIPBlockPixelAddress(expected, 0, y), used), 0)
            << "row " << y;
    }
    RIPDestroyImage(filled);
    RIPDestroyImage(expected);
}

INSTANTIATE_TEST_SUITE_P(Types, FillEveryType, ::testing::Values(1, 3, 5, 6, 8, 11, 12, 14, 99));

TEST(FillRect, ClipsAtEveryEdge) {
    const colour::ColorRecord white = Rgb(255, 255, 255);
    struct Case {
        std::int32_t x, y, w, h;
    };
    // The rectangles run past each edge in x and in y, plus one past all four. The model tests the
    // unclipped rectangle, so only pixels inside the image are checked; for example, {-2, 1, 4, 2}
    // must paint x 0 to 1 on rows 1 and 2.
    for (const Case c : {Case{-2, 1, 4, 2}, Case{4, 1, 9, 2}, Case{1, -3, 2, 5}, Case{1, 3, 2, 9}, Case{-9, -9, 30, 30}}) {
        RIPImage* image = RIPCreateImageEx(kTypeGrey8, 6, 5, 0, 0, kOneBlock, nullptr, 0);
        ASSERT_EQ(RIPFillRect(nullptr, image, c.x, c.y, c.w, c.h, nullptr, 0, nullptr, 0, &white, 0), 1);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                // A new image is expected to start zeroed, so untouched pixels read 0 and painted
                // ones read 255.
                EXPECT_EQ(*RIPBlockPixelAddress(image, x, y), inside ? 255 : 0) << x << "," << y;
            }
        }
        RIPDestroyImage(image);
    }
}

TEST(FillRect, NothingToPaintIsASuccessAndRefusedModesFail) {
    const colour::ColorRecord white = Rgb(255, 255, 255);
    RIPImage* image = RIPCreateImageEx(kTypeRGB24, 4, 4, 0, 0, kOneBlock, nullptr, 0);
    const std::vector<std::uint8_t> before = Bytes(image);
    // Mode 35 over the whole image and a rectangle wholly left of the image both succeed without
    // changing anything, while mode 36 fails. The byte comparison below shows that none of the
    // three calls wrote.
    EXPECT_EQ(RIPFillRect(nullptr, image, 0, 0, 4, 4, nullptr, 0, nullptr, 0, &white, 35), 1);
    EXPECT_EQ(RIPFillRect(nullptr, image, -10, 0, 5, 4, nullptr, 0, nullptr, 0, &white, 0), 1);
    EXPECT_EQ(RIPFillRect(nullptr, image, 0, 0, 4, 4, nullptr, 0, nullptr, 0, &white, 36), 0);
    EXPECT_EQ(Bytes(image), before);
    RIPFillContext context;
    int nothing = 0;
    // Beginning a fill context with mode 36 is refused in the same way.
    EXPECT_EQ(RIPFillContextBegin(&context, image, &white, 36, &nothing), 0);
    RIPDestroyImage(image);

    RIPPalette* palette = RIPCreatePalette(6, 0);
    RIPImage* nibbles = RIPCreatePalettedImageEx(palette, 4, 2, 4, 1, 0, 0, kOneBlock, nullptr, 0);
    const std::vector<std::uint8_t> untouched = Bytes(nibbles);
    // A 4-bit paletted image over a palette of kind 6 with no entries: the fill reports success
    // and the bytes stay as they were.
    EXPECT_EQ(RIPFillRect(nullptr, nibbles, 0, 0, 4, 2, nullptr, 0, nullptr, 0, &white, 0), 1);
    EXPECT_EQ(Bytes(nibbles), untouched);
    RIPDestroyImage(nibbles);
    RIPDestroyPalette(palette);
}

TEST(FillRect, HalfOpacityBlendsThroughTheConstantColumn) {
    const colour::ColorRecord white = Rgb(255, 255, 255);
    RIPImage* image = RIPCreateImageEx(kTypeGrey8, 5, 2, 0, 0, kOneBlock, nullptr, 0);
    RIPRasterState* state = RIPCreateRS();
    // Mode 128 halves the paint: white over 0 lands at about 128, and the tolerance of 1 allows
    // for either rounding.
    RIPSetRSMode(state, 128);
    ASSERT_EQ(RIPFillRect(state, image, 0, 0, 5, 2, nullptr, 0, nullptr, 0, &white, 0), 1);
    for (int x = 0; x < 5; ++x) {
        EXPECT_NEAR(*RIPBlockPixelAddress(image, x, 1), 128, 1);
    }
    RIPDestroyRS(state);
    RIPDestroyImage(image);
}

TEST(FillRect, MasksWeighEachPixel) {
    const colour::ColorRecord white = Rgb(255, 255, 255);
    RIPImage* image = RIPCreateImageEx(kTypeGrey8, 4, 1, 0, 0, kOneBlock, nullptr, 0);
    const std::uint8_t first[4] = {0, 255, 255, 128};
    const std::uint8_t second[4] = {255, 255, 0, 255};
    // The two masks weigh each pixel together: 0 with 255 leaves 0, 255 with 255 gives full white,
    // 255 with 0 changes nothing, and 128 with 255 gives about half.
    ASSERT_EQ(RIPFillRect(nullptr, image, 0, 0, 4, 1, first, 4, second, 4, &white,
                          kFillUseMask1 | kFillUseMask2),
              1);
    const std::uint8_t* p = RIPBlockPixelAddress(image, 0, 0);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 0);
    EXPECT_NEAR(p[3], 128, 1);
    RIPDestroyImage(image);
}

TEST(FillRect, OddWidth48BitRowsKeepTheirPadding) {
    // Three 6-byte pixels in a 20-byte row: the rows cannot be one run.
    RIPImage* image = RIPCreateImageEx(kTypeRGB48, 3, 4, 0, 0, kOneBlock, nullptr, 0);
    // Three pixels take 18 bytes, so the stride of 20 leaves 2 padding bytes per row, which the
    // fill must leave at 0.
    ASSERT_EQ(image->stride, 20);
    const colour::ColorRecord colour = Rgb(1, 2, 3);
    ASSERT_EQ(RIPFillRect(nullptr, image, 0, 0, 3, 4, nullptr, 0, nullptr, 0, &colour, 0), 1);
    colour::ColorRecord wide;
    // The colour converted to the 48-bit model gives the six bytes each pixel must hold, read from
    // offset 6 of its record.
    ASSERT_TRUE(colour::ClrConvertColor(&wide, colour::kModelRGB48, &colour));
    for (int y = 0; y < 4; ++y) {
        const std::uint8_t* row = RIPBlockPixelAddress(image, 0, y);
        for (int x = 0; x < 3; ++x) EXPECT_EQ(std::memcmp(row + 6 * x, wide.bytes + 6, 6), 0) << x << "," << y;
        EXPECT_EQ(row[18], 0);
        EXPECT_EQ(row[19], 0);
    }
    RIPDestroyImage(image);
}

}  // namespace
}  // namespace raster

// Caller rows written into images: direct copies at bit and nibble offsets,
// across tiles, and the cases handed to the blit.
#include <gtest/gtest.h>

#include <vector>

#include "kernels/palette.h"
#include "memory_tile_store.h"
#include "raster/blit_entry.h"
#include "raster/image.h"
#include "raster/pixel_access.h"
#include "raster/region.h"
#include "raster/storage.h"

namespace raster {
namespace {

// A blit entry that records its call and answers 1.
struct BlitCall {
    // Fields copied from the most recent call to RecordingBlit, and calls counts the calls since
    // SetUp cleared the record.
    int calls = 0;
    RIPImage* dst = nullptr;
    std::int32_t dx = 0, dy = 0, dw = 0, dh = 0, sw = 0, sh = 0, srcStride = 0, srcType = 0;
    std::uint32_t flags = 0;
    std::uint8_t firstByte = 0;
};
// Shared by RecordingBlit and the tests, and reset by the fixture before each test, so each test's
// call count starts at 0.
BlitCall g_blit;

// Replaces the whole record, reading the old count before it is overwritten. It keeps the first
// byte of the source image at (0, 0), which is where the caller's first row must appear when rows
// are handed to the blit. Returning 1 reports success.
int RecordingBlit(RIPRasterState*, RIPImage* dst, std::int32_t dx, std::int32_t dy, std::int32_t dw,
                  std::int32_t dh, const RIPRect*, RIPImage* src, std::int32_t, std::int32_t, std::int32_t sw,
                  std::int32_t sh, const RIPRect*, std::uint32_t flags) {
    g_blit = BlitCall{g_blit.calls + 1, dst, dx, dy, dw, dh, sw, sh, src->stride, src->type, flags,
                      *RIPBlockPixelAddress(src, 0, 0)};
    return 1;
}

class ImageData : public ::testing::Test {
protected:
    void SetUp() override {
        g_blit = BlitCall{};
        // Installs the recorder and keeps the previous entry so TearDown can restore it.
        // WithoutABlitTheBlitCasesFail changes the entry during the test and relies on this
        // restore.
        previous_ = RIPSetStretchBlitEntry(&RecordingBlit);
    }
    void TearDown() override { RIPSetStretchBlitEntry(previous_); }

private:
    RIPStretchBlitEntry previous_ = nullptr;
};

// Copies one whole stored row of stride bytes from x = 0, padding included. It works only on
// images whose pixels have block addresses.
std::vector<std::uint8_t> Row(const RIPImage* image, std::int32_t y) {
    const std::uint8_t* p = RIPBlockPixelAddress(image, 0, y);
    return {p, p + image->stride};
}

TEST_F(ImageData, BitRowsLandAtTheirBitOffsetsWithNeighboursKept) {
    // With x = 3 the five-pixel run stays inside byte 0 (pixels 3–7). With x = 4 it crosses into
    // byte 1 (pixels 4–8).
    for (std::int32_t x : {3, 4}) {
        RIPImage* image = RIPCreateImageEx(kTypeBilevel, 16, 2, 0, 0, kOneBlock, nullptr, 0);
        std::uint8_t* row = RIPBlockPixelAddress(image, 0, 1);
        row[0] = 0xA5;
        row[1] = 0x5A;
        // Five set bits from bit 0 of the caller's row.
        const std::uint8_t source[4] = {0xF8, 0, 0, 0};
        ASSERT_EQ(RIPSetImageData(image, x, 1, 5, 1, 4, source, 0), 1);
        // Reading the two bytes big-endian, pixel x sits at bit 15 − x, so the run x..x+4 covers
        // bits 15 − x down to 11 − x. For x = 3 the run is 0x1F00 and want is 0xBF5A; for x = 4
        // the run is 0x0F80 and want is 0xAFDA. Every bit outside the run keeps its value from
        // 0xA55A.
        const std::uint16_t before = 0xA55A, run = static_cast<std::uint16_t>(0x1F << (11 - x));
        const std::uint16_t want = static_cast<std::uint16_t>((before & ~run) | run);
        EXPECT_EQ(row[0], want >> 8) << x;
        EXPECT_EQ(row[1], want & 0xFF) << x;
        EXPECT_EQ(Row(image, 0), std::vector<std::uint8_t>(4, 0));  // row 0 is the bottom row, untouched
        RIPDestroyImage(image);
    }
}

TEST_F(ImageData, NibbleRowsLandAtOddPositionsWithNeighboursKept) {
    RIPPalette* palette = RIPCreatePalette(kPaletteStandard16, 0);
    RIPImage* image = RIPCreatePalettedImageEx(palette, 8, 1, 4, 1, 0, 0, kOneBlock, nullptr, 0);
    std::uint8_t* row = RIPBlockPixelAddress(image, 0, 0);
    row[0] = 0x12;
    row[1] = 0x34;
    row[2] = 0x56;
    // Nibbles A, B and C go to pixels 1–3. Pixel 0 (the high nibble of 0x12) and pixel 4 (the high
    // nibble of 0x56) must survive, which gives the bytes 0x1A, 0xBC and 0x56.
    const std::uint8_t source[4] = {0xAB, 0xC0, 0, 0};
    ASSERT_EQ(RIPSetImageData(image, 1, 0, 3, 1, 4, source, 0), 1);
    EXPECT_EQ(row[0], 0x1A);
    EXPECT_EQ(row[1], 0xBC);
    EXPECT_EQ(row[2], 0x56);
    // No blit call: nibble rows are copied directly.
    EXPECT_EQ(g_blit.calls, 0);
    RIPDestroyImage(image);
    RIPDestroyPalette(palette);
}

TEST_F(ImageData, RowsCountUpFromRowYAndSourceStrideIsHonoured) {
    RIPImage* image = RIPCreateImageEx(kTypeRGB24, 4, 3, 0, 0, kOneBlock, nullptr, 0);
    // Two rows of two pixels, 8 bytes apart: the first lands on row 1.
    const std::uint8_t source[16] = {1, 2, 3, 4, 5, 6, 99, 99, 7, 8, 9, 10, 11, 12, 99, 99};
    // The 99s are the padding between rows in the caller's buffer, and none of them may reach the
    // image.
    ASSERT_EQ(RIPSetImageData(image, 1, 1, 2, 2, 8, source, 0), 1);
    const std::uint8_t* p = RIPBlockPixelAddress(image, 1, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    p = RIPBlockPixelAddress(image, 1, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 6), (std::vector<std::uint8_t>{7, 8, 9, 10, 11, 12}));
    // The byte just after the two written pixels keeps its zero.
    EXPECT_EQ(*RIPBlockPixelAddress(image, 3, 1), 0);
    RIPDestroyImage(image);
}

TEST_F(ImageData, ARectanglePastTheEdgeIsClipped) {
    RIPImage* image = RIPCreateImageEx(kTypeGrey8, 4, 2, 0, 0, kOneBlock, nullptr, 0);
    const std::uint8_t source[12] = {1, 2, 3, 4, 0, 0, 5, 6, 7, 8, 0, 0};
    // Width 4 from x = 2 clips to columns 2 and 3. Height 2 from row 1 clips to row 1 alone,
    // because rows count upward and the image has only rows 0 and 1. So only bytes 1 and 2 of the
    // first caller row are copied.
    ASSERT_EQ(RIPSetImageData(image, 2, 1, 4, 2, 6, source, 0), 1);
    EXPECT_EQ(Row(image, 1), (std::vector<std::uint8_t>{0, 0, 1, 2}));
    EXPECT_EQ(Row(image, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(RIPSetImageData(image, 4, 0, 1, 1, 4, source, 0), 1);  // wholly outside: nothing to copy
    EXPECT_EQ(g_blit.calls, 0);
    RIPDestroyImage(image);
}

TEST_F(ImageData, BadArgumentsAreRefused) {
    RIPImage* image = RIPCreateImageEx(kTypeRGB24, 4, 4, 0, 0, kOneBlock, nullptr, 0);
    const std::uint8_t source[64] = {};
    // Each call breaks one rule: a null image, a negative x or y, a zero width or height, a row
    // stride too short, or a null source. Every one of them returns 0.
    EXPECT_EQ(RIPSetImageData(nullptr, 0, 0, 1, 1, 4, source, 0), 0);
    EXPECT_EQ(RIPSetImageData(image, -1, 0, 1, 1, 4, source, 0), 0);
    EXPECT_EQ(RIPSetImageData(image, 0, -1, 1, 1, 4, source, 0), 0);
    EXPECT_EQ(RIPSetImageData(image, 0, 0, 0, 1, 4, source, 0), 0);
    EXPECT_EQ(RIPSetImageData(image, 0, 0, 1, 0, 4, source, 0), 0);
    EXPECT_EQ(RIPSetImageData(image, 0, 0, 2, 1, 5, source, 0), 0);  // rows shorter than two pixels
    EXPECT_EQ(RIPSetImageData(image, 0, 0, 1, 1, 4, nullptr, 0), 0);
    RIPDestroyImage(image);
}

TEST_F(ImageData, MergeModesMasksAndLinkedPlanesGoThroughTheBlit) {
    RIPImage* image = RIPCreateImageEx(kTypeGrey8, 8, 8, 0, 0, kOneBlock, nullptr, 0);
    // Only the first byte is 42 and the rest are 0, so firstByte identifies the caller's first
    // row.
    const std::uint8_t source[32] = {42};
    // A merge mode goes to the blit even when the rectangle fits, with the caller's rows and flags.
    ASSERT_EQ(RIPSetImageData(image, 1, 2, 3, 2, 16, source, 9), 1);
    // The 3 × 2 rectangle at (1, 2) lies inside the 8 × 8 image, so only the flag value 9 sends it
    // to the blit. The source arrives as an image of the destination's type with the caller's
    // stride, and its width equals the destination width, so nothing is stretched.
    EXPECT_EQ(g_blit.calls, 1);
    EXPECT_EQ(g_blit.dst, image);
    EXPECT_EQ(g_blit.dx, 1);
    EXPECT_EQ(g_blit.dy, 2);
    EXPECT_EQ(g_blit.dw, 3);
    EXPECT_EQ(g_blit.dh, 2);
    EXPECT_EQ(g_blit.sw, 3);
    EXPECT_EQ(g_blit.srcStride, 16);
    EXPECT_EQ(g_blit.srcType, kTypeGrey8);
    EXPECT_EQ(g_blit.flags, 9u);
    EXPECT_EQ(g_blit.firstByte, 42);
    EXPECT_EQ(*RIPBlockPixelAddress(image, 1, 2), 0);  // the recording blit drew nothing

    // A mask without runs gates nothing; with runs it does, unless told to ignore it.
    RIPRegion* mask = RIPCreateRegion(8, 8);
    RIPSetImageMask(image, mask);
    // The region has no runs yet, so the copy is direct and the count stays at 1.
    ASSERT_EQ(RIPSetImageData(image, 0, 0, 1, 1, 4, source, 0), 1);
    EXPECT_EQ(g_blit.calls, 1);
    // Once the region has runs it gates writes, and the same call goes to the blit.
    ASSERT_EQ(RIPRegionInitRuns(mask), 1);
    ASSERT_EQ(RIPSetImageData(image, 0, 0, 1, 1, 4, source, 0), 1);
    EXPECT_EQ(g_blit.calls, 2);
    // kIgnoreMask returns the call to the direct copy, which is what writes the 42 read below.
    ASSERT_EQ(RIPSetImageData(image, 0, 0, 1, 1, 4, source, kIgnoreMask), 1);
    EXPECT_EQ(g_blit.calls, 2);
    EXPECT_EQ(*RIPBlockPixelAddress(image, 0, 0), 42);

    // The coverage plane is attached without bounds and goes away with the image, so it is never
    // destroyed on its own here.
    RIPSetLinkedImage(image, RIPCreateImageEx(kTypeCoverage, 8, 8, 0, 0, kOneBlock, nullptr, 0), nullptr, nullptr);
    // Ignoring only the mask is not enough: the linked plane by itself sends the call to the blit.
    ASSERT_EQ(RIPSetImageData(image, 0, 0, 1, 1, 4, source, kIgnoreMask), 1);
    EXPECT_EQ(g_blit.calls, 3);
    ASSERT_EQ(RIPSetImageData(image, 0, 0, 1, 1, 4, source, kIgnoreMask | kIgnoreLinkedImage), 1);
    EXPECT_EQ(g_blit.calls, 3);
    RIPDestroyImage(image);
}

TEST_F(ImageData, WithoutABlitTheBlitCasesFail) {
    RIPSetStretchBlitEntry(nullptr);
    RIPImage* image = RIPCreateImageEx(kTypeGrey8, 4, 4, 0, 0, kOneBlock, nullptr, 0);
    const std::uint8_t source[4] = {};
    // With no blit entry, a call that needs one (flags 3) returns 0 and is not copied directly.
    EXPECT_EQ(RIPSetImageData(image, 0, 0, 1, 1, 4, source, 3), 0);
    RIPDestroyImage(image);
    // Paletted rows under 8 bits have no blit to go to.
    RIPSetStretchBlitEntry(&RecordingBlit);
    RIPPalette* palette = RIPCreatePalette(kPaletteBlackWhite, 0);
    RIPImage* bits = RIPCreatePalettedImageEx(palette, 8, 1, 1, 1, 0, 0, kOneBlock, nullptr, 0);
    // This call fails even though a blit is installed, and the recorder shows the blit was never
    // called.
    EXPECT_EQ(RIPSetImageData(bits, 0, 0, 1, 1, 4, source, 3), 0);
    EXPECT_EQ(g_blit.calls, 0);
    RIPDestroyImage(bits);
    RIPDestroyPalette(palette);
}

TEST_F(ImageData, CopiesAcrossTilesMatchTheContiguousCopy) {
    // 300 × 260 grey pixels make 2 × 2 tiles of 256 × 256 under a tiny budget.
    std::vector<std::uint8_t> source(40 * 16);
    // Byte i holds i·7 + 1 wrapped to 8 bits, so neighbouring bytes differ and a misplaced byte
    // shows up.
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7 + 1);
    RIPImage* flat = RIPCreateImageEx(kTypeGrey8, 300, 260, 0, 0, kOneBlock, nullptr, 0);
    // The 40 × 10 rectangle at (240, 250) spans x 240–279 and y 250–259. It crosses the tile edges
    // at x = 256 and y = 256, so the tiled copy touches all four tiles. The flat image is one
    // block because it was created with kOneBlock.
    ASSERT_EQ(RIPSetImageData(flat, 240, 250, 40, 10, 40, source.data(), 0), 1);
    testing::ScopedTileStore scoped(4);
    RIPImage* tiled = RIPCreateImageEx(kTypeGrey8, 300, 260, 0, 0, kAllowTiling, nullptr, 0);
    ASSERT_EQ(tiled->tilesAcross, 2);
    ASSERT_EQ(RIPSetImageData(tiled, 240, 250, 40, 10, 40, source.data(), 0), 1);
    // The scan reaches two pixels past the rectangle on each side, so a stray write outside it
    // also shows. Rows from 260 on are outside the image and are skipped.
    for (std::int32_t y = 248; y < 262; ++y) {
        for (std::int32_t x = 238; x < 282; ++x) {
            std::uint8_t a = 0, b = 0;
            if (y >= 260) continue;
            ASSERT_EQ(RIPReadPixelByte(flat, x, y, &a), 1);
            ASSERT_EQ(RIPReadPixelByte(tiled, x, y, &b), 1);
            ASSERT_EQ(a, b) << x << "," << y;
        }
    }
    // Every tile lock taken during the copy has been given back.
    EXPECT_EQ(scoped.store().HeldLocks(), 0);
    scoped.store().FailLocksAfter(1);  // the second tile cannot be locked
    // When the second lock fails the copy returns 0. The check below shows the first tile's lock
    // is released as well.
    EXPECT_EQ(RIPSetImageData(tiled, 240, 250, 40, 10, 40, source.data(), 0), 0);
    EXPECT_EQ(scoped.store().HeldLocks(), 0);
    RIPDestroyImage(tiled);
    RIPDestroyImage(flat);
}

}  // namespace
}  // namespace raster

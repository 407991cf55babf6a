// The image reader through the decoder modules, over pictures the tests
// write with the libraries' encoders.
#include <png.h>

#include "imageload/filter_callbacks.h"
#include "kernels/palette.h"
#include "media_fixture.h"

namespace imageload::testing {
namespace {

// Adds Load, which both opens a picture and reads one frame.
class ReaderTest : public PictureFolderTest {
  protected:
    // Opens and reads frame n; the image stays the reader's.
    const raster::RIPImage* Load(FilterImageReader& reader, const std::string& path, std::uint32_t frame = 1,
                                 std::uint32_t format = 0) {
        // Format 0 leaves the choice of format to the reader, which detects it from the content,
        // as PngNamedBmpIsReadAsPng shows.
        if (!reader.Open(path, format)) return nullptr;
        // Returns nullptr if either step fails, so callers ASSERT on the result before using it.
        return reader.ReadFrame(frame) ? reader.Target() : nullptr;
    }
};

TEST_F(ReaderTest, RgbPngLoadsBottomUpByteExact) {
    const std::string path = Path("rgb.png");
    // Two rows of three RGB pixels: the top row is (1,2,3) (4,5,6) (7,8,9).
    WritePng(path, 3, 2, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}});
    FilterImageReader reader;
    const raster::RIPImage* image = Load(reader, path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(reader.Format(), kFormatPng);
    EXPECT_EQ(image->type, raster::kTypeRGB24);
    EXPECT_EQ(reader.FrameRect(), (platform::Rect{0, 0, 3, 2}));
    // The picture's top row is image row 1; pixels are stored blue, green, red.
    std::vector<std::uint8_t> top(9);
    // Rows are stored bottom up, so in a 2-row image, row 1 is the picture's top row.
    // RIPReadPixel24 gives the bytes blue first, so pixel (1,2,3) reads 3, 2, 1.
    for (int x = 0; x < 3; ++x) ASSERT_EQ(raster::RIPReadPixel24(image, x, 1, &top[3 * x]), 1);
    EXPECT_EQ(top, (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7}));
    // ColourAt counts rows from the top, so (2, 1) is the last pixel of the bottom row.
    EXPECT_EQ(ColourAt(image, 2, 1), Rgb(16, 17, 18));
}

TEST_F(ReaderTest, GreyPngsBecomeGreyImages) {
    const std::string grey8 = Path("grey8.png"), grey16 = Path("grey16.png"), grey2 = Path("grey2.png");
    WritePng(grey8, 2, 1, PNG_COLOR_TYPE_GRAY, 8, {{0x20, 0xE0}});
    // 16-bit samples keep their high byte.
    WritePng(grey16, 2, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x12, 0xFF, 0xAB, 0x01}});
    // 0x1B is 00 01 10 11. The 2-bit values are scaled by 0x55 to 8 bits: 1 -> 0x55, 2 -> 0xAA, 3
    // -> 0xFF.
    WritePng(grey2, 4, 1, PNG_COLOR_TYPE_GRAY, 2, {{0x1B}});  // 0, 1, 2, 3
    const struct {
        std::string path;
        std::vector<int> values;
    } cases[] = {{grey8, {0x20, 0xE0}}, {grey16, {0x12, 0xAB}}, {grey2, {0, 0x55, 0xAA, 0xFF}}};
    for (const auto& c : cases) {
        FilterImageReader reader;
        const raster::RIPImage* image = Load(reader, c.path);
        ASSERT_NE(image, nullptr) << c.path;
        EXPECT_EQ(image->type, raster::kTypeGrey8) << c.path;
        EXPECT_EQ(image->palette, nullptr) << c.path;
        for (std::size_t x = 0; x < c.values.size(); ++x) {
            const int v = c.values[x];
            EXPECT_EQ(ColourAt(image, static_cast<int>(x), 0), Rgb(v, v, v)) << c.path << " x " << x;
        }
    }
}

TEST_F(ReaderTest, SixteenColoursAtFourBitsWidenToEightBitsWithTheSamePalette) {
    std::vector<Colour> palette;
    for (int i = 0; i < 16; ++i) palette.push_back({std::uint8_t(i * 16), std::uint8_t(255 - i), std::uint8_t(i)});
    const std::string path = Path("sixteen.png");
    // Each byte holds two indices, high nibble first: 0x01, 0x23 gives 0, 1, 2, 3 on the top row,
    // and 0xCD, 0xEF gives 12..15 below.
    WritePng(path, 4, 2, PNG_COLOR_TYPE_PALETTE, 4, {{0x01, 0x23}, {0xCD, 0xEF}}, palette);
    FilterImageReader reader;
    const raster::RIPImage* image = Load(reader, path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type, raster::kTypePaletted);
    EXPECT_EQ(image->bitsPerPixel, 8);
    ASSERT_NE(image->palette, nullptr);
    ASSERT_EQ(image->palette->count, 16);
    EXPECT_EQ(image->flags & raster::kImagePaletteBorrowed, 0u);  // the image owns it
    for (int i = 0; i < 16; ++i) {
        // Palette entries are three bytes stored blue, green, red, hence e[2] against red.
        const std::uint8_t* e = image->palette->Entries() + 3 * i;
        EXPECT_EQ(e[2], palette[i].r);
        EXPECT_EQ(e[1], palette[i].g);
        EXPECT_EQ(e[0], palette[i].b);
    }
    // Indices 0..3 on the top row, 12..15 below.
    EXPECT_EQ(IndexAt(image, 3, 0), 3);
    // (0, 1) is the first pixel of the second row from the top, which holds index 12.
    EXPECT_EQ(IndexAt(image, 0, 1), 12);
}

// A 1-bit palette image becomes bilevel only when its two entries are black and white, in either
// order. Red and blue keep a paletted image.
TEST_F(ReaderTest, OneBitFramesBecomeBilevelOnlyInBlackAndWhite) {
    const std::string whiteBlack = Path("white_black.png"), blackWhite = Path("black_white.png"),
                      redBlue = Path("red_blue.png");
    // 0b10100000: index 1, 0, 1 on a 3-pixel row.
    WritePng(whiteBlack, 3, 1, PNG_COLOR_TYPE_PALETTE, 1, {{0xA0}}, {{255, 255, 255}, {0, 0, 0}});
    // The same bits with the palette swapped: ColourAt follows the palette, so index 1 now reads
    // white.
    WritePng(blackWhite, 3, 1, PNG_COLOR_TYPE_PALETTE, 1, {{0xA0}}, {{0, 0, 0}, {255, 255, 255}});
    WritePng(redBlue, 3, 1, PNG_COLOR_TYPE_PALETTE, 1, {{0xA0}}, {{255, 0, 0}, {0, 0, 255}});
    const struct {
        std::string path;
        std::int32_t type;
        colour::ColorRecord one, zero;
    } cases[] = {{whiteBlack, raster::kTypeBilevel, Rgb(0, 0, 0), Rgb(255, 255, 255)},
                 {blackWhite, raster::kTypeBilevel, Rgb(255, 255, 255), Rgb(0, 0, 0)},
                 {redBlue, raster::kTypePaletted, Rgb(0, 0, 255), Rgb(255, 0, 0)}};
    for (const auto& c : cases) {
        FilterImageReader reader;
        const raster::RIPImage* image = Load(reader, c.path);
        ASSERT_NE(image, nullptr) << c.path;
        EXPECT_EQ(image->type, c.type) << c.path;
        EXPECT_EQ(ColourAt(image, 0, 0), c.one) << c.path;
        EXPECT_EQ(ColourAt(image, 1, 0), c.zero) << c.path;
        EXPECT_EQ(ColourAt(image, 2, 0), c.one) << c.path;
    }
}

TEST_F(ReaderTest, AlphaIsCompositedOverWhite) {
    const std::string path = Path("rgba.png");
    // Pixel 0 is opaque red and pixel 1 is black with alpha 0. Composited over white, they read
    // red and white.
    WritePng(path, 2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{255, 0, 0, 255, 0, 0, 0, 0}});
    FilterImageReader reader;
    const raster::RIPImage* image = Load(reader, path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type, raster::kTypeRGB24);
    EXPECT_EQ(ColourAt(image, 0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(ColourAt(image, 1, 0), Rgb(255, 255, 255));
}

// JPEG is lossy, so each channel is compared within 2 of the written value.
TEST_F(ReaderTest, JpegsLoadWithinRoundingOfTheirColour) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> sample;
        std::int32_t type;
        int r, g, b;
    } cases[] = {{"flat.jpg", {200, 100, 50}, raster::kTypeRGB24, 200, 100, 50},
                 {"grey.jpg", {77}, raster::kTypeGrey8, 77, 77, 77},
                 // libjpeg writes an Adobe marker: samples are inverted inks
                 // (255 none). No cyan or black, full magenta and yellow: red.
                 {"cmyk.jpg", {255, 0, 0, 255}, raster::kTypeRGB24, 255, 0, 0}};
    for (const auto& c : cases) {
        const std::string path = Path(c.name);
        // The 16x8 picture is flat, so any interior pixel, such as (5, 3), should carry the
        // sample's colour.
        WriteFlatJpeg(path, 16, 8, c.sample);
        FilterImageReader reader;
        const raster::RIPImage* image = Load(reader, path);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(reader.Format(), kFormatJpeg);
        EXPECT_EQ(image->type, c.type) << c.name;
        const colour::ColorRecord colour = ColourAt(image, 5, 3);
        EXPECT_NEAR(colour.Red(), c.r, 2) << c.name;
        EXPECT_NEAR(colour.Green(), c.g, 2) << c.name;
        EXPECT_NEAR(colour.Blue(), c.b, 2) << c.name;
    }
}

TEST_F(ReaderTest, GifFramesAreTheFilesImages) {
    const std::string path = Path("two.gif");
    // Three colours are padded to four by WriteGif. Frame 1 is all index 0 (red). Frame 2 is 1, 2
    // over 2, 1: green, blue on top and blue, green below.
    WriteGif(path, 2, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{0, 0, 0, 0}, {1, 2, 2, 1}});
    // Without the callback set the animated-GIF entry falls back to the plain one.
    FilterImageReader reader;
    ASSERT_EQ(reader.Open(path, kFormatAnimatedGif), 1);
    EXPECT_EQ(reader.Format(), kFormatGif);
    EXPECT_EQ(reader.FrameCount(), 2);
    // Frames are counted from 1; ReadFrame(3) on this two-frame file returns 0.
    ASSERT_EQ(reader.ReadFrame(2), 1);
    const raster::RIPImage* image = reader.Target();
    EXPECT_EQ(image->type, raster::kTypePaletted);
    EXPECT_EQ(ColourAt(image, 0, 0), Rgb(0, 255, 0));
    EXPECT_EQ(ColourAt(image, 1, 0), Rgb(0, 0, 255));
    ASSERT_EQ(reader.ReadFrame(1), 1);
    EXPECT_EQ(ColourAt(reader.Target(), 1, 1), Rgb(255, 0, 0));
    EXPECT_EQ(reader.ReadFrame(3), 0);
}

TEST_F(ReaderTest, AnimatedGifEntryServesWhenTheCallbackSetLoads) {
    const std::string path = Path("anim.gif");
    WriteGif(path, 1, 1, {{10, 20, 30}, {40, 50, 60}}, {{0}, {1}, {0}});
    // With the callback-set folder set, Open keeps the animated-GIF format instead of falling back
    // to plain GIF.
    SetCallbackSetFolder(SVGFILTER_FAKE_CBS_WHOLE);
    {
        // The inner scope destroys the reader before UnloadRIPCallbackSet is checked below.
        FilterImageReader reader;
        ASSERT_EQ(reader.Open(path, kFormatAnimatedGif), 1);
        EXPECT_EQ(reader.Format(), kFormatAnimatedGif);
        ASSERT_NE(reader.Context()->callbacks->createPalette, nullptr);  // forwarding entries installed
        EXPECT_EQ(reader.FrameCount(), 3);
        ASSERT_EQ(reader.ReadFrame(2), 1);
        // Frame 2 is index 1, which is the second palette entry, (40, 50, 60).
        EXPECT_EQ(ColourAt(reader.Target(), 0, 0), Rgb(40, 50, 60));
    }
    // The reader's release took the callback set with it.
    EXPECT_EQ(UnloadRIPCallbackSet(), 0);
    // Sets the folder back to empty for the tests that follow.
    SetCallbackSetFolder("");
}

// The format comes from the file's bytes, not from its extension.
TEST_F(ReaderTest, PngNamedBmpIsReadAsPng) {
    const std::string path = Path("really_a_png.bmp");
    WritePng(path, 1, 1, PNG_COLOR_TYPE_RGB, 8, {{9, 8, 7}});
    FilterImageReader reader;
    ASSERT_NE(Load(reader, path), nullptr);
    EXPECT_EQ(reader.Format(), kFormatPng);
}

TEST_F(ReaderTest, BrokenPicturesFailAndLeaveNothingOpen) {
    const std::string cut = Path("cut.png");
    WritePng(cut, 64, 64, PNG_COLOR_TYPE_GRAY, 8, std::vector<std::vector<std::uint8_t>>(64, std::vector<std::uint8_t>(64, 7)));
    // 60 bytes keep the 8-byte signature and the 25-byte IHDR chunk but cut the pixel data. Open
    // succeeds on the header, and ReadFrame fails.
    std::filesystem::resize_file(cut, 60);  // the header survives, the pixels do not
    FilterImageReader reader;
    ASSERT_EQ(reader.Open(cut, 0), 1);
    EXPECT_EQ(reader.ReadFrame(1), 0);

    const std::string garbage = Path("garbage.jpg");
    std::FILE* f = std::fopen(garbage.c_str(), "wb");
    // The bytes begin like a JPEG but hold no valid data, so this time Open itself fails.
    std::fputs("\xFF\xD8\xFF\xC2 not really a jpeg", f);
    std::fclose(f);
    FilterImageReader second;
    EXPECT_EQ(second.Open(garbage, 0), 0);
    // A failed Open leaves neither the file mapped nor a decoder module loaded.
    EXPECT_FALSE(second.Mapped());
    EXPECT_FALSE(second.ModuleLoaded());
}

}  // namespace
}  // namespace imageload::testing

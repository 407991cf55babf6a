// Format detection over hand-made first bytes, and by file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageload/filter_image_reader.h"

namespace imageload {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a byte vector from int literals so that characters and numbers can share one table; the
// cast keeps only the low 8 bits of each value, so 0x1FF would become 0xFF.
Bytes B(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Copies the characters without a terminating zero, so Text("BM") is 2 bytes long.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Takes a by value, so callers can pass a named vector and it is left unchanged while the returned
// copy grows by b.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Fills with zeros up to size: Pad(Text("BM"), 14) is 'B', 'M' and twelve zeros, so whatever is
// appended next starts at offset 14.
Bytes Pad(Bytes a, std::size_t size) {
    a.resize(size, 0);
    return a;
}

// A JPEG start of frame with n components after an APP0 and a comment.
Bytes Jpeg(int frameMarker, int components, bool startOfImage = true) {
    // Passing false leaves off the first two bytes; the cases use this to show that a baseline
    // frame needs them and a progressive one does not.
    Bytes b = startOfImage ? B({0xFF, 0xD8}) : Bytes{};
    b = Cat(b, B({0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'}));    // APP0, length 6
    b = Cat(b, B({0xFF, 0xFE, 0x00, 0x04, 'h', 'i'}));              // comment
    b = Cat(b, B({0xFF, 0xD0}));                                    // restart marker
    // Only frameMarker and components vary between cases: with marker 0xC0, counts 1, 3 and 4 are
    // expected to match and 2 is not.
    b = Cat(b, B({0xFF, frameMarker, 0x00, 0x11, 8, 0, 2, 0, 3, components, 1, 0x11, 0}));
    return b;
}

// With globalTable the fifth byte after the signature is 0x80 and six more bytes follow, so the
// first block starts 6 bytes later than without a table.
Bytes GifHead(bool globalTable) {
    Bytes b = Cat(Text("GIF89a"), B({4, 0, 4, 0, globalTable ? 0x80 : 0x00, 0, 0}));
    if (globalTable) b = Cat(b, B({0, 0, 0, 255, 255, 255}));  // 2 entries
    return b;
}

// Two extension blocks come before the images and a ';' ends the stream, so images = 0 gives a
// stream that is complete but holds no image.
Bytes GifWithImages(int images) {
    Bytes b = GifHead(true);
    b = Cat(b, B({'!', 0xF9, 4, 1, 0, 0, 0, 0}));  // graphic control
    b = Cat(b, B({'!', 0xFE, 2, 'h', 'i', 0}));    // comment
    // Each pass appends the same 15-byte image block, so GifWithImages(3) holds three identical
    // images.
    for (int i = 0; i < images; ++i) b = Cat(b, B({',', 0, 0, 0, 0, 4, 0, 4, 0, 0, 2, 2, 0x4C, 0x01, 0}));
    return Cat(b, B({';'}));
}

// The same header in both byte orders: 0x2A comes before its zero after "II" and after it
// following "MM", and likewise the trailing 8.
Bytes TiffHeader(bool little) { return little ? B({'I', 'I', 0x2A, 0, 8, 0, 0, 0}) : B({'M', 'M', 0, 0x2A, 0, 0, 0, 8}); }

// The name becomes the gtest parameter name through the lambda below, so it may hold only letters,
// digits and underscores; a format of 0 means no format is expected to be found.
struct SignatureCase {
    const char* name;
    Bytes bytes;
    std::uint32_t format;
};

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

// Only bytes are given here; detection by file name is covered separately below.
TEST_P(SignatureTest, DetectsTheFormat) {
    EXPECT_EQ(DetectFormatBySignature(GetParam().bytes), GetParam().format);
}

// Most matches are paired with a near miss: bmp_header is 16 bytes with 40 at offset 14,
// bmp_core_header puts 12 there, and bmp_too_short stops at 15 bytes, and both misses expect 0.
INSTANTIATE_TEST_SUITE_P(
    HandMade, SignatureTest,
    ::testing::Values(
        SignatureCase{"bmp_header", Cat(Pad(Text("BM"), 14), B({40, 0})), kFormatBmp},
        SignatureCase{"bmp_core_header", Cat(Pad(Text("BM"), 14), B({12, 0})), 0},
        SignatureCase{"bmp_too_short", Cat(Pad(Text("BM"), 14), B({40})), 0},
        SignatureCase{"pcx", B({10, 5, 1, 8}), kFormatPcx},
        SignatureCase{"pcx_bad_version", B({10, 4, 1, 8}), 0},
        SignatureCase{"tga", B({0, 0, 2, 0}), kFormatTga},
        SignatureCase{"tga_colour_map_kind_2", B({0, 2, 2, 0}), 0},
        SignatureCase{"tiff_ii", Pad(TiffHeader(true), 18), kFormatTiff},
        SignatureCase{"tiff_mm", Pad(TiffHeader(false), 18), kFormatTiff},
        SignatureCase{"tiff_3df", Cat(TiffHeader(true), Text("3DF.xxxxxx")), 0},
        SignatureCase{"tiff_gravenplot_is_jpeg", Cat(TiffHeader(false), Text("Gravenplot")), kFormatJpeg},
        SignatureCase{"jpeg_baseline_grey", Jpeg(0xC0, 1), kFormatJpeg},
        SignatureCase{"jpeg_baseline_rgb", Jpeg(0xC0, 3), kFormatJpeg},
        SignatureCase{"jpeg_baseline_cmyk", Jpeg(0xC0, 4), kFormatJpeg},
        SignatureCase{"jpeg_baseline_two_components", Jpeg(0xC0, 2), 0},
        SignatureCase{"jpeg_baseline_without_start", Jpeg(0xC0, 3, false), 0},
        SignatureCase{"jpeg_progressive", Jpeg(0xC2, 3), kFormatJpeg},
        SignatureCase{"jpeg_progressive_without_start", Jpeg(0xC2, 2, false), kFormatJpeg},
        SignatureCase{"jpeg_end_clears_start", Cat(B({0xFF, 0xD8, 0xFF, 0xD9}), Jpeg(0xC0, 3, false)), 0},
        SignatureCase{"jpeg_scan_before_frame", B({0xFF, 0xD8, 0xFF, 0xDA, 0, 2}), 0},
        SignatureCase{"jpeg_cut_in_segment", B({0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0}), 0},
        SignatureCase{"gif_one_image", GifWithImages(1), kFormatGif},
        SignatureCase{"gif_no_image", GifWithImages(0), 0},
        SignatureCase{"gif_unknown_extension_ends_walk", Cat(Cat(GifHead(true), B({'!', 0x77, 0})), GifWithImages(1)), 0},
        SignatureCase{"png", B({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), kFormatPng},
        SignatureCase{"png_cut", B({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}), 0},
        SignatureCase{"avi", Cat(Text("RIFF"), Cat(B({0, 0, 0, 0}), Text("AVI "))), kFormatAvi},
        SignatureCase{"wave_is_not_avi", Cat(Text("RIFF"), Cat(B({0, 0, 0, 0}), Text("WAVE"))), 0},
        SignatureCase{"wavelet_text", Cat(Text("TVXWAV"), B({0})), kFormatWavelet},
        SignatureCase{"wavelet_si", Pad(B({'S', 'I', 3}), 7), kFormatWavelet},
        SignatureCase{"wavelet_wi", Pad(B({'W', 'I', 4}), 7), kFormatWavelet},
        SignatureCase{"wavelet_short", B({'W', 'I', 4}), 0},
        SignatureCase{"empty", Bytes{}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignatureTest, GifWalkCountsImagesPastLocalTables) {
    Bytes b = GifHead(false);
    // An image with a local table of 4 entries, then a second image.
    b = Cat(b, B({',', 0, 0, 0, 0, 1, 0, 1, 0, 0x81, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 2, 1, 0x44, 0}));
    // The first image's flag byte 0x81 brings 12 table bytes (4 entries of 3) before its data, so
    // the count reaches this second image only if the walk steps over them.
    b = Cat(b, B({',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 1, 0x44, 0, ';'}));
    EXPECT_EQ(CountGifImages(b), 2);
    // Three images after a global table and two extensions are counted one by one.
    EXPECT_EQ(CountGifImages(GifWithImages(3)), 3);
}

TEST(SignatureTest, ExtensionsAreCheckedByTheirOwnRule) {
    const Bytes png = B({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    // A PNG named .bmp fails the BMP check and is left to the signatures.
    EXPECT_EQ(DetectFormatByExtension("picture.bmp", png), 0u);
    // The same bytes are found by signature, so the 0 above comes from the .bmp rule turning them
    // down, not from unreadable data.
    EXPECT_EQ(DetectFormatBySignature(png), kFormatPng);
    // The extension is matched whatever its case, as "PHOTO.PnG" below also shows.
    EXPECT_EQ(DetectFormatByExtension("scan.Vrm", Pad(TiffHeader(true), 18)), kFormatTiff);
    EXPECT_EQ(DetectFormatByExtension("PHOTO.PnG", png), kFormatPng);
    // A name without a dot gives no format, even when the bytes would match by signature.
    EXPECT_EQ(DetectFormatByExtension("noextension", png), 0u);
    // Starts false so that the true checked below can only have been set by the call.
    bool corrupt = false;
    // A .gif whose stream holds no image gives 0 and also marks the data as corrupt through the
    // optional out-parameter.
    EXPECT_EQ(DetectFormatByExtension("anim.gif", GifWithImages(0), &corrupt), 0u);
    EXPECT_TRUE(corrupt);
}

TEST(SignatureTest, ModulesAreNamedByFormat) {
    EXPECT_STREQ(ModuleFileForFormat(kFormatPng), "ZKPNG.flt");
    // The animated GIF format is served by the same module file as other GIFs.
    EXPECT_STREQ(ModuleFileForFormat(kFormatAnimatedGif), "ZKGIF.flt");
    EXPECT_STREQ(ModuleFileForFormat(kFormatTiff), "ZKTIF.flt");
    // An unknown format gives nullptr rather than a name, so callers must check before using the
    // result.
    EXPECT_EQ(ModuleFileForFormat(775), nullptr);
}

}  // namespace
}  // namespace imageload

// Writing and reading back PNG, JPEG and GIF files at every depth the host
// offers, and refusing broken files with a message instead of crashing.
#include "host/media/image_codec.h"

#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <optional>

#include "hostile_pictures.h"
#include "media_fixtures.h"
#include "peak_memory.h"

namespace {

using host::media::DecodeImageFile;
using host::media::Image;
using host::media::ImageFormat;
using host::media::Status;
using host::media::WriteImageFile;
using host::media::WriteOptions;
using namespace media_test;

// Replaces red, green and blue of each pixel with the luma of the three and leaves alpha as it
// was, stepping four bytes per RGBA pixel, so the grey rows start from a picture that is already
// grey.
Image GreyGradient(uint32_t w, uint32_t h) {
    Image image = Gradient(w, h);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const uint8_t v = host::media::Luma(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]);
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = v;
    }
    return image;
}

// One row of the round-trip table: what is written, at which depth, from which picture, and how
// closely the decoded result must match.
struct RoundTrip {
    const char* name;
    ImageFormat format;
    uint32_t bits;
    bool paletted;
    Image (*make)(uint32_t, uint32_t);
    uint32_t sourceType;  // what the written file reads back as
    double maxError;      // mean per channel; 0 for an exact copy
    size_t maxColours;    // 0 for no limit
};

// The PNG rows and gif8_exact use pictures with few enough colours to come back exactly. The rows
// marked reduced force more colours into a small palette and allow both a mean error and a colour
// count. jpeg_palette8 asks for a palette that JPEG cannot store, so it reads back as RGB.
const RoundTrip kRoundTrips[] = {
    {"png_rgba32", ImageFormat::kPng, 32, false, WithAlpha, svgf::kSourceRgba, 0, 0},
    {"png_rgb24", ImageFormat::kPng, 24, false, Gradient, svgf::kSourceRgb, 0, 0},
    {"png_rgb24_over_white", ImageFormat::kPng, 24, false, WithAlpha, svgf::kSourceRgb, 0, 0},
    {"png_grey8", ImageFormat::kPng, 8, false, GreyGradient, svgf::kSourceGrey, 0, 0},
    {"png_grey4", ImageFormat::kPng, 4, false, GreySteps, svgf::kSourceGrey4, 0, 16},
    {"png_grey1", ImageFormat::kPng, 1, false, Checker, svgf::kSourceBilevel, 0, 2},
    {"png_palette8", ImageFormat::kPng, 8, true, Quarters, svgf::kSourcePaletted, 0, 4},
    {"png_palette1", ImageFormat::kPng, 1, true, Checker, svgf::kSourcePaletted, 0, 2},
    {"png_palette4_reduced", ImageFormat::kPng, 4, true, Gradient, svgf::kSourcePaletted, 20, 16},
    {"jpeg_rgb24", ImageFormat::kJpeg, 24, false, Gradient, svgf::kSourceRgb, 3, 0},
    {"jpeg_grey8", ImageFormat::kJpeg, 8, false, GreyGradient, svgf::kSourceGrey, 2, 0},
    {"jpeg_cmyk32", ImageFormat::kJpeg, 32, false, Gradient, svgf::kSourceCmyk, 4, 0},
    {"jpeg_palette8", ImageFormat::kJpeg, 8, true, Gradient, svgf::kSourceRgb, 8, 0},
    {"gif8_exact", ImageFormat::kGif, 8, false, Quarters, svgf::kSourcePaletted, 0, 4},
    {"gif8_reduced", ImageFormat::kGif, 8, false, Gradient, svgf::kSourcePaletted, 5, 256},
    {"gif4_reduced", ImageFormat::kGif, 4, false, Gradient, svgf::kSourcePaletted, 20, 16},
    {"gif1", ImageFormat::kGif, 1, true, Checker, svgf::kSourcePaletted, 0, 2},
};

// gtest calls this to print a parameter, so failures show the row name instead of a byte dump of
// the struct.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

class RoundTripTest : public testing::TestWithParam<RoundTrip> {};

// Each row writes a 40 by 30 picture to a fresh folder, decodes it, and checks the size, the
// reported source type, the error against the original and, where the row asks, the number of
// colours and the palette.
TEST_P(RoundTripTest, ReadsBackWhatWasWritten) {
    const RoundTrip& c = GetParam();
    TempFolder folder;
    const Image original = c.make(40, 30);
    const std::string path = WriteFixture(folder, c.name, original, c.format, c.bits, c.paletted);

    Image decoded;
    const Status status = DecodeImageFile(path, decoded);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(decoded.width, 40u);
    EXPECT_EQ(decoded.height, 30u);
    EXPECT_EQ(decoded.sourceType, c.sourceType);
    // Only a 32-bit exact row, png_rgba32, compares the bytes; other exact rows, such as png_rgb24
    // with maxError 0, must still reach a mean error of 0.
    if (c.maxError == 0 && c.bits == 32) {
        EXPECT_EQ(decoded.rgba, original.rgba);
    } else {
        EXPECT_LE(MeanError(decoded, original), c.maxError);
    }
    if (c.maxColours) {
        EXPECT_LE(Colours(decoded).size(), c.maxColours);
    }
    // For gif1 the palette limit is 1 << 1 = 2 and for png_palette8 it is 256; the max with 2
    // keeps a one-bit limit at two. jpeg_palette8 decodes as RGB, so its palette is not checked.
    if (c.format == ImageFormat::kGif || c.paletted) {
        const size_t limit = size_t{1} << (c.format == ImageFormat::kJpeg ? 8 : c.bits);
        if (c.format != ImageFormat::kJpeg) {
            EXPECT_FALSE(decoded.palette.empty());
            EXPECT_LE(decoded.palette.size(), std::max<size_t>(limit, 2));
        }
    }
}

// The third argument names each instance after its row, so the table names have to stay valid test
// identifiers: letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(EveryDepth, RoundTripTest, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

// A picture that carries its own palette must keep it in the same order when written paletted,
// instead of having a new one built from the pixels.
TEST(ImageWrite, KeepsTheImagesOwnPaletteWhenAsked) {
    TempFolder folder;
    Image image = Quarters(16, 16);
    // An unsorted palette with a spare entry: kept as it is, not rebuilt.
    image.palette = {{250, 220, 10}, {0, 0, 0}, {30, 60, 220}, {20, 160, 60}, {200, 30, 40}};
    for (ImageFormat format : {ImageFormat::kPng, ImageFormat::kGif}) {
        const std::string path = WriteFixture(folder, "own", image, format, 8, true);
        Image decoded;
        ASSERT_TRUE(DecodeImageFile(path, decoded));
        // The decoded palette may be longer, since a GIF colour table holds a power of two entries
        // and five come back as at least eight; only the leading entries have to match.
        ASSERT_GE(decoded.palette.size(), image.palette.size());
        EXPECT_TRUE(std::equal(image.palette.begin(), image.palette.end(), decoded.palette.begin()));
        EXPECT_EQ(MeanError(decoded, image), 0);
    }
}

TEST(ImageWrite, WritesTheResolution) {
    TempFolder folder;
    const Image image = Quarters(8, 8);
    WriteOptions options;
    options.dotsPerInch = 72;
    for (ImageFormat format : {ImageFormat::kPng, ImageFormat::kJpeg}) {
        options.format = format;
        const std::string path = folder / "dpi";
        // options is reused between the two formats; only format changes on each pass, and
        // dotsPerInch stays 72.
        ASSERT_TRUE(WriteImageFile(path, image, options));
        const std::vector<uint8_t> bytes = ReadBytes(path);
        const std::string text(bytes.begin(), bytes.end());
        if (format == ImageFormat::kPng) {
            // pHYs: 2835 dots a metre both ways, unit metre.
            const auto at = text.find("pHYs");
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(text.substr(at + 4, 9), std::string("\0\0\x0b\x13\0\0\x0b\x13\x01", 9));
        } else {
            // JFIF: unit dots per inch, 72 by 72.
            const auto at = text.find("JFIF");
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(text.substr(at + 7, 5), std::string("\x01\0\x48\0\x48", 5));
        }
    }
}

// Each pair is a depth that its format rejects. The message must say so, and after all six
// attempts the folder must still be empty, so a refused write creates no file.
TEST(ImageWrite, RefusesDepthsTheFormatCannotHold) {
    TempFolder folder;
    const Image image = Quarters(8, 8);
    const std::array<std::pair<ImageFormat, uint32_t>, 6> refused = {{{ImageFormat::kGif, 24},
                                                                      {ImageFormat::kGif, 0},
                                                                      {ImageFormat::kJpeg, 4},
                                                                      {ImageFormat::kJpeg, 1},
                                                                      {ImageFormat::kPng, 16},
                                                                      {ImageFormat::kPng, 0}}};
    for (const auto& [format, bits] : refused) {
        WriteOptions options;
        options.format = format;
        options.bitsPerPixel = bits;
        const Status status = WriteImageFile(folder / "refused", image, options);
        EXPECT_FALSE(status) << host::media::FormatName(format) << " " << bits;
        EXPECT_NE(status.message().find("cannot be written"), std::string::npos) << status.message();
    }
    EXPECT_TRUE(folder.Files().empty());
}

TEST(ImageWrite, FailureLeavesNoFileAndKeepsAnOldOne) {
    TempFolder folder;
    WriteOptions options;
    // The first write fails because its subfolder does not exist and the second because the image
    // is empty; neither may leave anything in the folder.
    EXPECT_FALSE(WriteImageFile(folder / "missing/out.png", Quarters(8, 8), options));
    EXPECT_FALSE(WriteImageFile(folder / "empty.png", Image{}, options));
    EXPECT_TRUE(folder.Files().empty());

    const std::string path = WriteFixture(folder, "old.png", Quarters(8, 8), ImageFormat::kPng, 24);
    const std::vector<uint8_t> before = ReadBytes(path);
    // A depth of 13 is refused, and the earlier file at the same path must keep its bytes, with no
    // other file left beside it.
    options.bitsPerPixel = 13;
    EXPECT_FALSE(WriteImageFile(path, Gradient(8, 8), options));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(folder.Files(), std::set<std::string>{"old.png"});
}

// CRC of a PNG chunk's type and data.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is XORed in only for odd values, with no branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Stores v most significant byte first, which is how PNG stores its lengths, sizes and CRCs.
void PutBig32(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

// One broken input for the decoder and a piece of text its refusal must contain.
struct BrokenFile {
    const char* name;
    std::optional<std::vector<uint8_t>> (*make)(const TempFolder&);  // nullopt: no file at all
    const char* message;                                             // part of the expected message
};

// Writes a good 64 by 64 file in the given format and keeps only its first half, rounded down, so
// the header is read but the data ends early.
std::optional<std::vector<uint8_t>> Half(const TempFolder& folder, ImageFormat format) {
    std::vector<uint8_t> bytes = ReadBytes(WriteFixture(folder, "whole", Gradient(64, 64), format, 8));
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// Each entry builds the bytes of a file that DecodeImageFile must refuse, covering a missing file,
// content that is not a picture, cut and damaged data, and sizes that are out of range.
const BrokenFile kBroken[] = {
    {"missing", [](const TempFolder&) -> std::optional<std::vector<uint8_t>> { return std::nullopt; },
     "no such file or directory"},
    {"empty", [](const TempFolder&) -> std::optional<std::vector<uint8_t>> { return std::vector<uint8_t>{}; },
     "empty"},
    {"text",
     [](const TempFolder&) -> std::optional<std::vector<uint8_t>> {
         return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
     },
     "not a PNG, JPEG or GIF"},
    {"png_truncated", [](const TempFolder& f) { return Half(f, ImageFormat::kPng); },
     "PNG data is not readable"},
    {"jpeg_truncated", [](const TempFolder& f) { return Half(f, ImageFormat::kJpeg); },
     "JPEG data is not readable"},
    {"gif_truncated", [](const TempFolder& f) { return Half(f, ImageFormat::kGif); },
     "GIF data is not readable"},
    // The scan ends at the end-of-image marker halfway: the rest would be grey.
    {"jpeg_scan_cut_by_a_marker",
     [](const TempFolder& f) {
         // Half always returns a value here, so dereferencing is fine; the appended 0xff 0xd9 is
         // the JPEG end-of-image marker.
         auto bytes = Half(f, ImageFormat::kJpeg);
         bytes->insert(bytes->end(), {0xff, 0xd9});
         return bytes;
     },
     "JPEG data is not readable"},
    {"png_bad_crc",
     [](const TempFolder& f) -> std::optional<std::vector<uint8_t>> {
         auto bytes = ReadBytes(WriteFixture(f, "whole", Gradient(64, 64), ImageFormat::kPng, 24));
         // Flipping bits in the middle byte leaves the chunk layout intact but makes the CRC of
         // the chunk holding that byte wrong.
         bytes[bytes.size() / 2] ^= 0x55;
         return bytes;
     },
     "PNG data is not readable"},
    {"png_too_large",
     [](const TempFolder& f) -> std::optional<std::vector<uint8_t>> {
         // The eight-byte signature, then the IHDR length at 8 and its type at 12; width and
         // height are the first eight data bytes, and the CRC at 29 covers the four type bytes
         // plus thirteen data bytes, 17 in all from offset 12.
         auto bytes = ReadBytes(WriteFixture(f, "whole", Gradient(8, 8), ImageFormat::kPng, 24));
         // IHDR data starts at 16; claim 30000 x 30000 with a correct CRC.
         PutBig32(&bytes[16], 30000);
         PutBig32(&bytes[20], 30000);
         PutBig32(&bytes[29], Crc32(&bytes[12], 17));
         return bytes;
     },
     "outside the supported range"},
    {"jpeg_too_large",
     [](const TempFolder& f) -> std::optional<std::vector<uint8_t>> {
         auto bytes = ReadBytes(WriteFixture(f, "whole", Gradient(8, 8), ImageFormat::kJpeg, 24));
         // Finds the first baseline frame marker 0xff 0xc0; after its two-byte length and one-byte
         // precision come the height at +5 and the width at +7, and both become 0xfde8, which is
         // 65000.
         for (size_t i = 0; i + 8 < bytes.size(); ++i) {
             if (bytes[i] == 0xff && bytes[i + 1] == 0xc0) {  // frame header: height, width
                 bytes[i + 5] = bytes[i + 7] = 0xfd;
                 bytes[i + 6] = bytes[i + 8] = 0xe8;
                 break;
             }
         }
         return bytes;
     },
     "outside the supported range"},
    // Each scan passes over the whole picture, and a repeated one takes a
    // few bytes.
    {"jpeg_too_many_scans",
     [](const TempFolder&) -> std::optional<std::vector<uint8_t>> {
         // 3000 scans is far above the limit of 100 named in the expected message, so the decoder
         // must stop counting long before the end.
         return testsupport::ProgressiveJpeg(64, 64, 3000);
     },
     "JPEG data is not readable: it has more than 100 scans"},
    {"gif_too_large",
     [](const TempFolder&) -> std::optional<std::vector<uint8_t>> {
         // Screen and frame of 65535 x 65535 and no pixel data.
         return std::vector<uint8_t>{'G', 'I', 'F',  '8',  '9',  'a',  0xff, 0xff, 0xff, 0xff, 0x80,
                                     0,   0,   0,    0,    0,    255,  255,  255,  ',',  0,    0,
                                     0,   0,   0xff, 0xff, 0xff, 0xff, 0,    2,    0,    ';'};
     },
     "outside the supported range"},
    {"gif_no_image",
     [](const TempFolder&) -> std::optional<std::vector<uint8_t>> {
         // A header that goes straight to the trailer; the decoder must report that the file holds
         // no image instead of returning an empty picture.
         return std::vector<uint8_t>{'G',  'I', 'F', '8', '9', 'a', 1,   0,   1,   0,
                                     0x80, 0,   0,   0,   0,   0,   255, 255, 255, ';'};
     },
     "no image"},
};

void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFileTest : public testing::TestWithParam<BrokenFile> {};

// When make returns nullopt no file is written, which gives the missing-file case.
TEST_P(BrokenFileTest, IsRefusedWithAMessage) {
    TempFolder folder;
    const std::string path = folder / GetParam().name;
    if (const auto bytes = GetParam().make(folder)) WriteBytes(path, *bytes);
    // The output starts out holding a 4 by 4 picture, so the checks below prove that a failed
    // decode clears it instead of leaving it untouched.
    Image image = Quarters(4, 4);
    const Status status = DecodeImageFile(path, image);
    EXPECT_FALSE(status);
    // The cause alone: the caller names the file.
    EXPECT_EQ(status.message().find(path), std::string::npos) << status.message();
    EXPECT_NE(status.message().find(GetParam().message), std::string::npos) << status.message();
    EXPECT_TRUE(image.empty());
    EXPECT_TRUE(image.rgba.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFileTest, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

// A PNG's text chunk that claims 2 GB in a file of a few bytes is passed
// over as the file ends, without a buffer of the size it claims.
TEST(PngRead, AChunkClaimingMoreThanTheFileHoldsTakesNoMemoryForIt) {
    TempFolder folder;
    const std::string path = folder / "text.png";
    WriteBytes(path, testsupport::PngWithLongTextChunk());
    // The test is skipped when peak memory cannot be reset; otherwise the measured rise would
    // include peaks from earlier tests.
    if (!testsupport::ResetPeakMemory()) GTEST_SKIP() << "the peak memory cannot be set back (/proc/self/clear_refs)";
    const long resident = testsupport::StatusKB("VmRSS");
    Image image;
    const Status status = DecodeImageFile(path, image);
    // 64 * 1024 KB is 64 MB, far below the 2 GB the chunk claims, so a buffer of the claimed size
    // would fail this check.
    EXPECT_LT(testsupport::PeakRiseKB(resident), 64 * 1024);
    EXPECT_FALSE(status);
    EXPECT_NE(status.message().find("PNG data is not readable: the file ends early"), std::string::npos)
        << status.message();
}

// Interlaced rows come in four passes; a transparent index becomes alpha 0.
TEST(GifRead, DeinterlacesAndHonoursTransparency) {
    TempFolder folder;
    const std::string path = folder / "interlaced.gif";
    constexpr int kW = 3, kH = 11;
    int error = 0;
    // The file is built with giflib by hand, which lets the test choose interlacing and a
    // transparent index directly.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // A graphics control extension needs the GIF89a header, which this sets.
    EGifSetGifVersion(gif, true);
    ASSERT_EQ(EGifPutScreenDesc(gif, kW, kH, 2, 0, map), GIF_OK);
    GraphicsControlBlock control{};
    control.TransparentColor = 0;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension), GIF_OK);
    ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, kW, kH, true, nullptr), GIF_OK);
    // Row y holds index y % 4 (row 0, 4, 8 transparent), sent in pass order.
    for (int pass : {0, 1, 2, 3}) {
        // For 11 rows the passes send rows 0 and 8, then 4, then 2, 6 and 10, then 1, 3, 5, 7 and
        // 9: each row exactly once.
        static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        for (int y = kStart[pass]; y < kH; y += kStep[pass]) {
            GifPixelType line[kW] = {GifPixelType(y % 4), GifPixelType(y % 4), GifPixelType(y % 4)};
            ASSERT_EQ(EGifPutLine(gif, line, kW), GIF_OK);
        }
    }
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(map);

    Image image;
    const Status status = DecodeImageFile(path, image);
    ASSERT_TRUE(status) << status.message();
    ASSERT_EQ(image.height, uint32_t(kH));
    // Only column 1 is checked because every pixel of a row holds the same index. Transparent rows
    // are checked for alpha alone, since their colour is not fixed.
    for (uint32_t y = 0; y < kH; ++y) {
        const uint8_t* p = image.pixel(1, y);
        const int index = y % 4;
        EXPECT_EQ(p[3], index == 0 ? 0 : 255) << y;
        if (index) {
            EXPECT_EQ(p[0], colours[index].Red) << y;
            EXPECT_EQ(p[1], colours[index].Green) << y;
            EXPECT_EQ(p[2], colours[index].Blue) << y;
        }
    }
    EXPECT_EQ(image.palette.size(), 4u);
}

}  // namespace

namespace {

// Damaged copies of good files, made from a fixed seed: every one must come
// back as an image or as a message, never as a crash (the sanitizer build
// watches the decoders' memory use here).
TEST(DamagedFiles, DecodeOrFailCleanly) {
    // Every input comes from a fixed seed, so a failing round can be replayed exactly.
    TempFolder folder;
    const std::pair<ImageFormat, uint32_t> kinds[] = {
        {ImageFormat::kPng, 24}, {ImageFormat::kPng, 4}, {ImageFormat::kJpeg, 24}, {ImageFormat::kGif, 8}};
    uint32_t seed = 12345;
    // A linear congruential generator that wraps mod 2^32 through unsigned overflow; shifting off
    // the low eight bits drops the bits with the shortest periods.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const std::string damaged = folder / "damaged";
    for (const auto& [format, bits] : kinds) {
        const std::vector<uint8_t> good =
            ReadBytes(WriteFixture(folder, "good", Gradient(24, 16), format, bits, bits == 4));
        for (int round = 0; round < 150; ++round) {
            std::vector<uint8_t> bytes = good;
            // One round in five truncates the file to a random length below its size, which can be
            // zero; the others XOR one to four random bytes with a nonzero value each.
            if (round % 5 == 0) {
                bytes.resize(next() % bytes.size());
            } else {
                for (uint32_t n = 1 + next() % 4; n > 0; --n)
                    bytes[next() % bytes.size()] ^= uint8_t(1 + next() % 255);
            }
            WriteBytes(damaged, bytes);
            Image image;
            const Status status = DecodeImageFile(damaged, image);
            // Success has to give a whole image with four bytes per pixel, and failure an empty
            // image with a message, so no half-filled result gets through.
            if (status) {
                EXPECT_FALSE(image.empty());
                EXPECT_EQ(image.rgba.size(), size_t{image.width} * image.height * 4);
            } else {
                EXPECT_TRUE(image.empty());
                EXPECT_FALSE(status.message().empty());
            }
        }
    }
}

// Only a regular file is read, and only up to the bound: a pipe would block
// the open and a device would be read until memory ran out. Each ends at
// once with its cause.
TEST(ImageRead, WhatIsNoRegularFileOrTooLargeIsRefusedUnread) {
    TempFolder folder;
    const std::string fifo = folder / "pipe.png";
    // Opening a named pipe for reading blocks until a writer appears, so the decoder must reject
    // it by type before it opens the file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: the size is what counts, not the bytes on the disk.
    const std::string large = folder / "large.png";
    {
        std::vector<uint8_t> head = ReadBytes(WriteFixture(folder, "head", Gradient(4, 4), ImageFormat::kPng, 24));
        WriteBytes(large, head);
        // truncate grows the file one byte past the limit without writing data, so the case costs
        // almost no disk space.
        ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(host::media::kMaxPictureFileBytes + 1)), 0);
    }
    const struct {
        std::string path;
        const char* cause;
    } cases[] = {
        {folder.path(), "it is a folder"},
        {fifo, "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {large, "it is larger than the 64 MB a picture may take"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Image image;
        const Status status = DecodeImageFile(c.path, image);
        EXPECT_FALSE(status);
        // The whole message is compared, not a part of it, so each of these causes must come back
        // word for word.
        EXPECT_EQ(status.message(), c.cause);
        EXPECT_TRUE(image.empty());
    }
}

}  // namespace

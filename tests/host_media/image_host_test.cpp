// The host's bitmap services and the two filter runs over a sub-context,
// driven through a service table the way the module drives them.
#include "host/media/image_host.h"

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/media/resample.h"
#include "host/service_registry.h"
#include "media_fixtures.h"

namespace {

using host::media::BitmapDescription;
using host::media::DecodeImageFile;
using host::media::Image;
using host::media::ImageFormat;
using host::media::ImageHost;
using host::media::RegisterImageServices;
using svgf::HostHandle;
using namespace media_test;
namespace svc = svgf::svc;

// Bitmap files of every source kind the host reports.
struct SourceKind {
    // Name of the fixture file written under the test folder's fixtures directory.
    const char* file;
    // Source type that the bitmap-description service is expected to report for this file.
    uint32_t sourceType;
    // Builds the fixture's pixels at the requested width and height; Open always asks for 40 x 30.
    Image (*make)(uint32_t, uint32_t);
    ImageFormat format;
    // Bit depth handed to WriteFixture when encoding the fixture.
    uint32_t bits;
};

// Turns the gradient grey by giving each pixel's red, green and blue the luma of those three
// channels, leaving alpha as it was, so the grey JPEG fixture holds content a grey file can
// represent.
Image GreyGradient(uint32_t w, uint32_t h) {
    Image image = Gradient(w, h);
    // The pixels are interleaved four bytes each, so i steps from one pixel's red byte to the
    // next.
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] =
            host::media::Luma(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]);
    }
    return image;
}

// TwoRuns walks these entries by index, and several tests pick one by position: entry 0 (the RGB
// PNG) is the default bitmap, and entry 3 (the paletted GIF of quarters) serves the GIF and
// render-step tests.
const SourceKind kSources[] = {
    {"rgb.png", svgf::kSourceRgb, Gradient, ImageFormat::kPng, 24},
    {"grey.jpg", svgf::kSourceGrey, GreyGradient, ImageFormat::kJpeg, 8},
    {"cmyk.jpg", svgf::kSourceCmyk, Gradient, ImageFormat::kJpeg, 32},
    {"paletted.gif", svgf::kSourcePaletted, Quarters, ImageFormat::kGif, 8},
    {"bilevel.png", svgf::kSourceBilevel, Checker, ImageFormat::kPng, 1},
    {"grey4.png", svgf::kSourceGrey4, GreySteps, ImageFormat::kPng, 4},
    {"rgba.png", svgf::kSourceRgba, WithAlpha, ImageFormat::kPng, 32},
};

// What the module asks for, by its bitmap type option and the source type.
struct Depth {
    // Bits per pixel written into the sub-context.
    uint32_t bits;
    // Written as the exchange block's paletted byte.
    bool paletted;
};

// Rows are the bitmap type: 0, 1 and 2, matching kFormatCodes and kExtensions (JPEG, GIF, PNG).
// Columns are picked by the numeric source type. For example, bitmap type 1 with source value 6
// finds 6 at position 3 of the column list and yields {1, true}. bitmapType must be 0, 1 or 2.
Depth DepthFor(uint32_t bitmapType, uint32_t source) {
    static const std::array<std::array<Depth, 7>, 3> table = {{
        {{{24, false}, {32, false}, {8, true}, {8, true}, {8, false}, {24, false}, {8, false}}},
        {{{8, false}, {8, false}, {8, true}, {1, true}, {4, false}, {8, false}, {8, false}}},
        {{{24, false}, {24, false}, {8, true}, {1, true}, {4, false}, {24, false}, {8, false}}},
    }};
    // Each listed value selects the column at its own position.
    const uint32_t columns[6] = {1, 3, 5, 6, 9, 11};
    // A source value not in the list keeps this default and uses the seventh column.
    size_t column = 6;
    for (size_t i = 0; i < 6; ++i) {
        if (columns[i] == source) column = i;
    }
    // std::array's operator[] is unchecked, so the caller keeps bitmapType below three.
    return table[bitmapType][column];
}

// Indexed by the same bitmap type as DepthFor's rows, so type 0 is JPEG with .jpg, 1 is GIF with
// .gif and 2 is PNG with .png.
constexpr uint32_t kFormatCodes[3] = {svgf::kFormatJpeg, svgf::kFormatGif, svgf::kFormatPng};
constexpr const char* kExtensions[3] = {".jpg", ".gif", ".png"};

// Box A of one inch by half an inch: 72 x 36 pixels at 72 dpi.
constexpr svgf::HostRect kBoxA = {1000, 128000, 255000, 1000};

// Converts a span in units of 1/254000 inch to pixels at 72 dpi, counting both ends and
// truncating. Box A's spans of 254000 and 127000 give 254001 × 72 / 254000 = 72 and 127001 × 72 /
// 254000 = 36.
uint32_t Pixels(int32_t a, int32_t b) {
    // The difference is widened to 64 bits, so neither it nor the product by 72 can overflow for
    // any two int32 values.
    return static_cast<uint32_t>((std::abs(int64_t{b} - a) + 1) * 72 / 254000);
}

// The host's side: an image host with its entries in a service table,
// and the main context whose exchange block the module copies.
class ImageHostTest : public testing::Test {
  protected:
    // Both folders must exist before any test runs: fixtures receives the source files, and
    // picture_Images is where every sub-context's output file name points.
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        std::filesystem::create_directory(folder_ / "fixtures");
        std::filesystem::create_directory(folder_ / "picture_Images");
        Register();
    }

    void Register() {
        // Clearing the table first means a slot not registered by this call stays null. The
        // registration test depends on this to see the render steps appear only after
        // setRenderSteps(true).
        table_ = {};
        RegisterImageServices(images_,
                              [this](size_t index, svgf::HostServiceFn fn) { table_.slot[index] = fn; });
    }

    // Fetches the table slot at index as the typed entry Fn, the way the module calls into the
    // host.
    template <typename Fn>
    Fn Service(size_t index) {
        return svgf::service<Fn>(&table_, index);
    }

    // Writes a 40 x 30 fixture of this kind and opens it. On failure the EXPECT records the host's
    // error and the test goes on with a zero handle.
    HostHandle Open(const SourceKind& kind) {
        const std::string path = WriteFixture(folder_, "fixtures/" + std::string(kind.file),
                                              kind.make(40, 30), kind.format, kind.bits);
        const HostHandle bitmap = images_.OpenBitmap(path);
        EXPECT_NE(bitmap, 0u) << images_.lastError();
        return bitmap;
    }

    // The sub-context as the module builds it for one bitmap.
    void BuildSubContext(HostHandle bitmap, uint32_t bitmapType, uint32_t number) {
        // The source must be set in the parent block before the copy below, because the
        // sub-context only sees the copied block.
        host::media::SetExchangeSource(parentBlock_.data(), bitmap);
        path_ = folder_ / ("picture_Images/picture_ImgID" + std::to_string(number) + kExtensions[bitmapType]);
        // The paletted and mark bytes set further down go into this copy only, so parentBlock_
        // keeps just the source handle.
        block_ = parentBlock_;
        // Starting from a zeroed context leaves flags and hostHandle at zero. Run and the
        // handle_already_set case both rely on that.
        sub_ = svgf::FilterContext{};
        sub_.size = svgf::kContextSize;
        sub_.subWord12 = sub_.subWord16 = 1;
        sub_.pixelWidth = Pixels(kBoxA.left, kBoxA.right);
        sub_.pixelHeight = Pixels(kBoxA.top, kBoxA.bottom);
        sub_.resolutionX = sub_.resolutionY = svgf::kSubContextResolution;
        // This points into path_, so path_ must not change while the sub-context is in use.
        sub_.fileName = path_.data();
        sub_.pageRect = kBoxA;
        sub_.subWord180 = 1;
        sub_.exchangeBlock = block_.data();
        sub_.services = &table_;

        // An ASSERT inside this helper returns only from the helper; the calling test continues
        // with a partly built context.
        const HostHandle info = Service<svc::BitmapInfoFn>(svc::kBitmapInfo)(bitmap);
        ASSERT_NE(info, 0u);
        const void* description = Service<svc::BitmapDescriptionFn>(svc::kBitmapDescription)(info);
        ASSERT_NE(description, nullptr);
        uint32_t source = 0;
        // The source type is read as the description's leading four bytes, the way the module sees
        // the block, without going through BitmapDescription.
        std::memcpy(&source, description, 4);
        const Depth depth = DepthFor(bitmapType, source);
        sub_.bitsPerPixel = depth.bits;
        sub_.formatCode = kFormatCodes[bitmapType];
        block_[svgf::kExchangePalettedOffset] = depth.paletted;
        block_[svgf::kExchangeMarkOffset] = 1;
    }

    // The run-sub-filter entry returns 1 on success and 0 on failure, and its behaviour is chosen
    // by the flags set here.
    int32_t Run(uint32_t flags) {
        sub_.flags = flags;
        return Service<svc::RunSubFilterFn>(svc::kRunSubFilter)(&sub_);
    }
    int32_t End() { return Service<svc::EndSubContextFn>(svc::kEndSubContext)(&sub_); }

    // directory_iterator throws if picture_Images is missing, so callers that may have removed it
    // check that it exists first.
    std::set<std::string> Written() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder_ / "picture_Images")) {
            names.insert(e.path().filename().string());
        }
        return names;
    }

    // Temporary root folder that holds fixtures and picture_Images.
    TempFolder folder_;
    ImageHost images_;
    // Filled by Register; cleared and refilled whenever the registration changes.
    svgf::HostServiceTable table_{};
    // The main context's exchange block; BuildSubContext writes only the source handle into it.
    std::array<uint8_t, svgf::kExchangeBlockSize> parentBlock_{};
    // The sub-context's copy of the exchange block, which the spoil functions may alter.
    std::array<uint8_t, svgf::kExchangeBlockSize> block_{};
    svgf::FilterContext sub_{};
    // Backing storage for sub_.fileName.
    std::string path_;
};

// The four bitmap services are registered whatever the setting; the three render steps are
// registered only once the host offers them and the table is filled again.
TEST_F(ImageHostTest, RegistersTheBitmapServicesAndLeavesRenderStepsUnset) {
    for (size_t index :
         {svc::kRunSubFilter, svc::kEndSubContext, svc::kBitmapInfo, svc::kBitmapDescription}) {
        EXPECT_NE(table_.slot[index], nullptr) << index;
    }
    for (size_t index : {svc::kRenderStep84, svc::kRenderStep90, svc::kRenderStep94}) {
        EXPECT_EQ(table_.slot[index], nullptr) << index;
    }
    images_.setRenderSteps(true);
    Register();
    for (size_t index : {svc::kRenderStep84, svc::kRenderStep90, svc::kRenderStep94}) {
        EXPECT_NE(table_.slot[index], nullptr) << index;
    }
}

// Each source kind must be described by its own source type, at the 40 x 30 size Open writes, with
// a nonzero palette size for the paletted kind alone.
TEST_F(ImageHostTest, DescribesEachBitmapByItsSourceType) {
    for (const SourceKind& kind : kSources) {
        const HostHandle bitmap = Open(kind);
        const HostHandle info = Service<svc::BitmapInfoFn>(svc::kBitmapInfo)(bitmap);
        ASSERT_NE(info, 0u) << kind.file;
        const auto* description = static_cast<const BitmapDescription*>(
            Service<svc::BitmapDescriptionFn>(svc::kBitmapDescription)(info));
        ASSERT_NE(description, nullptr) << kind.file;
        EXPECT_EQ(description->sourceType, kind.sourceType) << kind.file;
        EXPECT_EQ(description->width, 40u);
        EXPECT_EQ(description->height, 30u);
        // A nonzero palette size is accepted as long as the kind is paletted; its exact size is
        // not checked.
        EXPECT_EQ(description->paletteSize != 0, kind.sourceType == svgf::kSourcePaletted) << kind.file;
    }
}

// Opening the same file a second time returns the handle already issued, and a missing file yields
// 0 with an error that names it.
TEST_F(ImageHostTest, DecodesEachFileOnceAndRefusesUnknownHandles) {
    const HostHandle bitmap = Open(kSources[0]);
    // The path goes through "..", yet it must still match the handle opened by the direct path.
    EXPECT_EQ(images_.OpenBitmap(folder_ / "fixtures/../fixtures/rgb.png"), bitmap);
    EXPECT_EQ(images_.OpenBitmap(folder_ / "fixtures/nothing.png"), 0u);
    EXPECT_NE(images_.lastError().find("nothing.png"), std::string::npos) << images_.lastError();

    auto info = Service<svc::BitmapInfoFn>(svc::kBitmapInfo);
    auto describe = Service<svc::BitmapDescriptionFn>(svc::kBitmapDescription);
    EXPECT_EQ(info(0), 0u);
    EXPECT_EQ(info(bitmap + 1), 0u);
    EXPECT_EQ(describe(0), nullptr);
    EXPECT_EQ(describe(bitmap), nullptr);  // a bitmap handle is not an information handle
    // An information handle is not a bitmap handle, so asking for its information yields 0.
    EXPECT_EQ(info(info(bitmap)), 0u);
    const HostHandle handle = info(bitmap);
    // Closing the bitmap invalidates both the bitmap handle and the information handle taken from
    // it.
    images_.CloseBitmap(bitmap);
    EXPECT_EQ(info(bitmap), 0u);
    EXPECT_EQ(describe(handle), nullptr);
}

// A bitmap given back by all who opened it is kept for a later opening of
// its file, as long as the bitmaps kept so stay within their bounds: past
// their number the one given back longest ago goes. One larger than their
// bytes is kept beside them, alone, until another as large is decoded; a
// small one decoded meanwhile leaves it.
TEST_F(ImageHostTest, KeepsBitmapsGivenBackWithinBounds) {
    // One more small file than kKeptBitmaps, so giving all of them back overflows the kept set by
    // exactly one.
    std::vector<std::string> paths;
    for (size_t i = 0; i <= host::media::kKeptBitmaps; ++i)
        paths.push_back(WriteFixture(folder_, "fixtures/k" + std::to_string(i) + ".png", Gradient(4, 4),
                                     ImageFormat::kPng, 24));
    const HostHandle first = images_.OpenBitmap(paths[0]);
    ASSERT_NE(first, 0u) << images_.lastError();
    // The second opening shares the handle, so the bitmap is now held twice and needs two
    // releases.
    EXPECT_EQ(images_.OpenBitmap(paths[0]), first);
    images_.ReleaseBitmap(first);
    EXPECT_EQ(images_.heldBitmaps(), 1u);
    images_.ReleaseBitmap(first);
    EXPECT_EQ(images_.heldBitmaps(), 0u);
    // Held by nobody, yet still open, because it is kept for a later opening.
    EXPECT_EQ(images_.openBitmaps(), 1u);
    EXPECT_EQ(images_.OpenBitmap(paths[0]), first);
    images_.ReleaseBitmap(first);
    // Opening and giving back each remaining file pushes the count past kKeptBitmaps, so the
    // bitmap given back longest ago, first, goes.
    for (size_t i = 1; i < paths.size(); ++i) images_.ReleaseBitmap(images_.OpenBitmap(paths[i]));
    EXPECT_EQ(images_.openBitmaps(), host::media::kKeptBitmaps);
    // Bitmap returns null for a handle that is no longer open.
    EXPECT_EQ(images_.Bitmap(first), nullptr);

    // Some 2900 x 2900 pixels of four bytes: more than the bytes kept.
    const std::string large = WriteFixture(folder_, "fixtures/large.png", Blank(2900, 2900), ImageFormat::kPng, 8);
    const std::string other = WriteFixture(folder_, "fixtures/other.png", Blank(2900, 2900), ImageFormat::kPng, 8);
    const HostHandle bitmap = images_.OpenBitmap(large);
    ASSERT_NE(bitmap, 0u) << images_.lastError();
    images_.ReleaseBitmap(bitmap);
    // The large bitmap is kept beside the full set of small ones.
    EXPECT_EQ(images_.openBitmaps(), host::media::kKeptBitmaps + 1);
    // paths[0] had been dropped, so this decodes it again; keeping it pushes out the oldest small
    // bitmap, and the count stays the same.
    images_.ReleaseBitmap(images_.OpenBitmap(paths[0]));
    EXPECT_EQ(images_.openBitmaps(), host::media::kKeptBitmaps + 1);
    const size_t decoded = images_.decodedFiles();
    // The large bitmap is still kept, so reopening it returns the same handle without decoding the
    // file again.
    EXPECT_EQ(images_.OpenBitmap(large), bitmap);
    images_.ReleaseBitmap(bitmap);
    EXPECT_EQ(images_.decodedFiles(), decoded);

    const HostHandle second = images_.OpenBitmap(other);
    ASSERT_NE(second, 0u) << images_.lastError();
    EXPECT_EQ(images_.openBitmaps(), host::media::kKeptBitmaps + 1);  // the first went before it was decoded
    images_.ReleaseBitmap(second);
    EXPECT_EQ(images_.openBitmaps(), host::media::kKeptBitmaps + 1);
    // The large bitmap went when the other one opened, so this is a fresh handle for it.
    const HostHandle again = images_.OpenBitmap(large);
    EXPECT_NE(again, bitmap);
    EXPECT_EQ(images_.decodedFiles(), decoded + 1);  // known by its description
    ASSERT_NE(images_.Bitmap(again), nullptr);
    // Asking for the pixels is what decodes them, which is one more decode than the opening
    // itself.
    EXPECT_EQ(images_.decodedFiles(), decoded + 2);
    EXPECT_EQ(images_.openBitmaps(), host::media::kKeptBitmaps + 1);  // the other went
    images_.ReleaseBitmap(again);

    // An export's end lets it go.
    images_.ForgetWrittenFiles();
    EXPECT_EQ(images_.openBitmaps(), host::media::kKeptBitmaps);
}

// A picture let go opens again by its description, its pixels decoded only
// to draw an image file not written of it before; a picture file written
// again since, or a written image file changed, is not taken for what it
// was, and one file under two names is one picture.
TEST_F(ImageHostTest, APictureLetGoIsDecodedAgainOnlyToDrawAFileNotWrittenBefore) {
    const std::string path =
        WriteFixture(folder_, "fixtures/large.png", Gradient(2900, 2900), ImageFormat::kPng, 24);
    // A hard link gives the same file a second name, which must be treated as the same picture.
    ASSERT_EQ(::link(path.c_str(), (folder_ / "fixtures/other-name.png").c_str()), 0);
    // Draws the bitmap as a PNG through both runs and the end, then returns the bytes of the file
    // written.
    const auto draw = [&](HostHandle bitmap, uint32_t number) {
        BuildSubContext(bitmap, 2, number);
        EXPECT_EQ(Run(svgf::kSubContextRenderFlags), 1) << images_.lastError();
        EXPECT_EQ(Run(svgf::kSubContextWriteFlags), 1) << images_.lastError();
        EXPECT_EQ(End(), 1);
        return ReadBytes(path_);
    };
    // Opens the file by name, draws it under the given number and gives the bitmap back.
    const auto showOnce = [&](const std::string& name, uint32_t number) {
        const HostHandle bitmap = images_.OpenBitmap(name);
        EXPECT_NE(bitmap, 0u) << images_.lastError();
        std::vector<uint8_t> file = draw(bitmap, number);
        images_.ReleaseBitmap(bitmap);
        return file;
    };
    const size_t decoded = images_.decodedFiles();
    const std::vector<uint8_t> first = showOnce(path, 1);
    images_.CloseBitmap(images_.OpenBitmap(path));  // its pixels let go
    EXPECT_EQ(images_.openBitmaps(), 0u);
    // The other name finds the picture by its description. Its file is copied from the first one
    // written, so the bytes match and nothing is decoded.
    EXPECT_EQ(showOnce(folder_ / "fixtures/other-name.png", 2), first);
    EXPECT_EQ(images_.decodedFiles() - decoded, 1u);
    EXPECT_EQ(images_.copiedFiles(), 1u);

    // The file written first is no longer what was written: drawn again.
    WriteBytes(folder_ / "picture_Images/picture_ImgID1.png", {1, 2, 3});
    // The first written file no longer holds what was written, so the picture is decoded and drawn
    // again instead of copied.
    EXPECT_EQ(showOnce(path, 3), first);
    EXPECT_EQ(images_.decodedFiles() - decoded, 2u);
    EXPECT_EQ(images_.copiedFiles(), 1u);
    // The third file is still intact, so this one is copied from it.
    EXPECT_EQ(showOnce(path, 4), first);  // a copy of the third
    EXPECT_EQ(images_.copiedFiles(), 2u);

    // Asked for as its own pixels once they were let go, the picture is
    // decoded.
    images_.CloseBitmap(images_.OpenBitmap(path));
    // Opening alone does not decode, because the picture is known by its description.
    HostHandle bitmap = images_.OpenBitmap(path);
    EXPECT_EQ(images_.decodedFiles() - decoded, 2u);
    // Fetching the pixels decodes the picture, raising the count to three.
    ASSERT_NE(images_.Bitmap(bitmap), nullptr);
    EXPECT_EQ(images_.Bitmap(bitmap)->width, 2900u);
    EXPECT_EQ(images_.decodedFiles() - decoded, 3u);
    images_.ReleaseBitmap(bitmap);

    // Written again: decoded as it opens, its earlier files not copied.
    WriteFixture(folder_, "fixtures/large.png", Checker(2900, 2900), ImageFormat::kPng, 24);
    // The source file has changed, so opening decodes it at once rather than trusting the
    // description known before.
    bitmap = images_.OpenBitmap(path);
    EXPECT_EQ(images_.decodedFiles() - decoded, 4u);
    EXPECT_NE(draw(bitmap, 5), first);
    EXPECT_EQ(images_.copiedFiles(), 2u);
    images_.ReleaseBitmap(bitmap);

    // An export starts without the files written before.
    images_.ForgetWrittenFiles();
    // With the written-file record cleared there is nothing to copy from, so the picture is
    // decoded and drawn.
    EXPECT_NE(showOnce(path, 6), first);
    EXPECT_EQ(images_.decodedFiles() - decoded, 5u);
    EXPECT_EQ(images_.copiedFiles(), 2u);
}

// Every source kind in every format: the render run makes the canvas, the
// write run writes a file that decodes at the asked size and depth, and the
// end of the sub-context lets the canvas go.
class TwoRuns : public ImageHostTest, public testing::WithParamInterface<std::tuple<size_t, uint32_t>> {};

// The parameters are a kSources index and a bitmap type, 0 to 2, shared with DepthFor and
// kExtensions.
TEST_P(TwoRuns, WriteTheAskedFile) {
    const auto [sourceIndex, bitmapType] = GetParam();
    const SourceKind& kind = kSources[sourceIndex];
    const HostHandle bitmap = Open(kind);
    BuildSubContext(bitmap, bitmapType, 7);
    // Box A is 72 x 36 pixels at 72 dpi.
    ASSERT_EQ(sub_.pixelWidth, 72u);
    ASSERT_EQ(sub_.pixelHeight, 36u);

    // The render run creates the canvas and stores its handle in the context, but writes no file
    // yet.
    ASSERT_EQ(Run(svgf::kSubContextRenderFlags), 1) << images_.lastError();
    EXPECT_NE(sub_.hostHandle, 0u);
    EXPECT_TRUE(Written().empty());
    ASSERT_EQ(Run(svgf::kSubContextWriteFlags), 1) << images_.lastError();
    // Ending the sub-context clears the handle and frees the canvas.
    EXPECT_EQ(End(), 1);
    EXPECT_EQ(sub_.hostHandle, 0u);
    EXPECT_EQ(images_.openCanvases(), 0u);
    EXPECT_EQ(Written(), std::set<std::string>{std::filesystem::path(path_).filename().string()});

    Image written;
    const host::media::Status status = DecodeImageFile(path_, written);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(written.width, 72u);
    EXPECT_EQ(written.height, 36u);
    const Depth depth = DepthFor(bitmapType, kind.sourceType);
    // A GIF or PNG of 8 bits or fewer can hold at most 2^bits colours; at 4 bits that is 16.
    if (bitmapType != 0 && depth.bits <= 8) {
        EXPECT_LE(Colours(written).size(), size_t{1} << depth.bits);
    }
    // A JPEG at 8 bits without a palette must come back as grey, and one at 32 bits as CMYK.
    if (bitmapType == 0 && depth.bits == 8 && !depth.paletted) {
        EXPECT_EQ(written.sourceType, svgf::kSourceGrey);
    }
    if (bitmapType == 0 && depth.bits == 32) {
        EXPECT_EQ(written.sourceType, svgf::kSourceCmyk);
    }

    // The picture is the bitmap at the new size, give or take the depth.
    Image expected;
    ASSERT_TRUE(host::media::Resample(*images_.Bitmap(bitmap), 72, 36, expected));
    // An 8-bit output without a palette is grey, except as a GIF. For grey output the reference is
    // composited over white, reduced to luma and made opaque.
    if (depth.bits == 8 && !depth.paletted && bitmapType != 1) {
        expected = [&] {
            Image grey = expected;
            for (size_t i = 0; i < grey.rgba.size(); i += 4) {
                const auto c = host::media::OverWhite(&grey.rgba[i]);
                grey.rgba[i] = grey.rgba[i + 1] = grey.rgba[i + 2] = host::media::Luma(c.r, c.g, c.b);
                grey.rgba[i + 3] = 255;
            }
            return grey;
        }();
    }
    // Lower depths lose more, so the allowed mean error grows: 4 at 24 bits or more, 5 at 8, 8 at
    // 4, and 50 otherwise, which here means 1 bit.
    const double tolerance = depth.bits >= 24 ? 4 : depth.bits == 8 ? 5 : depth.bits == 4 ? 8 : 50;
    EXPECT_LE(MeanError(written, expected), tolerance);
}

// Seven sources times three formats gives 21 cases.
INSTANTIATE_TEST_SUITE_P(SourcesAndFormats, TwoRuns,
                         testing::Combine(testing::Range<size_t>(0, std::size(kSources)),
                                          testing::Values(0u, 1u, 2u)),
                         [](const testing::TestParamInfo<TwoRuns::ParamType>& info) {
                             std::string name = kSources[std::get<0>(info.param)].file;
                             for (char& c : name) {
                                 if (c == '.') c = '_';
                             }
                             // Test names may hold only letters, digits and underscores, so dots
                             // become underscores and the extension drops its leading dot, giving
                             // names like rgb_png_as_jpg.
                             return name + "_as_" + &kExtensions[std::get<1>(info.param)][1];
                         });

// A broken sub-context fails the run it reaches, with a reason, and leaves
// neither a file nor a canvas behind once the sub-context is ended.
struct BadSubContext {
    const char* name;
    bool beforeWrite;  // spoil it after the render run instead of before
    std::function<void(svgf::FilterContext&, std::array<uint8_t, svgf::kExchangeBlockSize>&)> spoil;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const BadSubContext& c, std::ostream* os) {
    *os << c.name;
}

// When beforeWrite is false the spoil runs before a render run; when true it runs between the
// render run and the write run.
const BadSubContext kBad[] = {
    {"size", false, [](auto& s, auto&) { s.size = 724; }},
    {"no_run_flag", false, [](auto& s, auto&) { s.flags = svgf::kFlagNoUserInterface; }},
    {"both_run_flags", false, [](auto& s, auto&) { s.flags = 0x6004; }},
    {"format_code", false, [](auto& s, auto&) { s.formatCode = 0x307; }},
    {"depth_for_format", false, [](auto& s, auto&) { s.bitsPerPixel = 24, s.formatCode = svgf::kFormatGif; }},
    {"zero_width", false, [](auto& s, auto&) { s.pixelWidth = 0; }},
    {"huge_size", false, [](auto& s, auto&) { s.pixelWidth = s.pixelHeight = 40000; }},
    {"no_exchange_block", false, [](auto& s, auto&) { s.exchangeBlock = nullptr; }},
    {"no_source", false, [](auto&, auto& b) { host::media::SetExchangeSource(b.data(), 0); }},
    {"unknown_source", false, [](auto&, auto& b) { host::media::SetExchangeSource(b.data(), 0x01000999); }},
    {"handle_already_set", false, [](auto& s, auto&) { s.hostHandle = 0x03000001; }},
    {"no_file_name", true, [](auto& s, auto&) { s.fileName = nullptr; }},
    {"empty_file_name", true, [](auto& s, auto&) { s.fileName = const_cast<char*>(""); }},
    {"missing_folder", true,
     [](auto& s, auto&) { std::filesystem::remove_all(std::filesystem::path(s.fileName).parent_path()); }},
    {"unknown_canvas", true, [](auto& s, auto&) { s.hostHandle ^= 0x40; }},
    {"depth_changed", true, [](auto& s, auto&) { s.bitsPerPixel = 16; }},
    {"pixel_size_changed", true, [](auto& s, auto&) { s.pixelHeight = 0; }},
};

class BadSubContexts : public ImageHostTest, public testing::WithParamInterface<BadSubContext> {};

TEST_P(BadSubContexts, FailWithoutLeavingAFile) {
    const BadSubContext& bad = GetParam();
    BuildSubContext(Open(kSources[0]), 2, 1);
    if (!bad.beforeWrite) {
        bad.spoil(sub_, block_);
        // BuildSubContext leaves flags at zero, so only the cases that set flags themselves keep
        // them; every other case runs with the render flags.
        const uint32_t flags = sub_.flags;
        sub_.flags = flags ? flags : svgf::kSubContextRenderFlags;
        // A refused run must leave the handle as it found it, including a handle that was set
        // beforehand.
        const HostHandle before = sub_.hostHandle;
        EXPECT_EQ(Service<svc::RunSubFilterFn>(svc::kRunSubFilter)(&sub_), 0);
        EXPECT_EQ(sub_.hostHandle, before);
    } else {
        // A good render run first, so that only the write run meets the spoiled context.
        ASSERT_EQ(Run(svgf::kSubContextRenderFlags), 1) << images_.lastError();
        const HostHandle canvas = sub_.hostHandle;
        bad.spoil(sub_, block_);
        EXPECT_EQ(Run(svgf::kSubContextWriteFlags), 0);
        // The canvas handle is restored because unknown_canvas altered it, and End needs the real
        // handle to find and free the canvas.
        sub_.hostHandle = canvas;
        EXPECT_EQ(End(), 1);
    }
    EXPECT_FALSE(images_.lastError().empty());
    EXPECT_EQ(images_.openCanvases(), 0u);
    // missing_folder removes picture_Images, and Written would throw on a missing folder.
    if (std::filesystem::exists(folder_ / "picture_Images")) {
        EXPECT_TRUE(Written().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, BadSubContexts, testing::ValuesIn(kBad),
                         [](const testing::TestParamInfo<BadSubContext>& info) { return info.param.name; });

TEST_F(ImageHostTest, WriteRunNeedsARenderRunAndEndNeedsACanvas) {
    BuildSubContext(Open(kSources[0]), 2, 1);
    EXPECT_EQ(Run(svgf::kSubContextWriteFlags), 0);
    EXPECT_NE(images_.lastError().find("render"), std::string::npos) << images_.lastError();
    // End finds no canvas, since no render run made one, and returns 0.
    EXPECT_EQ(End(), 0);
    // A null context makes both entries return 0.
    EXPECT_EQ(Service<svc::RunSubFilterFn>(svc::kRunSubFilter)(nullptr), 0);
    EXPECT_EQ(Service<svc::EndSubContextFn>(svc::kEndSubContext)(nullptr), 0);
    EXPECT_TRUE(Written().empty());
}

TEST_F(ImageHostTest, SecondWriteReplacesTheFileWhole) {
    BuildSubContext(Open(kSources[3]), 1, 2);
    ASSERT_EQ(Run(svgf::kSubContextRenderFlags), 1);
    ASSERT_EQ(Run(svgf::kSubContextWriteFlags), 1);
    ASSERT_EQ(Run(svgf::kSubContextWriteFlags), 1);
    ASSERT_EQ(End(), 1);
    // Two writes to the same path leave a single file under the requested name.
    EXPECT_EQ(Written(), std::set<std::string>{"picture_ImgID2.gif"});
}

// With the render steps offered, the host may leave the exchange block
// empty and draw the bitmap between the runs.
TEST_F(ImageHostTest, RenderStepsDrawBetweenTheRuns) {
    images_.setRenderSteps(true);
    Register();
    const HostHandle bitmap = Open(kSources[3]);  // four coloured quarters
    BuildSubContext(bitmap, 2, 3);
    // The source is cleared in the sub-context's copy only, after BuildSubContext made it, so the
    // run sees no bitmap to draw by itself.
    host::media::SetExchangeSource(block_.data(), 0);

    ASSERT_EQ(Run(svgf::kSubContextRenderFlags), 1) << images_.lastError();
    const HostHandle canvas = sub_.hostHandle;
    svgf::HostMatrix identity{{1, 0, 0, 0, 1, 0}};
    // The left half of box A only.
    svgf::HostRect left = kBoxA;
    // The midpoint of 1000 and 255000 is 128000, so the left half spans 127000 units, or 36
    // pixels.
    left.right = (kBoxA.left + kBoxA.right) / 2;
    Service<svc::RenderStep90Fn>(svc::kRenderStep90)(canvas, 0);
    EXPECT_EQ(Service<svc::RenderStep84Fn>(svc::kRenderStep84)(canvas, 0, bitmap, 0, &left, &identity, &kBoxA,
                                                               &kBoxA, 0),
              1)
        << images_.lastError();
    svgf::HostMatrix rotated{{0, -1, 0, 1, 0, 0}};
    // The rotated matrix is refused with 0 and draws nothing; this is why the right half of the
    // output stays white.
    EXPECT_EQ(Service<svc::RenderStep84Fn>(svc::kRenderStep84)(canvas, 0, bitmap, 0, &kBoxA, &rotated, &kBoxA,
                                                               &kBoxA, 0),
              0);
    Service<svc::RenderStep94Fn>(svc::kRenderStep94)(canvas);
    ASSERT_EQ(Run(svgf::kSubContextWriteFlags), 1) << images_.lastError();
    ASSERT_EQ(End(), 1);

    Image written;
    ASSERT_TRUE(DecodeImageFile(path_, written));
    ASSERT_EQ(written.width, 72u);
    // Left half: the quarters squeezed; right half: nothing drawn, so white.
    const uint8_t* topLeft = written.pixel(8, 4);
    EXPECT_EQ(std::vector<uint8_t>(topLeft, topLeft + 3), (std::vector<uint8_t>{200, 30, 40}));
    const uint8_t* secondQuarter = written.pixel(27, 4);
    EXPECT_EQ(std::vector<uint8_t>(secondQuarter, secondQuarter + 3), (std::vector<uint8_t>{20, 160, 60}));
    const uint8_t* right = written.pixel(60, 20);
    EXPECT_EQ(std::vector<uint8_t>(right, right + 3), (std::vector<uint8_t>{255, 255, 255}));
}

// With the render steps offered but neither a source nor any drawing, the write run has nothing to
// write and fails.
TEST_F(ImageHostTest, RenderStepsWithNothingDrawnWriteNothing) {
    images_.setRenderSteps(true);
    Register();
    BuildSubContext(Open(kSources[0]), 2, 4);
    host::media::SetExchangeSource(block_.data(), 0);
    ASSERT_EQ(Run(svgf::kSubContextRenderFlags), 1);
    EXPECT_EQ(Run(svgf::kSubContextWriteFlags), 0);
    EXPECT_NE(images_.lastError().find("nothing was drawn"), std::string::npos) << images_.lastError();
    // The render run did create a canvas, so End still frees it and succeeds.
    EXPECT_EQ(End(), 1);
    EXPECT_TRUE(Written().empty());
}

// The stand-in host's own registry can wrap the entries to record them.
TEST_F(ImageHostTest, EntriesWorkThroughTheHostsRecordingRegistry) {
    namespace entries = host::media::image_entries;
    // The registry places each entry at the same index RegisterImageServices uses, and Fill copies
    // them into the table.
    host::ServiceRegistry registry;
    registry.Add<svc::kRunSubFilter, &entries::RunSubFilter>("RunSubFilter");
    registry.Add<svc::kEndSubContext, &entries::EndSubContext>("EndSubContext");
    registry.Add<svc::kBitmapInfo, &entries::BitmapInfo>("BitmapInfo");
    registry.Add<svc::kBitmapDescription, &entries::DescribeBitmap>("BitmapDescription");
    ImageHost other;
    // The entries then act on other: the bitmap below is opened there, and its error messages are
    // read there.
    host::media::ServeImages(other);
    table_ = {};
    registry.Fill(table_);
    const HostHandle bitmap =
        other.OpenBitmap(WriteFixture(folder_, "fixtures/q.gif", Quarters(8, 8), ImageFormat::kGif, 8));
    BuildSubContext(bitmap, 1, 5);
    ASSERT_EQ(Run(svgf::kSubContextRenderFlags), 1) << other.lastError();
    ASSERT_EQ(Run(svgf::kSubContextWriteFlags), 1) << other.lastError();
    EXPECT_EQ(End(), 1);
    EXPECT_EQ(Written(), std::set<std::string>{"picture_ImgID5.gif"});
}

// Once the host is destroyed, its registered entries still answer, returning 0 or null.
TEST(ImageServices, AnswerNothingOnceTheirHostIsGone) {
    svgf::HostServiceTable table{};
    auto host = std::make_unique<ImageHost>();
    RegisterImageServices(*host, [&](size_t index, svgf::HostServiceFn fn) { table.slot[index] = fn; });
    // No handle can be valid after this, so the handles passed below are arbitrary values.
    host.reset();
    svgf::FilterContext sub{};
    sub.size = svgf::kContextSize;
    sub.flags = svgf::kSubContextRenderFlags;
    EXPECT_EQ(svgf::service<svc::RunSubFilterFn>(&table, svc::kRunSubFilter)(&sub), 0);
    EXPECT_EQ(svgf::service<svc::BitmapInfoFn>(&table, svc::kBitmapInfo)(0x01000001), 0u);
    EXPECT_EQ(svgf::service<svc::BitmapDescriptionFn>(&table, svc::kBitmapDescription)(0x02000001), nullptr);
}

}  // namespace

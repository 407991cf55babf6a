// Bitmap export: the names of the image files, the sub-context the host runs
// its raster filter over (twice), the image element and the crop clip path.
// The bitmap services here are scripted; the geometry services are the
// stand-in host's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bitmap_file.h"
#include "host/stand_in_host.h"
#include "platform/memory_settings_store.h"
#include "platform/scripted_files.h"
#include "svg_exp.h"

namespace svgf {
namespace {

// The descriptor the export writes the SVG document through; Output() reads back whatever was
// written under this number.
constexpr int kOutputDescriptor = 7;
// Passed to DrawBitmap as the bitmap, and expected to be the only handle the information service
// is asked about.
constexpr HostHandle kBitmap = 0xB17;
// The only information handle that Describe answers for; any other handle gets no description.
constexpr HostHandle kInfo = 0x1F0;
// Returned by RunSub in the sub-context after a good render run, so later checks can see the
// export carry it into the write run and into the render steps.
constexpr HostHandle kCanvas = 0xCA5;

// One call of the run service, with the sub-context as it was then.
struct RunRecord {
    // A copy taken by value when the run starts, so later changes the export makes to its
    // sub-context do not alter the record.
    FilterContext context;
    // Copied into a string because the sub-context's name pointer may not outlive the run; a null
    // name is kept as empty.
    std::string fileName;
    uint8_t paletted;
    uint8_t mark;
    // Byte 5 of the exchange block, which SetUp marks with 0x5A in the host's block so a run can
    // show whether the contents were copied.
    uint8_t hostByte;  // a byte of the host's own part of the exchange block
};

// All the state the service functions read and write; they are plain function pointers with no
// user data, so it lives in one global that SetUp resets.
struct BitmapServices {
    uint32_t sourceType = kSourceRgb;
    HostHandle infoAnswer = kInfo;
    bool describe = true;
    // One answer per run, by the run's index; a run past the end of the list answers 0, which
    // counts as refused.
    std::vector<int32_t> runAnswers{1, 1};
    std::vector<RunRecord> runs;
    std::vector<const FilterContext*> ended;
    std::vector<std::string> steps;
    std::vector<HostHandle> infoAsked;
    // Where a write run puts its file, as the host's raster filter would.
    platform::ScriptedFiles* disk = nullptr;
};
// Reset to defaults in SetUp and again inside the loops that run several exports, so no answers or
// records carry over between cases.
BitmapServices g_bitmaps;

// Records every bitmap asked about, so a test can check the export asks once and only about the
// drawn bitmap.
HostHandle SVGF_CALL BitmapInfo(HostHandle bitmap) {
    g_bitmaps.infoAsked.push_back(bitmap);
    return g_bitmaps.infoAnswer;
}
const void* SVGF_CALL Describe(HostHandle info) {
    // Gives the source type only when describing is on and the handle is kInfo; otherwise null,
    // which the tests treat as a bitmap with no description.
    return g_bitmaps.describe && info == kInfo ? &g_bitmaps.sourceType : nullptr;
}
int32_t SVGF_CALL RunSub(FilterContext* sub) {
    const auto* block = static_cast<const uint8_t*>(sub->exchangeBlock);
    // Reads the paletted flag, the mark and the host byte from the sub-context's exchange block,
    // so it relies on the export always passing a block, even when the host gave none.
    g_bitmaps.runs.push_back(RunRecord{*sub, sub->fileName ? sub->fileName : "",
                                       block[kExchangePalettedOffset], block[kExchangeMarkOffset], block[5]});
    const size_t n = g_bitmaps.runs.size() - 1;
    // With runAnswers {0, 1, 1} the first call gets n = 0 and refuses, and the second and third
    // are accepted.
    const int32_t answer = n < g_bitmaps.runAnswers.size() ? g_bitmaps.runAnswers[n] : 0;
    // A good render run hands back the canvas the render steps draw on; the write run's record
    // shows it was carried over.
    if (answer != 0 && (sub->flags & kFlagRenderRun) != 0) sub->hostHandle = kCanvas;
    // A good write run creates the image file by its full name, so the rollback test can see files
    // written, overwritten and taken back.
    if (answer != 0 && (sub->flags & kFlagWriteRun) != 0 && g_bitmaps.disk != nullptr)
        g_bitmaps.disk->CreateNamed(sub->fileName)->Write("new pixels");
    return answer;
}
int32_t SVGF_CALL EndSub(FilterContext* sub) {
    // Keeps the pointer only to count the calls; the sub-context is not read after the export
    // ends.
    g_bitmaps.ended.push_back(sub);
    return 1;
}
int32_t SVGF_CALL Step90(HostHandle handle, uint32_t) {
    // Each render step is logged as text, with its number and arguments, so one vector comparison
    // checks both the order of the steps and their values.
    g_bitmaps.steps.push_back("90:" + std::to_string(handle));
    return 1;
}
int32_t SVGF_CALL Step84(HostHandle handle, uintptr_t a1, HostHandle bitmap, uintptr_t a3,
                         const HostRect* box, const HostMatrix*, const HostRect* box2, const HostRect* box3,
                         uint32_t) {
    // Only the right edges of the three boxes are logged, which is enough to tell which rectangle
    // reached which argument.
    g_bitmaps.steps.push_back("84:" + std::to_string(handle) + "," + std::to_string(a1) + "," +
                              std::to_string(bitmap) + "," + std::to_string(a3) + "," +
                              std::to_string(box->right) + "," + std::to_string(box2->right) + "," +
                              std::to_string(box3->right));
    return 1;
}
int32_t SVGF_CALL Step94(HostHandle handle) {
    g_bitmaps.steps.push_back("94:" + std::to_string(handle));
    return 1;
}

template <typename Fn>
HostServiceFn Raw(Fn fn) {
    // The registry stores one generic pointer type; a caller has to cast it back to the exact
    // signature before calling, or the call is undefined.
    return reinterpret_cast<HostServiceFn>(fn);
}

// Precision 1000 on a one-inch page: 1000 user units to the inch.
class BitmapTest : public ::testing::Test {
  protected:
    // Runs before each test and again from the failure-case loop, so it has to re-register every
    // service a previous case removed.
    void SetUp() override {
        g_bitmaps = BitmapServices{};
        FilterContext& context = host_.Context();
        context.fileName = fileName_.data();
        context.fileHandle = kOutputDescriptor;
        // With 254000 host units to the inch, this is a one-inch square page; at precision 1000 it
        // spans 1000 user units.
        context.pageRect = HostRect{0, 254000, 254000, 0};
        context.hostValue = 0x260;
        // Marks the host's own block so a run can show the export copied it rather than passing it
        // through.
        static_cast<uint8_t*>(context.exchangeBlock)[5] = 0x5A;
        options_ = SVGExportOptions{1, 0, 0, kBitmapPng, 1000, kCssInternal, &context};
        // The options and the context point at each other; both are fixture members, so neither
        // pointer outlives the other.
        context.exportOptions = &options_;
        host::ServiceRegistry& services = host_.Services();
        services.Set(svc::kBitmapInfo, "BitmapInfo", Raw(&BitmapInfo));
        services.Set(svc::kBitmapDescription, "BitmapDescription", Raw(&Describe));
        services.Set(svc::kRunSubFilter, "RunSubFilter", Raw(&RunSub));
        // The render steps are not registered here, so by default the export runs none and the
        // step log stays empty.
        services.Set(svc::kEndSubContext, "EndSubContext", Raw(&EndSub));
    }
    void TearDown() override {
        // The context's name points into fileName_; it is cleared so the host keeps no pointer
        // into this fixture once it is torn down.
        host_.Context().fileName = nullptr;
        host_.Context().fileHandle = 0;
    }

    template <typename F>
    void WithExport(F&& body) {
        // An ASSERT inside the lambda only returns from the lambda, so when BeginExport fails the
        // body and EndExport are skipped; EndExport's result is not checked here.
        host_.Report([&] {
            SVGExp exp(files_, &settings_);
            ASSERT_EQ(exp.BeginExport(&host_.Context()), 1);
            body(exp);
            exp.EndExport(&host_.Context());
        });
    }
    std::string Output() const { return files_.DescriptorContent(kOutputDescriptor); }

    // The 11 and 33 are passed through unchanged to render step 84, as the step test expects; a is
    // the bitmap's box, b the part of it that shows.
    int32_t Draw(SVGExp& exp, const HostRect& a, const HostRect& b, const HostMatrix& m = kIdentity) {
        return exp.DrawBitmap(11, kBitmap, 33, &a, &m, &b, 0, 0);
    }

    static constexpr HostMatrix kIdentity{{1, 0, 0, 0, 1, 0}};
    host::StandInHost host_{nullptr};
    platform::ScriptedFiles files_;
    platform::MemorySettingsStore settings_;
    std::string fileName_ = "/out/picture.svg";
    SVGExportOptions options_{};
};

// The folder is the document's base name plus "_Images/", and the file is that base name plus
// "_ImgID", the number and the format's extension; an unknown format gets no extension.
TEST(ImageFileNames, FolderFileAndReferenceFollowTheDocument) {
    const ImageFileNames png = ImageFileNamesFor("/out/picture.svg", 1, kBitmapPng);
    EXPECT_EQ(png.folder, "/out/picture_Images/");
    EXPECT_EQ(png.fileName, "picture_ImgID1.png");
    EXPECT_EQ(png.fullPath, "/out/picture_Images/picture_ImgID1.png");
    EXPECT_EQ(png.reference, "picture_Images/picture_ImgID1.png");
    EXPECT_EQ(ImageFileNamesFor("/out/picture.svg", 12, kBitmapJpeg).fileName, "picture_ImgID12.jpg");
    EXPECT_EQ(ImageFileNamesFor("/out/picture.svg", 2, kBitmapGif).fileName, "picture_ImgID2.gif");
    EXPECT_EQ(ImageFileNamesFor("/out/picture.svg", 2, 7).fileName, "picture_ImgID2");
    // No folder: the current one. No extension: the whole name is the base.
    const ImageFileNames bare = ImageFileNamesFor("drawing", 3, kBitmapPng);
    EXPECT_EQ(bare.folder, "drawing_Images/");
    EXPECT_EQ(bare.fullPath, "drawing_Images/drawing_ImgID3.png");
    // A dot in a folder name is not taken as the start of an extension.
    EXPECT_EQ(ImageFileNamesFor("/a.b/drawing", 1, kBitmapPng).folder, "/a.b/drawing_Images/");
    // A name that is only ".svg" keeps it whole as its base.
    EXPECT_EQ(ImageFileNamesFor("/out/.svg", 1, kBitmapPng).folder, "/out/.svg_Images/");
    EXPECT_EQ(ImageFileNamesFor("/out/my.draw.svg", 1, kBitmapPng).fileName, "my.draw_ImgID1.png");
    // The reference is a URI whatever the name holds: its bytes escaped
    // (a space, "#", "%", ":" before any "/", bytes beyond ASCII).
    const ImageFileNames odd = ImageFileNamesFor("/out/c:my #1 100% caf\xC3\xA9\xFF.svg", 1, kBitmapPng);
    // The file name on disk keeps its bytes as they are; only the reference written into the
    // document is escaped.
    EXPECT_EQ(odd.fileName, "c:my #1 100% caf\xC3\xA9\xFF_ImgID1.png");
    EXPECT_EQ(odd.reference,
              "c%3Amy%20%231%20100%25%20caf%C3%A9%FF_Images/c%3Amy%20%231%20100%25%20caf%C3%A9%FF_ImgID1.png");
}

TEST(BitmapFileFormat, DepthAndPaletteFollowTheOptionAndTheSource) {
    struct Case {
        uint32_t option, source, bits, paletted, code;
    };
    // Each row is a bitmap option, a source type, then the expected bits per pixel, palette flag
    // and format code.
    const Case cases[] = {
        {kBitmapJpeg, 1, 24, 0, kFormatJpeg}, {kBitmapJpeg, 3, 32, 0, kFormatJpeg},
        {kBitmapJpeg, 5, 8, 1, kFormatJpeg},  {kBitmapJpeg, 6, 8, 1, kFormatJpeg},
        {kBitmapJpeg, 9, 8, 0, kFormatJpeg},  {kBitmapJpeg, 11, 24, 0, kFormatJpeg},
        {kBitmapJpeg, 0, 8, 0, kFormatJpeg},  {kBitmapGif, 1, 8, 0, kFormatGif},
        {kBitmapGif, 3, 8, 0, kFormatGif},    {kBitmapGif, 5, 8, 1, kFormatGif},
        {kBitmapGif, 6, 1, 1, kFormatGif},    {kBitmapGif, 9, 4, 0, kFormatGif},
        {kBitmapGif, 11, 8, 0, kFormatGif},   {kBitmapGif, 2, 8, 0, kFormatGif},
        {kBitmapPng, 1, 24, 0, kFormatPng},   {kBitmapPng, 3, 24, 0, kFormatPng},
        {kBitmapPng, 5, 8, 1, kFormatPng},    {kBitmapPng, 6, 1, 1, kFormatPng},
        {kBitmapPng, 9, 4, 0, kFormatPng},    {kBitmapPng, 11, 24, 0, kFormatPng},
        {kBitmapPng, 77, 8, 0, kFormatPng},
    };
    for (const Case& c : cases) {
        const auto format = BitmapFileFormatFor(c.option, c.source);
        ASSERT_TRUE(format.has_value());
        EXPECT_EQ(format->bitsPerPixel, c.bits) << c.option << "/" << c.source;
        EXPECT_EQ(format->paletted, c.paletted) << c.option << "/" << c.source;
        EXPECT_EQ(format->formatCode, c.code) << c.option << "/" << c.source;
    }
    // An option with no bitmap format gives no value at all rather than a default format.
    EXPECT_FALSE(BitmapFileFormatFor(3, 1).has_value());
}

TEST(BitmapFileFormat, PixelSizesAt72DotsPerInchCountBothEnds) {
    // 254000 host units are one inch, which at 72 dots per inch makes 72 pixels; the order of the
    // ends does not matter.
    EXPECT_EQ(PixelsAt72Dpi(0, 254000), 72u);
    EXPECT_EQ(PixelsAt72Dpi(254000, 0), 72u);
    // 3527 units make 3527 * 72 / 254000 ≈ 0.9998 of a dot, which is 1 pixel.
    EXPECT_EQ(PixelsAt72Dpi(0, 3527), 1u);
    // Narrower than a dot, down to no extent at all: one pixel.
    EXPECT_EQ(PixelsAt72Dpi(0, 3526), 1u);
    EXPECT_EQ(PixelsAt72Dpi(5, 5), 1u);
    // A width near the coordinate range does not overflow.
    EXPECT_EQ(PixelsAt72Dpi(-2000000000, 2000000000), 1133858u);
}

// The file's size: 72 dots per inch while that fits the bounds, else the
// largest size within them of the box's proportions.
TEST(BitmapFileFormat, TheFileSizeIsAt72DotsPerInchWithinItsBounds) {
    // Each row is a box's corners and the file size expected for it; 16384 * 1024 and 4096 * 4096
    // both make 16777216 pixels.
    const struct {
        int32_t x1, y1, x2, y2;
        uint32_t width, height;
    } cases[] = {
        {0, 254000, 254000, 0, 72, 72},
        {0, 0, 3526, 3526, 1, 1},
        // 16384 by 1024 dots: at both bounds, as it is.
        {0, 3612444, 57799111, 0, 16384, 1024},
        // A side past the bound and one of no extent.
        {-2000000000, 0, 2000000000, 0, 16384, 1},
        // Square, and long but within the side bound: the area is cut evenly.
        {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 4096, 4096},
        {0, 0, 254000 * 200, 254000 * 100, 5792, 2896},
        {0, INT32_MAX, INT32_MAX, 0, 4096, 4096},
    };
    for (const auto& c : cases) {
        const PixelSize size = BitmapFileSize(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(size.width, c.width) << c.x2;
        EXPECT_EQ(size.height, c.height) << c.x2;
        // Whatever the box, the file's area never goes past the pixel bound.
        EXPECT_LE(uint64_t{size.width} * size.height, kMaxBitmapFilePixels);
    }
}

// Half an inch is 127000 host units, which is 36 pixels at 72 dpi and 500 user units in the
// document.
TEST_F(BitmapTest, TwoRunsOverASubContextWriteTheImageAndTheElementRefersToIt) {
    WithExport([&](SVGExp& exp) {
        const HostRect box{0, 254000, 127000, 127000};
        EXPECT_EQ(Draw(exp, box, box), kDone);
    });
    ASSERT_EQ(g_bitmaps.runs.size(), 2u);
    EXPECT_EQ(g_bitmaps.infoAsked, std::vector<HostHandle>{kBitmap});
    const FilterContext& render = g_bitmaps.runs[0].context;
    const FilterContext& write = g_bitmaps.runs[1].context;
    EXPECT_EQ(render.flags, 0x2004u);
    EXPECT_EQ(write.flags, 0x4004u);
    // Both runs must see the same pixel size, file name, page box and format; only their flags
    // differ.
    for (const RunRecord& run : g_bitmaps.runs) {
        const FilterContext& s = run.context;
        EXPECT_EQ(s.size, 748u);
        EXPECT_EQ(s.subWord12, 1u);
        EXPECT_EQ(s.subWord16, 1u);
        EXPECT_EQ(s.pixelWidth, 36u);
        EXPECT_EQ(s.pixelHeight, 36u);
        EXPECT_EQ(s.bitsPerPixel, 24u);
        EXPECT_EQ(s.resolutionX, 2834645u);
        EXPECT_EQ(s.resolutionY, 2834645u);
        EXPECT_EQ(run.fileName, "/out/picture_Images/picture_ImgID1.png");
        EXPECT_EQ(s.pageRect.right, 127000);
        EXPECT_EQ(s.pageRect.top, 254000);
        EXPECT_EQ(s.formatCode, kFormatPng);
        EXPECT_EQ(s.subWord180, 1u);
        EXPECT_EQ(s.callbackSet, host_.Context().callbackSet);
        EXPECT_EQ(s.hostValue, 0x260u);
        EXPECT_EQ(s.services, host_.Context().services);
        // The export passes a block of its own, yet hostByte 0x5A shows the host's contents were
        // copied into it.
        EXPECT_NE(s.exchangeBlock, host_.Context().exchangeBlock);
        EXPECT_EQ(run.paletted, 0);
        EXPECT_EQ(run.mark, 1);
        EXPECT_EQ(run.hostByte, 0x5A);  // the host's block is copied
    }
    EXPECT_EQ(write.hostHandle, kCanvas);
    // Two runs but one end: the sub-context is ended once, after the write run.
    EXPECT_EQ(g_bitmaps.ended.size(), 1u);
    EXPECT_TRUE(files_.FolderExists("/out/picture_Images/"));
    EXPECT_TRUE(g_bitmaps.steps.empty());
    const std::string out = Output();
    EXPECT_NE(out.find("<image x=\"0\" y=\"0\" width=\"500\" height=\"500\" "
                       "xlink:href=\"picture_Images/picture_ImgID1.png\"/>"),
              std::string::npos)
        << out;
    // The visible box equals the bitmap's box, so no crop clip path is written.
    EXPECT_EQ(out.find("clipPath"), std::string::npos);
}

TEST_F(BitmapTest, APalettedSourceAsJpegIsEightBitsWithThePaletteFlag) {
    options_.bitmapType = kBitmapJpeg;
    g_bitmaps.sourceType = kSourcePaletted;
    WithExport([&](SVGExp& exp) {
        const HostRect box{0, 254000, 254000, 0};
        EXPECT_EQ(Draw(exp, box, box), kDone);
    });
    ASSERT_EQ(g_bitmaps.runs.size(), 2u);
    EXPECT_EQ(g_bitmaps.runs[0].context.bitsPerPixel, 8u);
    EXPECT_EQ(g_bitmaps.runs[0].paletted, 1);
    EXPECT_EQ(g_bitmaps.runs[0].context.formatCode, kFormatJpeg);
    // The box is a whole inch here, so 72 pixels wide.
    EXPECT_EQ(g_bitmaps.runs[0].context.pixelWidth, 72u);
    EXPECT_EQ(g_bitmaps.runs[0].fileName, "/out/picture_Images/picture_ImgID1.jpg");
}

TEST_F(BitmapTest, ARefusedFirstRunGivesFailureNoElementAndTheNextImageTakesTheNextNumber) {
    // The first draw is refused at its render run; the second draw's two runs are accepted.
    g_bitmaps.runAnswers = {0, 1, 1};
    WithExport([&](SVGExp& exp) {
        const HostRect box{0, 254000, 127000, 127000};
        EXPECT_EQ(Draw(exp, box, box), kFailed);
        // A refused first run leaves nothing to end.
        EXPECT_TRUE(g_bitmaps.ended.empty());
        EXPECT_EQ(Draw(exp, box, box), kDone);
    });
    ASSERT_EQ(g_bitmaps.runs.size(), 3u);
    EXPECT_EQ(g_bitmaps.runs[2].fileName, "/out/picture_Images/picture_ImgID2.png");
    const std::string out = Output();
    // Number 1 is used up by the failed draw and never appears in the document, so the next image
    // is numbered 2.
    EXPECT_EQ(out.find("ImgID1"), std::string::npos) << out;
    EXPECT_NE(out.find("picture_ImgID2.png"), std::string::npos) << out;
}

TEST_F(BitmapTest, AfterAGoodFirstRunTheSubContextIsAlwaysEnded) {
    struct Case {
        const char* name;
        std::vector<int32_t> answers;
        bool failFolder;
    };
    // One case refuses the write run; in the other the images folder cannot be made, which happens
    // after the render run and before the write run.
    const Case cases[] = {{"second run refused", {1, 0}, false}, {"folder cannot be made", {1, 1}, true}};
    for (const Case& c : cases) {
        g_bitmaps = BitmapServices{};
        g_bitmaps.runAnswers = c.answers;
        files_.FailFolders(c.failFolder);
        WithExport([&](SVGExp& exp) {
            const HostRect box{0, 254000, 127000, 127000};
            EXPECT_EQ(Draw(exp, box, box), kFailed) << c.name;
        });
        EXPECT_EQ(g_bitmaps.ended.size(), 1u) << c.name;
        // When the folder fails only the render run has happened; yet the sub-context is still
        // ended once.
        EXPECT_EQ(g_bitmaps.runs.size(), c.failFolder ? 1u : 2u) << c.name;
        EXPECT_EQ(Output().find("<image"), std::string::npos) << c.name;
    }
}

// A failed export takes back the image files it wrote and the folder it
// made; a file that was there before keeps its pixels. A whole export
// leaves its files and nothing else.
TEST_F(BitmapTest, AFailedExportLeavesTheImagesFolderAsItWas) {
    const char kEarlier[] = "/out/picture_Images/picture_ImgID1.png";
    const char kNew[] = "/out/picture_Images/picture_ImgID2.png";
    // The write runs put files on the scripted disk, so the test can see what is written and what
    // is taken back.
    g_bitmaps.disk = &files_;
    g_bitmaps.runAnswers = {1, 1, 1, 1};
    const HostRect box{0, 254000, 254000, 0};
    // All four mixes of a folder that was there or not and an export that fails or not.
    for (const bool folderExisted : {true, false}) {
        for (const bool fail : {true, false}) {
            SCOPED_TRACE(std::string(folderExisted ? "folder there" : "no folder") + (fail ? ", failed" : ""));
            // A fresh disk for each case, so files from the last case cannot satisfy this one.
            files_ = platform::ScriptedFiles();
            g_bitmaps.runs.clear();
            if (folderExisted) {
                files_.CreateFolder("/out/picture_Images/");
                files_.CreateNamed(kEarlier)->Write("earlier pixels");
            }
            // The last case may have left an error code set; it is cleared, and the options are
            // re-attached, before each export.
            host_.Context().errorCode = 0;
            host_.Context().exportOptions = &options_;
            WithExport([&](SVGExp& exp) {
                EXPECT_EQ(Draw(exp, box, box), kDone);
                EXPECT_EQ(Draw(exp, box, box), kDone);
                // A non-zero error code on the host's context when EndExport runs marks the export
                // as failed.
                if (fail) host_.Context().errorCode = 5;
            });
            std::vector<std::string> expected;
            if (!fail) {
                expected = {kEarlier, kNew};
            } else if (folderExisted) {
                expected = {kEarlier};
            }
            // With no folder and a failure, nothing at all is expected on the disk.
            EXPECT_EQ(files_.NamedPaths(), expected);
            if (folderExisted || !fail) {
                EXPECT_EQ(files_.NamedContent(kEarlier), fail ? "earlier pixels" : "new pixels");
            }
            EXPECT_EQ(files_.FolderExists("/out/picture_Images/"), folderExisted || !fail);
        }
    }
    // Leaves the error code at zero so nothing after this test sees a failed export.
    host_.Context().errorCode = 0;
}

TEST_F(BitmapTest, AMissingDescriptionOrServiceFailsBeforeAnyRun) {
    struct Case {
        const char* name;
        HostHandle info;
        bool describe;
        size_t removed;
    };
    // Each case breaks one thing the export needs before it can run: the information handle, the
    // description, the run service or the information service.
    const Case cases[] = {{"no information handle", 0, true, 0},
                          {"no description", kInfo, false, 0},
                          {"no run service", kInfo, true, svc::kRunSubFilter},
                          {"no information service", kInfo, true, svc::kBitmapInfo}};
    for (const Case& c : cases) {
        // Resets the shared state and re-registers all services, since the previous case may have
        // removed one.
        SetUp();
        g_bitmaps.infoAnswer = c.info;
        g_bitmaps.describe = c.describe;
        if (c.removed != 0) host_.Services().Remove(c.removed);
        WithExport([&](SVGExp& exp) {
            const HostRect box{0, 254000, 127000, 127000};
            EXPECT_EQ(Draw(exp, box, box), kFailed) << c.name;
            // The image number is taken even by a draw that fails early, so the next number is 2.
            EXPECT_EQ(exp.NextImageNumber(), 2u) << c.name;
        });
        EXPECT_TRUE(g_bitmaps.runs.empty()) << c.name;
        EXPECT_TRUE(g_bitmaps.ended.empty()) << c.name;
    }
}

TEST_F(BitmapTest, WithoutAnExchangeBlockThePrivateCopyIsZeroFilled) {
    host_.Context().exchangeBlock = nullptr;
    WithExport([&](SVGExp& exp) {
        const HostRect box{0, 254000, 127000, 127000};
        EXPECT_EQ(Draw(exp, box, box), kDone);
    });
    ASSERT_EQ(g_bitmaps.runs.size(), 2u);
    // With no host block, the copy starts zero-filled, but the export still sets its mark byte to
    // 1.
    EXPECT_EQ(g_bitmaps.runs[0].hostByte, 0);
    EXPECT_EQ(g_bitmaps.runs[0].mark, 1);
}

TEST_F(BitmapTest, OfferedRenderStepsRunBetweenTheTwoRuns) {
    host::ServiceRegistry& services = host_.Services();
    services.Set(svc::kRenderStep90, "Step90", Raw(&Step90));
    services.Set(svc::kRenderStep84, "Step84", Raw(&Step84));
    services.Set(svc::kRenderStep94, "Step94", Raw(&Step94));
    WithExport([&](SVGExp& exp) {
        const HostRect box{0, 254000, 127000, 127000};
        EXPECT_EQ(Draw(exp, box, box), kDone);
    });
    const std::string canvas = std::to_string(kCanvas);
    // The steps run in the order 90, 84, 94, each on the canvas the render run handed back; step
    // 84 also gets Draw's 11 and 33, the bitmap, and the boxes' right edges.
    EXPECT_EQ(g_bitmaps.steps, (std::vector<std::string>{"90:" + canvas,
                                                         "84:" + canvas + ",11," + std::to_string(kBitmap) +
                                                             ",33,127000,127000,127000",
                                                         "94:" + canvas}));
}

// The crop lies in the picture's own user space: the picture's placement
// matrix carries both onto the page.
TEST_F(BitmapTest, ACroppedBitmapGetsAClipPathInItsOwnSpace) {
    WithExport([&](SVGExp& exp) {
        const HostRect a{0, 254000, 127000, 127000};
        const HostRect b{0, 254000, 63500, 127000};
        // A shift of 25400 host units, a tenth of an inch, is 100 user units, as the image's
        // transform shows.
        const HostMatrix shift{{1, 0, 25400, 0, 1, 0}};
        EXPECT_EQ(Draw(exp, a, b, shift), kDone);
    });
    const std::string out = Output();
    EXPECT_NE(out.find("<clipPath id=\"id0\">"), std::string::npos) << out;
    // The visible box is 63500 host units wide, which is 250 units against the image's 500; the
    // clip rectangle stays in the image's own space.
    EXPECT_NE(
        out.find("<rect x=\"0\" y=\"0\" width=\"250\" height=\"500\"/>"),
        std::string::npos)
        << out;
    EXPECT_NE(
        out.find("<image style=\"clip-path:url(#id0)\" transform=\"matrix(1 0 0 1 100 0)\" x=\"0\" y=\"0\" "
                 "width=\"500\" height=\"500\""),
        std::string::npos)
        << out;
}

TEST_F(BitmapTest, AnEqualVisibleBoxWithAnIdentityMatrixWritesNoTransform) {
    // Two draws need four accepted runs.
    g_bitmaps.runAnswers = {1, 1, 1, 1};
    WithExport([&](SVGExp& exp) {
        const HostRect box{25400, 254000, 127000, 127000};
        EXPECT_EQ(Draw(exp, box, box), kDone);
        const HostMatrix half{{0.5, 0, 0, 0, 0.5, 0}};
        EXPECT_EQ(Draw(exp, box, box, half), kDone);
    });
    const std::string out = Output();
    // Starting at 25400 puts x at 100; the width is (127000 - 25400) / 254 = 400, and with an
    // identity matrix no transform is written.
    EXPECT_NE(out.find("<image x=\"100\" y=\"0\" width=\"400\" height=\"500\" xlink:href"), std::string::npos)
        << out;
    // Any matrix other than the identity is written as a transform on the image element.
    EXPECT_NE(out.find("<image transform=\"matrix(0.5 0 0 0.5 0 500)\""), std::string::npos) << out;
}

TEST_F(BitmapTest, FileNamesAndReferencesAreEscapedInTheDocument) {
    fileName_ = "/out/a&b.svg";
    host_.Context().fileName = fileName_.data();
    WithExport([&](SVGExp& exp) {
        const HostRect box{0, 254000, 127000, 127000};
        EXPECT_EQ(Draw(exp, box, box), kDone);
    });
    ASSERT_FALSE(g_bitmaps.runs.empty());
    // The name handed to the host for writing keeps the raw "&".
    EXPECT_EQ(g_bitmaps.runs[0].fileName, "/out/a&b_Images/a&b_ImgID1.png");
    // The same name is XML-escaped in the document's reference.
    EXPECT_NE(Output().find("xlink:href=\"a&amp;b_Images/a&amp;b_ImgID1.png\""), std::string::npos)
        << Output();
}

}  // namespace
}  // namespace svgf

// Bitmaps exported through the shared module with the stand-in host's real
// bitmap services: the host writes each image file where the module asks,
// in the asked format, and the files decode again; a failed export leaves
// the images folder and the style sheet as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/drawing_export.h"
#include "host/drawing_reader.h"
#include "host/media/image_codec.h"
#include "host/media/stand_in_images.h"
#include "host/module_loader.h"
#include "host/stand_in_host.h"
#include "media_fixtures.h"

namespace host {
namespace {

const char kLandscape[] = SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png";

class BitmapExport : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        module_ = ModuleLibrary::Open(DefaultModulePath(), &error);
        ASSERT_TRUE(module_) << error;
        host_ = std::make_unique<StandInHost>(module_->Entry());
        bitmap_ = StandInImages().OpenBitmap(kLandscape);
        ASSERT_NE(bitmap_, 0u) << StandInImages().lastError();
    }

    // Exports a one-inch page holding the bitmap over box a (visible part b)
    // into folder/picture.svg; the module's answer to the bitmap.
    int32_t ExportBitmap(uint32_t bitmapType, const svgf::HostRect& a, const svgf::HostRect& b) {
        svgf::FilterContext& c = host_->Context();
        host_->SetNoUserInterface(true);
        EXPECT_EQ(host_->Call(svgf::kCmdOptions), 1);
        if (c.exportOptions == nullptr) return -1;
        c.exportOptions->bitmapType = bitmapType;
        EXPECT_TRUE(host_->OpenOutput(folder_ / "picture.svg"));
        c.pageRect = svgf::HostRect{0, 254000, 254000, 0};
        EXPECT_EQ(host_->Call(svgf::kCmdBeginExport), 1);
        int32_t answer = -1;
        if (c.callbackRecord != nullptr) {
            const auto& r = *static_cast<const svgf::ExportCallbackRecord*>(c.callbackRecord);
            media::SetExchangeSource(c.exchangeBlock, bitmap_);
            const svgf::HostMatrix identity{{1, 0, 0, 0, 1, 0}};
            host_->Report([&] { answer = r.drawBitmap(r.object, 0, bitmap_, 0, &a, &identity, &b, 0, 0); });
        }
        EXPECT_EQ(host_->Call(svgf::kCmdEndExport), 1);
        host_->CloseOutput();
        return answer;
    }

    std::unique_ptr<ModuleLibrary> module_;
    std::unique_ptr<StandInHost> host_;
    svgf::HostHandle bitmap_ = 0;
    media_test::TempFolder folder_;
};

struct FormatCase {
    uint32_t bitmapType;
    const char* extension;
};

class BitmapFormats : public BitmapExport, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(BitmapFormats, TheHostWritesTheFileTheModuleAsksForAndItDecodes) {
    const FormatCase& f = GetParam();
    // Two inches by one at 72 dots per inch: 144 by 72 pixels (plus the end points).
    const svgf::HostRect box{0, 254000, 508000, 0};
    ASSERT_EQ(ExportBitmap(f.bitmapType, box, box), svgf::kDone);
    const std::string file = folder_ / (std::string("picture_Images/picture_ImgID1.") + f.extension);
    media::Image decoded;
    const media::Status status = media::DecodeImageFile(file, decoded);
    ASSERT_TRUE(status) << status.message();
    EXPECT_EQ(decoded.width, 144u);
    EXPECT_EQ(decoded.height, 72u);
    EXPECT_EQ(host_->Log().Count("BitmapInfo"), 1u);
    EXPECT_EQ(host_->Log().Count("BitmapDescription"), 1u);
    EXPECT_EQ(host_->Log().Count("RunSubFilter"), 2u);
    EXPECT_EQ(host_->Log().Count("EndSubContext"), 1u);
    EXPECT_EQ(StandInImages().openCanvases(), 0u);
    std::ifstream in(folder_ / "picture.svg");
    const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(document.find(std::string("xlink:href=\"picture_Images/picture_ImgID1.") + f.extension + "\""),
              std::string::npos)
        << document;
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapFormats,
                         ::testing::Values(FormatCase{svgf::kBitmapJpeg, "jpg"},
                                           FormatCase{svgf::kBitmapGif, "gif"},
                                           FormatCase{svgf::kBitmapPng, "png"}),
                         [](const auto& info) { return std::string(info.param.extension); });

TEST_F(BitmapExport, BoxesSmallerThanAPixelGetImagesOfOnePixel) {
    // Less than 1/72 inch wide, high, or both: one pixel across there.
    const struct {
        svgf::HostRect box;
        uint32_t width, height;
    } cases[] = {
        {{0, 254000, 1000, 253000}, 1, 1},
        {{0, 254000, 3526, 0}, 1, 72},
        {{0, 254000, 254000, 254000}, 72, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.right);
        ASSERT_EQ(ExportBitmap(svgf::kBitmapPng, c.box, c.box), svgf::kDone);
        media::Image decoded;
        const media::Status status = media::DecodeImageFile(folder_ / "picture_Images/picture_ImgID1.png", decoded);
        ASSERT_TRUE(status) << status.message();
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        std::ifstream in(folder_ / "picture.svg");
        const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(document.find("<image "), std::string::npos) << document;
    }
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two images are written, then the third cannot be opened and the host stops
// the walk: what the export wrote goes, what was there before stays.
TEST_F(BitmapExport, AFailedExportLeavesTheImagesAndTheStyleSheetAsTheyWere) {
    const char kDrawing[] =
        R"({"format": "svgfilter-drawing", "version": 1, "unit": "in", "page": {"width": 1, "height": 1},
        "layers": [{"name": "L", "objects": [
          {"kind": "bitmap", "image": "sample-landscape.png", "x": 0, "y": 0, "width": 0.5, "height": 0.5},
          {"kind": "bitmap", "image": "sample-landscape.png", "x": 0.5, "y": 0, "width": 0.5, "height": 0.5},
          {"kind": "bitmap", "image": "missing.png", "x": 0, "y": 0.5, "width": 0.5, "height": 0.5}]}]})";
    const DrawingResult drawing = ReadDrawing(kDrawing, SVGFILTER_SOURCE_DIR "/examples");
    ASSERT_TRUE(drawing) << drawing.error.Describe("drawing");
    const auto external = [](svgf::SVGExportOptions& o) {
        o.bitmapType = svgf::kBitmapPng;
        o.cssPlacement = svgf::kCssExternal;
    };
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "an earlier export's files are there" : "nothing there");
        media_test::TempFolder folder;
        if (earlier) {
            std::filesystem::create_directory(folder / "picture_Images");
            std::ofstream(folder / "picture_Images/picture_ImgID1.png") << "earlier image";
            std::ofstream(folder / "picture.css") << ".earlier {}";
        }
        const ExportResult result = ExportDrawing(*host_, *drawing.drawing, folder / "picture.svg", external);
        ASSERT_FALSE(result.ok);
        EXPECT_NE(result.message.find("cannot open the image"), std::string::npos) << result.message;
        if (earlier) {
            EXPECT_EQ(folder.Files(), (std::set<std::string>{"picture.css", "picture_Images"}));
            EXPECT_EQ(ReadAll(folder / "picture.css"), ".earlier {}");
            std::set<std::string> images;
            for (const auto& e : std::filesystem::directory_iterator(folder / "picture_Images"))
                images.insert(e.path().filename().string());
            EXPECT_EQ(images, std::set<std::string>{"picture_ImgID1.png"});
            EXPECT_EQ(ReadAll(folder / "picture_Images/picture_ImgID1.png"), "earlier image");
        } else {
            EXPECT_TRUE(folder.Files().empty());
        }
    }
    // A whole export puts its files in place.
    media_test::TempFolder folder;
    const DrawingResult whole = ReadDrawing(
        R"({"format": "svgfilter-drawing", "version": 1, "unit": "in", "page": {"width": 1, "height": 1}, "layers": [{"name": "L",
            "objects": [{"kind": "bitmap", "image": "sample-landscape.png", "x": 0, "y": 0, "width": 1, "height": 1}]}]})",
        SVGFILTER_SOURCE_DIR "/examples");
    ASSERT_TRUE(whole);
    const ExportResult r = ExportDrawing(*host_, *whole.drawing, folder / "picture.svg", external);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(folder.Files(), (std::set<std::string>{"picture.css", "picture.svg", "picture_Images"}));
    EXPECT_TRUE(media::DecodeImageFile(folder / "picture_Images/picture_ImgID1.png",
                                       *std::make_unique<media::Image>()));
}

// A grey picture of the size in the folder, in PNG.
std::string GreyPicture(const media_test::TempFolder& folder, const std::string& name, uint32_t width,
                        uint32_t height, uint8_t grey) {
    media::Image picture = media_test::Blank(width, height);
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = picture.rgba[i + 1] = picture.rgba[i + 2] = grey;
        picture.rgba[i + 3] = 255;
    }
    return media_test::WriteFixture(folder, name, picture, media::ImageFormat::kPng, 8);
}

std::string BitmapObject(const std::string& image, double width, double height) {
    return R"({"kind": "bitmap", "image": ")" + image + R"(", "x": 0, "y": 0, "width": )" + std::to_string(width) +
           R"(, "height": )" + std::to_string(height) + "}";
}

std::string OneLayer(double width, double height, const std::string& objects) {
    return R"({"format": "svgfilter-drawing", "version": 1, "unit": "in", "page": {"width": )" +
           std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(}, "layers": [{"name": "L", "objects": [)" + objects + "]}]}";
}

// A picture far longer than its place is reduced to it as any other: the
// scaling holds a few of its rows at a time, not all of them at the file's
// width (100,000 rows at 720 pixels passed the limit of a picture's pixels).
TEST_F(BitmapExport, AVeryLongPictureIsReducedToItsPlace) {
    media_test::TempFolder folder;
    const std::string picture = GreyPicture(folder, "long.png", 1, 100000, 128);
    const DrawingResult drawing = ReadDrawing(OneLayer(10, 1, BitmapObject(picture, 10, 1)), folder.path());
    ASSERT_TRUE(drawing) << drawing.error.Describe("drawing");
    const auto png = [](svgf::SVGExportOptions& o) { o.bitmapType = svgf::kBitmapPng; };
    const ExportResult result = ExportDrawing(*host_, *drawing.drawing, folder / "picture.svg", png);
    ASSERT_TRUE(result.ok) << result.message;
    media::Image written;
    ASSERT_TRUE(media::DecodeImageFile(folder / "picture_Images/picture_ImgID1.png", written));
    EXPECT_EQ(written.width, 720u);
    EXPECT_EQ(written.height, 72u);
    for (size_t i = 0; i < written.rgba.size(); i += 4) {
        ASSERT_EQ(written.rgba[i], 128) << "pixel " << i / 4;
        ASSERT_EQ(written.rgba[i + 3], 255) << "pixel " << i / 4;
    }
}

// Each picture is given back once its object is drawn: the host keeps only
// a bounded few of them for later objects, not every picture to the end.
TEST_F(BitmapExport, PicturesGoOnceTheirObjectsAreDrawn) {
    media_test::TempFolder folder;
    const size_t pictures = media::kKeptBitmaps + 8;
    std::string objects;
    for (size_t i = 0; i < pictures; ++i) {
        const std::string picture =
            GreyPicture(folder, "p" + std::to_string(i) + ".png", 4, 4, static_cast<uint8_t>(i));
        objects += (i == 0 ? "" : ",") + BitmapObject(picture, 0.5, 0.5);
        // The one before again, as a drawing shows a picture twice.
        if (i > 0) objects += "," + BitmapObject(folder / ("p" + std::to_string(i - 1) + ".png"), 0.5, 0.5);
    }
    const DrawingResult drawing = ReadDrawing(OneLayer(1, 1, objects), folder.path());
    ASSERT_TRUE(drawing) << drawing.error.Describe("drawing");
    const size_t before = StandInImages().openBitmaps();
    const size_t heldBefore = StandInImages().heldBitmaps();
    const ExportResult result = ExportDrawing(*host_, *drawing.drawing, folder / "picture.svg");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(StandInImages().heldBitmaps(), heldBefore);
    EXPECT_LE(StandInImages().openBitmaps(), before + media::kKeptBitmaps);
    EXPECT_EQ(folder.Files().count("picture_Images"), 1u);
}

// Each picture is decoded once an export however the bitmaps that show it
// are ordered, though the host keeps few pictures and but one larger than
// its bound: an image file asked for again of the same picture, at the same
// size and depth, is a copy of the one written before. Pictures 0 and 1 are
// larger than all the host keeps; the others are small, more of them than
// it keeps.
TEST_F(BitmapExport, EachPictureIsDecodedOnceHoweverItsBitmapsAreOrdered) {
    media_test::TempFolder folder;
    const size_t small = media::kKeptBitmaps + 2;
    std::vector<std::string> pictures{GreyPicture(folder, "large.png", 2900, 2900, 200),
                                      GreyPicture(folder, "large2.png", 2900, 2900, 100)};
    ASSERT_GT(uint64_t{2900} * 2900 * 4, media::kKeptBitmapBytes);
    for (size_t i = 2; i < small + 2; ++i)
        pictures.push_back(GreyPicture(folder, "p" + std::to_string(i) + ".png", 4, 4, static_cast<uint8_t>(i)));

    struct Shown {
        size_t picture;
        double inches;
    };
    struct Order {
        const char* name;
        std::vector<Shown> bitmaps;
        size_t decodes;
    };
    std::vector<Order> orders{{"one large picture again and again", {}, 1},
                              {"small pictures in turn, past the number kept", {}, small},
                              {"a large picture between the others", {}, small + 1},
                              {"a large picture at two sizes in turn", {}, 1},
                              {"a large picture at many sizes between the others", {}, small + 1},
                              // Drawn once at each size, copied after: the
                              // two are never kept together.
                              {"two large pictures at two sizes in turn", {}, 4}};
    const auto inches = [](size_t i) { return 0.25 + 0.125 * static_cast<double>(i % 4); };
    for (int i = 0; i < 6; ++i) orders[0].bitmaps.push_back({0, 0.5});
    for (int round = 0; round < 3; ++round)
        for (size_t i = 2; i < small + 2; ++i) orders[1].bitmaps.push_back({i, 0.5});
    for (size_t i = 2; i < small + 2; ++i) orders[2].bitmaps.insert(orders[2].bitmaps.end(), {{0, 0.5}, {i, 0.5}});
    for (int i = 0; i < 6; ++i) orders[3].bitmaps.push_back({0, i % 2 == 0 ? 0.5 : 0.25});
    for (size_t i = 2; i < small + 2; ++i)
        orders[4].bitmaps.insert(orders[4].bitmaps.end(), {{0, inches(i)}, {i, 0.5}});
    for (int i = 0; i < 8; ++i) orders[5].bitmaps.push_back({static_cast<size_t>(i % 2), i % 4 < 2 ? 0.5 : 0.25});

    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        std::string objects;
        for (const Shown& b : order.bitmaps)
            objects += (objects.empty() ? "" : ",") + BitmapObject(pictures[b.picture], b.inches, b.inches);
        const DrawingResult drawing = ReadDrawing(OneLayer(1, 1, objects), folder.path());
        ASSERT_TRUE(drawing) << drawing.error.Describe("drawing");
        media_test::TempFolder out;
        const size_t decoded = StandInImages().decodedFiles();
        const size_t kept = StandInImages().openBitmaps();
        const auto png = [](svgf::SVGExportOptions& o) { o.bitmapType = svgf::kBitmapPng; };
        const ExportResult result = ExportDrawing(*host_, *drawing.drawing, out / "picture.svg", png);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(StandInImages().decodedFiles() - decoded, order.decodes);
        EXPECT_LE(StandInImages().openBitmaps(), kept + media::kKeptBitmaps + 1);

        // Each file is its picture at its size; the files of one picture at
        // one size are the same bytes, those of others differ.
        std::map<std::pair<size_t, double>, std::string> first;
        for (size_t i = 0; i < order.bitmaps.size(); ++i) {
            const Shown& b = order.bitmaps[i];
            const std::string file = ReadAll(out / ("picture_Images/picture_ImgID" + std::to_string(i + 1) + ".png"));
            ASSERT_FALSE(file.empty()) << "image " << i + 1;
            const auto [at, isFirst] = first.try_emplace({b.picture, b.inches}, file);
            EXPECT_EQ(file, at->second) << "image " << i + 1;
            if (isFirst) {
                media::Image decodedFile;
                ASSERT_TRUE(media::DecodeImageFile(out / ("picture_Images/picture_ImgID" + std::to_string(i + 1) + ".png"),
                                                   decodedFile));
                EXPECT_EQ(decodedFile.width, static_cast<uint32_t>(b.inches * 72));
                EXPECT_EQ(decodedFile.rgba[0], b.picture == 0 ? 200 : b.picture == 1 ? 100 : b.picture)
                    << "image " << i + 1;
            }
        }
        std::set<std::string> distinct;
        for (const auto& [shown, file] : first) distinct.insert(file);
        EXPECT_EQ(distinct.size(), first.size());
    }
}

}  // namespace
}  // namespace host

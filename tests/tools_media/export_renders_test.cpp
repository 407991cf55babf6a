// Exported documents as renderers take them: texts at every precision and
// in both font forms, style sheets past what one CDATA section may hold,
// pictures smaller than a dot, and a long text as curves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tool_renders.h"
#include "xml_check.h"

namespace {

using namespace tool_renders;

// Sets the "Shorthand" setting for the tools this test runs.
class FontSettings {
  public:
    FontSettings(const media_test::TempFolder& folder, const char* shorthand) {
        const std::string path = folder / "settings.ini";
        std::ofstream(path, std::ios::binary) << "[SOFTWARE\\Tavix\\SVGFont]\nShorthand=" << shorthand << "\n";
        ::setenv("SVGFILTER_SETTINGS", path.c_str(), 1);
    }
    ~FontSettings() { ::unsetenv("SVGFILTER_SETTINGS"); }
};

void WriteText(const media_test::TempFolder& folder, const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
}

// Texts from 8 points to 1.5 inches on a 4-inch page, one a line; the last
// is outlined and filled with a gradient, both in user units.
struct Line {
    double baseline;  // inches from the page's bottom
    double size;      // inches
    const char* text;
};
constexpr Line kLines[] = {
    {3.75, 0.11, "Small print"},
    {3.35, 0.27, "Heading"},
    {2.2, 0.8, "Inch"},
    {0.6, 1.5, "Wg"},
};

std::string TextDrawing() {
    std::string objects;
    for (const Line& line : kLines) {
        if (!objects.empty()) objects += ",\n";
        objects += "{\"kind\": \"text\", \"x\": 0.1, \"y\": " + std::to_string(line.baseline) +
                   ", \"text\": \"" + line.text + "\", \"font\": {\"family\": \"DejaVu Sans\", \"size\": " +
                   std::to_string(line.size) + "}";
        if (&line == &kLines[3]) {
            objects +=
                ", \"outline\": {\"kind\": \"solid\", \"colour\": \"#C00000\", \"width\": 0.03, "
                "\"dashes\": [4, 2]}, \"fill\": {\"kind\": \"linear\", \"stops\": [{\"colour\": \"#0000FF\", "
                "\"at\": 0}, {\"colour\": \"#00A000\", \"at\": 100}]}";
        }
        objects += "}";
    }
    return "{\"format\": \"svgfilter-drawing\", \"version\": 1, \"unit\": \"in\", "
           "\"page\": {\"width\": 4, \"height\": 4}, \"layers\": [{\"name\": \"Texts\", \"objects\": [\n" +
           objects + "]}]}\n";
}

// The share of inked pixels in a line's band: from its baseline up to
// 0.7 of its size, across the page's left half.
double BandInk(const Image& image, const Line& line) {
    if (image.empty()) return 0;
    const double dotsPerInch = image.width / 4.0;
    const auto top = static_cast<uint32_t>((4.0 - line.baseline - 0.7 * line.size) * dotsPerInch);
    const auto bottom = static_cast<uint32_t>((4.0 - line.baseline) * dotsPerInch);
    size_t inked = 0, all = 0;
    for (uint32_t y = top; y < bottom && y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width / 2; ++x, ++all) {
            const host::media::Rgb c = host::media::OverWhite(image.pixel(x, y));
            if (c.r < 160 || c.g < 160 || c.b < 160) ++inked;
        }
    }
    return all == 0 ? 0 : static_cast<double>(inked) / all;
}

TEST(ExportRenders, EveryTextShowsAtEveryPrecisionInBothFontForms) {
    if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert is not installed";
    media_test::TempFolder folder;
    WriteText(folder, "texts.json", TextDrawing());
    for (const char* shorthand : {"0", "1"}) {
        FontSettings settings(folder, shorthand);
        Image reference;
        for (const char* precision : {"1000", "2540", "10000", "25400", "100000", "254000"}) {
            SCOPED_TRACE(std::string("Shorthand=") + shorthand + ", precision " + precision);
            const std::string svg = std::string("texts-") + shorthand + "-" + precision + ".svg";
            std::string errors;
            ASSERT_EQ(Tool(folder, "export texts.json " + svg + " --precision " + precision, &errors), 0)
                << errors;
            const Image image = Render(folder, svg, 400);
            ASSERT_FALSE(image.empty());
            for (const Line& line : kLines) EXPECT_GT(BandInk(image, line), 0.08) << line.text;
            // The same drawing at every precision: edges may move by a pixel.
            if (reference.empty()) {
                reference = image;
            } else {
                EXPECT_LT(Differing(reference, image), 0.003) << ReadFile(folder / svg);
            }
        }
    }
}

TEST(ExportRenders, StyleSheetOfManySectionsAppliesEveryRule) {
    // 5776 squares, each with an outline of its own whose rule is long with
    // dashes, some 1.2 MB of rules, more than one section holds; the one
    // fill rule comes last. (Renderers match every rule against every
    // element, so a larger sheet would take minutes.)
    if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert is not installed";
    media_test::TempFolder folder;
    constexpr int kSide = 76;
    const double page = kSide * 0.04;
    std::string json = "{\"format\": \"svgfilter-drawing\", \"version\": 1, \"unit\": \"in\", \"page\": {\"width\": " +
                       std::to_string(page) + ", \"height\": " + std::to_string(page) +
                       "}, \"layers\": [{\"name\": \"Grid\", \"objects\": [\n";
    // Seventeen dashes far longer than a square's edge: a solid line.
    std::string dashes = "[32000";
    for (int i = 1; i < 17; ++i) dashes += ", 32000";
    dashes += "]";
    char outline[8];
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            std::snprintf(outline, sizeof outline, "#40%02X%02X", column * 3, row * 3);
            if (row != 0 || column != 0) json += ",\n";
            json += "{\"kind\": \"rectangle\", \"x\": " + std::to_string(column * 0.04 + 0.005) +
                    ", \"y\": " + std::to_string(page - (row + 1) * 0.04 + 0.005) +
                    ", \"width\": 0.03, \"height\": 0.03, \"fill\": {\"kind\": \"uniform\", \"colour\": "
                    "\"#F0C020\"}, \"outline\": {\"kind\": \"solid\", \"colour\": \"" +
                    outline + "\", \"width\": 0.01, \"dashes\": " + dashes + "}}";
        }
    }
    WriteText(folder, "grid.json", json + "]}]}\n");
    std::string errors;
    ASSERT_EQ(Tool(folder, "export grid.json grid.svg --precision 254000", &errors), 0) << errors;
    const std::string document = ReadFile(folder / "grid.svg");
    ASSERT_NE(document.find("]]>\r\n   <![CDATA["), std::string::npos);
    EXPECT_WELL_FORMED(document);

    // 200 dots per inch: a cell is 8 pixels, its outline covers pixels 0
    // and 1 (and 6, 7), its fill 2 to 5.
    const Image image = Render(folder, "grid.svg", kSide * 8);
    ASSERT_FALSE(image.empty());
    auto near = [](const uint8_t* p, int r, int g, int b) {
        return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
    };
    int wrongFills = 0, wrongOutlines = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const auto x = static_cast<uint32_t>(column * 8), y = static_cast<uint32_t>(row * 8);
            if (!near(image.pixel(x + 4, y + 4), 0xF0, 0xC0, 0x20)) ++wrongFills;
            if (!near(image.pixel(x + 1, y + 4), 0x40, column * 3, row * 3)) ++wrongOutlines;
        }
    }
    EXPECT_EQ(wrongFills, 0);
    EXPECT_EQ(wrongOutlines, 0);
}

TEST(ExportRenders, PicturesSmallerThanADotExport) {
    media_test::TempFolder folder;
    Image red;
    ASSERT_TRUE(Image::Allocate(4, 4, red));
    for (size_t i = 0; i < red.rgba.size(); i += 4) {
        red.rgba[i] = 255;
        red.rgba[i + 3] = 255;
    }
    media_test::WriteFixture(folder, "red.png", red, host::media::ImageFormat::kPng, 24);
    // A sliver a tenth of a dot wide, a column one dot wide, a speck.
    WriteText(folder, "small.json",
              "{\"format\": \"svgfilter-drawing\", \"version\": 1, \"unit\": \"in\", "
              "\"page\": {\"width\": 2, \"height\": 2}, \"layers\": [{\"name\": \"Pictures\", \"objects\": [\n"
              "{\"kind\": \"bitmap\", \"image\": \"red.png\", \"x\": 0.5, \"y\": 0.2, \"width\": 0.001, "
              "\"height\": 1.5},\n"
              "{\"kind\": \"bitmap\", \"image\": \"red.png\", \"x\": 1.0, \"y\": 0.2, \"width\": 0.02, "
              "\"height\": 1.5},\n"
              "{\"kind\": \"bitmap\", \"image\": \"red.png\", \"x\": 1.5, \"y\": 1.5, \"width\": 0.0001, "
              "\"height\": 0.0001}]}]}\n");
    std::string errors;
    ASSERT_EQ(Tool(folder, "export small.json small.svg --png", &errors), 0) << errors;
    const std::string document = ReadFile(folder / "small.svg");
    for (const char* image : {"small_Images/small_ImgID1.png", "small_Images/small_ImgID2.png",
                              "small_Images/small_ImgID3.png"}) {
        EXPECT_NE(document.find(std::string("xlink:href=\"") + image + "\""), std::string::npos) << image;
        host::media::Image written;
        EXPECT_TRUE(host::media::DecodeImageFile(folder / image, written)) << image;
        EXPECT_GE(written.width, 1u);
        EXPECT_GE(written.height, 1u);
    }
    if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert is not installed";
    // At 100 dots per inch the column is two dots of red.
    const Image image = Render(folder, "small.svg", 200);
    ASSERT_FALSE(image.empty());
    const uint8_t* column = image.pixel(100, 100);
    EXPECT_GT(column[0], 200);
    EXPECT_LT(column[1], 60);
}

// A long text drawn as curves at the finest precision, some 10 MB of path
// data: its glyphs go in paths short enough that readers built on libxml2
// take the whole document (whose parser, without its "huge" option, stops
// once it has held 10 MB at a stretch, as it does past long attributes),
// and it renders.
TEST(ExportRenders, ALongTextAsCurvesIsReadWhole) {
    media_test::TempFolder folder;
    // 30,000 characters: words of one to nine letters, bold italic serif
    // with an outline.
    std::string text;
    uint32_t seed = 7;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    while (text.size() < 30000) {
        for (uint32_t letters = 1 + next(9); letters > 0; --letters) {
            const uint32_t letter = next(52);
            text += static_cast<char>(letter < 26 ? 'a' + letter : 'A' + letter - 26);
        }
        text += ' ';
    }
    text.resize(30000);
    WriteText(folder, "long.json",
              "{\"format\": \"svgfilter-drawing\", \"version\": 1, \"unit\": \"in\", "
              "\"page\": {\"width\": 3700, \"height\": 1}, \"layers\": [{\"name\": \"Text\", \"objects\": [\n"
              "{\"kind\": \"text\", \"x\": 0.1, \"y\": 0.5, \"text\": \"" +
                  text +
                  "\", \"font\": {\"family\": \"DejaVu Serif\", \"size\": 0.2, \"weight\": 700, \"italic\": true}, "
                  "\"fill\": {\"kind\": \"uniform\", \"colour\": \"#203040\"}, "
                  "\"outline\": {\"kind\": \"solid\", \"colour\": \"#000000\", \"width\": 0.01}}]}]}\n");
    std::string errors;
    ASSERT_EQ(Tool(folder, "export long.json long.svg --curves --precision 254000", &errors), 0) << errors;
    const std::string svg = folder / "long.svg";
    EXPECT_GT(ReadFile(svg).size(), 10'000'000u);
    if (testsupport::HaveToolElseSkip("xmllint")) {
        EXPECT_EQ(testsupport::XmlFileProblems(svg), "");
    }
    if (!testsupport::HaveToolElseSkip("rsvg-convert")) return;
    const Image image = Render(folder, "long.svg", 400);
    ASSERT_FALSE(image.empty());
    EXPECT_GT(Inked(image), 0.01);
}

}  // namespace

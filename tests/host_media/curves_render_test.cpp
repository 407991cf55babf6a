// Text drawn as curves against the same text exported as text, both
// rendered by rsvg-convert: ligatures, joined and right-to-left scripts,
// marks, characters from the face that has them, and what no face draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/drawing_export.h"
#include "host/drawing_reader.h"
#include "host/host_fonts.h"
#include "host/module_loader.h"
#include "host/stand_in_host.h"
#include "render_check.h"

namespace {

using host::media::Image;

// The share of pixels whose largest channel differs by more than 48.
double DifferingShare(const Image& a, const Image& b) {
    if (a.empty() || a.width != b.width || a.height != b.height) return 1;
    size_t differing = 0;
    for (uint32_t y = 0; y < a.height; ++y) {
        for (uint32_t x = 0; x < a.width; ++x) {
            const uint8_t* p = a.pixel(x, y);
            const uint8_t* q = b.pixel(x, y);
            int largest = 0;
            for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(p[c] - q[c]));
            if (largest > 48) ++differing;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a.width) * a.height);
}

class CurvesRender : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!render_check::HaveRenderer()) GTEST_SKIP() << "rsvg-convert is not installed";
        if (host::MakeHostFonts() == nullptr) GTEST_SKIP() << "this build's host has no fonts";
        std::string error;
        module_ = host::ModuleLibrary::Open(host::DefaultModulePath(), &error);
        ASSERT_TRUE(module_) << error;
    }

    render_check::Rendered Render(const std::string& description, uint32_t asText) {
        return render_check::ExportAndRender(*module_, folder_, description, 600, 100,
                                             [asText](svgf::SVGExportOptions& o) { o.textAsText = asText; });
    }

    media_test::TempFolder folder_;
    std::unique_ptr<host::ModuleLibrary> module_;
};

// One line on a page as wide as six inches and one high, at 100 dots to the
// inch: a glyph out of place changes a few hundredths of the page.
TEST_F(CurvesRender, TextAsCurvesLooksAsTheTextDoes) {
    const struct {
        const char* text;  // JSON
        const char* family;
    } cases[] = {
        {"office fi ffl baffle", "DejaVu Sans"},
        {"affluent fjord shuffle", "DejaVu Serif"},
        {"\\u0645\\u0631\\u062D\\u0628\\u0627 \\u0628\\u0627\\u0644\\u0639\\u0627\\u0644\\u0645",
         "DejaVu Sans"},
        {"ab \\u05E9\\u05B8\\u05C1\\u05DC\\u05D5\\u05B9\\u05DD 12 cd", "DejaVu Sans"},
        {"\\u0EAA\\u0EB0\\u0E9A\\u0EB2\\u0E8D\\u0E94\\u0EB5 \\u0E81\\u0EB5\\u0EC8", "DejaVu Sans"},
        {"x \\u05E9\\u05DC\\u05D5\\u05DD \\u2603 y\\u0346 1", "DejaVu Serif"},
        {"a\\u0301e\\u0308 q\\u0323\\u0307 A\\u030A", "DejaVu Serif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family + std::string(": ") + c.text);
        const std::string description =
            render_check::Drawing(std::string(R"({"kind": "text", "x": 0.2, "y": 0.35, "text": ")") + c.text +
                                      R"(", "font": {"family": ")" + c.family + R"(", "size": 0.3}})",
                                  6, 1);
        const render_check::Rendered text = Render(description, 1);
        const render_check::Rendered curves = Render(description, 0);
        ASSERT_NE(curves.document.find("<path"), std::string::npos) << curves.document;
        EXPECT_LT(DifferingShare(text.image, curves.image), 0.002) << text.document << "\n"
                                                                   << curves.document;
    }
}

// Characters no installed face has are left out of the curves and told
// once for the export, naming them and the family, however many texts
// hold them, in the drawing or in a pattern's tile (the tests' fonts have no
// Chinese or Japanese).
TEST_F(CurvesRender, WhatNoFaceDrawsIsToldOnce) {
    const std::string text = R"({"kind": "text", "x": 0.2, "y": 0.35, "text": "\u4E2D\u6587 ok\u4E2D",
                                 "font": {"family": "DejaVu Sans", "size": 0.3}})";
    const std::string tiled = R"({"kind": "rectangle", "x": 4, "y": 0, "width": 1, "height": 1,
        "fill": {"kind": "pattern", "width": 0.5, "height": 0.5, "objects": [{"kind": "text", "x": 0, "y": 0.1,
        "text": "\u3042\u4E2D", "font": {"family": "DejaVu Sans", "size": 0.2}}]}})";
    const host::DrawingResult drawing =
        host::ReadDrawing(render_check::Drawing(tiled + ", " + text + ", " + text, 6, 1));
    ASSERT_TRUE(drawing);
    host::StandInHost stand(module_->Entry());
    const host::ExportResult result = host::ExportDrawing(
        stand, *drawing.drawing, folder_ / "d.svg", [](svgf::SVGExportOptions& o) { o.textAsText = 0; });
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings.at(0),
              "no installed font draws U+4E2D, U+6587, U+3042 in \"DejaVu Sans\": the text's curves leave "
              "them out");
    EXPECT_EQ(result.warnings.Times(0), 1u);
}

}  // namespace

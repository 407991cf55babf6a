// Shapes exported through the shared module as the host application does:
// the exact text in each of the three CSS placements, and the objects the
// module hands back to the host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "host/export_geometry.h"
#include "host/module_loader.h"
#include "host/stand_in_host.h"
#include "module_in_folder.h"
#include "host/style_records.h"

namespace host {
namespace {

// Opened in binary mode so that the \r\n line ends the module writes reach the comparisons below
// unchanged; the whole file comes back as one string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ExportShapes : public ModuleInFolder {
  protected:
    ExportShapes() : ModuleInFolder("shapes", false) {}

    // A one-inch page at precision 1000; `walk` reports the drawing.
    std::string Export(uint32_t placement,
                       const std::function<void(const svgf::ExportCallbackRecord&)>& walk) {
        // The options command, run with no user interface, is what fills exportOptions here; if it
        // leaves it null, the export returns an empty string, so the finds below fail instead of
        // dereferencing null.
        svgf::FilterContext& c = host_->Context();
        host_->SetNoUserInterface(true);
        EXPECT_EQ(host_->Call(svgf::kCmdOptions), 1);
        if (c.exportOptions == nullptr) return {};
        c.exportOptions->cssPlacement = placement;
        // With precision 1000 on a one-inch page, a side of 254000 host units becomes 1000 user
        // units, and the 762-unit outline becomes 762 * 1000 / 254000 = 3, the stroke-width the
        // tests expect.
        c.exportOptions->precision = 1000;
        const std::string path = root_ + "/out.svg";
        EXPECT_TRUE(host_->OpenOutput(path));
        // The page spans 254000 host units each way, one inch, the same box DrawRedSquare draws
        // into.
        c.pageRect = svgf::HostRect{0, 254000, 254000, 0};
        EXPECT_EQ(host_->Call(svgf::kCmdBeginExport), 1);
        // The callback record is read only after begin export has answered 1; the output must be
        // open and the page set before that call.
        const auto& r = *static_cast<const svgf::ExportCallbackRecord*>(c.callbackRecord);
        // beginDrawing and endDrawing bracket the caller's walk, so every draw call a test makes
        // falls inside one drawing.
        host_->Report([&] {
            r.beginDrawing(r.object);
            walk(r);
            r.endDrawing(r.object);
        });
        // End export finishes the document, and for the external placement out.css, before the
        // output is closed and read back; every Export reuses out.svg and so overwrites the last
        // one.
        EXPECT_EQ(host_->Call(svgf::kCmdEndExport), 1);
        host_->CloseOutput();
        return ReadFile(path);
    }

};

// A red one-inch square with a solid black outline 762 host units wide.
Style RedSquare() {
    Style style;
    FillStyle fill;
    fill.kind = svgf::kFillUniform;
    fill.colour = RgbColour(255, 0, 0);
    style.fill = fill;
    OutlineStyle outline;
    outline.kind = svgf::kOutlineSolid;
    outline.width = 762;
    outline.colour = RgbColour(0, 0, 0);
    style.outline = outline;
    return style;
}

void DrawRedSquare(const svgf::ExportCallbackRecord& r, const Style& style) {
    // records stays alive until the function returns, across the draw call that takes its
    // attributes.
    const StyleRecords records(style);
    const svgf::HostRect box{0, 254000, 254000, 0};
    EXPECT_EQ(r.drawRectangle(r.object, records.Attributes(), 127000, 127000, 254000, 254000, 0, 0, &box, 0),
              0);
}

TEST_F(ExportShapes, RedSquareInEachPlacement) {
    const Style style = RedSquare();
    const char* element =
        "\r\n <rect class=\"fil0 str0\" x=\"0\" y=\"0\" width=\"1000\" height=\"1000\"/>\r\n";

    // The internal placement writes the class rules into the document itself, indented four
    // spaces; fil0 and str0 are the fill and outline rules the rect's class names.
    const std::string internal = Export(svgf::kCssInternal, [&](auto& r) { DrawRedSquare(r, style); });
    EXPECT_NE(internal.find("    .str0 {stroke:#000000;stroke-width:3}\r\n    .fil0 {fill:#FF0000}\r\n"),
              std::string::npos)
        << internal;
    EXPECT_NE(internal.find(element), std::string::npos) << internal;

    // The external placement names out.css, taken from out.svg's name, in a stylesheet
    // instruction, writes the same rules there without indent, and leaves out defs.
    const std::string external = Export(svgf::kCssExternal, [&](auto& r) { DrawRedSquare(r, style); });
    EXPECT_NE(external.find("<?xml-stylesheet href=\"out.css\" type=\"text/css\"?>"), std::string::npos);
    EXPECT_NE(external.find(element), std::string::npos) << external;
    EXPECT_EQ(external.find("<defs>"), std::string::npos);
    EXPECT_EQ(ReadFile(root_ + "/out.css"),
              ".str0 {stroke:#000000;stroke-width:3}\r\n.fil0 {fill:#FF0000}\r\n");

    // The style attribute placement puts fill and stroke on the element itself, with no class and
    // no defs.
    const std::string attribute = Export(svgf::kCssStyleAttribute, [&](auto& r) { DrawRedSquare(r, style); });
    EXPECT_NE(
        attribute.find("\r\n <rect style=\"fill:#FF0000;stroke:#000000;stroke-width:3\" x=\"0\" y=\"0\" "
                       "width=\"1000\" height=\"1000\"/>\r\n"),
        std::string::npos)
        << attribute;
    EXPECT_EQ(attribute.find("<defs>"), std::string::npos);
}

TEST_F(ExportShapes, WhatPlainSvgCannotShowIsHandedToTheHost) {
    Style style = RedSquare();
    TransparencyStyle transparency;  // a fountain form SVG has no mask for
    transparency.kind = 2;
    transparency.subKind = 3;
    style.transparency = transparency;
    const StyleRecords records(style);
    const svgf::HostRect box{0, 254000, 254000, 0};
    const svgf::HostPoint points[2] = {{0, 0}, {254000, 254000}};
    const uint8_t types[2] = {svgf::node::kMove, svgf::node::kLine};
    // Starting at -1 makes a draw call that never ran show as a mismatch rather than as a false 0.
    int32_t answers[3] = {-1, -1, -1};
    const std::string doc = Export(svgf::kCssInternal, [&](const svgf::ExportCallbackRecord& r) {
        // The numbers 1 to 6 all differ, so the log checks below can tell which slot each one
        // lands in.
        answers[0] = r.drawRectangle(r.object, records.Attributes(), 1, 2, 3, 4, 5, 6, &box, 0);
        answers[1] = r.drawPath(r.object, records.Attributes(), 2, points, types, &box, 0);
        answers[2] = r.drawEllipse(r.object, records.Attributes(), 1, 2, 3, 4, 0, 0, 0, 0, &box, 0);
    });
    EXPECT_EQ(answers[0], 0);
    EXPECT_EQ(answers[1], 0);
    // The ellipse answers 202 instead of 0 and is not among the handovers, which the total of two
    // checked at the end confirms.
    EXPECT_EQ(answers[2], 202);
    // Objects handed to the host are not written into the document.
    EXPECT_EQ(doc.find("<rect"), std::string::npos);
    EXPECT_EQ(doc.find("<path"), std::string::npos);
    const auto rectangles = host_->Log().CallsNamed("HandOverRectangle");
    ASSERT_EQ(rectangles.size(), 1u);
    // The handover gets the drawing handle, the very attributes pointer, the six numbers in slots
    // 2 to 7 and the very box pointer, compared by address.
    EXPECT_EQ(rectangles[0].Int(0), kDrawingHandle);
    EXPECT_EQ(rectangles[0].Pointer(1), records.Attributes());
    EXPECT_EQ(rectangles[0].Int(2), 1);
    EXPECT_EQ(rectangles[0].Int(7), 6);
    EXPECT_EQ(rectangles[0].Pointer(8), &box);
    const auto paths = host_->Log().CallsNamed("HandOverPath");
    ASSERT_EQ(paths.size(), 1u);
    // The path keeps its node count of 2 and its points array, passed by address.
    EXPECT_EQ(paths[0].Int(2), 2);
    EXPECT_EQ(paths[0].Pointer(3), points);
    EXPECT_EQ(host_->Log().Count("HandOverPath") + host_->Log().Count("HandOverRectangle"), 2u);
}

}  // namespace
}  // namespace host

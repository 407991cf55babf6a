// What docs/drawing-format.md says of transforms and gradients holds for
// the exported document: a transform moves all its members, text or not,
// whatever its matrix; a positive linear angle turns counter-clockwise,
// and a radial stop's "at" runs from the outer circle to the centre.
#include "host/host_fonts.h"
#include "tool_command_line.h"

namespace tool_test {
namespace {

using DrawingFormat = ToolCommandLine;

// Exported and imported again, the members come back where the matrix put
// them: the rectangle at (0.5, 0.5) inch and twice its size, the text's
// origin moved and its size doubled (host units of 1/254000 inch).
TEST_F(DrawingFormat, ATransformThatOnlyMovesAndScalesEvenlyMovesAllItsMembers) {
    const bool text = host::MakeHostFonts() != nullptr;
    std::string members = R"({"kind": "rectangle", "x": 0, "y": 0, "width": 0.25, "height": 0.25,
                              "fill": {"kind": "uniform", "colour": "#FF0000"}})";
    if (text) members += R"(, {"kind": "text", "x": 0, "y": 0.3, "text": "Hi", "font": {"family": "DejaVu Sans", "size": 0.1}})";
    const std::string drawing = Write("t.json", R"({"format": "svgfilter-drawing", "version": 1, "unit": "in",
        "page": {"width": 2, "height": 2}, "layers": [{"name": "L", "objects": [
        {"kind": "transform", "matrix": [2, 0, 0.5, 0, 2, 0.5], "objects": [)" + members + "]}]}]}");
    std::string errors;
    ASSERT_EQ(Tool("export " + Quote(drawing) + " " + Quote(root_ + "/t.svg"), &errors), 0) << errors;
    ASSERT_EQ(Tool("import " + Quote(root_ + "/t.svg") + " " + Quote(root_ + "/back.json"), &errors), 0) << errors;
    const std::string back = Read(root_ + "/back.json");
    EXPECT_NE(back.find(R"("kind": "rectangle", "x": 127000, "y": 127000, "width": 127000, "height": 127000)"),
              std::string::npos)
        << back;
    if (text) {
        EXPECT_NE(back.find(R"("kind": "text", "x": 127000, "y": 279400, "text": "Hi")"), std::string::npos) << back;
        EXPECT_NE(back.find(R"("size": 50800)"), std::string::npos) << back;
    }
}

TEST_F(DrawingFormat, GradientsRunAsTheFormatSays) {
    const std::string stops = R"("stops": [{"colour": "#FF0000", "at": 0}, {"colour": "#0000FF", "at": 100}])";
    const std::string drawing = Write("g.json", Description(
        R"({"kind": "rectangle", "x": 0, "y": 0, "width": 1, "height": 1,
            "fill": {"kind": "linear", "angle": 90, )" + stops + R"(}},
           {"kind": "rectangle", "x": 0, "y": 0, "width": 1, "height": 1,
            "fill": {"kind": "radial", )" + stops + "}}"));
    std::string errors;
    ASSERT_EQ(Tool("export " + Quote(drawing) + " " + Quote(root_ + "/g.svg") + " --css style", &errors), 0) << errors;
    const std::string svg = Read(root_ + "/g.svg");
    // 90 degrees: from the bottom edge (SVG's larger y) straight up.
    EXPECT_NE(svg.find(R"(x1="500" y1="1000" x2="500" y2="0")"), std::string::npos) << svg;
    // The stop at 0 is the outer circle's colour: SVG's offset 1.
    const size_t radial = svg.find("<radialGradient");
    ASSERT_NE(radial, std::string::npos) << svg;
    EXPECT_NE(svg.find(R"(<stop offset="0" style="stop-color:#0000FF"/>)", radial), std::string::npos) << svg;
    EXPECT_NE(svg.find(R"(<stop offset="1" style="stop-color:#FF0000"/>)", radial), std::string::npos) << svg;
}

}  // namespace
}  // namespace tool_test

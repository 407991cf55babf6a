// `use` of another document's elements through the whole import: the
// references inside them resolve in their own document, as SVG 1.1 has it.
//
// rsvg-convert departs from SVG 1.1 for content of another document that
// refers further (a gradient of that document, a `use` inside the element):
// it draws neither, so the imported drawing is read rather than rendered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tool_renders.h"

namespace {

using namespace tool_renders;

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// What rsvg-convert leaves out of another document's element, drawn as SVG
// says: its gradient from that document and the `use` elements inside it
// (two wheels); a gradient of the drawing's own with the same id does not
// stand in. A reference with no fragment, to a missing file or to a file
// outside the document's folder draws nothing, and a loop between two
// documents ends.
TEST(OtherDocuments, ReferencesInsideResolveInTheirDocument) {
    media_test::TempFolder folder;
    std::filesystem::copy_file(std::string(SVGFILTER_TEST_DATA) + "/import_fixtures/markup/parts_library.svg",
                               folder / "parts_library.svg");
    std::filesystem::create_directories(folder / "sub");
    {
        std::ofstream(folder / "sub/loop.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
               "<g id='back'><rect width='1' height='1' fill='red'/><use "
               "xlink:href='../drawing.svg#there'/></g></svg>";
        std::ofstream(folder / "drawing.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
               "width='100' "
               "height='100'><linearGradient id='shade'><stop offset='0' stop-color='red'/></linearGradient>"
               "<use xlink:href='parts_library.svg#shaded'/><use xlink:href='parts_library.svg#pair' y='50'/>"
               "<use xlink:href='parts_library.svg'/><use xlink:href='none.svg#wheel'/>"
               "<use xlink:href='/etc/hostname#x'/>"
               "<g id='there'><use xlink:href='sub/loop.svg#back'/></g></svg>";
    }
    std::string errors;
    ASSERT_EQ(Tool(folder, "import drawing.svg drawing.json", &errors), 0) << errors;
    const std::string drawing = ReadFile(folder / "drawing.json");
    EXPECT_EQ(Count(drawing, "\"kind\": \"ellipse\""), 2u) << drawing;
    EXPECT_EQ(Count(drawing, "#006400"), 1u) << drawing;  // the library's dark green stop
    EXPECT_EQ(Count(drawing, "#FF0000"), 1u) << drawing;  // the loop's rectangle, once
}

}  // namespace

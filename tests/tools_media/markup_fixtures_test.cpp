// Markup through the whole import: markup inside internal entities read as
// content, element names read in the namespaces in scope (prefixed SVG
// elements drawn and referred to, other namespaces' elements and their
// characters left out), and `use` of elements of another document, imported
// and exported again, render as rsvg-convert draws the documents themselves.
//
// rsvg-convert departs from SVG 1.1 for content of another document that
// refers further (a gradient of that document, a `use` inside the element):
// it draws neither. Those cases are the svgimport tests' (other documents).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tool_renders.h"

namespace {

using namespace tool_renders;

constexpr uint32_t kPixels = 100;

class MarkupFixture : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert is not installed";
    }
    media_test::TempFolder folder_;
};

TEST_P(MarkupFixture, RendersLikeItsDocument) {
    const std::string name = GetParam();
    // The document other fixtures' `use` elements name lies beside them.
    std::filesystem::copy_file(std::string(SVGFILTER_TEST_DATA) + "/import_fixtures/markup/parts_library.svg",
                               folder_ / "parts_library.svg");
    RoundTrip trip;
    ASSERT_TRUE(RoundTripFixture(folder_, "markup", name, kPixels, &trip));
    EXPECT_GT(Inked(trip.original), 0.02);
    EXPECT_LE(Differing(trip.original, trip.imported), 0.01) << trip.output;
}

INSTANTIATE_TEST_SUITE_P(Documents, MarkupFixture,
                         ::testing::Values("entity_shapes", "entity_mixed", "ns_prefixed", "ns_text", "use_other"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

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
               "<g id='back'><rect width='1' height='1' fill='red'/><use xlink:href='../drawing.svg#there'/></g></svg>";
        std::ofstream(folder / "drawing.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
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

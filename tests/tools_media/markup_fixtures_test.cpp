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

// Documents of pictures and paints under transforms and boxes (turned and
// mirrored images, box-unit clips of groups and texts, strokes of no box,
// fine dashes, pattern phase and seams, mask gradients whose stops change both colour
// and opacity, far radial foci, a root of no size), imported
// by `svgfilter import` and exported again at the finest precision with
// PNG pictures, so that the export's rounding stays out of the comparison.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tool_renders.h"

namespace {

using namespace tool_renders;

constexpr uint32_t kPixels = 100;
// A channel further apart than this counts the pixel as differing.
constexpr int kThreshold = 48;
constexpr char kExportFlags[] = "--precision 25400 --png";

struct Fixture {
    const char* name;
    double tolerance = 0.01;  // share of pixels that may differ
};

class PictureImport : public ::testing::TestWithParam<Fixture> {
  protected:
    void SetUp() override {
        if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert is not installed";
    }

    media_test::TempFolder folder_;
};

TEST_P(PictureImport, RendersLikeItsDocument) {
    const std::string name = GetParam().name;
    RoundTrip trip;
    ASSERT_TRUE(RoundTripFixture(folder_, "pictures", name, kPixels, &trip, kExportFlags));
    EXPECT_GT(Inked(trip.original), 0.02);
    EXPECT_LE(Differing(trip.original, trip.imported, kThreshold), GetParam().tolerance) << trip.output;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureImport,
                         ::testing::Values(Fixture{"image_transforms"}, Fixture{"image_slice_transforms"},
                                           Fixture{"clip_box_groups"}, Fixture{"stroke_empty_box"},
                                           Fixture{"dashes_fine"}, Fixture{"pattern_phase"}, Fixture{"mask_ramps"},
                                           Fixture{"mask_ramp_boxes"},
                                           // No light lines where the tiles meet (1.1% when
                                           // the content was drawn in copies cut at the phase).
                                           Fixture{"pattern_seams", 0.001},
                                           // A text's box is the host's: the content is drawn in
                                           // its phase, and the copies' edges still show; the
                                           // host lays the characters out with its own fonts.
                                           Fixture{"pattern_seams_text", 0.03}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where rsvg-convert departs from what SVG 1.1 says, the document is
// compared with its spelled-out form: rsvg-convert draws a radial
// gradient whose focus lies outside its circle as a cone, where SVG 1.1
// moves the focus onto the circle; and it sizes a root without width,
// height and view box to what it draws, where the user space's origin
// stays the page's corner (the spelled-out root gives that page).
class SpelledOutPicture : public PictureImport {};

TEST_P(SpelledOutPicture, RendersLikeItsSpelledOutForm) {
    const std::string name = GetParam().name;
    RoundTrip trip;
    ASSERT_TRUE(RoundTripFixture(folder_, "pictures", name, kPixels, &trip, kExportFlags));
    std::filesystem::copy_file(std::string(SVGFILTER_TEST_DATA) + "/import_fixtures/pictures/" + name +
                                   "_spelled_out.svg",
                               folder_ / "spelled.svg");
    const Image spelled = Render(folder_, "spelled.svg", kPixels);
    EXPECT_GT(Inked(spelled), 0.02);
    EXPECT_LE(Differing(spelled, trip.imported, kThreshold), GetParam().tolerance) << trip.output;
}

INSTANTIATE_TEST_SUITE_P(Documents, SpelledOutPicture,
                         ::testing::Values(Fixture{"radial_far_focus"}, Fixture{"no_size_origin"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Levels of mask gradients: exact at the stops, and between two stops whose
// colour and opacity both change, samples of luminance times alpha close
// enough that straight pieces between them stay within half a level step.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "svgimport/mask_levels.h"

namespace {

using namespace SVG;

constexpr WColour kWhite{255, 255, 255};
constexpr WColour kBlack{0, 0, 0};
constexpr WColour kYellow{255, 255, 0};
constexpr WColour kBlue{0, 0, 255};
constexpr size_t kHostStops = 101;

double LuminanceOf(const WColour& c) {
    return (0.2125 * c.red + 0.7154 * c.green + 0.0721 * c.blue) / 255;
}

// What SVG gives at percent p, with the stops where the host places them
// (at whole percents): their colour and opacity interpolated, then
// luminance times alpha.
double Curve(const WStopMap& stops, double p, double scale) {
    const auto value = [scale](const WStopValue& v) { return LuminanceOf(v.colour) * v.opacity / 255 * scale; };
    if (p <= StopPercent(stops.front().position)) return value(stops.front().value);
    for (size_t i = 1; i < stops.size(); ++i) {
        const double from = StopPercent(stops[i - 1].position);
        const double to = StopPercent(stops[i].position);
        if (p > to) continue;
        const WStopValue& a = stops[i - 1].value;
        const WStopValue& b = stops[i].value;
        const double k = to == from ? 1 : (p - from) / (to - from);
        const auto mix = [k](double x, double y) { return x + (y - x) * k; };
        return mix(LuminanceOf(a.colour), LuminanceOf(b.colour)) * mix(a.opacity, b.opacity) / 255 * scale;
    }
    return value(stops.back().value);
}

// The level the host draws at percent p: straight between its levels.
double Drawn(const std::vector<WMaskLevel>& levels, double p) {
    for (size_t i = 1; i < levels.size(); ++i) {
        if (p > levels[i].percent) continue;
        const double span = levels[i].percent - levels[i - 1].percent;
        const double k = span == 0 ? 1 : (p - levels[i - 1].percent) / span;
        return levels[i - 1].level + (levels[i].level - levels[i - 1].level) * k;
    }
    return levels.back().level;
}

struct RampRow {
    const char* name;
    WStopMap stops;
    double scale;
};

void PrintTo(const RampRow& row, std::ostream* out) {
    *out << row.name;
}

class MaskRamp : public ::testing::TestWithParam<RampRow> {};

TEST_P(MaskRamp, FollowsTheCurveWithinHalfALevelStep) {
    const RampRow& row = GetParam();
    const std::vector<WMaskLevel> levels = MaskLevels(row.stops, true, row.scale, kHostStops);
    ASSERT_FALSE(levels.empty());
    EXPECT_LE(levels.size(), kHostStops);
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_LE(levels[i - 1].percent, levels[i].percent);
    // Every stop is a level of its own, at its own value.
    for (const WStop& stop : row.stops) {
        const uint16_t p = StopPercent(stop.position);
        bool found = false;
        for (const WMaskLevel& l : levels) {
            found = found || (l.percent == p && std::abs(l.level - StopMaskLevel(stop.value, true, row.scale)) < 1e-12);
        }
        EXPECT_TRUE(found) << "stop at " << p << "%";
    }
    for (int p = 0; p <= 100; ++p) {
        // Between whole percents too: the host's ramp is continuous.
        for (double q = p; q < p + 1 && q <= 100; q += 0.25) {
            EXPECT_NEAR(Drawn(levels, q), Curve(row.stops, q, row.scale), 0.5 / 255 + 1e-9) << q << "%";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ramps, MaskRamp,
    ::testing::Values(RampRow{"WhiteClearToBlackOpaque", {{0, {kWhite, 0}}, {255, {kBlack, kOpaque}}}, 1},
                      RampRow{"YellowFaintToBlueOpaque", {{0, {kYellow, 26}}, {255, {kBlue, kOpaque}}}, 1},
                      RampRow{"ThreeStops",
                              {{0, {kBlack, 51}}, {128, {kWhite, kOpaque}}, {255, {WColour{128, 128, 128}, 0}}},
                              1},
                      RampRow{"HalvedByThePaintsOpacity", {{0, {kWhite, 0}}, {255, {kBlack, kOpaque}}}, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskLevels, TheMiddleOfAWhiteClearToBlackOpaqueRampIsAQuarter) {
    // Both ends hide the element; the middle is grey at half opacity.
    const std::vector<WMaskLevel> levels =
        MaskLevels({{0, {kWhite, 0}}, {255, {kBlack, kOpaque}}}, true, 1, kHostStops);
    ASSERT_GT(levels.size(), 2u);
    EXPECT_DOUBLE_EQ(levels.front().level, 0);
    EXPECT_DOUBLE_EQ(levels.back().level, 0);
    EXPECT_NEAR(Drawn(levels, 50), 0.25, 0.5 / 255);
}

TEST(MaskLevels, StraightRampsKeepOnlyTheirStops) {
    struct Case {
        const char* name;
        WStopMap stops;
        bool luminance;
    };
    const Case cases[] = {
        {"alpha only", {{0, {kWhite, 0}}, {255, {kBlack, kOpaque}}}, false},
        {"one colour", {{0, {kYellow, 0}}, {255, {kYellow, kOpaque}}}, true},
        {"one opacity", {{0, {kWhite, 128}}, {255, {kBlack, 128}}}, true},
        {"a hard edge", {{0, {kWhite, kOpaque}}, {128, {kWhite, 0}}, {128, {kBlack, kOpaque}}, {255, {kBlack, kOpaque}}},
         true},
    };
    for (const Case& c : cases) {
        const std::vector<WMaskLevel> levels = MaskLevels(c.stops, c.luminance, 1, kHostStops);
        ASSERT_EQ(levels.size(), c.stops.size()) << c.name;
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].percent, StopPercent(c.stops[i].position)) << c.name;
            EXPECT_DOUBLE_EQ(levels[i].level, StopMaskLevel(c.stops[i].value, c.luminance, 1)) << c.name;
        }
    }
    // The alpha mask takes the opacity whatever the colour.
    EXPECT_DOUBLE_EQ(StopMaskLevel({kBlack, kOpaque}, false, 1), 1);
}

TEST(MaskLevels, ManyStopsShareTheHostsLevels) {
    // Hard edges at twenty places (a black opaque stop on a white clear
    // one), each gap bending: the gaps want more samples than the host's
    // levels leave; every stop stays, and the samples take what is left.
    WStopMap stops;
    for (int i = 0; i < 20; ++i) {
        const auto at = static_cast<uint16_t>(i * 13);
        stops.push_back({at, {kWhite, 0}});
        stops.push_back({at, {kBlack, kOpaque}});
    }
    const std::vector<WMaskLevel> levels = MaskLevels(stops, true, 1, kHostStops);
    EXPECT_EQ(levels.size(), kHostStops);
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_LE(levels[i - 1].percent, levels[i].percent);
    size_t atStops = 0;  // white clear and black opaque both hide
    for (const WMaskLevel& l : levels) atStops += l.level == 0 ? 1 : 0;
    EXPECT_EQ(atStops, stops.size());
    // Past the host's count only the first stops are kept, unsampled.
    WStopMap more;
    for (int i = 0; i < 120; ++i)
        more.push_back({static_cast<uint16_t>(i * 2), {i % 2 ? kBlack : kWhite, static_cast<uint16_t>(i % 2 ? kOpaque : 0)}});
    const std::vector<WMaskLevel> cut = MaskLevels(more, true, 1, kHostStops);
    ASSERT_EQ(cut.size(), kHostStops);
    EXPECT_EQ(cut.back().percent, StopPercent(more[kHostStops - 1].position));
    EXPECT_TRUE(MaskLevels({}, true, 1, kHostStops).empty());
    // Stops out of order (set without the gradient's ordering) take no
    // samples between them.
    EXPECT_EQ(MaskLevels({{255, {kWhite, 0}}, {0, {kBlack, kOpaque}}}, true, 1, kHostStops).size(), 2u);
}

}  // namespace

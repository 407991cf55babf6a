// A ramp's stops moved onto a span that cannot take the ramp's own extent:
// each stop where it lies, the padded colours at the span's ends.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "svgimport/gradient_geometry.h"

namespace {

using namespace SVG;

constexpr WColour kRed{255, 0, 0};
constexpr WColour kBlue{0, 0, 255};
constexpr WColour kGreen{0, 128, 0};

WStopMap Map(std::initializer_list<std::pair<uint16_t, WColour>> stops) {
    WStopMap out;
    for (const auto& [position, colour] : stops) out.push_back({position, {colour, kOpaque}});
    return out;
}

struct SpanCase {
    const char* name;
    WStopMap stops;
    double from, to;
    WStopMap expected;
};

void PrintTo(const SpanCase& c, std::ostream* out) {
    *out << c.name;
}

class StopsOverSpan : public ::testing::TestWithParam<SpanCase> {};

TEST_P(StopsOverSpan, MovesTheStopsOntoTheSpan) {
    const SpanCase& c = GetParam();
    const WStopMap got = detail::StopsOverSpan(c.stops, c.from, c.to);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].position, c.expected[i].position) << i;
        EXPECT_EQ(got[i].value, c.expected[i].value) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopsOverSpan,
    ::testing::Values(
        // A ramp twice the span's length about its middle: the span shows
        // its middle half, a hard edge at the middle stays there (128 of
        // 255 lies a little past it).
        SpanCase{"wider_hard_edge", Map({{128, kGreen}, {128, kRed}}), -0.5, 1.5,
                 Map({{0, kGreen}, {129, kGreen}, {129, kRed}, {255, kRed}})},
        // A ramp wider than the span: the colours at its ends are mixed.
        SpanCase{"wider_blend", Map({{0, kRed}, {255, kBlue}}), -1, 3,
                 Map({{0, {191, 0, 64}}, {255, {128, 0, 128}}})},
        // A ramp on the span's first half: padded with its last colour.
        SpanCase{"first_half", Map({{0, kRed}, {255, kBlue}}), 0, 0.5,
                 Map({{0, kRed}, {128, kBlue}, {255, kBlue}})},
        // A ramp wholly past the span: its first colour throughout.
        SpanCase{"past_the_span", Map({{0, kRed}, {255, kBlue}}), 2, 3, Map({{0, kRed}, {255, kRed}})},
        // No extent: the stops as they were.
        SpanCase{"no_extent", Map({{0, kRed}, {255, kBlue}}), 0.5, 0.5, Map({{0, kRed}, {255, kBlue}})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

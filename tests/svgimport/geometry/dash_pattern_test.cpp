// Dash lists for the host's outline record: solid lines, odd lists, the
// offset turned into the list, whole line widths and the record's room.
#include "svgimport/dash_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "svgimport/objects.h"

namespace {

using SVG::HostDashes;
using SVG::WDashInput;

struct DashRow {
    const char* name;
    WDashInput input;
    std::vector<int16_t> entries;
};

class Dashes : public ::testing::TestWithParam<DashRow> {};

TEST_P(Dashes, FitTheRecord) {
    const DashRow& row = GetParam();
    EXPECT_EQ(HostDashes(row.input), row.entries);
}

TEST(DashesWhole, OnlyWhereTheRoomHoldsThePatternFromItsOffset) {
    using SVG::HostDashesWhole;
    EXPECT_TRUE(HostDashesWhole({{}, 0, 1, false, 11}));
    EXPECT_TRUE(HostDashesWhole({{4, -2}, 3, 1, false, 11})) << "solid";
    EXPECT_TRUE(HostDashesWhole({{3, 1, 2}, 3, 1, false, 11})) << "turned into 8 entries";
    EXPECT_TRUE(HostDashesWhole({{1, 2, 3, 4, 5, 6, 7}, 0, 1, false, 11})) << "an odd list goes as written";
    // Once as written, an odd list is drawn twice over: 8 widths for 7.5
    // are 16 for 15.
    EXPECT_FALSE(HostDashesWhole({{1.5, 1, 1, 1, 1, 1, 1}, 0, 1, false, 11})) << "the period grown by one";
    EXPECT_TRUE(HostDashesWhole({{15}, 0, 10, false, 11})) << "repeated, its period kept";
    EXPECT_TRUE(HostDashesWhole({{3, 1, 2}, 0, 1, false, 11}));
    EXPECT_FALSE(HostDashesWhole({{1, 2, 3, 4, 5, 6, 7}, 1, 1, false, 11})) << "its offset would be dropped";
    EXPECT_FALSE(HostDashesWhole({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0, 1, false, 11}));
    EXPECT_FALSE(HostDashesWhole({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 1, false, 11})) << "turned into 12 entries";
    // Whole line widths that lose a gap, or change the period, draw
    // another picture: 4 and 4 on a line 6 wide round to a dash and no gap.
    EXPECT_FALSE(HostDashesWhole({{4, 4}, 0, 6, false, 11})) << "a solid line";
    EXPECT_FALSE(HostDashesWhole({{4, 4}, 2, 6, false, 11})) << "turned, the dash kept, the period grown";
    EXPECT_TRUE(HostDashesWhole({{8, 4}, 10, 4, false, 11})) << "cut halves keep the period";
    EXPECT_FALSE(HostDashesWhole({{8, 3}, 0, 6, false, 11})) << "a gap of half a width as long as the dash";
    EXPECT_TRUE(HostDashesWhole({{13, 7}, 0, 10, false, 11})) << "within half of each entry";
    EXPECT_TRUE(HostDashesWhole({{12, 6}, 0, 6, false, 11}));
    EXPECT_TRUE(HostDashesWhole({{1e9, 1}, 0, 1, false, 11})) << "a dash past the record's longest";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Dashes,
    ::testing::Values(
        DashRow{"none", {{}, 0, 1, false, 11}, {}},
        // Dashes that all round to nothing keep a line width each (a
        // pattern of 10 and 10 on a line 25 wide drew nothing at all);
        // where a dash of no length shows, the rounding stands.
        DashRow{"fine_dashes_still_draw", {{10, 10}, 0, 25, false, 11}, {1, 1}},
        DashRow{"fine_dash_long_gap", {{4, 40}, 0, 30, false, 11}, {1, 1}},
        DashRow{"fine_dashes_of_round_caps", {{10, 10}, 0, 25, true, 11}, {0, 1}},
        DashRow{"plain", {{4, 2}, 0, 1, false, 11}, {4, 2}},
        DashRow{"in_line_widths", {{10, 5}, 0, 2, false, 11}, {5, 3}},
        // An odd list is rounded twice over, its ends along the whole
        // period: 15 on a line 10 wide is 2 and 1 (15 and 15), not a lone 2
        // that is drawn 2 and 2. Where both halves round alike it goes as
        // written.
        DashRow{"odd_list_as_written", {{3, 1, 2}, 0, 1, false, 11}, {3, 1, 2}},
        DashRow{"odd_list_rounded_over_its_period", {{15}, 0, 10, false, 11}, {2, 1}},
        DashRow{"odd_list_of_three_over_its_period", {{4, 2.25, 3}, 0, 0.5, false, 11}, {8, 5, 6, 8, 4, 6}},
        DashRow{"odd_list_of_fine_dashes", {{5, 10, 5}, 0, 25, false, 11}, {1, 1, 1}},
        DashRow{"odd_list_past_the_room_as_written",
                {{1, 2, 3, 4, 5, 6, 7}, 0, 1, false, 11},
                {1, 2, 3, 4, 5, 6, 7}},
        DashRow{"negative_is_solid", {{4, -2}, 0, 1, false, 11}, {}},
        DashRow{"all_zero_is_solid", {{0, 0}, 0, 1, false, 11}, {}},
        DashRow{"offset_of_a_whole_dash", {{4, 2}, 4, 1, false, 11}, {0, 2, 4, 0}},
        DashRow{"offset_of_the_period", {{4, 2}, 12, 1, false, 11}, {4, 2}},
        DashRow{"offset_inside_a_dash", {{4, 2}, 1, 1, false, 11}, {3, 2, 1, 0}},
        DashRow{"negative_offset", {{4, 2}, -1, 1, false, 11}, {0, 1, 4, 1}},
        DashRow{"offset_inside_a_gap", {{4, 2}, 5, 1, false, 11}, {0, 1, 4, 1}},
        DashRow{"inside_a_gap_round_caps", {{4, 2}, 5, 1, true, 11}, {4, 2}},
        DashRow{"odd_list_offset", {{3, 1, 2}, 3, 1, false, 11}, {0, 1, 2, 3, 1, 2, 3, 0}},
        DashRow{"turned_too_long_keeps_the_list", {{1, 2, 3, 4, 5, 6, 7}, 1, 1, false, 11}, {1, 2, 3, 4, 5, 6, 7}},
        DashRow{"past_the_room_even_first",
                {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0, 1, false, 11},
                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        DashRow{"long_dash_held", {{1e9, 1}, 0, 1, false, 11}, {32767, 1}},
        // Halves cut by the offset: the ends round, so the period stays 3.
        DashRow{"cut_halves_keep_the_period", {{8, 4}, 10, 4, false, 11}, {0, 1, 2, 0}},
        DashRow{"rounding_does_not_add_up", {{3, 3, 3, 3}, 0, 2, false, 11}, {2, 1, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The share of its line a pattern covers, on a line 2 wide: butt caps
// cover the dashes, square caps the gaps up to the width, round caps as
// far as their half discs reach (dots touching cover a quarter circle's
// share of the square around each, pi / 4).
struct CoverageRow {
    const char* name;
    std::vector<double> lengths;
    int32_t cap;
    double share;
};

class DashCoverage : public ::testing::TestWithParam<CoverageRow> {};

TEST_P(DashCoverage, CountsTheCaps) {
    const CoverageRow& row = GetParam();
    EXPECT_NEAR(SVG::DashCoverage(row.lengths, 2, row.cap), row.share, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, DashCoverage,
    ::testing::Values(CoverageRow{"butt", {1, 1}, SVG::cap::kButt, 0.5},
                      CoverageRow{"butt_long_gaps", {1, 3, 0, 4}, SVG::cap::kButt, 0.125},
                      CoverageRow{"butt_dots_show_nothing", {0, 5}, SVG::cap::kButt, 0},
                      CoverageRow{"square_gaps_closed", {1, 1}, SVG::cap::kSquare, 1},
                      CoverageRow{"square_long_gaps", {1, 5}, SVG::cap::kSquare, 0.5},
                      CoverageRow{"round_dots_touching", {0, 2}, SVG::cap::kRound, 0.785398},
                      CoverageRow{"round_long_gaps", {2, 4}, SVG::cap::kRound, 0.595133},
                      // The half discs overlap across a gap narrower than
                      // the width, leaving four thin corners bare.
                      CoverageRow{"round_narrow_gaps", {1, 1}, SVG::cap::kRound, 0.978300},
                      CoverageRow{"no_period", {0, 0}, SVG::cap::kButt, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// How far apart a pattern's dashes come: a dot of no length is a dash all
// the same (its caps are drawn), and a pattern of no period has none.
TEST(DashPitch, IsThePeriodOverTheDashes) {
    const struct {
        std::vector<double> lengths;
        double pitch;
    } rows[] = {{{1, 1}, 2}, {{4, 2, 1, 2}, 4.5}, {{0, 3, 0, 1}, 2}, {{0, 0}, 0}, {{}, 0}};
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_DOUBLE_EQ(SVG::DashPitch(rows[i].lengths), rows[i].pitch) << i;
}

}  // namespace

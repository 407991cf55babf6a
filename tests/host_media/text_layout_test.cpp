// Laying out a run: origins spaced by the pair advances, along a baseline
// that may be turned.
#include "host/media/text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "font_reference.h"

namespace host::media {
namespace {

using namespace testing;

class TextLayoutTest : public ::testing::Test {
  protected:
    std::unique_ptr<FontLibrary> fonts = MakeFonts();
    const FontRequest sans{kSans, 0, 254000};
};

TEST_F(TextLayoutTest, OriginsFollowThePairAdvancesExactly) {
    const std::u16string text = u"AVA W";
    const svgf::HostPoint start{1000, -2000};
    std::optional<std::vector<svgf::HostPoint>> origins = LayoutRun(*fonts, sans, text, start, 0);
    ASSERT_TRUE(origins);
    ASSERT_EQ(origins->size(), text.size());
    EXPECT_EQ((*origins)[0].x, start.x);
    for (size_t i = 1; i < text.size(); ++i) {
        // What the module checks: x(i) - advance - x(i-1) == 0 on one baseline.
        const int32_t advance = fonts->PairAdvance(sans, text[i - 1], text[i]).value();
        EXPECT_EQ((*origins)[i].x - advance - (*origins)[i - 1].x, 0) << i;
        EXPECT_EQ((*origins)[i].y, start.y);
    }
    // The kerned pair comes closer than the unkerned one.
    EXPECT_LT((*origins)[1].x - (*origins)[0].x, *fonts->PairAdvance(sans, 'A', 'A'));
    // No font handle is left behind by layout.
    EXPECT_EQ(fonts->Counts().fontsCreated, 0u);
}

TEST_F(TextLayoutTest, TurnedBaselines) {
    const std::u16string text = u"HHH";
    const int32_t h = fonts->PairAdvance(sans, 'H', 'H').value();
    const struct {
        int32_t degrees;
        int32_t dx, dy;  // the step from one origin to the next
    } quarterTurns[] = {{90, 0, h}, {180, -h, 0}, {-90, 0, -h}, {450, 0, h}};
    for (const auto& c : quarterTurns) {
        auto origins =
            LayoutRun(*fonts, sans, text, {0, 0}, c.degrees * svgf::svc::kFontRotationUnitsPerDegree);
        ASSERT_TRUE(origins);
        for (size_t i = 0; i < text.size(); ++i) {
            EXPECT_EQ((*origins)[i].x, c.dx * static_cast<int32_t>(i)) << c.degrees;
            EXPECT_EQ((*origins)[i].y, c.dy * static_cast<int32_t>(i)) << c.degrees;
        }
    }
    // At 30 degrees each origin is the rounded point on the turned line, so
    // rounding never adds up along the run.
    auto origins = LayoutRun(*fonts, sans, text, {0, 0}, 30 * svgf::svc::kFontRotationUnitsPerDegree);
    ASSERT_TRUE(origins);
    for (size_t i = 0; i < text.size(); ++i) {
        const double d = static_cast<double>(h) * i;
        EXPECT_EQ((*origins)[i].x, std::lround(d * std::sqrt(3.0) / 2));
        EXPECT_EQ((*origins)[i].y, std::lround(d / 2));
    }
}

TEST_F(TextLayoutTest, EmptyRunsAndBadFonts) {
    auto empty = LayoutRun(*fonts, sans, u"", {5, 5}, 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(LayoutRun(*fonts, FontRequest{kUnknownId, 0, 254000}, u"A", {0, 0}, 0));
    EXPECT_FALSE(LayoutRun(*fonts, FontRequest{kSans, 0, -5}, u"", {0, 0}, 0));
}

// A run that would leave the 32-bit range ends there, never wrapped; a
// glyph that reaches past it is left out of the curves and counted.
TEST_F(TextLayoutTest, WhatLiesPastTheCoordinatesIsLeftOut) {
    const auto origins = LayoutRun(*fonts, sans, u"WWW", {INT32_MAX - 10, 0}, 0);
    ASSERT_TRUE(origins);
    ASSERT_EQ(origins->size(), 1u);
    EXPECT_EQ((*origins)[0].x, INT32_MAX - 10);
    const auto turned = LayoutRun(*fonts, sans, u"WWW", {0, INT32_MIN + 10}, -90 * svgf::svc::kFontRotationUnitsPerDegree);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size(), 1u);

    const int32_t w = fonts->PairAdvance(sans, 'W', 'W').value();
    const std::vector<svgf::HostPoint> at{{0, 0}, {INT32_MAX - w / 2, 0}};
    size_t leftOut = 99;
    std::vector<TextPath> glyphs;
    ASSERT_TRUE(GlyphCurves(*fonts, sans, u"WW", at, 0, &leftOut, [&glyphs](const TextPath& glyph) {
        glyphs.push_back(glyph);
        return true;
    }));
    EXPECT_EQ(leftOut, 1u);
    ASSERT_EQ(glyphs.size(), 1u);
    for (const svgf::HostPoint& p : glyphs.front().points) EXPECT_LT(p.x, w);
}

// Where a glyph's outline starts: its first contour's first point, in font
// units.
FT_Vector FirstPoint(const ReferenceFace& ref, hb_codepoint_t glyph) {
    EXPECT_EQ(FT_Load_Glyph(ref.get(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    FT_Vector first{};
    bool found = false;
    FT_Outline_Funcs funcs{};
    struct Seen {
        FT_Vector* first;
        bool* found;
    } seen{&first, &found};
    funcs.move_to = [](const FT_Vector* to, void* user) {
        auto* s = static_cast<Seen*>(user);
        if (!*s->found) *s->first = *to;
        *s->found = true;
        return 0;
    };
    funcs.line_to = [](const FT_Vector*, void*) { return 0; };
    funcs.conic_to = [](const FT_Vector*, const FT_Vector*, void*) { return 0; };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 0; };
    EXPECT_EQ(FT_Outline_Decompose(&ref->glyph->outline, &funcs, &seen), 0);
    EXPECT_TRUE(found) << glyph;
    return first;
}

// Text as curves draws the glyphs HarfBuzz shapes the run to, each at its
// character's origin moved as shaping moves it: a mark on its letter (by
// its offset; stacked on another mark), a letter composed with its mark, a
// ligature on its first character, turned with the baseline.
TEST_F(TextLayoutTest, GlyphsStandWhereShapingPutsThem) {
    const FontRequest exact{kSans, 0, kExactSize};
    ReferenceFace ref(fonts->Resolve(kSans, 0).value());
    hb_face_t* face = hb_ft_face_create_referenced(ref.get());
    hb_font_t* font = hb_font_create(face);
    hb_font_set_scale(font, ref->units_per_EM, ref->units_per_EM);
    for (const std::u16string text : {u"ax\u0301", u"o\u0308\u0302", u"fi"}) {
        for (const int32_t degrees : {0, 90}) {
            SCOPED_TRACE(::testing::Message() << "run of " << text.size() << " codes at " << degrees);
            const int32_t angle = degrees * svgf::svc::kFontRotationUnitsPerDegree;
            const auto origins = LayoutRun(*fonts, exact, text, {1000, 2000}, angle);
            ASSERT_TRUE(origins);
            std::vector<svgf::HostPoint> firsts;
            size_t leftOut = 0;
            ASSERT_TRUE(GlyphCurves(*fonts, exact, text, *origins, angle, &leftOut, [&](const TextPath& glyph) {
                firsts.push_back(glyph.points.front());
                return true;
            }));
            // The run shaped whole: each glyph at its cluster's origin, plus
            // its offset and the advances of the glyphs before it there.
            hb_buffer_t* buffer = hb_buffer_create();
            hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                                0, static_cast<int>(text.size()));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font, buffer, nullptr, 0);
            unsigned int count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
            ASSERT_EQ(firsts.size(), count);
            int32_t pen = 0;
            for (unsigned int g = 0; g < count; ++g) {
                if (g > 0 && info[g].cluster != info[g - 1].cluster) pen = 0;
                const FT_Vector p = FirstPoint(ref, info[g].codepoint);
                const int64_t along = 100 * (pen + position[g].x_offset + p.x);
                const int64_t across = 100 * (position[g].y_offset + p.y);
                const svgf::HostPoint at = (*origins)[info[g].cluster];
                const svgf::HostPoint expected =
                    degrees == 0 ? svgf::HostPoint{static_cast<int32_t>(at.x + along), static_cast<int32_t>(at.y + across)}
                                 : svgf::HostPoint{static_cast<int32_t>(at.x - across), static_cast<int32_t>(at.y + along)};
                EXPECT_EQ(firsts[g].x, expected.x) << "glyph " << g;
                EXPECT_EQ(firsts[g].y, expected.y) << "glyph " << g;
                pen += position[g].x_advance;
            }
            hb_buffer_destroy(buffer);
        }
    }
    hb_font_destroy(font);
    hb_face_destroy(face);
    EXPECT_EQ(fonts->Counts().LiveFonts(), 0u);
}

}  // namespace
}  // namespace host::media

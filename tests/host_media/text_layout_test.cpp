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
#include <utility>
#include <vector>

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
    ASSERT_TRUE(GlyphCurves(*fonts, sans, u"WW", at, 0, &leftOut, nullptr, [&glyphs](const TextPath& glyph) {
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

// A run shaped whole by HarfBuzz over the face as a renderer of the text
// export shapes it (the optional ligatures off): each glyph in the order
// shown and where it stands from the run's start, in font units.
struct ReferenceGlyph {
    hb_codepoint_t glyph;
    int32_t x, y;
};
std::vector<ReferenceGlyph> ShapedAsShown(const ReferenceFace& ref, std::u16string_view text) {
    hb_face_t* face = hb_ft_face_create_referenced(ref.get());
    hb_font_t* font = hb_font_create(face);
    hb_font_set_scale(font, ref->units_per_EM, ref->units_per_EM);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                        0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    const hb_feature_t noLigatures[] = {{HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u},
                                        {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u},
                                        {HB_TAG('d', 'l', 'i', 'g'), 0, 0, ~0u}};
    hb_shape(font, buffer, noLigatures, 3);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<ReferenceGlyph> out;
    int32_t pen = 0;
    for (unsigned int g = 0; g < count; ++g) {
        out.push_back({info[g].codepoint, pen + position[g].x_offset, position[g].y_offset});
        pen += position[g].x_advance;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    return out;
}

// The first point of each glyph text as curves draws, in order, as (x, y).
using Point = std::pair<int32_t, int32_t>;
std::vector<Point> FirstPoints(FontLibrary& fonts, const FontRequest& font, std::u16string_view text,
                               const std::vector<svgf::HostPoint>& origins, int32_t angle,
                               std::u32string* undrawn = nullptr) {
    std::vector<Point> firsts;
    size_t leftOut = 0;
    EXPECT_TRUE(GlyphCurves(fonts, font, text, origins, angle, &leftOut, undrawn, [&](const TextPath& glyph) {
        firsts.emplace_back(glyph.points.front().x, glyph.points.front().y);
        return true;
    }));
    EXPECT_EQ(leftOut, 0u);
    return firsts;
}

// Text as curves draws the glyphs HarfBuzz shapes the run to as a whole,
// without the optional ligatures (fi stays two letters), each where the
// run's pen puts it from the first origin plus its offsets: a kerned pair
// closer, a mark on its letter or stacked on another mark, Arabic letters
// in their joined forms right to left. On a turned baseline the text export
// places each letter (with its marks) at its own origin, and so do the
// curves, turned with the baseline about it.
TEST_F(TextLayoutTest, GlyphsStandWhereShapingPutsThem) {
    const FontRequest exact{kSans, 0, kExactSize};
    ReferenceFace ref(fonts->Resolve(kSans, 0).value());
    for (const std::u16string text :
         {u"ax\u0301", u"o\u0308\u0302", u"office fi", u"AVAT", u"\u0645\u0631\u062D\u0628\u0627"}) {
        for (const int32_t degrees : {0, 90}) {
            SCOPED_TRACE(::testing::Message() << "run of " << text.size() << " codes at " << degrees);
            const int32_t angle = degrees * svgf::svc::kFontRotationUnitsPerDegree;
            const auto origins = LayoutRun(*fonts, exact, text, {1000, 2000}, angle);
            ASSERT_TRUE(origins);
            const std::vector<Point> firsts = FirstPoints(*fonts, exact, text, *origins, angle);
            // The pieces shaped alone, each from its first character's
            // origin: the run, or each letter with its marks.
            std::vector<Point> expected;
            for (size_t start = 0; start < text.size();) {
                size_t end = start + 1;
                while (degrees == 0 ? end < text.size()
                                    : end < text.size() && text[end] >= 0x300 && text[end] < 0x370)
                    ++end;
                const svgf::HostPoint at = (*origins)[start];
                for (const ReferenceGlyph& g :
                     ShapedAsShown(ref, std::u16string_view(text).substr(start, end - start))) {
                    // A blank has no outline to draw.
                    if (FT_Load_Glyph(ref.get(), g.glyph, FT_LOAD_NO_SCALE) != 0 ||
                        ref->glyph->outline.n_points == 0)
                        continue;
                    const FT_Vector p = FirstPoint(ref, g.glyph);
                    const int64_t along = 100 * (g.x + p.x), across = 100 * (g.y + p.y);
                    expected.push_back(degrees == 0 ? Point(at.x + along, at.y + across)
                                                    : Point(at.x - across, at.y + along));
                }
                start = end;
            }
            EXPECT_EQ(firsts, expected);
        }
    }
    EXPECT_EQ(fonts->Counts().LiveFonts(), 0u);
}

// Origins that do not follow the font's advances break the run where the
// text export writes a text element of its own: the curves then draw each
// piece shaped alone from its first origin, as the pieces drawn one by one
// are. Turned characters stand each at its own origin, turned about it. A
// mark is never split from its letter, wherever its origin is.
TEST_F(TextLayoutTest, GivenOriginsBreakTheRunWhereTheTextExportDoes) {
    const FontRequest exact{kSans, 0, kExactSize};
    const auto curves = [&](std::u16string_view text, const std::vector<svgf::HostPoint>& origins,
                            int32_t angle = 0) { return FirstPoints(*fonts, exact, text, origins, angle); };
    const auto laid = [&](std::u16string_view text, svgf::HostPoint start) {
        return LayoutRun(*fonts, exact, text, start, 0).value();
    };
    const auto joined = [](auto a, const auto& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // "AV" kerned as laid out, "fi" further along the line, "ok" lower but
    // where the line would have it.
    const std::vector<svgf::HostPoint> av = laid(u"AV", {0, 0});
    const std::vector<svgf::HostPoint> fi = laid(u"fi", {900000, 0});
    const std::vector<svgf::HostPoint> ok =
        laid(u"ok", {fi[1].x + *fonts->PairAdvance(exact, 'i', 'o'), -50000});
    EXPECT_EQ(curves(u"AVfiok", joined(joined(av, fi), ok)),
              joined(joined(curves(u"AV", av), curves(u"fi", fi)), curves(u"ok", ok)));
    // Characters turned on a line that is not: each alone.
    const int32_t turned = 30 * svgf::svc::kFontRotationUnitsPerDegree;
    EXPECT_EQ(curves(u"AV", av, turned),
              joined(curves(u"A", {av[0]}, turned), curves(u"V", {av[1]}, turned)));
    // A mark given an origin of its own stays on its letter.
    const std::vector<svgf::HostPoint> marked = laid(u"a\u0301b", {0, 0});
    EXPECT_EQ(curves(u"a\u0301b", {marked[0], {700000, 0}, marked[2]}), curves(u"a\u0301b", marked));
}

// Characters the font lacks are drawn from the installed face that has them
// (DejaVu Serif has no Hebrew nor the combining bridge U+0346, DejaVu Sans
// has), each glyph that face's own; characters no face has draw nothing
// and are told. A blank stays in the face before it, but one that ends a
// fallback's stretch goes with the font's own face after it, as a renderer
// draws them (DejaVu Sans Mono lacks Hebrew and the arrow U+27F0; its blank
// is wider than DejaVu Sans's).
TEST_F(TextLayoutTest, WhatTheFontLacksComesFromTheFaceThatHasIt) {
    constexpr int32_t kMono = 20;
    fonts->AddFont(kMono, "DejaVu Sans Mono");
    const ReferenceFace sans(fonts->Resolve(kSans, 0).value());
    const ReferenceFace serif(fonts->Resolve(kSerif, 0).value());
    const ReferenceFace mono(fonts->Resolve(kMono, 0).value());
    // The glyphs of characters in the order shown, each face's own, side by
    // side by their advances: the first point of each that has an outline.
    using Shown = std::vector<std::pair<const ReferenceFace*, char32_t>>;
    const auto sideBySide = [](const Shown& shown) {
        std::vector<Point> firsts;
        int64_t pen = 0;
        for (const auto& [ref, c] : shown) {
            const FT_UInt glyph = FT_Get_Char_Index(ref->get(), c);
            EXPECT_EQ(FT_Load_Glyph(ref->get(), glyph, FT_LOAD_NO_SCALE), 0);
            const FT_Pos advance = (*ref)->glyph->advance.x;
            if ((*ref)->glyph->outline.n_points > 0) {
                const FT_Vector p = FirstPoint(*ref, glyph);
                firsts.emplace_back(100 * (pen + p.x), 100 * p.y);
            }
            pen += advance;
        }
        return firsts;
    };
    const struct {
        int32_t font;
        std::u16string text;
        Shown shown;
        std::u32string undrawn;
    } cases[] = {
        {kSerif, u"x\u05E9", {{&serif, 'x'}, {&sans, 0x5E9}}, U""},
        {kSerif, u"x\u0346", {{&serif, 'x'}, {&sans, 0x346}}, U""},
        {kSans, u"x\u4E2Dy\u4E2D\u3042", {{&sans, 'x'}}, U"\u4E2D\u4E2D\u3042"},
        {kMono, u"\u27F0 1", {{&sans, 0x27F0}, {&mono, ' '}, {&mono, '1'}}, U""},
        {kMono,
         u"\u05E9\u05DC\u05D5\u05DD 12",
         {{&mono, '1'},
          {&mono, '2'},
          {&sans, ' '},  // the blank ends the Hebrew, right to left
          {&sans, 0x5DD},
          {&sans, 0x5D5},
          {&sans, 0x5DC},
          {&sans, 0x5E9}},
         U""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "font " << c.font << ", " << c.text.size() << " codes");
        const FontRequest font{c.font, 0, kExactSize};
        std::u32string undrawn;
        std::vector<Point> firsts = FirstPoints(
            *fonts, font, c.text, LayoutRun(*fonts, font, c.text, {0, 0}, 0).value(), 0, &undrawn);
        const std::vector<Point> expected = sideBySide(c.shown);
        // What follows a character no face has is not looked into here.
        if (!c.undrawn.empty()) firsts.resize(std::min(firsts.size(), expected.size()));
        EXPECT_EQ(firsts, expected);
        EXPECT_EQ(undrawn, c.undrawn);
    }
}

}  // namespace
}  // namespace host::media

// The host's font table and font answers, checked against the font files
// read directly with FreeType.
#include "host/media/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "font_reference.h"
#include "media_fixtures.h"
#include "platform/freetype_files.h"

namespace host::media {
namespace {

using namespace testing;
namespace node = svgf::node;

class FontLibraryTest : public ::testing::Test {
  protected:
    std::unique_ptr<FontLibrary> fonts = MakeFonts();

    ResolvedFont ResolveOrFail(int32_t id, uint32_t flags = 0) {
        std::optional<ResolvedFont> r = fonts->Resolve(id, flags);
        EXPECT_TRUE(r) << "font id " << id;
        return r.value_or(ResolvedFont{});
    }
    std::string FileName(int32_t id, uint32_t flags) {
        const std::string file = ResolveOrFail(id, flags).file;
        return file.substr(file.find_last_of('/') + 1);
    }
};

TEST(FontStyleFlags, EachOfTheEighteenBitsSelectsOneWeightAndSlant) {
    for (int bit = 0; bit < 18; ++bit) {
        std::optional<FontStyle> style = StyleFromFlags(1u << bit);
        ASSERT_TRUE(style) << bit;
        EXPECT_EQ(style->weight, 100 * (bit / 2 + 1)) << bit;
        EXPECT_EQ(style->italic, bit % 2 == 1) << bit;
    }
    EXPECT_EQ(StyleFromFlags(0x2000), (FontStyle{700, true}));
    // No bit, two bits, or only bits outside the weight table select nothing;
    // bits above the table do not disturb it.
    for (uint32_t flags : {0x0u, 0x3000u, 0x40000u, 0x20000000u, 0x1040u})
        EXPECT_FALSE(StyleFromFlags(flags)) << std::hex << flags;
    EXPECT_EQ(StyleFromFlags(0x20001000), (FontStyle{700, false}));
}

// A family no face carries takes the face fontconfig lists in its place
// with the same metrics, strongly or weakly bound; without one, the DejaVu
// face its name suggests, whatever fontconfig prefers for it.
TEST_F(FontLibraryTest, FamilyNamesComeFromTheResolvedFont) {
    const struct {
        int32_t id;
        const char* family;
    } cases[] = {
        {kSans, "DejaVu Sans"},          {kSerif, "DejaVu Serif"},       {kSansBold, "DejaVu Sans"},
        {kMissingFamily, "DejaVu Sans"}, {kCourier, "DejaVu Sans Mono"}, {kTimes, "DejaVu Serif"},
        {kSameMetrics, "DejaVu Sans Mono"}, {kWeakAlias, "DejaVu Serif"},
    };
    for (const auto& c : cases) {
        char buffer[svgf::svc::kFamilyNameBufferSize];
        ASSERT_TRUE(fonts->FamilyName(c.id, buffer, sizeof buffer)) << c.id;
        EXPECT_STREQ(buffer, c.family) << c.id;
    }
}

// A font file is opened as every file read on a document's behalf: only a
// regular file, and without blocking (a FIFO would hold FreeType's own open
// for ever); the face is the file's, as FreeType opens it.
TEST_F(FontLibraryTest, FontFilesOpenOnlyAsRegularFilesWithoutBlocking) {
    const ResolvedFont sans = ResolveOrFail(kSans);
    const ReferenceFace reference(sans);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(platform::OpenFontFace(library, sans.file.c_str(), sans.faceIndex, &face), 0) << sans.file;
    EXPECT_EQ(face->num_glyphs, reference->num_glyphs);
    EXPECT_STREQ(face->family_name, reference->family_name);
    FT_Done_Face(face);

    media_test::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.ttf").c_str(), 0600), 0);
    std::ofstream(folder / "notes.ttf") << "no font";
    for (const std::string& path : {folder / "pipe.ttf", folder.path(), folder / "notes.ttf", folder / "none.ttf"}) {
        face = nullptr;
        EXPECT_NE(platform::OpenFontFace(library, path.c_str(), 0, &face), 0) << path;
        EXPECT_EQ(face, nullptr) << path;
    }
    FT_Done_FreeType(library);
}

TEST_F(FontLibraryTest, FamilyNameFailsWithoutOverrunningOrCutting) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(fonts->FamilyName(kSans, buffer, 11));  // "DejaVu Sans" needs 12
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[11], 'x');
    EXPECT_TRUE(fonts->FamilyName(kSans, buffer, 12));
    EXPECT_STREQ(buffer, "DejaVu Sans");

    EXPECT_FALSE(fonts->FamilyName(kUnknownId, buffer, sizeof buffer));
    EXPECT_FALSE(fonts->FamilyName(kSans, nullptr, sizeof buffer));
    EXPECT_FALSE(fonts->FamilyName(kSans, buffer, 0));
}

TEST_F(FontLibraryTest, StyleFlagsPickTheFaceAndTheTableStyleFillsIn) {
    const struct {
        int32_t id;
        uint32_t flags;
        const char* file;
    } cases[] = {
        {kSans, 0, "DejaVuSans.ttf"},
        {kSans, 0x40, "DejaVuSans.ttf"},
        {kSans, 0x1000, "DejaVuSans-Bold.ttf"},
        {kSans, 0x80, "DejaVuSans-Oblique.ttf"},
        {kSans, 0x3000, "DejaVuSans.ttf"},  // two bits: the table's style
        {kSansBold, 0, "DejaVuSans-Bold.ttf"},
        {kSansBold, 0x40, "DejaVuSans.ttf"},
        {kSerif, 0x2000, "DejaVuSerif-BoldItalic.ttf"},
        {kMissingFamily, 0x1000, "DejaVuSans-Bold.ttf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileName(c.id, c.flags), c.file) << c.id << " 0x" << std::hex << c.flags;
    EXPECT_FALSE(fonts->Resolve(kUnknownId, 0));
}

// An id entered again stands for its new family, in every style, however
// often the earlier one was asked for; a family of any length resolves as
// a short one does.
TEST_F(FontLibraryTest, AnIdEnteredAgainResolvesItsNewFamily) {
    constexpr int32_t kId = 50;
    fonts->AddFont(kId, "DejaVu Sans");
    fonts->AddFont(kId + 1, "Another Missing Family");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FileName(kId, 0), "DejaVuSans.ttf");
        EXPECT_EQ(FileName(kId, 0x1000), "DejaVuSans-Bold.ttf");
    }
    fonts->AddFont(kId, "DejaVu Serif", {700, false});
    EXPECT_EQ(FileName(kId, 0), "DejaVuSerif-Bold.ttf");
    EXPECT_EQ(FileName(kId, 0x40), "DejaVuSerif.ttf");
    fonts->AddFont(kId, std::string(1 << 20, 'm') + " serif");
    EXPECT_EQ(FileName(kId, 0x80), "DejaVuSerif-Italic.ttf");
    EXPECT_EQ(FileName(kId, 0x1000), "DejaVuSerif-Bold.ttf");
    EXPECT_EQ(FileName(kId + 1, 0x40), "DejaVuSans.ttf");
    const std::optional<int32_t> own = fonts->PairAdvance(FontRequest{kId, 0x40, 2540}, 'A', 'V');
    const std::optional<int32_t> serif = fonts->PairAdvance(FontRequest{kSerif, 0x40, 2540}, 'A', 'V');
    ASSERT_TRUE(own && serif);
    EXPECT_EQ(*own, *serif);
}

// The previous character's width plus the pair's kerning, in font units.
FT_Pos ReferenceAdvance(const ReferenceFace& ref, FT_ULong previous, FT_ULong character) {
    const FT_UInt l = FT_Get_Char_Index(ref.get(), previous), r = FT_Get_Char_Index(ref.get(), character);
    FT_Fixed width = 0;
    EXPECT_EQ(FT_Get_Advance(ref.get(), l, FT_LOAD_NO_SCALE, &width), 0);
    FT_Vector kern{};
    EXPECT_EQ(FT_Get_Kerning(ref.get(), l, r, FT_KERNING_UNSCALED, &kern), 0);
    return width + kern.x;
}

TEST_F(FontLibraryTest, PairAdvancesAreTheFontsWidthsPlusKerning) {
    const struct {
        int32_t id;
        uint32_t flags;
    } faces[] = {{kSans, 0}, {kSans, 0x1000}, {kSansBold, 0}, {kSerif, 0}, {kSerif, 0x80}};
    for (const auto& f : faces) {
        SCOPED_TRACE(FileName(f.id, f.flags));
        ReferenceFace ref(ResolveOrFail(f.id, f.flags));
        const svgf::HostHandle font = fonts->CreateFont(f.id, f.flags, kExactSize, 0);
        ASSERT_NE(font, 0u);
        for (const char* pair : {"AV", "AA", "To", "x ", "1."}) {
            int32_t advance = 0;
            ASSERT_TRUE(fonts->PairAdvance(font, pair[0], pair[1], &advance));
            EXPECT_EQ(advance, ReferenceAdvance(ref, pair[0], pair[1]) * 100) << pair;
        }
        EXPECT_TRUE(fonts->ReleaseFont(font));
    }
}

// A run of Latin letters measures as its pairs do one by one, the last
// character against nothing: kerned pairs, repeated characters, one the
// face has no glyph for. A character of two codes carries its whole
// advance on the first.
TEST_F(FontLibraryTest, RunAdvancesOfLatinTextAreThePairAdvancesInTurn) {
    const svgf::HostHandle font = fonts->CreateFont(kSans, 0, 254000, 0);
    ASSERT_NE(font, 0u);
    const std::u16string text = u"AVATAR Wave \u00e9\u20ac\U0001F600 To. AV";
    std::vector<int32_t> run(text.size(), -1);
    ASSERT_TRUE(
        fonts->RunAdvances(font, reinterpret_cast<const uint16_t*>(text.data()), text.size(), run.data()));
    const size_t surrogate = text.find(u'\xD83D');
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == surrogate || i == surrogate + 1) continue;
        int32_t pair = 0;
        ASSERT_TRUE(fonts->PairAdvance(font, text[i], i + 1 < text.size() ? text[i + 1] : 0, &pair));
        EXPECT_EQ(run[i], pair) << i;
    }
    EXPECT_GT(run[surrogate], 0);
    EXPECT_EQ(run[surrogate + 1], 0);
    EXPECT_FALSE(fonts->RunAdvances(font + 1000, reinterpret_cast<const uint16_t*>(text.data()), text.size(),
                                    run.data()));
    fonts->ReleaseFont(font);
}

// The run is shaped as a whole: Arabic letters measure in their joined
// forms, not each alone, and a ligature's advance falls on its first
// letter (DejaVu Sans joins f and i).
TEST_F(FontLibraryTest, RunsAreShapedWithTheFontsOwnTables) {
    const auto advances = [&](const std::u16string& text) {
        const svgf::HostHandle font = fonts->CreateFont(kSans, 0, kExactSize, 0);
        std::vector<int32_t> out(text.size(), 0);
        EXPECT_TRUE(
            fonts->RunAdvances(font, reinterpret_cast<const uint16_t*>(text.data()), text.size(), out.data()));
        fonts->ReleaseFont(font);
        return out;
    };
    // Beh joined on both sides is narrower than beh alone.
    const std::vector<int32_t> joined = advances(u"\u0628\u0628\u0628");
    const std::vector<int32_t> alone = advances(u"\u0628");
    EXPECT_LT(joined[1], alone[0]);
    const std::vector<int32_t> ligature = advances(u"fi");
    EXPECT_GT(ligature[0], advances(u"f")[0]);
    EXPECT_EQ(ligature[1], 0);
    EXPECT_EQ(fonts->Counts().LiveFonts(), 0u);
}

// A line is shaped as a renderer itemizes it: each stretch of one script
// alone (Arabic in a Latin line joins, Latin in an Arabic line kerns), and
// characters the family lacks in the installed face that has them (DejaVu
// Serif has no Hebrew; DejaVu Sans, which fontconfig ranks after it, has).
TEST_F(FontLibraryTest, LinesAreMeasuredInItemsOfOneScriptAndFace) {
    const auto advances = [&](int32_t id, const std::u16string& text) {
        const svgf::HostHandle font = fonts->CreateFont(id, 0, kExactSize, 0);
        std::vector<int32_t> out(text.size(), 0);
        EXPECT_TRUE(
            fonts->RunAdvances(font, reinterpret_cast<const uint16_t*>(text.data()), text.size(), out.data()));
        fonts->ReleaseFont(font);
        return out;
    };
    const auto part = [](const std::vector<int32_t>& all, size_t from, size_t count) {
        return std::vector<int32_t>(all.begin() + static_cast<ptrdiff_t>(from),
                                    all.begin() + static_cast<ptrdiff_t>(from + count));
    };
    const std::u16string arabic = u"\u0628\u0628\u0628";
    EXPECT_EQ(part(advances(kSans, u"ab " + arabic + u" cd"), 3, 3), advances(kSans, arabic));
    EXPECT_EQ(part(advances(kSans, arabic + u" AVA"), 4, 3), advances(kSans, u"AVA"));
    const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
    const std::vector<int32_t> serif = advances(kSerif, u"x " + hebrew + u" y");
    EXPECT_EQ(part(serif, 2, 4), advances(kSans, hebrew));
    EXPECT_EQ(part(serif, 0, 2), part(advances(kSerif, u"x y"), 0, 2));
    EXPECT_EQ(fonts->Counts().LiveFonts(), 0u);
}

// Each code's advance of the line shaped whole by HarfBuzz over the face,
// in font units.
std::vector<int32_t> ShapedWhole(const ReferenceFace& ref, const std::u16string& line) {
    hb_face_t* face = hb_ft_face_create_referenced(ref.get());
    hb_font_t* font = hb_font_create(face);
    hb_font_set_scale(font, ref->units_per_EM, ref->units_per_EM);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(line.data()), static_cast<int>(line.size()), 0,
                        static_cast<int>(line.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<int32_t> out(line.size(), 0);
    for (unsigned int g = 0; g < count; ++g) out[info[g].cluster] += position[g].x_advance;
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    return out;
}

// Words shape alone where the face's shaping never involves the blank
// (they are kept and measured again from what was kept): a long line of
// repeated words, ligatures and kerned pairs among them, measures as the
// line shaped whole does.
TEST_F(FontLibraryTest, RepeatedWordsMeasureAsInTheWholeLine) {
    const svgf::HostHandle font = fonts->CreateFont(kSans, 0, kExactSize, 0);
    std::u16string line;
    for (int i = 0; i < 200; ++i) line += u"AVATAR Toward WAVY  fly. " + std::u16string(i % 7, u'x') + u" ";
    std::vector<int32_t> out(line.size(), 0);
    ASSERT_TRUE(fonts->RunAdvances(font, reinterpret_cast<const uint16_t*>(line.data()), line.size(), out.data()));
    const std::vector<int32_t> whole = ShapedWhole(ReferenceFace(ResolveOrFail(kSans)), line);
    for (int32_t& advance : out) advance /= 100;
    EXPECT_EQ(out, whole);
    fonts->ReleaseFont(font);
}

TEST_F(FontLibraryTest, AKernedPairComesCloserAndSizesRoundHalfAwayFromZero) {
    ReferenceFace ref(ResolveOrFail(kSans));
    FT_Fixed widthA = 0;
    ASSERT_EQ(FT_Get_Advance(ref.get(), FT_Get_Char_Index(ref.get(), 'A'), FT_LOAD_NO_SCALE, &widthA), 0);
    ASSERT_EQ(widthA, 1401);  // DejaVu Sans, 2048 units per em
    ASSERT_LT(ReferenceAdvance(ref, 'A', 'V'), widthA) << "DejaVu Sans kerns A V";

    const FontRequest exact{kSans, 0, kExactSize};
    EXPECT_LT(fonts->PairAdvance(exact, 'A', 'V').value(), widthA * 100);
    // At one inch the scaled advance is rounded half away from zero.
    const FontRequest inch{kSans, 0, 254000};
    const double av = ReferenceAdvance(ref, 'A', 'V') * 254000.0 / 2048;
    EXPECT_EQ(fonts->PairAdvance(inch, 'A', 'V'), static_cast<int32_t>(std::floor(av + 0.5)));
    // The handle form and the handle-free form agree.
    const svgf::HostHandle font = fonts->CreateFont(kSans, 0, 254000, 0);
    int32_t viaHandle = 0;
    ASSERT_TRUE(fonts->PairAdvance(font, 'A', 'V', &viaHandle));
    EXPECT_EQ(fonts->PairAdvance(inch, 'A', 'V'), viaHandle);
    fonts->ReleaseFont(font);
}

TEST_F(FontLibraryTest, WindowsQuoteCodesMeasureAsTheirCurlyQuotes) {
    ReferenceFace ref(ResolveOrFail(kSans));
    FT_Fixed curly = 0;
    ASSERT_EQ(FT_Get_Advance(ref.get(), FT_Get_Char_Index(ref.get(), 0x201C), FT_LOAD_NO_SCALE, &curly), 0);
    EXPECT_EQ(fonts->PairAdvance(FontRequest{kSans, 0, kExactSize}, 0x93, ' '), curly * 100);
}

// A run's glyphs come in the order a left-to-right line shows them, by the
// Unicode bidirectional algorithm: a Hebrew word between Latin ones right to
// left in its place, its trailing blank at the line's level; numbers in an
// Arabic run left to right (by script alone they would run backwards).
TEST_F(FontLibraryTest, RunGlyphsComeInTheOrderTheLineShowsThem) {
    const svgf::HostHandle font = fonts->CreateFont(kSans, 0, kExactSize, 0);
    ASSERT_NE(font, 0u);
    const struct {
        std::u16string text;
        std::vector<size_t> characters;  // of each glyph, left to right
    } cases[] = {
        {u"ab \u05E9\u05DC\u05D5\u05DD cd", {0, 1, 2, 6, 5, 4, 3, 7, 8, 9}},
        {u"\u0627\u0628 12", {3, 4, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        std::vector<size_t> characters;
        double pen = -1;
        ASSERT_TRUE(fonts->RunGlyphs(font, reinterpret_cast<const uint16_t*>(c.text.data()), c.text.size(),
                                     [&](size_t character, FontLibrary::GlyphOffset at, svgf::HostOutline&) {
                                         characters.push_back(character);
                                         EXPECT_GE(at.x, pen) << character;
                                         pen = at.x;
                                         return true;
                                     }));
        EXPECT_EQ(characters, c.characters);
    }
    fonts->ReleaseFont(font);
}

// What the outline of a TrueType contour must come to, counted from the
// raw point tags: every segment end is a node, a quadratic one brings two
// controls, and the segment back to the start is the move itself, written
// out only when it is a curve.
struct ExpectedCounts {
    size_t nodes = 0, moves = 0, curves = 0;
};
ExpectedCounts CountFromTags(const FT_Outline& o) {
    ExpectedCounts c;
    int first = 0;
    for (int k = 0; k < o.n_contours; ++k) {
        const int last = o.contours[k];
        const int n = last - first + 1;
        auto on = [&](int i) { return FT_CURVE_TAG(o.tags[first + (i + n) % n]) == FT_CURVE_TAG_ON; };
        EXPECT_TRUE(on(0)) << "test expects contours to start on the curve";
        size_t lines = 0, quads = 0;
        for (int i = 1; i <= n; ++i) {             // segment ends, the start reached again last
            const bool end = on(i) || !on(i - 1);  // on-curve, or implied between two controls
            if (!end) continue;
            if (on(i - 1)) {
                ++lines;
            } else {
                ++quads;
            }
        }
        const bool closingIsLine = on(n - 1);
        c.nodes += 1 + lines + 3 * quads - (closingIsLine ? 1 : 0);
        c.moves += 1;
        c.curves += quads;
        first = last + 1;
    }
    return c;
}

TEST_F(FontLibraryTest, GlyphOutlinesMatchTheFontsContoursAndBox) {
    ReferenceFace ref(ResolveOrFail(kSerif));
    const svgf::HostHandle font = fonts->CreateFont(kSerif, 0, kExactSize, 0);
    ASSERT_NE(font, 0u);
    for (char32_t ch : {U'O', U'L', U'g', U'&', U'B'}) {
        SCOPED_TRACE(static_cast<char>(ch));
        ref.Load(ch);
        const FT_Outline& reference = ref->glyph->outline;
        const ExpectedCounts expected = CountFromTags(reference);
        FT_BBox exact{}, control{};
        ASSERT_EQ(FT_Outline_Get_BBox(const_cast<FT_Outline*>(&reference), &exact), 0);
        FT_Outline_Get_CBox(&reference, &control);

        svgf::HostHandle glyph = 0;
        svgf::HostOutline* outline = nullptr;
        ASSERT_TRUE(fonts->GlyphOutline(font, ch, &glyph, &outline));
        ASSERT_NE(glyph, 0u);
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->nodeCount, expected.nodes);

        const svgf::HostPoint* p = svgf::OutlinePoints(outline);
        const uint8_t* t = svgf::OutlineTypes(outline);
        size_t moves = 0, curves = 0;
        int32_t left = INT32_MAX, bottom = INT32_MAX, right = INT32_MIN, top = INT32_MIN;
        for (size_t i = 0; i < outline->nodeCount; ++i) {
            const uint8_t role = t[i] & node::kRoleMask;
            moves += role == node::kMove;
            curves += role == node::kCurveEnd;
            if (role == node::kCurveEnd) {
                ASSERT_GE(i, 2u);
                EXPECT_EQ(t[i - 1] & node::kRoleMask, node::kControl);
                EXPECT_EQ(t[i - 2] & node::kRoleMask, node::kControl);
            }
            // Each contour ends with the close bit, right before the next move.
            const bool lastOfContour =
                i + 1 == outline->nodeCount || (t[i + 1] & node::kRoleMask) == node::kMove;
            EXPECT_EQ((t[i] & node::kClose) != 0, lastOfContour) << "node " << i;
            // Every node, control or not, stays inside the font's control box.
            EXPECT_GE(p[i].x, control.xMin * 100);
            EXPECT_LE(p[i].x, control.xMax * 100);
            EXPECT_GE(p[i].y, control.yMin * 100);
            EXPECT_LE(p[i].y, control.yMax * 100);
            if (role != node::kControl) {
                left = std::min(left, p[i].x);
                right = std::max(right, p[i].x);
                bottom = std::min(bottom, p[i].y);
                top = std::max(top, p[i].y);
            }
        }
        EXPECT_EQ(moves, expected.moves);
        EXPECT_EQ(curves, expected.curves);
        // The font puts points on its extremes, so the nodes span the exact box.
        EXPECT_EQ(left, exact.xMin * 100);
        EXPECT_EQ(right, exact.xMax * 100);
        EXPECT_EQ(bottom, exact.yMin * 100);
        EXPECT_EQ(top, exact.yMax * 100);

        EXPECT_TRUE(fonts->ReleaseGlyphOutline(glyph));
        EXPECT_TRUE(fonts->ReleaseGlyph(glyph));
    }
    fonts->ReleaseFont(font);
    EXPECT_TRUE(fonts->Counts().Balanced());
}

TEST_F(FontLibraryTest, BlankAndMissingGlyphs) {
    const svgf::HostHandle font = fonts->CreateFont(kSans, 0, 254000, 0);
    svgf::HostHandle glyph = 7;
    svgf::HostOutline* outline = nullptr;
    // A space has a glyph with nothing to draw.
    ASSERT_TRUE(fonts->GlyphOutline(font, ' ', &glyph, &outline));
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->nodeCount, 0);
    EXPECT_TRUE(fonts->ReleaseGlyphOutline(glyph));
    EXPECT_TRUE(fonts->ReleaseGlyph(glyph));
    // A private-use code DejaVu has no glyph for: no handle, no outline.
    glyph = 7;
    EXPECT_FALSE(fonts->GlyphOutline(font, 0xF8FF, &glyph, &outline));
    EXPECT_EQ(glyph, 0u);
    EXPECT_EQ(outline, nullptr);
    fonts->ReleaseFont(font);
    EXPECT_TRUE(fonts->Counts().Balanced());
}

TEST_F(FontLibraryTest, OutlinesScaleWithTheSizeAndIgnoreTheRotation) {
    const svgf::HostHandle small = fonts->CreateFont(kSans, 0, kExactSize, 0);
    const svgf::HostHandle turned = fonts->CreateFont(kSans, 0, kExactSize, 45 * 1000000);
    const svgf::HostHandle large = fonts->CreateFont(kSans, 0, 2 * kExactSize, 0);
    svgf::HostHandle g[3];
    svgf::HostOutline* o[3];
    ASSERT_TRUE(fonts->GlyphOutline(small, 'L', &g[0], &o[0]));
    ASSERT_TRUE(fonts->GlyphOutline(turned, 'L', &g[1], &o[1]));
    ASSERT_TRUE(fonts->GlyphOutline(large, 'L', &g[2], &o[2]));
    ASSERT_EQ(o[0]->nodeCount, o[1]->nodeCount);
    ASSERT_EQ(o[0]->nodeCount, o[2]->nodeCount);
    for (size_t i = 0; i < o[0]->nodeCount; ++i) {
        const svgf::HostPoint a = svgf::OutlinePoints(o[0])[i];
        const svgf::HostPoint b = svgf::OutlinePoints(o[1])[i];
        const svgf::HostPoint c = svgf::OutlinePoints(o[2])[i];
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(2 * a.x, c.x);
        EXPECT_EQ(2 * a.y, c.y);
    }
    for (auto h : g) {
        fonts->ReleaseGlyphOutline(h);
        fonts->ReleaseGlyph(h);
    }
    for (auto h : {small, turned, large}) fonts->ReleaseFont(h);
}

TEST_F(FontLibraryTest, ReleasesAreCountedAndBalanceOnlyWhenComplete) {
    const svgf::HostHandle a = fonts->CreateFont(kSans, 0, 254000, 0);
    const svgf::HostHandle b = fonts->CreateFont(kSerif, 0, 254000, 0);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    svgf::HostHandle g1 = 0, g2 = 0;
    svgf::HostOutline* o = nullptr;
    ASSERT_TRUE(fonts->GlyphOutline(a, 'x', &g1, &o));
    ASSERT_TRUE(fonts->GlyphOutline(a, 'x', &g2, &o));
    EXPECT_NE(g1, g2);
    EXPECT_NE(g1, a);
    EXPECT_EQ(fonts->Counts().LiveFonts(), 2u);
    EXPECT_EQ(fonts->Counts().LiveGlyphs(), 2u);

    // A font handle is not a glyph handle, and the other way round.
    EXPECT_FALSE(fonts->ReleaseGlyph(a));
    EXPECT_FALSE(fonts->ReleaseFont(g1));

    EXPECT_TRUE(fonts->ReleaseGlyphOutline(g1));
    EXPECT_FALSE(fonts->ReleaseGlyphOutline(g1));  // twice
    EXPECT_TRUE(fonts->ReleaseGlyph(g1));
    EXPECT_FALSE(fonts->ReleaseGlyph(g1));
    EXPECT_FALSE(fonts->ReleaseGlyphOutline(g1));  // after the handle went

    // Skipping the first step still frees the glyph, but the counts show it.
    EXPECT_TRUE(fonts->ReleaseGlyph(g2));
    EXPECT_TRUE(fonts->ReleaseFont(a));
    EXPECT_FALSE(fonts->ReleaseFont(a));
    EXPECT_TRUE(fonts->ReleaseFont(b));

    const HandleCounts c = fonts->Counts();
    EXPECT_EQ(c.fontsCreated, 2u);
    EXPECT_EQ(c.fontsReleased, 2u);
    EXPECT_EQ(c.glyphsCreated, 2u);
    EXPECT_EQ(c.glyphOutlinesReleased, 1u);
    EXPECT_EQ(c.glyphsReleased, 2u);
    EXPECT_FALSE(c.Balanced());
}

TEST_F(FontLibraryTest, BadArgumentsAnswerFailureAndChangeNothing) {
    EXPECT_EQ(fonts->CreateFont(kUnknownId, 0, 254000, 0), 0u);
    for (int32_t size : {0, -1, kMaxFontSize + 1, INT32_MIN})
        EXPECT_EQ(fonts->CreateFont(kSans, 0, size, 0), 0u);
    EXPECT_NE(fonts->CreateFont(kSans, 0, kMaxFontSize, 0), 0u);

    int32_t advance = 12345;
    EXPECT_FALSE(fonts->PairAdvance(svgf::HostHandle{0}, 'A', 'V', &advance));
    EXPECT_FALSE(fonts->PairAdvance(svgf::HostHandle{4242}, 'A', 'V', &advance));
    EXPECT_EQ(advance, 12345);
    const svgf::HostHandle font = fonts->CreateFont(kSans, 0, 254000, 0);
    EXPECT_FALSE(fonts->PairAdvance(font, 'A', 'V', nullptr));
    EXPECT_FALSE(fonts->PairAdvance(FontRequest{kUnknownId, 0, 254000}, 'A', 'V'));
    EXPECT_FALSE(fonts->PairAdvance(FontRequest{kSans, 0, 0}, 'A', 'V'));

    svgf::HostHandle glyph = 0;
    svgf::HostOutline* outline = nullptr;
    EXPECT_FALSE(fonts->GlyphOutline(4242, 'A', &glyph, &outline));
    EXPECT_FALSE(fonts->GlyphOutline(font, 'A', nullptr, &outline));
    EXPECT_FALSE(fonts->GlyphOutline(font, 'A', &glyph, nullptr));
    EXPECT_FALSE(fonts->ReleaseGlyphOutline(0));
    EXPECT_FALSE(fonts->ReleaseGlyph(0));
    EXPECT_FALSE(fonts->ReleaseFont(0));

    // The failed calls made no handles; the two good fonts are the only ones.
    EXPECT_EQ(fonts->Counts().fontsCreated, 2u);
    EXPECT_EQ(fonts->Counts().glyphsCreated, 0u);
}

}  // namespace
}  // namespace host::media

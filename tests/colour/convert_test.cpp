// Single-colour conversion: the dispatcher's rules by target and source, the
// shortcuts that need no row conversion, references and their failures, and
// the one-step converters' arithmetic.
#include "colour/convert.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "colour_fixtures.h"

namespace colour {
namespace {

using testing::ColourTest;
using testing::RecordingManagedPath;

// Builds a record of the given model whose channel bytes, taken in order, start at byte 8 and fill
// consecutive bytes. For example, Bytes({95, 100, 108}, kModelXYZ) puts 95, 100 and 108 at bytes
// 8, 9 and 10.
ColorRecord Bytes(std::initializer_list<int> channels, std::uint16_t model) {
    ColorRecord c;
    // BeginResult sets the model before the channels are written, so the channel writes below are
    // not overwritten by it.
    c.BeginResult(model);
    int at = 8;
    // Each int is narrowed to a byte, so a value above 255 would keep only its low byte; every
    // table entry stays in 0..255.
    for (int v : channels) c.At(at++) = static_cast<std::uint8_t>(v);
    return c;
}

// One row of the table: a gtest name, the source record, the target model number and the whole
// record the conversion must produce.
struct ConversionRow {
    const char* name;
    ColorRecord in;
    int target;
    ColorRecord expected;
};

// Parameterised over ConversionRow, so each table row runs as its own named test.
class Conversions : public ::testing::TestWithParam<ConversionRow> {};

TEST_P(Conversions, GiveTheRecord) {
    const ConversionRow& row = GetParam();
    ColorRecord out;
    // Fills the output with 0xEE first, so any byte the conversion leaves unwritten makes the
    // whole-record comparison below fail.
    std::memset(out.bytes, 0xEE, sizeof out.bytes);
    EXPECT_TRUE(ClrConvertColor(&out, row.target, &row.in));
    // The failure message prints the model and bytes 8 to 11, which hold the first four channels
    // for these models.
    EXPECT_EQ(out, row.expected) << "model " << out.Model() << " bytes " << int(out.At(8)) << ","
                                 << int(out.At(9)) << "," << int(out.At(10)) << "," << int(out.At(11));
}

// White and the model-0 record, black and white, grey, CMYK in both forms,
// Lab in both layouts, XYZ scaled, registration, the 16-bit forms.
INSTANTIATE_TEST_SUITE_P(
    Table, Conversions,
    ::testing::Values(
        ConversionRow{"NoColourIsWhite", ColorRecord{}, kModelRGB, ColorRecord::RGB(255, 255, 255)},
        ConversionRow{"NoColourIsWhite48", ColorRecord{}, kModelRGB48,
                      ColorRecord::RGB48(65535, 65535, 65535)},
        ConversionRow{"Grey128IsWhite", ColorRecord::Grey(128), kModelBlackWhite, ColorRecord::BW(1)},
        ConversionRow{"Grey127IsBlack", ColorRecord::Grey(127), kModelBlackWhite, ColorRecord::BW(0)},
        ConversionRow{"RGBToBWThroughGrey", ColorRecord::RGB(200, 200, 200), kModelBlackWhite,
                      ColorRecord::BW(1)},
        ConversionRow{"RGBToGrey", ColorRecord::RGB(255, 0, 0), kModelGrey, ColorRecord::Grey(76)},
        ConversionRow{"RGBToGrey16", ColorRecord::RGB(255, 255, 255), kModelGrey16,
                      ColorRecord::Grey16Level(65280)},
        ConversionRow{"Grey16ToRGBNarrows", ColorRecord::Grey16Level(0x80FF), kModelRGB,
                      ColorRecord::RGB(0x80, 0x80, 0x80)},
        ConversionRow{"RGBToRGB48Widens", ColorRecord::RGB(0x80, 1, 0), kModelRGB48,
                      ColorRecord::RGB48(0x8080, 0x0101, 0)},
        ConversionRow{"WhiteNeedsNoInk", ColorRecord::RGB(255, 255, 255), kModelCMYK,
                      ColorRecord::CMYK(kModelCMYK, 0, 0, 0, 0)},
        ConversionRow{"WhiteNeedsNoInk48", ColorRecord::RGB48(65535, 65535, 65535), kModelCMYK2,
                      ColorRecord::CMYK(kModelCMYK2, 0, 0, 0, 0)},
        ConversionRow{"PaperWhiteNeedsNoInk", ColorRecord::LabOffset(255, 128, 128), kModelCMYK,
                      ColorRecord::CMYK(kModelCMYK, 0, 0, 0, 0)},
        ConversionRow{"GreyIsBlackInk", ColorRecord::RGB(128, 128, 128), kModelCMYK,
                      ColorRecord::CMYK(kModelCMYK, 0, 0, 0, 127)},
        ConversionRow{"CMYKToPercent", ColorRecord::CMYK(kModelCMYK, 255, 128, 1, 0), kModelCMYKPercent,
                      ColorRecord::CMYK(kModelCMYKPercent, 100, 50, 0, 0)},
        ConversionRow{"PercentToCMYK", ColorRecord::CMYK(kModelCMYKPercent, 100, 50, 1, 0), kModelCMYK,
                      ColorRecord::CMYK(kModelCMYK, 255, 128, 3, 0)},
        ConversionRow{"CyanToRGB", ColorRecord::CMYK(kModelCMYK, 100, 0, 0, 0), kModelRGB,
                      ColorRecord::RGB(155, 255, 255)},
        ConversionRow{"BlackToRGB", ColorRecord::CMYK(kModelCMYK2, 0, 0, 0, 255), kModelRGB,
                      ColorRecord::RGB(0, 0, 0)},
        ConversionRow{"RegistrationToRGB", ColorRecord::CMYK(kModelRegistration, 100, 100, 100, 100),
                      kModelRGB, ColorRecord::RGB(0, 0, 0)},
        ConversionRow{"AnythingToRegistration", ColorRecord::HSB(10, 20, 30), kModelRegistration,
                      ColorRecord::CMYK(kModelRegistration, 100, 100, 100, 100)},
        ConversionRow{"RegistrationToPercent", ColorRecord::CMYK(kModelRegistration, 1, 2, 3, 4),
                      kModelCMYKPercent, ColorRecord::CMYK(kModelCMYKPercent, 100, 100, 100, 100)},
        ConversionRow{"CMYToRGB", ColorRecord::CMYK(kModelCMY, 255, 0, 10, 0), kModelRGB,
                      ColorRecord::RGB(0, 255, 245)},
        ConversionRow{"LabWhiteTruncates", ColorRecord::LabOffset(255, 128, 128), kModelRGB,
                      ColorRecord::RGB(254, 255, 254)},
        ConversionRow{"SignedLabWhiteTruncates", ColorRecord::Lab(255, 0, 0), kModelRGB,
                      ColorRecord::RGB(254, 255, 254)},
        ConversionRow{"LabLayouts", ColorRecord::Lab(50, -1, 127), kModelLabOffset,
                      ColorRecord::LabOffset(50, 127, 255)},
        ConversionRow{"LabWhiteToXYZ", ColorRecord::Lab(255, 0, 0), kModelXYZ,
                      Bytes({95, 100, 108}, kModelXYZ)},
        ConversionRow{"BlackToXYZ", ColorRecord::RGB(0, 0, 0), kModelXYZ, Bytes({0, 0, 0}, kModelXYZ)},
        ConversionRow{"RGBToCMY", ColorRecord::RGB(255, 0, 10), kModelCMY,
                      ColorRecord::CMYK(kModelCMY, 0, 255, 245, 0)},
        ConversionRow{"GreyToHSBThroughRGB", ColorRecord::Grey(90), kModelHSB, ColorRecord::HSB(0, 0, 90)},
        ConversionRow{"RedToHLS", ColorRecord::RGB(255, 0, 0), kModelHLS, ColorRecord::HLS(0, 127, 255)},
        ConversionRow{"RGBToHLS", ColorRecord::RGB(15, 238, 204), kModelHLS, ColorRecord::HLS(170, 126, 224)},
        ConversionRow{"HLSToRGB", ColorRecord::HLS(170, 126, 224), kModelRGB, ColorRecord::RGB(16, 236, 199)},
        ConversionRow{"HLSGreyToRGB48", ColorRecord::HLS(33, 0x80, 0), kModelRGB48,
                      ColorRecord::RGB48(0x8080, 0x8080, 0x8080)},
        ConversionRow{"GreyToYIQ", ColorRecord::RGB(100, 100, 100), kModelYIQ,
                      ColorRecord::YIQ(100, 100, 100)}),
    [](const ::testing::TestParamInfo<ConversionRow>& info) { return std::string(info.param.name); });

TEST(Conversion, TargetsOutsideTheModelsAndUntouchedPairsLeaveTheOutput) {
    const ColorRecord in = ColorRecord::RGB(1, 2, 3);
    ColorRecord out = ColorRecord::Grey(77);
    const ColorRecord before = out;
    // Each target here must make the call return false and leave the output byte for byte as it
    // was, unlike the case below where the model drops to zero.
    for (int target : {0, 25, -1, 10, 13, 14, 15, 16, 21, 22}) {
        EXPECT_FALSE(ClrConvertColor(&out, target, &in)) << target;
        EXPECT_EQ(out, before) << target;
    }
    // XYZ has no rule to RGB: the target-5 row leaves the output alone.
    const ColorRecord xyz = Bytes({1, 2, 3}, kModelXYZ);
    // This source has a model, but there is no XYZ-to-RGB rule, so this pair also returns false
    // with the output unchanged.
    EXPECT_FALSE(ClrConvertColor(&out, kModelRGB, &xyz));
    EXPECT_EQ(out, before);
}

TEST(Conversion, ASourceWithoutARouteToRGBGivesModelZeroThroughRGB) {
    const ColorRecord xyz = Bytes({1, 2, 3}, kModelXYZ);
    ColorRecord out = ColorRecord::RGB(9, 9, 9);
    // Going to HSB needs RGB first; XYZ has no way to RGB, so the call fails, but unlike the pairs
    // above it writes the output as a plain model-zero record.
    EXPECT_FALSE(ClrConvertColor(&out, kModelHSB, &xyz));
    EXPECT_EQ(out.Model(), kModelNone);
    EXPECT_EQ(out.PaletteKind(), kPaletteKindPlain);
}

TEST(Conversion, CopiesKeepTheRecordAndMakeItPlain) {
    ColorRecord in = ColorRecord::HSB(200, 10, 20);
    in.SetPaletteKind(9);
    in.SetTint(44);
    ColorRecord out;
    // A same-model conversion copies the record, with its tint of 44 included.
    ASSERT_TRUE(ClrConvertColor(&out, kModelHSB, &in));
    // The only difference allowed between input and output is the palette kind, reset from 9 to
    // plain.
    in.SetPaletteKind(kPaletteKindPlain);
    EXPECT_EQ(out, in);
    // The output may be the input itself.
    ColorRecord same = ColorRecord::RGB(10, 20, 30);
    // Input and output point to the same record, so the conversion must read the source before
    // writing. Widening multiplies by 257, giving 10 to 2570.
    ASSERT_TRUE(ClrConvertColor(&same, kModelRGB48, &same));
    EXPECT_EQ(same, ColorRecord::RGB48(10 * 257, 20 * 257, 30 * 257));
}

// Uses ColourTest's fixture, whose messages collector counts the reports checked below.
class ReferenceConversion : public ColourTest {};

TEST_F(ReferenceConversion, ReferencesWithoutTheirTablesFail) {
    // No Hexachrome palette and no user-ink table: the references fail, and
    // the missing palette is reported once.
    const ColorRecord references[] = {
        ColorRecord::Reference(kModelHexachromeRef, 7, 100),
        Bytes({0, 0, 100}, kModelUserInkByName),
    };
    // Each reference is tried against two targets, four calls in all. Each must fail and leave a
    // model-zero output.
    for (const ColorRecord& in : references) {
        for (int target : {kModelRGB, kModelCMYK}) {
            ColorRecord out = ColorRecord::Grey(1);
            EXPECT_FALSE(ClrConvertColor(&out, target, &in)) << in.Model() << " to " << target;
            EXPECT_EQ(out.Model(), kModelNone) << in.Model() << " to " << target;
        }
    }
    // Four failing calls but only one message: the missing Hexachrome palette is reported once,
    // not per call.
    EXPECT_EQ(messages.entries.size(), 1u);
    // Tints need no table: a user ink at tint 50, a user palette colour at tint 0.
    ColorRecord tinted = ColorRecord::RGB(1, 2, 3);
    tinted.SetModel(kModelUserInkByColour);
    // Byte 11 holds the tint here. At 50 each channel moves halfway to 255, so 1, 2, 3 become 128,
    // 129, 129.
    tinted.At(11) = 50;
    ColorRecord out;
    ASSERT_TRUE(ClrConvertColor(&out, kModelRGB, &tinted));
    EXPECT_EQ(out, ColorRecord::RGB(128, 129, 129));
    ColorRecord palette = ColorRecord::RGB(1, 2, 3);
    // A user-ink palette kind with no tint set gives tint 0, which is pure white.
    palette.SetPaletteKind(kPaletteKindUserInk);
    ASSERT_TRUE(ClrConvertColor(&out, kModelRGB, &palette));
    EXPECT_EQ(out, ColorRecord::RGB(255, 255, 255));
}

class OneInk : public InkCatalogueSource {
  public:
    // Records the ink number asked for and answers with whatever colour the test last stored.
    bool InkColorByKind(int, std::uint16_t number, ColorRecord* out) override {
        asked = number;
        *out = colour;
        return true;
    }
    bool NearestInk(ColorRecord* out, const ColorRecord&) override {
        *out = ColorRecord::Reference(kModelInk, 3, 100);
        return true;
    }
    ColorRecord colour;
    // Stays -1 until the catalogue is asked, so the test can check which number was looked up.
    int asked = -1;
};

TEST_F(ReferenceConversion, CatalogueInksTakeTheirTint) {
    OneInk inks;
    // Installs the fake catalogue, so ink references resolve through OneInk instead of a real
    // table.
    ClrSetInkCatalogueSource(&inks);
    ColorRecord out;

    // An RGB ink moves towards white: 255 - 255·50/100.
    inks.colour = ColorRecord::RGB(0, 100, 255);
    const ColorRecord half = ColorRecord::Reference(kModelInk, 12, 50);
    ASSERT_TRUE(ClrConvertColor(&out, kModelRGB, &half));
    EXPECT_EQ(inks.asked, 12);
    // At tint 50 each channel moves halfway towards 255, rounded half up. 0 becomes 128, 100
    // becomes 178, and 255 stays 255.
    EXPECT_EQ(out, ColorRecord::RGB(128, 178, 255));

    // Other inks scale their four channels, never past 100.
    inks.colour = ColorRecord::CMYK(kModelCMYKPercent, 100, 60, 0, 10);
    const ColorRecord boosted = ColorRecord::Reference(kModelInk, 12, 150);
    ASSERT_TRUE(ClrConvertColor(&out, kModelCMYKPercent, &boosted));
    // Tint 150 scales each percentage by 1.5. 60 becomes 90 and 10 becomes 15, but 100 would be
    // 150 and is held at 100.
    EXPECT_EQ(out, ColorRecord::CMYK(kModelCMYKPercent, 100, 90, 0, 15));

    // An ink converted to an ink is left alone; RGB finds its nearest ink.
    ColorRecord untouched = ColorRecord::Grey(5);
    // Ink to ink returns false and does not touch the output, which keeps its Grey(5).
    EXPECT_FALSE(ClrConvertColor(&untouched, kModelInk, &half));
    EXPECT_EQ(untouched, ColorRecord::Grey(5));
    const ColorRecord grey = ColorRecord::Grey(5);
    // A non-ink source goes through RGB to NearestInk, whose fixed answer is ink 3 at tint 100.
    ASSERT_TRUE(ClrConvertColor(&out, kModelInk, &grey));
    EXPECT_EQ(out, ColorRecord::Reference(kModelInk, 3, 100));
}

// A user ink whose colour names the same user ink again.
class LoopingUserInks : public UserInkSource {
  public:
    // Always answers with its own input, so resolving the reference gives the same reference
    // again. Each call is counted.
    int FindUserInk(const ColorRecord& in, ColorRecord* out) override {
        ++calls;
        *out = in;
        return 1;
    }
    int UserInkToColor(const ColorRecord&, ColorRecord* out) override {
        // Reports no colour, so the loop cannot end through this method.
        out->BeginResult(kModelNone);
        return 0;
    }
    int calls = 0;
};

TEST_F(ReferenceConversion, AReferenceLoopEndsInFailure) {
    LoopingUserInks inks;
    ClrSetUserInkSource(&inks);
    const ColorRecord in = Bytes({0, 0, 100}, kModelUserInkByName);
    ColorRecord out;
    EXPECT_FALSE(ClrConvertColor(&out, kModelRGB, &in));
    EXPECT_EQ(out.Model(), kModelNone);
    // The call count stays below 20, so the resolution gives up after a bounded number of steps
    // instead of looping forever.
    EXPECT_LT(inks.calls, 20);
}

TEST_F(ReferenceConversion, AUserInkCarryingItsColourNeedsNoTable) {
    ColorRecord in = ColorRecord::RGB(10, 20, 30);
    in.SetModel(kModelUserInkByColour);
    // With this marker in the tint byte, the record's own RGB channels are the colour, and no
    // table is consulted.
    in.At(11) = kUserInkOwnColour;
    ColorRecord out;
    ASSERT_TRUE(ClrConvertColor(&out, kModelRGB, &in));
    EXPECT_EQ(out, ColorRecord::RGB(10, 20, 30));
}

TEST_F(ReferenceConversion, TintedSpotColoursPrintAsProcessTints) {
    ColorRecord spot = ColorRecord::CMYK(kModelCMYKPercent, 100, 40, 0, 200);
    // Spot kind 10 together with a tint selects the spotTint10 setting, which is off at first.
    spot.SetSpotKind(10);
    spot.SetTint(50);
    ColorRecord out;
    // With the setting off the record converts as it stands.
    ASSERT_TRUE(ClrConvertColor(&out, kModelCMYKPercent, &spot));
    // With the setting off, cyan stays at 100, so the tint of 50 was not applied.
    EXPECT_EQ(out.Cyan(), 100);
    ClrGetSettings().spotTint10 = 1;
    ASSERT_TRUE(ClrConvertColor(&out, kModelCMYKPercent, &spot));
    // With the setting on, every channel is halved by the tint of 50, black included: 200 becomes
    // 100.
    EXPECT_EQ(out, ColorRecord::CMYK(kModelCMYKPercent, 50, 20, 0, 100));
}

TEST_F(ReferenceConversion, PlainGreyMakesGreyBlackInkOnly) {
    const ColorRecord grey = ColorRecord::Grey(100);
    ColorRecord out;
    // With plainGrey on, grey 100 becomes black ink only, 255 - 100 = 155, with no cyan, magenta
    // or yellow.
    ClrGetSettings().plainGrey = 1;
    ASSERT_TRUE(ClrConvertColor(&out, kModelCMYK, &grey));
    EXPECT_EQ(out, ColorRecord::CMYK(kModelCMYK, 0, 0, 0, 155));
}

// The white shortcuts convert no row; other colours reach the managed path
// when colour management is on.
TEST_F(ReferenceConversion, WhiteNeverReachesTheRowConversions) {
    RecordingManagedPath path;
    // The fake managed path refuses every row, so conversions must fall back to the plain formula.
    path.answer = false;
    ClrSetManagedRowPath(&path);
    ClrGetSettings().colourManagement = 1;
    ColorRecord out;
    const ColorRecord white = ColorRecord::RGB(255, 255, 255);
    const ColorRecord paper = ColorRecord::Lab(255, 0, 0);
    ASSERT_TRUE(ClrConvertColor(&out, kModelCMYK, &white));
    ASSERT_TRUE(ClrConvertColor(&out, kModelCMYK, &paper));
    // The white RGB and paper-white Lab sources hit the no-ink shortcut before colour management
    // is consulted.
    EXPECT_TRUE(path.kinds.empty());
    const ColorRecord red = ColorRecord::RGB(255, 0, 0);
    ASSERT_TRUE(ClrConvertColor(&out, kModelCMYK, &red));
    // Red is handed to the managed path exactly once, recorded as kind 3, before that path
    // refuses.
    EXPECT_EQ(path.kinds, std::vector<int>{3});
    EXPECT_EQ(out, ColorRecord::CMYK(kModelCMYK, 0, 255, 255, 0));  // the plain formula after the refusal
}

TEST(OneStep, WrongModelsGiveModelZeroAndKeepTheChannels) {
    using Step = void (*)(ColorRecord*, const ColorRecord*);
    const Step steps[] = {ClrCMYKPercentToCMYK, ClrCMYKToCMYKPercent, ClrCMYToRGB,   ClrRGB48ToCMYK,
                          ClrGreyToBW,          ClrHLSToRGB,          ClrRGB48ToHLS, ClrYIQToRGB,
                          ClrLabToXYZ,          ClrLabOffsetToRGB,    ClrRGBToLab,   ClrHSBToRGB48,
                          ClrGrey16ToRGB48};
    // A palette-index record is a model that none of these one-step converters accepts.
    const ColorRecord wrong = Bytes({1, 2, 3, 4}, kModelPaletteIndex);
    for (Step step : steps) {
        ColorRecord out = ColorRecord::CMYK(kModelCMYK, 9, 8, 7, 6);
        out.SetTint(3);
        step(&out, &wrong);
        // Each step must only set the model to zero and keep the four channel bytes. The whole
        // record must match, not just the model.
        EXPECT_EQ(out, Bytes({9, 8, 7, 6}, kModelNone));
    }
}

TEST(OneStep, MulDivRoundsHalvesAwayFromZero) {
    struct Quotient {
        int a, b, c, expected;
    };
    // Each case is a*b/c with halves rounded away from zero. 50·255/100 = 127.5 gives 128, and
    // -127.5 gives -128. 1·255/100 = 2.55 gives 3. A zero divisor gives -1. 40000·40000/2 gives
    // 800000000.
    for (const Quotient& r :
         {Quotient{50, 255, 100, 128}, Quotient{1, 255, 100, 3}, Quotient{128, 100, 255, 50},
          Quotient{1, 100, 255, 0}, Quotient{-50, 255, 100, -128}, Quotient{7, 3, 0, -1},
          Quotient{40000, 40000, 2, 800000000}}) {
        EXPECT_EQ(ClrMulDiv(r.a, r.b, r.c), r.expected) << r.a << "*" << r.b << "/" << r.c;
    }
    // A percentage above 100 saturates instead of wrapping.
    ColorRecord out;
    const ColorRecord over = ColorRecord::CMYK(kModelCMYKPercent, 120, 0, 0, 0);
    // 120% of 255 would be 306, which does not fit a byte, so the channel is held at 255.
    ClrCMYKPercentToCMYK(&out, &over);
    EXPECT_EQ(out.Cyan(), 255);
}

// Round trips through the 16-bit hue models and YIQ stay close to where they
// started, over a grid of colours (the 8-bit HLS rule itself loses up to 5,
// as (15, 238, 204) in the table shows).
TEST(OneStep, RoundTripsStayClose) {
    int worstHsb48 = 0, worstHls48 = 0, worstYiq = 0;
    // The steps 15, 17 and 51 sample a grid over 0..255 that includes both 0 and 255 on every
    // channel.
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 51) {
                const ColorRecord rgb = ColorRecord::RGB(r, g, b);
                // The distance is the largest single-channel error, not a sum of errors.
                const auto distance = [&](const ColorRecord& back) {
                    return std::max(
                        {std::abs(back.Red() - r), std::abs(back.Green() - g), std::abs(back.Blue() - b)});
                };
                ColorRecord mid, back, rgb48, back48;
                // The hue models here are the 16-bit ones, so each round trip widens first and
                // narrows back at the end.
                ClrRGBToRGB48(&rgb48, &rgb);
                ClrRGB48ToHSB(&mid, &rgb48);
                ClrHSBToRGB48(&back48, &mid);
                ClrRGB48ToRGB(&back, &back48);
                worstHsb48 = std::max(worstHsb48, distance(back));

                ClrRGB48ToHLS(&mid, &rgb48);
                ClrHLSToRGB48(&back48, &mid);
                ClrRGB48ToRGB(&back, &back48);
                worstHls48 = std::max(worstHls48, distance(back));

                ClrRGBToYIQ(&mid, &rgb);
                ClrYIQToRGB(&back, &mid);
                worstYiq = std::max(worstYiq, distance(back));
            }
        }
    }
    // HSB stays within 4, HLS within 5 and YIQ within 4 of the starting colour on every grid
    // point.
    EXPECT_LE(worstHsb48, 4);
    EXPECT_LE(worstHls48, 5);
    EXPECT_LE(worstYiq, 4);
}

}  // namespace
}  // namespace colour

// Attribute values: lengths and their unit suffixes, view boxes, transform
// lists in written order, opacities and stop offsets, colours, the name
// tables, and numbers read the same whatever the process's locale.
#include <gtest/gtest.h>

#include <locale.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "comma_locale.h"
#include "svgimport/names.h"
#include "svgimport/values.h"

namespace SVG {
namespace {

// One length row: the text, the expected value and unit kind, and the count of characters
// ScanLength must report read.
struct LengthRow {
    const char* text;
    double value;
    int32_t kind;
    size_t consumed;
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to name a failing row.
// Printing the text alone keeps the message readable instead of a byte dump.
void PrintTo(const LengthRow& row, std::ostream* out) {
    *out << '"' << row.text << '"';
}

class Lengths : public ::testing::TestWithParam<LengthRow> {};

TEST_P(Lengths, ReadTheNumberAndItsUnit) {
    const LengthRow row = GetParam();
    // consumed starts at 99, so the rows that expect 0 show that ScanLength writes the count even
    // when it reads no number.
    size_t consumed = 99;
    const WLength length = ScanLength(row.text, &consumed);
    EXPECT_EQ(length.kind, row.kind);
    EXPECT_DOUBLE_EQ(length.value, row.value);
    EXPECT_EQ(consumed, row.consumed);
    // ParseLength must give the same WLength that ScanLength does, value and kind alike.
    EXPECT_EQ(ParseLength(row.text), length);
}

INSTANTIATE_TEST_SUITE_P(
    Units, Lengths,
    ::testing::Values(LengthRow{"12.5mm", 12.5, unit::kMm, 6}, LengthRow{"1in", 1, unit::kIn, 3},
                      LengthRow{"2px", 2, unit::kPx, 3}, LengthRow{"3pt", 3, unit::kPt, 3},
                      LengthRow{"50%", 50, unit::kPercent, 3}, LengthRow{"4cm", 4, unit::kCm, 3},
                      LengthRow{"1.5em", 1.5, unit::kEm, 5}, LengthRow{"2ex", 2, unit::kEx, 3},
                      LengthRow{"3pc", 3, unit::kPc, 3}, LengthRow{"3px2", 3, unit::kPx, 3},
                      // "pq" and a lone "e" make no unit; "i", "m", "c" alone are user units.
                      LengthRow{"3pq", 3, unit::kNone, 1}, LengthRow{"3e", 3, unit::kNone, 1},
                      LengthRow{"3ix", 3, unit::kUser, 1}, LengthRow{"3m", 3, unit::kUser, 1},
                      LengthRow{"3c", 3, unit::kUser, 1}, LengthRow{"7", 7, unit::kUser, 1},
                      LengthRow{"7 mm", 7, unit::kUser, 1},
                      // Exponents need their digits: "5em" is five em, "1e2" a hundred.
                      LengthRow{"5em", 5, unit::kEm, 3}, LengthRow{"1e2", 100, unit::kUser, 3},
                      LengthRow{"1E+1px", 10, unit::kPx, 6}, LengthRow{"2.5e-1", 0.25, unit::kUser, 6},
                      LengthRow{" \t+.5in", 0.5, unit::kIn, 7}, LengthRow{"-3.", -3, unit::kUser, 3},
                      // Single precision, as the attribute reader holds numbers.
                      LengthRow{"0.1", static_cast<double>(0.1f), unit::kUser, 3},
                      LengthRow{"1e99", static_cast<double>(3.40282347e38f), unit::kUser, 4},
                      LengthRow{"1e-99", 0, unit::kUser, 5},
                      // No number: nothing read.
                      LengthRow{"", 0, unit::kNone, 0}, LengthRow{"mm", 0, unit::kNone, 0},
                      LengthRow{"-", 0, unit::kNone, 0}, LengthRow{".", 0, unit::kNone, 0},
                      LengthRow{"inf", 0, unit::kNone, 0}, LengthRow{"nan", 0, unit::kNone, 0}));

TEST(NumberList, TakesBlanksAndCommasAndOnlyPlainNumbers) {
    // Blanks, commas or both separate the numbers, blanks and a newline may surround them, and a
    // fifth number leaves the first four as read.
    for (const char* text : {"0 0 100 50", "0,0,100,50", " 0, 0 ,100,\n50 ", "0 0 100 50 7"}) {
        const auto box = ParseNumberList(text);
        EXPECT_EQ(box[2], (WLength{100, unit::kUser})) << text;
        EXPECT_EQ(box[3], (WLength{50, unit::kUser})) << text;
    }
    // Three numbers, a unit on any number, empty text or words: each entry returned is {0, kNone},
    // never a partly read list.
    for (const char* text : {"0 0 100", "0 0 100px 50", "", "a b c d"}) {
        for (const WLength& n : ParseNumberList(text)) EXPECT_EQ(n, (WLength{0, unit::kNone})) << text;
    }
}

struct TransformRow {
    const char* text;
    WMatrix expected;
};

void PrintTo(const TransformRow& row, std::ostream* out) {
    *out << '"' << row.text << '"';
}

class Transforms : public ::testing::TestWithParam<TransformRow> {};

TEST_P(Transforms, GiveTheProductInWrittenOrder) {
    const TransformRow row = GetParam();
    const WMatrix m = ParseTransform(row.text);
    // Each text here must also be accepted as a list, including "" and " none ", which give the
    // identity.
    EXPECT_TRUE(TransformListReads(row.text));
    // The six coefficients are compared within 1e-9, since rotate and skew pass through
    // trigonometry and decimal fractions.
    for (auto [got, want] : {std::pair{m.a, row.expected.a}, {m.b, row.expected.b}, {m.c, row.expected.c},
                             {m.d, row.expected.d}, {m.e, row.expected.e}, {m.f, row.expected.f}}) {
        EXPECT_NEAR(got, want, 1e-9) << row.text;
    }
}

// tan(45°) is taken with the import's own kRadiansPerDegree, so the expected value carries the
// same rounding as the parser's. It lies near 1 and need not be exactly 1.
const double kSkew45 = std::tan(45 * kRadiansPerDegree);

// "scale(2) translate(10)" sends (0,0) first to (10,0) and then to (20,0), so e = 20; in the other
// order e = 10. "rotate(90 10 10)" turns about (10,10): (0,0) moves to (-10,-10), turns to
// (10,-10) and moves back to (20,0). In "matrix(-.99-.004.004.98 …)" a sign or a second point
// starts each number: -.99, -.004, .004, .98.
INSTANTIATE_TEST_SUITE_P(
    Lists, Transforms,
    ::testing::Values(TransformRow{"matrix(1 2 3 4 5 6)", WMatrix(1, 2, 3, 4, 5, 6)},
                      TransformRow{"translate(5)", WMatrix(1, 0, 0, 1, 5, 0)},
                      TransformRow{"scale(2)", WMatrix(2, 0, 0, 2, 0, 0)},
                      TransformRow{"scale(2,-3)", WMatrix(2, 0, 0, -3, 0, 0)},
                      // Applied right to left: translate(10) after scale(2).
                      TransformRow{"translate(10) scale(2)", WMatrix(2, 0, 0, 2, 10, 0)},
                      TransformRow{"scale(2) translate(10)", WMatrix(2, 0, 0, 2, 20, 0)},
                      TransformRow{"rotate(90)", WMatrix(0, 1, -1, 0, 0, 0)},
                      TransformRow{"rotate(90 10 10)", WMatrix(0, 1, -1, 0, 20, 0)},
                      // Degrees, like rotate.
                      TransformRow{"skewX(45)", WMatrix(1, 0, kSkew45, 1, 0, 0)},
                      TransformRow{"skewY(45)", WMatrix(1, kSkew45, 0, 1, 0, 0)},
                      // Numbers run together: a sign, or a second decimal
                      // point, starts the next number, as in path data.
                      TransformRow{"translate(10-5)", WMatrix(1, 0, 0, 1, 10, -5)},
                      TransformRow{"scale(1-1)", WMatrix(1, 0, 0, -1, 0, 0)},
                      TransformRow{"translate(.5.5)", WMatrix(1, 0, 0, 1, 0.5, 0.5)},
                      TransformRow{"translate(-421.71-531.79)", WMatrix(1, 0, 0, 1, -421.71, -531.79)},
                      TransformRow{"matrix(-.99-.004.004.98 47.8 2.3)",
                                   WMatrix(-.99, -.004, .004, .98, 47.8, 2.3)},
                      // An exponent's sign belongs to it; the next sign starts a number.
                      TransformRow{"translate(1e-5-3)", WMatrix(1, 0, 0, 1, 1e-5, -3)},
                      TransformRow{"translate(2E+1+3)", WMatrix(1, 0, 0, 1, 20, 3)},
                      // Blanks and commas, between numbers and between transforms, or none.
                      TransformRow{" translate ( 1 , 2 ) ,\tscale(2)\n", WMatrix(2, 0, 0, 2, 1, 2)},
                      TransformRow{"translate(1,2)scale(2)", WMatrix(2, 0, 0, 2, 1, 2)},
                      TransformRow{"translate(1 2),", WMatrix(1, 0, 0, 1, 1, 2)},
                      TransformRow{"", WMatrix()},
                      TransformRow{" none ", WMatrix()}));

// A list that does not read is ignored whole: nothing of it is applied,
// not even the transforms before the fault.
TEST(Transforms, AListThatDoesNotReadIsIgnoredWhole) {
    for (const char* text : {
             // Unknown keywords, stray numbers, keywords of another case.
             "translate(1,2) foo(3)", "7 translate(1,2)", "translate(1,2) 7", "Scale(4)", "translate(1) none",
             // Counts of numbers a transform does not take.
             "translate()", "translate(1,2,9) scale(2)", "rotate(10 5)", "matrix(1 2 3)",
             "matrix(1 2 3 4 5 6 7)", "skewX(1 2)",
             // Numbers with units, commas without a number, missing brackets.
             "translate(10px)", "rotate(45deg)", "translate(1,)", "translate(,1)", "translate(1,,2)",
             "translate(1 2),,scale(2)", ",translate(1 2)", "translate(1 2", "translate 1 2", "scale(2))",
             "translate(1e)"}) {
        // Each text fails somewhere, and the whole list is refused with an empty optional.
        // TransformListReads must agree, and ParseTransform falls back to identity even when a
        // good transform comes first, as in "translate(1,2) foo(3)".
        EXPECT_FALSE(ReadTransformList(text).has_value()) << text;
        EXPECT_FALSE(TransformListReads(text)) << text;
        const WMatrix m = ParseTransform(text);
        // The six values are compared as doubles with exact equality, so the fallback must be
        // exactly the identity, not merely close to it.
        EXPECT_EQ(std::vector<double>({m.a, m.b, m.c, m.d, m.e, m.f}),
                  std::vector<double>({1, 0, 0, 1, 0, 0}))
            << text;
    }
}

TEST(Transforms, RotateUsesTheImportsDegreeFactor) {
    const WMatrix m = ParseTransform("rotate(90)");
    // a and d come out near 2.6e-14 rather than 0, because 90 times kRadiansPerDegree differs from
    // pi/2 by about that much (cos(pi/2 - δ) ≈ δ). Another value of pi/180 fails these bounds.
    EXPECT_NEAR(m.a, 2.6e-14, 1e-15);
    EXPECT_NEAR(m.d, 2.6e-14, 1e-15);
    EXPECT_DOUBLE_EQ(m.b, 1);
    EXPECT_DOUBLE_EQ(m.c, -1);
    EXPECT_NEAR(ParseTransform("skewX(45)").c, 1, 1e-13);
}

struct FractionRow {
    const char* text;
    bool taken;
    // The value from 0 to 255 that an accepted text gives; it is unused when taken is false.
    uint16_t value;
};

void PrintTo(const FractionRow& row, std::ostream* out) {
    *out << '"' << row.text << '"';
}

class Fractions : public ::testing::TestWithParam<FractionRow> {};

TEST_P(Fractions, AreClampedTo255) {
    const FractionRow row = GetParam();
    // Both outputs start at 77, so a refused text must leave them untouched.
    uint16_t opacity = 77, offset = 77;
    EXPECT_EQ(OpacityFromText(row.text, &opacity), row.taken) << row.text;
    EXPECT_EQ(StopOffsetFromText(row.text, &offset), row.taken) << row.text;
    EXPECT_EQ(opacity, row.taken ? row.value : 77) << row.text;
    // Opacity and stop offset read the same text to the same value.
    EXPECT_EQ(offset, opacity);
}

// 0.5 × 255 = 127.5 rounds to 128, and 50% is the same fraction. 150% and 2 clamp to 255, and both
// negatives clamp to 0. A px unit or a word is refused.
INSTANTIATE_TEST_SUITE_P(Texts, Fractions,
                         ::testing::Values(FractionRow{"0.5", true, 128}, FractionRow{"50%", true, 128},
                                           FractionRow{"1", true, 255}, FractionRow{"0", true, 0},
                                           FractionRow{"150%", true, 255}, FractionRow{"2", true, 255},
                                           FractionRow{"-0.5", true, 0}, FractionRow{"-10%", true, 0},
                                           FractionRow{"1px", false, 0}, FractionRow{"none", false, 0}));

TEST(Opacities, FromComputedValues) {
    auto from = [](double v, uint32_t unit) {
        uint16_t out = 77;
        const bool taken = OpacityFromStyle(WStyleNumber{v, unit}, &out);
        // -1 marks a refusal, so it cannot be confused with a stored 0.
        return taken ? int(out) : -1;
    };
    EXPECT_EQ(from(1.5, style_unit::kNumber), 255);
    EXPECT_EQ(from(-0.1, style_unit::kNumber), 0);
    EXPECT_EQ(from(0.5, style_unit::kNumber), 128);
    // 0.2 × 255 = 51 exactly, and 0.5 gives 127.5, which rounds up to 128.
    EXPECT_EQ(from(0.2, style_unit::kNumber), 51);
    EXPECT_EQ(from(150, style_unit::kPercent), 255);
    EXPECT_EQ(from(-5, style_unit::kPercent), 0);
    EXPECT_EQ(from(50, style_unit::kPercent), 128);
    // A NaN percentage is taken and becomes 0 rather than being refused.
    EXPECT_EQ(from(std::nan(""), style_unit::kPercent), 0);
    EXPECT_EQ(from(0.5, style_unit::kPx), -1);
    EXPECT_EQ(from(0, style_unit::kPx), 0);  // a bare 0, as the style engine gives it
    EXPECT_EQ(from(0.5, style_unit::kNone), -1);
}

TEST(Colours, PlatformValuesNamesAndStops) {
    // A platform value keeps red in its lowest byte, so 0x00336699 has red 0x99 and blue 0x33.
    EXPECT_EQ(ColourFromPlatform(0x00336699), (WColour{0x99, 0x66, 0x33}));
    // Names give platform values, so red is 0x0000FF and navy, with blue 128, is 0x800000. The
    // lookup ignores case. currentColor and transparent have no fixed colour and give nullopt.
    EXPECT_EQ(ColourByName("red"), 0x0000FFu);
    EXPECT_EQ(ColourByName("navy"), 0x800000u);
    EXPECT_EQ(ColourByName("Red"), 0x0000FFu);
    EXPECT_EQ(ColourByName("orange"), 0x00A5FFu);
    EXPECT_EQ(ColourByName("lightgrey"), 0xD3D3D3u);
    EXPECT_EQ(ColourByName("currentColor"), std::nullopt);
    EXPECT_EQ(ColourByName("transparent"), std::nullopt);

    // Without a colour the result is the default WStopValue, whatever the opacity. Without an
    // opacity the stop is 255. 25% is 63.75, rounded to 64. An opacity in px is not taken, so the
    // stop stays 255.
    EXPECT_EQ(StopValueFromStyle(std::nullopt, WStyleNumber{0.5, style_unit::kNumber}), WStopValue{});
    EXPECT_EQ(StopValueFromStyle(0x0000FF, std::nullopt), (WStopValue{{255, 0, 0}, 255}));
    EXPECT_EQ(StopValueFromStyle(0x00FF00, WStyleNumber{25, style_unit::kPercent}),
              (WStopValue{{0, 255, 0}, 64}));
    EXPECT_EQ(StopValueFromStyle(0x00FF00, WStyleNumber{0.5, style_unit::kPx}), (WStopValue{{0, 255, 0}, 255}));
}

TEST(Names, AreCaseSensitiveAndGiveIdsNotPositions) {
    // The expected ids are literal numbers, so numbering names by their place in a table would
    // fail here. Lookup is case-sensitive, and "tspan" and a bare "href" are in no table.
    EXPECT_EQ(ElementId("rect"), element::kRect);
    EXPECT_EQ(ElementId("mask"), 22);
    EXPECT_EQ(ElementId("Rect"), kUnknownName);
    EXPECT_EQ(ElementId("tspan"), kUnknownName);
    // Attributes stand in the table out of id order.
    EXPECT_EQ(AttributeId("transform"), 13);
    EXPECT_EQ(AttributeId("gradientTransform"), 43);
    EXPECT_EQ(AttributeId("d"), 14);
    EXPECT_EQ(AttributeId("preserveAspectRatio"), 10);
    EXPECT_EQ(AttributeId("flatness"), 15);
    EXPECT_EQ(AttributeId("patternTransform"), 49);
    EXPECT_EQ(AttributeId("xlink:href"), attribute::kXlinkHref);
    EXPECT_EQ(AttributeId("href"), kUnknownName);
    EXPECT_EQ(PropertyId("fill"), 0);
    EXPECT_EQ(PropertyId("clip-path"), property::kClipPath);
    EXPECT_EQ(PropertyId("mask"), 38);
    EXPECT_EQ(PropertyId("Fill"), kUnknownName);
}

// Numbers beyond their type's range, in every reader of the values: too
// small is 0 (a run of zeros, with an exponent or without, or a negative
// exponent past what a run of digits makes up for), too large the largest
// value, whichever way the exponent points. Lengths, view boxes,
// opacities and stop offsets are held in single precision, the others in
// double (where 1e-51 is no underflow).
struct RangeRow {
    const char* name;
    std::string text;
    // Picks the bound a row expects: below 1e-40, or at least the float maximum.
    bool tiny;
};

void PrintTo(const RangeRow& row, std::ostream* out) {
    *out << row.name;
}

class OutOfRange : public ::testing::TestWithParam<RangeRow> {};

TEST_P(OutOfRange, IsZeroOrTheLargestInEveryReader) {
    const RangeRow& row = GetParam();
    const std::string& text = row.text;
    const auto expect = [&](double value, const char* reader) {
        if (row.tiny) {
            EXPECT_LT(value, 1e-40) << reader;  // within a float's smallest, or 0
        } else {
            // The float maximum is the bound for the double readers too. Every large row is above
            // 1e308, so those readers reach it as well.
            EXPECT_GE(value, std::numeric_limits<float>::max()) << reader;
        }
    };
    double number = -1;
    // ScanNumber must read the whole text, hundreds of digits included, so the count equals its
    // size.
    EXPECT_EQ(ScanNumber(text, &number), text.size());
    expect(std::fabs(number), "number");
    // The "mm" after hundreds of digits must still be found as the unit.
    const WLength length = ParseLength(text + "mm");
    EXPECT_EQ(length.kind, unit::kMm);
    expect(std::fabs(length.value), "length");
    // Placed third in a four-number list, the value must read as a plain user number.
    const auto box = ParseNumberList("0 0 " + text + " 1");
    EXPECT_EQ(box[2].kind, unit::kUser);
    expect(std::fabs(box[2].value), "view box");
    expect(std::fabs(ParseTransform("translate(" + text + ")").e), "transform");
    uint16_t opacity = 77, offset = 77;
    EXPECT_TRUE(OpacityFromText(text, &opacity));
    EXPECT_TRUE(StopOffsetFromText(text + "%", &offset));
    // Opacity clamps to 0 for a tiny or negative text and to kOpaque for a huge positive one. The
    // offset reads the same text with "%", and dividing by 100 moves no row across either bound.
    const uint16_t fraction = row.tiny || text.front() == '-' ? 0 : kOpaque;
    EXPECT_EQ(opacity, fraction) << "opacity";
    EXPECT_EQ(offset, fraction) << "stop offset";
}

std::string Zeros(size_t count) {
    return std::string(count, '0');
}

// "0." + 400 zeros + "1e20" is 1e-401 × 1e20 = 1e-381, still below the smallest double. "1" + 400
// zeros + ".5e-20" is about 1e400 × 1e-20 = 1e380, still above the largest.
INSTANTIATE_TEST_SUITE_P(
    Numbers, OutOfRange,
    ::testing::Values(RangeRow{"zeros_past_single", "0." + Zeros(50) + "1", true},
                      RangeRow{"zeros_past_double", "0." + Zeros(340) + "1", true},
                      RangeRow{"negative_zeros_past_double", "-." + Zeros(340) + "25", true},
                      RangeRow{"zeros_past_a_positive_exponent", "0." + Zeros(400) + "1e20", true},
                      RangeRow{"negative_exponent", "1e-400", true},
                      RangeRow{"digits_past_double", "1" + Zeros(340), false},
                      RangeRow{"digits_past_a_negative_exponent", "1" + Zeros(400) + ".5e-20", false},
                      RangeRow{"negative_digits_past_double", "-1" + Zeros(340), false},
                      RangeRow{"positive_exponent", "0.001e400", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Numbers, IgnoreTheProcessLocale) {
    // The comma locale is required; without it the test stops with kNoCommaLocale as its message.
    testsupport::CommaLocale comma;
    ASSERT_NE(comma.Get(), nullptr) << testsupport::kNoCommaLocale;
    // uselocale changes the locale for this thread only, and the previous one is kept to be
    // restored at the end.
    const locale_t previous = uselocale(comma.Get());
    // This confirms that the C library now writes a comma as the decimal point, so the checks
    // below test something.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    // The readers must still take '.' as the decimal point: 12.5, not 12 followed by a stray
    // ".5mm".
    EXPECT_EQ(ParseLength("12.5mm"), (WLength{12.5, unit::kMm}));
    // f = 0.25 shows that the second number is read whole after the comma that separates it.
    EXPECT_NEAR(ParseTransform("translate(2.5, 0.25)").f, 0.25, 1e-12);
    EXPECT_EQ(ParseNumberList("0 0 0.5 1.5")[2], (WLength{0.5, unit::kUser}));
    uselocale(previous);
}

}  // namespace
}  // namespace SVG

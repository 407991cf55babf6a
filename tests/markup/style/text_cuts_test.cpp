// Long style texts read a piece at a time: the cuts never change a token,
// and a sheet read in pieces has the rules of the sheet read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/style/css_style_sheet.h"
#include "markup/style/css_text_cuts.h"
#include "markup/style/css_tokenizer.h"
#include "style_fixtures.h"

namespace {

using namespace markup::style;
using namespace style_test;

// Every token of the text, one a line, without the end token.
std::string Tokens(const std::string& text) {
    markup::Vector<CSSToken> tokens;
    CSSTokenizer().Tokenize(Text(text), 0, tokens);
    std::string out;
    for (std::uint32_t i = 0; i + 1 < tokens.Count(); ++i) out += TokenLine(*tokens.At(i)) + "\n";
    return out;
}

struct CutCase {
    const char* text;
    const char* cuts;  // the offsets with pieces of at least one byte (none at the end)
    const char* scanned;  // the same, by the scanner's cuts
};

// The cuts are the ones expected, and the pieces scan to the text's tokens.
void ExpectCuts(const std::string& text, const std::vector<std::uint32_t>& cuts,
                const std::string& expected) {
    std::string offsets, pieces;
    std::uint32_t start = 0;
    for (const std::uint32_t cut : cuts) {
        offsets += std::to_string(cut) + " ";
        pieces += Tokens(text.substr(start, cut - start));
        start = cut;
    }
    pieces += Tokens(text.substr(start));
    EXPECT_EQ(offsets, expected) << text;
    EXPECT_EQ(pieces, Tokens(text)) << text;
}

class Cuts : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cuts, PiecesScanAsTheWholeText) {
    ExpectCuts(GetParam().text, CSSTextCuts(GetParam().text, 1), GetParam().cuts);
    CSSTokenizer scanner;
    ExpectCuts(GetParam().text, CSSScannedCuts(Text(GetParam().text), 1, scanner), GetParam().scanned);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cuts,
    ::testing::Values(
        CutCase{"a{fill:red}b{fill:blue}\nc{}", "11 23 ", "11 23 "}, CutCase{"a{fill:red}", "", ""},
        // Braces in strings, comments and url() forms close nothing.
        CutCase{"a{font-family:'x}y'}b{}", "20 ", "20 "}, CutCase{"a{content:\"}\n}\"}b{}", "16 ", "16 "},
        CutCase{"/* } */a{}/* a{ */b{}", "10 ", "10 "}, CutCase{"<!-- a{} -->b{}", "", ""},
        CutCase{"a{fill:url(#g)}b{fill:url( \"#}\" )}c{}", "15 30 ", "15 30 "},
        CutCase{"a{fill:url(#g}b{}", "14 ", "14 "}, CutCase{"a{x:curl('}')}b{}", "", "14 "},
        CutCase{"a{x:'}b{}", "6 ", "6 "},
        // A comment that never ends, nested and stray braces.
        CutCase{"a{}/* b{}", "3 ", "3 "}, CutCase{"a{b{}c}d{}", "7 ", "7 "}, CutCase{"}a{}b{}", "4 ", "4 "},
        // A comment ends at the first "*/" or "-->" after it.
        CutCase{"/* a */x{}/* b --> c{} */d{}", "10 22 ", "10 22 "},
        // At-rules, escapes and end characters leave the text whole to the
        // quick reading. To the scanner a skipped at-rule's braces close
        // nothing and an applying media block is one block; no piece starts
        // with "@import", and nothing is cut after an end character.
        CutCase{"a{}@media print{b{}}c{}", "", "3 "}, CutCase{"a{}.\\}b{}c{}", "", "3 9 "},
        CutCase{"a{}\x04 b{}", "", "3 "}, CutCase{"a{}@media screen{b{}}c{}", "", "3 21 "},
        CutCase{"@font-face{src:url(x.woff)}a{}b{}", "", "30 "}, CutCase{"@page{x:'}'}a{}b{}", "", "15 "},
        CutCase{"<!-- a{} -->b{}c{}", "", "15 "}, CutCase{"a{}@import 'x';b{}c{}", "", "18 "},
        CutCase{"a{}\004b{}c{}", "", "3 "}));

TEST(Cuts, PiecesAreAtLeastTheLengthAsked) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += ".c" + std::to_string(i) + "{fill:red}";
    const std::vector<std::uint32_t> cuts = CSSTextCuts(text, 100);
    ASSERT_FALSE(cuts.empty());
    std::uint32_t last = 0;
    for (const std::uint32_t cut : cuts) {
        EXPECT_GE(cut - last, 100u);
        EXPECT_EQ(text[cut - 1], '}');
        last = cut;
    }
}

// A sheet long enough to be read in pieces has the rules and declarations
// of the same text read whole (a text at a position is never cut).
void ExpectPiecesAsWhole(const std::string& css) {
    CSSTokenizer scanner;
    ASSERT_FALSE(CSSPieceCuts(Text(css), 1024, scanner).empty());
    CSSStyleSheet pieces(Css()), whole(Css());
    pieces.AddText(Text(css), 0);
    whole.AddText(Text(css), 0, 0);
    ASSERT_EQ(pieces.Rules().Count(), whole.Rules().Count());
    ASSERT_EQ(pieces.Declarations().Count(), whole.Declarations().Count());
    for (std::uint32_t r = 0; r < whole.Rules().Count(); ++r) {
        ASSERT_EQ(Str(pieces.Rules().At(r)->RuleText()), Str(whole.Rules().At(r)->RuleText())) << r;
    }
    const auto& tokens = pieces.Tokens();
    for (std::uint32_t i = 0; i + 1 < tokens.Count(); ++i) ASSERT_TRUE(tokens.At(i)->Consumed()) << i;
    EXPECT_EQ(tokens.At(tokens.Count() - 1)->Type(), kCSSEnd);
}

TEST(Cuts, ASheetReadInPiecesHasTheWholeTextsRules) {
    std::string css;
    for (int i = 0; css.size() < 300000; ++i) {
        css += ".c" + std::to_string(i) + ", g > #r" + std::to_string(i) + " { fill: #" +
               std::to_string(100000 + i) + "; stroke-dasharray: 1 2; font-family: 'A}', serif } /* } */\n";
    }
    ExpectPiecesAsWhole(css);
}

// At-rules, escapes and comment markers: the scanner's cuts.
TEST(Cuts, ASheetWithAtRulesReadInPiecesHasTheWholeTextsRules) {
    std::string css = "@import 'a.css';\n@font-face { font-family: x; src: url(x.woff) }\n";
    for (int i = 0; css.size() < 100000; ++i) {
        const std::string n = std::to_string(i);
        css += ".c" + n + ", .\\31 x" + n + " { fill: #" + std::to_string(100000 + i) + " } <!-- } -->\n";
        if (i % 50 == 0)
            css += "@media screen { .m" + n + " { stroke: red } } @media print { .p { fill: red } }\n";
        if (i % 70 == 0)
            css += "@import 'b.css';\n@keyframes k" + n + " { from { opacity: 0 } to { opacity: 1 } }\n";
    }
    ExpectPiecesAsWhole(css);
}

}  // namespace

namespace {

// The declarations that end more than 8 bytes into their block, as
// "from-to" offsets: blocks' declarations only, a ";" or "}" inside a
// pair ending none, those in a row one stretch.
TEST(CSSLongDeclarations, EndAtTheirSemicolonTheBlockOrTheText) {
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"a{b:1;c:123456789;d:2}", "6-21 "},
        {"a{b:1;c:2;d:3;e:4;f:5}", "10-21 "},
        {"a{c:123456789;d:2;e:3}b{c:1}", "2-21 "},
        {"a{c:(1;2;3;4)}", "2-13 "},
        {"a{c:(1}23456789;d:1}", "2-19 "},
        {"a{b:1;c:12345 /* ; */ 6789", "6-26 "},
        {"abcdefghijk{b:1} @x abcdefghijk; @media screen{a{b:1}}", ""},
        {"@media screen{a{c:123456789}}", "16-27 "},
        {"a{c:\"12345;6789\"}", "2-16 "},
    };
    CSSTokenizer scanner;
    for (const auto& c : cases) {
        std::string found;
        for (const auto& [from, to] : CSSLongDeclarations(Text(c.text), 8, scanner))
            found += std::to_string(from) + "-" + std::to_string(to) + " ";
        EXPECT_EQ(found, c.found) << c.text;
    }
}

// The selectors of a group whose prelude is longer than 8 bytes, as
// "from-to" offsets: from its last top-level "," within 8 bytes of the
// prelude's start (after the statement, block or "@media" opening before),
// else from that start, to its block's "{"; found with the declarations.
TEST(CSSLongParts, CutSelectorGroupsAtTheirLastCommaWithinTheBound) {
    const struct {
        const char* text;
        const char* selectors;
        const char* declarations;
    } cases[] = {
        {"a,b,c,d,e,f{b:1}", "7-11 ", ""},
        {"a,b,c,d{b:1}", "", ""},
        {"abcdefghijk{b:1}", "0-11 ", ""},
        {"x{}a,b,c,d,e,f{b:1}", "10-14 ", ""},
        {"x;a,b,c,d,e,f{b:1}", "9-13 ", ""},
        {"@media screen{a,b,c,d,e,f{b:1}}", "21-25 ", ""},
        {"a,b,\"1,2,3,4\",d{b:1}", "3-15 ", ""},
        {"a,b,c,d,e,f{c:123456789}", "7-11 ", "12-23 "},
    };
    CSSTokenizer scanner;
    for (const auto& c : cases) {
        const CSSLongRuleParts parts = CSSLongParts(Text(c.text), 8, scanner);
        std::string selectors, declarations;
        for (const auto& [from, to] : parts.selectors) selectors += std::to_string(from) + "-" + std::to_string(to) + " ";
        for (const auto& [from, to] : parts.declarations)
            declarations += std::to_string(from) + "-" + std::to_string(to) + " ";
        EXPECT_EQ(selectors, c.selectors) << c.text;
        EXPECT_EQ(declarations, c.declarations) << c.text;
    }
}

// A group's selectors ending past the bound are left out, and said to be;
// the rule keeps those before, and a single longer selector goes with its
// rule, the rules after it kept.
TEST(CSSStyleSheet, LeavesOutTheSelectorsPastAGroupsBound) {
    std::string group = "s0";
    int count = 1;
    for (; group.size() <= CSSStyleSheet::kMostBlockBytes; ++count) group += ", s" + std::to_string(count);
    CSSStyleSheet sheet(Css());
    sheet.AddText(Text(group + " { fill: red } " + std::string(CSSStyleSheet::kMostBlockBytes + 1, 'x') +
                       " { fill: green } s1 { stroke: blue }"),
                  0);
    EXPECT_TRUE(sheet.SelectorsCut());
    EXPECT_FALSE(sheet.DeclarationsCut());
    ASSERT_EQ(sheet.Rules().Count(), 2u);
    const std::uint32_t kept = sheet.Rules().At(0)->SelectorCount();
    EXPECT_GT(kept, 1000u);
    EXPECT_LT(kept, static_cast<std::uint32_t>(count));
    EXPECT_EQ(Str(sheet.Rules().At(1)->RuleText()), "s1 { stroke : blue }");

    CSSStyleSheet shorter(Css());
    group.resize(CSSStyleSheet::kMostBlockBytes - 8);
    group.resize(group.rfind(','));
    shorter.AddText(Text(group + " { fill: red } s1 { stroke: blue }"), 0);
    EXPECT_FALSE(shorter.SelectorsCut());
    EXPECT_EQ(shorter.Rules().Count(), 2u);
}

// The declarations ending past a block's bound are left out, and said to
// be; the rule keeps those before.
TEST(CSSStyleSheet, LeavesOutTheDeclarationsPastABlocksBound) {
    std::string family = "font-family: a";
    while (family.size() <= CSSStyleSheet::kMostBlockBytes) family += ", a";
    CSSStyleSheet sheet(Css());
    sheet.AddText(Text("s1 { fill: red; " + family + "; stroke: blue } s2 { " + family + " } s3 { fill: blue }"), 0);
    EXPECT_TRUE(sheet.DeclarationsCut());
    ASSERT_EQ(sheet.Rules().Count(), 2u);
    EXPECT_EQ(Str(sheet.Rules().At(0)->RuleText()), "s1 { fill : red }");
    EXPECT_EQ(Str(sheet.Rules().At(1)->RuleText()), "s3 { fill : blue }");

    CSSStyleSheet shorter(Css());
    family.resize(CSSStyleSheet::kMostBlockBytes - 8);
    shorter.AddText(Text("s1 { " + family + " } s2 { " + family + " }"), 0);
    EXPECT_FALSE(shorter.DeclarationsCut());
    EXPECT_EQ(shorter.Rules().Count(), 2u);
}

// Comments, comment markers and runs of blanks are no part of a selector
// group or a block: however long, one before a rule, between selectors,
// inside a block or between rules leaves every rule whole.
TEST(CSSStyleSheet, LongCommentsAndBlanksCountAgainstNoBound) {
    const std::string filler(CSSStyleSheet::kMostBlockBytes + 100, 'x');
    const std::string fillers[] = {
        "/*" + filler + "*/",
        "<!--" + filler + "-->",
        std::string(filler.size(), ' '),
        std::string(filler.size() / 2, '\n') + std::string(filler.size() / 2, '\t'),
        "/*" + filler.substr(0, 40000) + "*/ \n /*" + filler.substr(0, 40000) + "*/",
    };
    // Where the filler goes ("@"), and the rule's group.
    const struct {
        const char* css;
        const char* group;
    } places[] = {
        {"@s1, s2 { fill: red; stroke: blue } s3 { fill: green }", "s1, s2"},
        {"s1,@s2 { fill: red; stroke: blue } s3 { fill: green }", "s1, s2"},
        {"s1 @s2 { fill: red; stroke: blue } s3 { fill: green }", "s1 s2"},
        {"s1, s2 {@fill: red; stroke: blue } s3 { fill: green }", "s1, s2"},
        {"s1, s2 { fill: red;@stroke: blue } s3 { fill: green }", "s1, s2"},
        {"s1, s2 { fill: red; stroke: blue@} s3 { fill: green }", "s1, s2"},
        {"s1, s2 { fill: red; stroke: blue }@s3 { fill: green }", "s1, s2"},
    };
    for (const std::string& inside : fillers) {
        for (const auto& place : places) {
            std::string css = place.css;
            css.replace(css.find('@'), 1, inside);
            CSSStyleSheet sheet(Css());
            sheet.AddText(Text(css), 0);
            const std::string where = place.css + std::string(" with ") + inside.substr(0, 4);
            EXPECT_FALSE(sheet.SelectorsCut()) << where;
            EXPECT_FALSE(sheet.DeclarationsCut()) << where;
            ASSERT_EQ(sheet.Rules().Count(), 2u) << where;
            EXPECT_EQ(Str(sheet.Rules().At(0)->RuleText()), place.group + std::string(" { fill : red stroke : blue }"))
                << where;
            EXPECT_EQ(Str(sheet.Rules().At(1)->RuleText()), "s3 { fill : green }") << where;
        }
    }
}

// A group or block that long in what is not comment is still cut.
TEST(CSSStyleSheet, CommentsLeaveLongGroupsAndBlocksCut) {
    std::string group = "s0";
    for (int count = 1; group.size() <= 3 * CSSStyleSheet::kMostBlockBytes; ++count)
        group += ", /* c */ s" + std::to_string(count);
    std::string family = "font-family: a";
    while (family.size() <= 3 * CSSStyleSheet::kMostBlockBytes) family += ", /* c */ a";
    CSSStyleSheet sheet(Css());
    sheet.AddText(Text(group + " { fill: red } s1 { fill: red; " + family + "; stroke: blue }"), 0);
    EXPECT_TRUE(sheet.SelectorsCut());
    EXPECT_TRUE(sheet.DeclarationsCut());
    ASSERT_EQ(sheet.Rules().Count(), 2u);
    EXPECT_EQ(Str(sheet.Rules().At(1)->RuleText()), "s1 { fill : red }");
}

}  // namespace

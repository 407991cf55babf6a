// The reader over documents parsed by the markup parser and styled by the
// style engine: presentation attributes below class rules and `style`
// attributes, and the computed values the reader takes.
#include "svgimport/visual_styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <string>

#include "markup/parser/dom/dom_interfaces.h"
#include "markup/parser/xml_parser.h"
#include "markup/style/graphics_imp.h"
#include "platform/font_backend.h"
#include "recording_canvas.h"
#include "style_fixtures.h"
#include "svgimport/reader.h"
#include "temp_dir.h"

namespace {

using namespace SVG;

// Passes the reader's questions on, counting the computed records the
// document's elements hold at most at once: those the reader asked for
// and those of their ancestors the style engine made on the way.
class HeldCount : public WStyleSource {
  public:
    HeldCount(WStyleSource& inner, const markup::WDOMHandle& document) : inner_(inner), document_(document) {}
    bool GetStyle(const markup::WDOMHandle& element, WComputedStyle* style) override {
        const bool got = inner_.GetStyle(element, style);
        most = std::max(most, Records(document_));
        return got;
    }
    void Release(const markup::WDOMHandle& element) override { inner_.Release(element); }
    void BeginInstance(const markup::WDOMHandle& use, const markup::WDOMHandle& target) override {
        inner_.BeginInstance(use, target);
    }
    void EndInstance() override { inner_.EndInstance(); }
    void BeginDrawingAgain(bool elementByElement) override { inner_.BeginDrawingAgain(elementByElement); }
    void EndDrawingAgain(bool elementByElement) override { inner_.EndDrawingAgain(elementByElement); }

    size_t most = 0;

  private:
    static size_t Records(const markup::WDOMHandle& node) {
        size_t count = 0;
        for (markup::WDOMHandle child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
            const markup::DocElement* element = static_cast<markup::WDOMNode*>(child.Get())->GetNode();
            if (child.GetNodeType() == markup::kDOMElementNode &&
                dynamic_cast<markup::style::StyleProperties*>(element->Extra()) != nullptr) {
                ++count;
            }
            count += Records(child);
        }
        return count;
    }

    WStyleSource& inner_;
    markup::WDOMHandle document_;
};

// A document parsed from SVG text and drawn on a recording canvas through
// the style engine's computed styles.
class Styled : public ::testing::Test {
  protected:
    Styled() : graphics_(backend_), css_(style_test::Css()) {
        // As the import sets it up: absolute lengths in CSS pixels.
        graphics_.UseCssUnits(true);
        parser_.Init(SVGFILTER_DICTIONARY_DIR);
        AddPresentationAttributes(css_);
    }

    // What was drawn; `held` (when given) names the elements that still
    // hold a computed style once the drawing is done, `mostHeld` the most
    // elements whose styles the reader held at once.
    std::string Draw(const std::string& text, std::string* held = nullptr, size_t* mostHeld = nullptr) {
        const std::string path = dir_.File("doc.svg");
        std::ofstream(path) << text;
        const markup::WDOMHandle document = parser_.Parse(path.c_str(), &css_);
        EXPECT_FALSE(document.IsNull()) << parser_.FailureCause();
        markup::style::WDOMVisualDoc_WerImp visual(document, path.c_str());
        WVisualStyleSource styles(visual);
        HeldCount counted(styles, document);
        WParser reader(document, &counted);
        reader_test::RecordingCanvas canvas(&reader);
        EXPECT_EQ(reader.Parse(&canvas), 1) << DescribeReadStatus(reader.Status());
        if (held != nullptr) ListHeld(document, *held);
        if (mostHeld != nullptr) *mostHeld = counted.most;
        return canvas.Text();
    }

    // What was drawn under a CSS manager of the document's own, and the
    // work its matching did.
    std::string DrawAlone(const std::string& text, std::uint64_t& matched) {
        markup::style::CSSManager css(style_test::Css());
        AddPresentationAttributes(css);
        const std::string path = dir_.File("alone.svg");
        std::ofstream(path) << text;
        const markup::WDOMHandle document = parser_.Parse(path.c_str(), &css);
        EXPECT_FALSE(document.IsNull()) << parser_.FailureCause();
        std::string drawn;
        {
            markup::style::WDOMVisualDoc_WerImp visual(document, path.c_str());
            WVisualStyleSource styles(visual);
            WParser reader(document, &styles);
            reader_test::RecordingCanvas canvas(&reader);
            EXPECT_EQ(reader.Parse(&canvas), 1) << DescribeReadStatus(reader.Status());
            drawn = canvas.Text();
        }
        matched = css.StyleSheet().MatchesSpent();
        return drawn;
    }

    static void ListHeld(const markup::WDOMHandle& node, std::string& out) {
        for (markup::WDOMHandle child = node.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
            const markup::DocElement* element = static_cast<markup::WDOMNode*>(child.Get())->GetNode();
            if (child.GetNodeType() == markup::kDOMElementNode &&
                dynamic_cast<markup::style::StyleProperties*>(element->Extra()) != nullptr) {
                out += std::string(child.GetNodeName().View()) + " ";
            }
            ListHeld(child, out);
        }
    }

    platform::FixedFontBackend backend_;
    markup::style::GraphicsImp graphics_;
    markup_test::TempDir dir_;
    markup::style::CSSManager css_;
    markup::WXMLParser_WepImp parser_;
};

std::string Document(const std::string& content) {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="96" height="96" viewBox="0 0 254 254">)svg" +
           content + "</svg>";
}

// A class rule wins over a presentation attribute, the style attribute
// over both; an attribute alone counts.
TEST_F(Styled, PresentationAttributesRankBelowRulesAndStyleAttributes) {
    EXPECT_EQ(Draw(Document(R"svg(<style>.r { fill: #00FF00 } .s { stroke-width: 3 }</style>
<rect width="1" height="1" fill="red"/>
<rect width="1" height="1" class="r" fill="red"/>
<rect width="1" height="1" class="r" fill="red" style="fill: blue"/>
<rect width="1" height="1" fill="red" style="fill: blue"/>
<g stroke="black" stroke-width="2"><rect width="1" height="1" fill="none"/><rect width="1" height="1" class="s" fill="none"/></g>)svg")),
              "rect 0,253000 1000x1000 fill=#ff0000\n"
              "rect 0,253000 1000x1000 fill=#00ff00\n"
              "rect 0,253000 1000x1000 fill=#0000ff\n"
              "rect 0,253000 1000x1000 fill=#0000ff\n"
              "group [1000 0 0 -1000 0 254000] fill=#000000 stroke=#000000/2000\n"
              "  rect 0,253000 1000x1000 stroke=#000000/2000\n"
              "  rect 0,253000 1000x1000 stroke=#000000/3000\n"
              "end group\n");
}

TEST_F(Styled, ComputedValuesBecomeThePresentation) {
    const std::string out = Draw(Document(R"svg(
<rect width="1" height="1" fill="none" stroke="black" stroke-width="2" stroke-linecap="round" stroke-linejoin="bevel" stroke-dasharray="4 2"/>
<rect width="1" height="1" stroke="black" stroke-width="2px" fill-opacity="0.5" stroke-opacity="50%"/>
<rect width="1" height="1" fill="none" fill-opacity="0.5"/>
<text font-size="30px" font-weight="bold" font-family="'DejaVu Sans', serif">A</text>
<text style="font-size: 30; font-style: italic">B</text>
<linearGradient id="g"><stop offset="0" stop-color="red" stop-opacity=".5"/><stop offset="1" stop-color="#0000FF"/></linearGradient>
<clipPath id="c"><rect width="5" height="5"/></clipPath>
<mask id="m"><rect width="5" height="5" fill="url(#g)"/></mask>
<rect width="10" height="10" fill="url(#g)" clip-path="url(#c)" mask="url(#m)"/>)svg"));
    EXPECT_EQ(out,
              "rect 0,253000 1000x1000 stroke=#000000/2000 cap1 join2 dash 2 1\n"
              "rect 0,253000 1000x1000 fill=#000000@128 stroke=#000000/2000@128\n"
              "rect 0,253000 1000x1000\n"
              "text \"A\" 0,254000 size=30000 weight=1 family=DejaVu Sans fill=#000000\n"
              "text \"B\" 0,254000 size=30000 weight=0 italic family=DejaVu Serif fill=#000000\n"
              "rect 0,244000 10000x10000 fill=linear(0,254000 10000,254000; 0:#ff0000/128 255:#0000ff/255) "
              "clip=[rect 0,249000 5000x5000 inside [path 04:0,249000 44:5000,249000 44:5000,254000 4c:0,254000]] "
              "mask=(-1000,243000 12000x12000 rect 0,249000 5000x5000 "
              "fill=linear(0,254000 5000,254000; 0:#ff0000/128 255:#0000ff/255))\n");
}

// clip-path and mask apply to a text, not to the spans in it, which take
// the text's; the font shorthand is no presentation attribute.
TEST_F(Styled, SpansTakeTheTextsClipAndMaskAndFontIsNoAttribute) {
    const std::string out = Draw(Document(R"svg(<clipPath id="c"><rect width="5" height="5"/></clipPath>
<mask id="m"><rect width="5" height="5" fill="white"/></mask>
<g font-size="10"><text>a<tspan clip-path="url(#c)" mask="url(#m)">b</tspan></text>
<text clip-path="url(#c)">c<tspan mask="url(#m)">d</tspan></text>
<text font="bold 30px serif">e</text><text style="font: bold 30px serif">f</text></g>)svg"));
    const auto line = [&](const char* text) {
        const size_t at = out.find("text \"" + std::string(text) + "\" ");
        return at == std::string::npos ? std::string("not drawn") : out.substr(at, out.find('\n', at) - at);
    };
    for (const char* text : {"a", "b", "e", "f"}) {
        EXPECT_EQ(line(text).find("clip="), std::string::npos) << line(text);
        EXPECT_EQ(line(text).find("mask="), std::string::npos) << line(text);
    }
    for (const char* text : {"c", "d"}) {
        EXPECT_NE(line(text).find("clip=[path 04:0,249000 44:5000,249000 44:5000,254000 4c:0,254000]"),
                  std::string::npos)
            << line(text);
        EXPECT_EQ(line(text).find("mask="), std::string::npos) << line(text);
    }
    EXPECT_NE(line("e").find(" size=10000 weight=0 "), std::string::npos) << line("e");
    EXPECT_NE(line("f").find(" size=30000 weight=1 "), std::string::npos) << line("f");
}

// Every CSS weight reaches the text as written, not as bold or normal;
// bolder and lighter step from the weight the span inherits (CSS's table:
// bolder 400 below 400, 700 below 600, else 900; lighter 100 below 600,
// 400 below 800, else 700).
TEST_F(Styled, FontWeightsPassThrough) {
    const std::string out = Draw(Document(R"svg(<style>.l { font-weight: 200 }</style>
<g font-size="10"><text font-weight="100">a</text><text class="l">b</text><text style="font-weight:300">c</text>
<text font-weight="normal">d</text><text font-weight="500">e</text><text font-weight="600">f</text>
<text font-weight="bold">g</text><text font-weight="800">h</text><text font-weight="900">i</text>
<text font-weight="300"><tspan font-weight="bolder">j</tspan></text><text font-weight="500"><tspan font-weight="bolder">k</tspan></text>
<text font-weight="bold"><tspan font-weight="lighter">l</tspan></text><text font-weight="900"><tspan font-weight="lighter">m</tspan></text>
<text font-weight="800"><tspan>n</tspan></text></g>)svg"));
    const char* expected[][2] = {{"a", "4"}, {"b", "3"}, {"c", "6"}, {"d", "0"}, {"e", "8"},
                                 {"f", "9"}, {"g", "1"}, {"h", "2"}, {"i", "12"}, {"j", "0"},
                                 {"k", "1"}, {"l", "0"}, {"m", "1"}, {"n", "2"}};
    for (const auto& [text, code] : expected) {
        EXPECT_NE(out.find("text \"" + std::string(text) + "\" 0,254000 size=10000 weight=" + code + " "),
                  std::string::npos)
            << text << "\n" << out;
    }
}

// font-variant reaches the text as small capitals from the attribute, a
// rule, the style attribute and the font shorthand, inherited by spans.
TEST_F(Styled, SmallCapitalsFromEveryKindOfDeclaration) {
    const std::string out = Draw(Document(R"svg(<style>.c { font-variant: small-caps }</style>
<g font-size="10"><text font-variant="small-caps">a<tspan>b</tspan><tspan font-variant="normal">c</tspan></text>
<text class="c">d</text><text style="font: small-caps 10px serif">e</text><text>f</text></g>)svg"));
    const auto smallCaps = [&](const char* text) {
        const size_t at = out.find("text \"" + std::string(text) + "\" ");
        if (at == std::string::npos) return std::string("not drawn");
        return std::string(out.substr(at, out.find('\n', at) - at).find(" small-caps") != std::string::npos
                               ? "small-caps"
                               : "normal");
    };
    for (const char* text : {"a", "b", "d", "e"}) EXPECT_EQ(smallCaps(text), "small-caps") << text << "\n" << out;
    for (const char* text : {"c", "f"}) EXPECT_EQ(smallCaps(text), "normal") << text << "\n" << out;
}

// Font sizes keep their fractions; em, ex, percentages and larger/smaller
// count from the parent's size (not from a size the element's own earlier
// declaration set); the keywords follow CSS's table, medium the initial
// size; a generic family is the face the system takes for it.
// Spacings and baseline shifts from rules, presentation attributes and
// style attributes: spacings inherited (each character 5 units wide at
// size 10 on the recording canvas), a shift the span's own.
TEST_F(Styled, TextSpacingAndBaselineShifts) {
    const std::string out = Draw(Document(R"svg(<style>.w { word-spacing: 4px } .up { baseline-shift: super }</style>
<text x="10" y="100" font-size="10" letter-spacing="2">AB<tspan class="up">C</tspan><tspan style="letter-spacing:1.5px">D</tspan></text>
<text x="10" y="200" font-size="10" class="w">E F<tspan baseline-shift="-50%">G<tspan>I</tspan></tspan>H</text>)svg"));
    for (const char* run : {"text \"A\" 10000,154000 ", "text \"B\" 17000,154000 ", "text \"C\" 24000,158000 ",
                            "text \"D\" 31000,154000 ", "text \"E \" 10000,54000 ", "text \"F\" 24000,54000 ",
                            "text \"G\" 29000,49000 ", "text \"I\" 34000,49000 ", "text \"H\" 39000,54000 "}) {
        EXPECT_NE(out.find(run), std::string::npos) << run << "\n" << out;
    }
}

TEST_F(Styled, FontSizesAndGenericFamilies) {
    const std::string out = Draw(Document(R"svg(<style>.em { font-size: 1.5em } .pt { font-size: 7.5pt }</style>
<g font-size="16" font-family="DejaVu Serif">
<text font-size="10.5">A</text>
<text class="pt">B</text>
<text class="em" font-size="40">C</text>
<text style="font-size:150%" font-size="30">D</text>
<text font-size="medium">E</text>
<text style="font-size:x-large">F</text>
<text font-size="larger">G</text>
<text style="font-size:smaller">H</text>
<text font-size="2ex">I</text>
<text font-size="20"><tspan font-size="0.25em">J</tspan></text>
<text font-size="5mm" font-family="Missing, sans-serif">K</text>
</g>)svg"));
    std::string sizes;
    for (size_t at = out.find(" size="); at != std::string::npos; at = out.find(" size=", at + 1))
        sizes += out.substr(at + 6, out.find(' ', at + 6) - at - 6) + " ";
    EXPECT_EQ(sizes, "10500 10000 24000 24000 16000 23040 19200 13333 16000 5000 18898 ") << out;
    EXPECT_NE(out.find("text \"K\" 0,254000 size=18898 weight=0 family=DejaVu Sans "), std::string::npos) << out;
    // The root's em counts from the initial size, whatever its attribute.
    std::string root = Document("<text>R</text>");
    root.insert(root.find('>'), " font-size=\"10\" style=\"font-size:2em\"");
    EXPECT_NE(Draw(root).find("text \"R\" 0,254000 size=32000 "), std::string::npos) << Draw(root);
}

// glyph-orientation-vertical as every property: from a rule, inherited
// from a group, from a style attribute with a comment in it, in any unit
// of angle; auto, written last, wins over a rule.
TEST_F(Styled, GlyphOrientationFromEveryKindOfDeclaration) {
    // A text in a group, a style sheet before them.
    const auto text = [&](const std::string& sheet, const std::string& group, const std::string& attributes) {
        return Draw(Document("<style>" + sheet + "</style><g " + group +
                             R"svg(><text x="50" y="10" font-size="10" writing-mode="tb" )svg" + attributes +
                             ">ab</text></g>"));
    };
    const std::string turned = text("", "", R"svg(glyph-orientation-vertical="180")svg");
    const std::string unturned = text("", "", "");
    ASSERT_NE(turned, unturned);
    const std::string rule = ".t { glyph-orientation-vertical: 180deg }";
    EXPECT_EQ(text(rule, "", R"svg(class="t")svg"), turned);
    EXPECT_EQ(text(rule, R"svg(class="t")svg", ""), turned);
    EXPECT_EQ(text("", R"svg(glyph-orientation-vertical="180")svg", ""), turned);
    EXPECT_EQ(text("", R"svg(style="glyph-orientation-vertical: 180")svg", ""), turned);
    EXPECT_EQ(text("", "", R"svg(style="glyph-orientation-vertical: /* half a turn */ 200grad")svg"), turned);
    EXPECT_EQ(text("", "", R"svg(style="glyph-orientation-vertical: 3.1416rad")svg"), turned);
    // Taken to the nearest quarter turn, not the one below.
    EXPECT_EQ(text("", "", R"svg(style="glyph-orientation-vertical: 179deg")svg"), turned);
    EXPECT_EQ(text(rule, "", R"svg(class="t" style="glyph-orientation-vertical: auto")svg"), unturned);
}

// display, visibility, opacity and the fill rule through the style engine:
// display and opacity stay with their element, visibility and the rule are
// inherited, from sheets and style attributes as from attributes; the fill
// rule starts non-zero.
TEST_F(Styled, DisplayVisibilityOpacityAndFillRule) {
    EXPECT_EQ(Draw(Document(R"svg(<style>.off { display: none } .ghost { visibility: hidden }</style>
<g style="display:none"><rect width="1" height="1"/></g>
<rect width="2" height="2" class="off"/>
<g class="ghost" fill-rule="evenodd" opacity="0.5"><rect width="3" height="3"/><rect width="4" height="4" visibility="visible" fill-rule="nonzero"/></g>
<rect width="5" height="5" style="opacity: 0"/>
<path d="M0 0 L1 0 L1 1 Z"/>)svg")),
              "group [1000 0 0 -1000 0 254000] fill=#000000 opacity=0.5 hidden evenodd\n"
              "  rect 0,251000 3000x3000 fill=#000000 opacity=0.5 hidden evenodd\n"
              "  rect 0,250000 4000x4000 fill=#000000 opacity=0.5\n"
              "end group\n"
              "rect 0,249000 5000x5000 fill=#000000 opacity=0\n"
              "path 04:0,254000 44:1000,254000 4c:1000,253000 fill=#000000\n");
}

// A `use` instance inherits from the `use` wherever its content sets
// nothing itself, through nested instances too; where the content is
// defined it keeps its own inheritance.
TEST_F(Styled, UseInstancesInheritFromTheUse) {
    EXPECT_EQ(Draw(Document(R"svg(<defs fill="blue"><g id="icon"><rect width="1" height="1"/><rect width="2" height="2" fill="lime"/></g>
<path id="dot" d="M0 0 L1 0 L1 1 Z" style="fill: currentColor"/>
<use id="inner" xlink:href="#icon" stroke="black"/></defs>
<use xlink:href="#icon" fill="red" opacity="0.5"/>
<use xlink:href="#dot" style="color: #00FF00"/>
<use xlink:href="#inner" fill="red"/>)svg")),
              "group [1000 0 0 -1000 0 254000] fill=#ff0000 opacity=0.5\n"
              "  group [1000 0 0 -1000 0 254000] fill=#ff0000 opacity=0.5\n"
              "    rect 0,253000 1000x1000 fill=#ff0000 opacity=0.5\n"
              "    rect 0,252000 2000x2000 fill=#00ff00 opacity=0.5\n"
              "  end group\n"
              "end group\n"
              "group [1000 0 0 -1000 0 254000] fill=#000000\n"
              "  path 04:0,254000 44:1000,254000 4c:1000,253000 fill=#00ff00\n"
              "end group\n"
              "group [1000 0 0 -1000 0 254000] fill=#ff0000\n"
              "  group [1000 0 0 -1000 0 254000] fill=#ff0000 stroke=#000000/1000\n"
              "    group [1000 0 0 -1000 0 254000] fill=#ff0000 stroke=#000000/1000\n"
              "      rect 0,253000 1000x1000 fill=#ff0000 stroke=#000000/1000\n"
              "      rect 0,252000 2000x2000 fill=#00ff00 stroke=#000000/1000\n"
              "    end group\n"
              "  end group\n"
              "end group\n");
}

// The marker properties come from rules, style attributes and the
// shorthand (not as an attribute), and are inherited; a marker's content
// inherits from the marker's ancestors, not from the shape it marks, also
// in a `use` instance.
TEST_F(Styled, MarkersAreInheritedAndTheirContentKeepsItsOwnInheritance) {
    const std::string out = Draw(Document(R"svg(<style>.arrowed { marker-end: url(#m) }</style>
<defs fill="#0000FF"><marker id="m" overflow="visible"><rect width="1" height="1"/></marker></defs>
<g class="arrowed" fill="#FF0000"><path d="M0 0 L10 0"/><path d="M0 0 L10 0" style="marker-end: none"/></g>
<path d="M0 0 L10 0 L10 10" style="marker: url(#m)" fill="none"/>
<path id="p" d="M0 5 L5 5" marker-start="url(#m)" fill="#00FF00"/>
<use xlink:href="#p" fill="#FF0000" x="100"/>
<path d="M0 9 L1 9" marker="url(#m)"/>)svg"));
    EXPECT_EQ(out,
              "group [1000 0 0 -1000 0 254000] fill=#ff0000\n"
              "  path 04:0,254000 44:10000,254000 fill=#ff0000\n"
              "  group [1000 0 0 -1000 10000 254000]\n"
              "    rect 10000,253000 1000x1000 fill=#0000ff\n"
              "  end group\n"
              "  path 04:0,254000 44:10000,254000 fill=#ff0000\n"
              "end group\n"
              "path 04:0,254000 44:10000,254000 44:10000,244000\n"
              "group [1000 0 0 -1000 0 254000]\n"
              "  rect 0,253000 1000x1000 fill=#0000ff\n"
              "end group\n"
              "group [1000 0 0 -1000 10000 254000]\n"
              "  rect 10000,253000 1000x1000 fill=#0000ff\n"
              "end group\n"
              "group [1000 0 0 -1000 10000 244000]\n"
              "  rect 10000,243000 1000x1000 fill=#0000ff\n"
              "end group\n"
              "path 04:0,249000 44:5000,249000 fill=#00ff00\n"
              "group [1000 0 0 -1000 0 249000]\n"
              "  rect 0,248000 1000x1000 fill=#0000ff\n"
              "end group\n"
              "group [1000 0 0 -1000 100000 254000] fill=#ff0000\n"
              "  path 04:100000,249000 44:105000,249000 fill=#00ff00\n"
              "  group [1000 0 0 -1000 100000 249000]\n"
              "    rect 100000,248000 1000x1000 fill=#0000ff\n"
              "  end group\n"
              "end group\n"
              "path 04:0,245000 44:1000,245000 fill=#000000\n")
        << out;
}

// A paint's fallback after a reference counts only when the reference
// names nothing; none as the fallback paints nothing.
TEST_F(Styled, PaintFallbacksCountWhenTheReferenceNamesNothing) {
    EXPECT_EQ(Draw(Document(R"svg(<linearGradient id="g"><stop offset="0" stop-color="red"/></linearGradient>
<rect width="1" height="1" fill="url(#g) blue"/>
<rect width="1" height="1" fill="url(#nothing) blue"/>
<rect width="1" height="1" fill="url(#nothing) none" stroke="url(#nothing) #00FF00"/>
<rect width="1" height="1" style="fill: url(#nothing) red"/>)svg")),
              "rect 0,253000 1000x1000 fill=linear(0,254000 1000,254000; 0:#ff0000/255)\n"
              "rect 0,253000 1000x1000 fill=#0000ff\n"
              "rect 0,253000 1000x1000 stroke=#00ff00/1000\n"
              "rect 0,253000 1000x1000 fill=#ff0000\n");
}

// A reference that gives no paint for the element painted paints the
// colour after it, or nothing: an element that is no paint server, or a
// gradient or pattern in box units on an element of no width or no height
// (a level or upright line). In user units the same line takes the paint.
TEST_F(Styled, ReferencesThatGiveNoPaintPaintTheirFallback) {
    const std::string defs = R"svg(<defs><rect id="r" width="1" height="1"/></defs><clipPath id="c"><rect width="1" height="1"/></clipPath>
<linearGradient id="g"><stop offset="0" stop-color="red"/></linearGradient>
<linearGradient id="u" gradientUnits="userSpaceOnUse" x2="10"><stop offset="0" stop-color="red"/></linearGradient>
<pattern id="p" width=".5" height=".5"><rect width="1" height="1"/></pattern>)svg";
    struct Case {
        const char* name;
        const char* element;
        const char* drawn;
    };
    const Case cases[] = {
        {"a shape", R"svg(<rect width="1" height="1" fill="url(#r) blue"/>)svg",
         "rect 0,253000 1000x1000 fill=#0000ff"},
        {"a clip path", R"svg(<rect width="1" height="1" fill="url(#c) #00FF00"/>)svg",
         "rect 0,253000 1000x1000 fill=#00ff00"},
        {"a shape without fallback", R"svg(<rect width="1" height="1" fill="url(#r)"/>)svg", "rect 0,253000 1000x1000"},
        {"a shape, fallback none", R"svg(<rect width="1" height="1" fill="url(#r) none"/>)svg",
         "rect 0,253000 1000x1000"},
        {"box units on a level line", R"svg(<line x2="10" fill="none" stroke="url(#g) blue"/>)svg",
         "path 04:0,254000 44:10000,254000 stroke=#0000ff/1000"},
        {"box units on an upright line", R"svg(<path d="M0 0V10" fill="none" stroke="url(#p) red"/>)svg",
         "path 04:0,254000 44:0,244000 stroke=#ff0000/1000"},
        {"box units without fallback", R"svg(<line x2="10" fill="none" stroke="url(#g)"/>)svg",
         "path 04:0,254000 44:10000,254000"},
        {"box units filling a level line", R"svg(<path d="M0 0H10" fill="url(#g) blue"/>)svg",
         "path 04:0,254000 44:10000,254000 fill=#0000ff"},
        {"user units filling a level line", R"svg(<path d="M0 0H10" fill="url(#u) blue"/>)svg",
         "path 04:0,254000 44:10000,254000 fill=linear(0,254000 10000,254000; 0:#ff0000/255)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Draw(Document(defs + c.element)), std::string(c.drawn) + "\n") << c.name;
    }
}

// An attribute written twice counts with its first value, on an element of
// a few attributes as on one of many.
TEST_F(Styled, ARepeatedAttributeKeepsItsFirstValue) {
    std::string many;
    for (int i = 0; i < 20; ++i) many += " data-" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    for (const std::string& extra : {std::string(), many}) {
        EXPECT_EQ(Draw(Document("<rect x=\"1\" width=\"1\" height=\"1\"" + extra + " x=\"7\" X=\"9\"/>")),
                  "rect 1000,253000 1000x1000 fill=#000000\n")
            << extra.size();
    }
}

// Each drawn element lets its style go; what is asked again later (an
// instance of a drawn element, a gradient's stops) is computed anew, the
// same as the first time.
TEST_F(Styled, DrawnElementsLetTheirStylesGoAndReferencesComputeThemAgain) {
    std::string held;
    EXPECT_EQ(Draw(Document(R"svg(<style>.r { fill: #00FF00 }</style>
<g stroke="black" stroke-width="2"><rect id="a" width="1" height="1" class="r"/></g>
<use xlink:href="#a"/><use xlink:href="#a" stroke="red"/>
<defs><linearGradient id="l"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="#0000FF"/></linearGradient></defs>
<rect width="2" height="2" fill="url(#l)"/><rect width="2" height="2" fill="url(#l)"/>)svg"),
                   &held),
              "group [1000 0 0 -1000 0 254000] fill=#000000 stroke=#000000/2000\n"
              "  rect 0,253000 1000x1000 fill=#00ff00 stroke=#000000/2000\n"
              "end group\n"
              "group [1000 0 0 -1000 0 254000] fill=#000000\n"
              "  rect 0,253000 1000x1000 fill=#00ff00\n"
              "end group\n"
              "group [1000 0 0 -1000 0 254000] fill=#000000 stroke=#ff0000/1000\n"
              "  rect 0,253000 1000x1000 fill=#00ff00 stroke=#ff0000/1000\n"
              "end group\n"
              "rect 0,252000 2000x2000 fill=linear(0,254000 2000,254000; 0:#ff0000/255 255:#0000ff/255)\n"
              "rect 0,252000 2000x2000 fill=linear(0,254000 2000,254000; 0:#ff0000/255 255:#0000ff/255)\n");
    // The root and the ancestors computed again for a reference (the g
    // for the instances, the defs for the gradient): once each. An
    // instance's own records go with it, and a definition's and its
    // stops' once read.
    EXPECT_EQ(held, "svg g defs ");
}

// Content drawn again (a `use` target, as defined or under a use that
// changes what it inherits, a marker and its content at each vertex, a
// clip path, a mask, a pattern and their content for users in spaces of
// their own) is matched to the sheet once, however many copies are drawn:
// a thousand copies cost the matching of ten, and each copy takes the rule.
TEST_F(Styled, ContentDrawnAgainIsMatchedOnce) {
    std::string sheet = "<style>";
    for (int i = 0; i < 2000; ++i) {
        const std::string k = "[k='" + std::to_string(i) + "']";
        sheet += "rect" + k + ",marker" + k + ",clipPath" + k + ",mask" + k + ",pattern" + k +
                 "{stroke-width:" + std::to_string(i % 7 + 1) + "}\n";
    }
    sheet += "rect[k='1999'] { fill: #00FF00 }</style>";
    const auto repeated = [](int n, const std::string& text) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            std::string copy = text;
            for (size_t at = copy.find('#'); at != std::string::npos; at = copy.find('#', at + 1)) {
                if (copy.compare(at, 2, "#N") == 0) copy.replace(at, 2, std::to_string(i));
            }
            out += copy;
        }
        return out;
    };
    struct Case {
        const char* name;
        std::function<std::string(int)> content;
        const char* each;  // what each copy draws (null: not told apart)
    };
    const Case cases[] = {
        // The users are no rects, matched cheaply.
        {"use as defined",
         [&](int n) { return "<defs><rect id='r' k='1999' width='1' height='1'/></defs>" +
                             repeated(n, "<use xlink:href='#r' x='#N'/>"); },
         "1000x1000 fill=#00ff00\n"},
        {"use that inherits otherwise",
         [&](int n) { return "<defs><rect id='r' k='1998' width='1' height='1'/></defs>" +
                             repeated(n, "<use xlink:href='#r' x='#N' fill='#0000FF' stroke='red'/>"); },
         "1000x1000 fill=#0000ff stroke=#ff0000/4000\n"},
        {"marker content",
         [&](int n) { return "<marker id='m' k='1999' overflow='visible'><rect k='1999' width='1' height='1'/></marker>"
                             "<polyline fill='none' marker-mid='url(#m)' points='0,0 " +
                             repeated(n, "#N,1 ") + "0,2'/>"; },
         "1000x1000 fill=#00ff00\n"},
        {"clip path content",
         [&](int n) { return "<clipPath id='c' k='1999'><rect k='1999' width='1' height='1'/></clipPath>" +
                             repeated(n, "<circle clip-path='url(#c)' transform='translate(#N)' r='2' fill='#00FF00'/>"); },
         "fill=#00ff00 clip=[path 04:"},
        {"mask content",
         [&](int n) { return "<mask id='m' k='1999'><rect k='1999' width='1' height='1' fill='white'/></mask>" +
                             repeated(n, "<circle mask='url(#m)' transform='translate(#N)' r='2'/>"); },
         nullptr},
        {"pattern content",
         [&](int n) { return "<pattern id='p' k='1999' width='1' height='1' patternUnits='userSpaceOnUse'>"
                             "<rect k='1999' width='1' height='1'/></pattern>" +
                             repeated(n, "<circle fill='url(#p)' transform='translate(#N)' r='2'/>"); },
         nullptr},
    };
    const auto count = [](const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    for (const Case& c : cases) {
        std::uint64_t few = 0, many = 0;
        const std::string fewDrawn = DrawAlone(Document(sheet + c.content(10)), few);
        const std::string manyDrawn = DrawAlone(Document(sheet + c.content(1000)), many);
        if (c.each != nullptr) {
            EXPECT_EQ(count(fewDrawn, c.each), 10u) << c.name << "\n" << fewDrawn.substr(0, 400);
            EXPECT_EQ(count(manyDrawn, c.each), 1000u) << c.name;
        }
        EXPECT_GT(few, 2000u) << c.name;  // the rect's candidates were tried
        EXPECT_LT(many, 2 * few) << c.name;
    }
}

// What is read of many children at once (a text's spans, a gradient's
// stops, a clip path's and a mask's shapes) holds no record per child
// once read: such a document would otherwise hold some 7 KB a child.
TEST_F(Styled, ChildrenReadTogetherLetTheirStylesGo) {
    const auto many = [](const std::string& child) {
        std::string out;
        for (int i = 0; i < 40; ++i) out += child;
        return out;
    };
    for (const std::string& content : {"<text>" + many("<tspan>a</tspan>") + "</text>",
                                       "<text>" + many("<a><tspan>a</tspan></a>") + "</text>",
                                       "<path id='p' d='M0 0 L100 0'/><text>" +
                                           many("<textPath xlink:href='#p'><a><tspan>a</tspan>b</a></textPath>") +
                                           "</text>",
                                       "<text>" + many("<tspan dx='1'>a<tspan>b</tspan></tspan>") + "</text>",
                                       "<linearGradient id='l'>" + many("<stop offset='0'/>") +
                                           "</linearGradient><rect width='1' height='1' fill='url(#l)'/>",
                                       "<clipPath id='c'>" + many("<rect width='1' height='1'/>") +
                                           "</clipPath><rect width='1' height='1' clip-path='url(#c)'/>",
                                       "<mask id='m'>" + many("<rect width='1' height='1'/>") +
                                           "</mask><rect width='1' height='1' mask='url(#m)'/>"}) {
        size_t most = 0;
        Draw(Document(content), nullptr, &most);
        EXPECT_LE(most, 6u) << content.substr(0, 80);
    }
    std::string held;
    const std::string out = Draw(Document(R"svg(<defs>
<linearGradient id="l"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="#0000FF"/></linearGradient>
<clipPath id="c"><rect width="5" height="5"/><circle r="2"/><use xlink:href="#u"/></clipPath>
<mask id="m"><rect width="5" height="5" fill="white"/><rect width="4" height="4" fill="white"/></mask>
<rect id="u" width="1" height="1"/></defs>
<text font-size="10" text-anchor="middle" fill="blue">a<tspan fill="red">b</tspan><tspan>c<tspan font-size="20">d</tspan>e</tspan><tspan fill="url(#l)">f</tspan>g</text>
<rect width="10" height="10" fill="url(#l)" clip-path="url(#c)" mask="url(#m)"/>)svg"),
                                 &held);
    EXPECT_EQ(held, "svg defs ") << out;
    // The spans keep their own styles, the one filled by reference too.
    EXPECT_NE(out.find("text \"b\""), std::string::npos) << out;
    EXPECT_NE(out.find("fill=#ff0000"), std::string::npos) << out;
    EXPECT_NE(out.find("text \"f\""), std::string::npos) << out;
    EXPECT_NE(out.find("size=20000"), std::string::npos) << out;
}

}  // namespace

// A definition's record goes once what it gives is read, whatever kind it
// is: a document of many definitions, each used once, holds none of them
// (some 4 KB each) once drawn, only their shared ancestors.
TEST_F(Styled, DefinitionsLetTheirRecordsGoOnceRead) {
    const auto many = [](const std::string& definition, const std::string& user) {
        std::string defined = "<defs>", used;
        for (int i = 0; i < 5; ++i) {
            const std::string id = "d" + std::to_string(i);
            for (const auto& [from, to] : {std::pair{&definition, &defined}, std::pair{&user, &used}}) {
                std::string text = *from;
                text.replace(text.find("ID"), 2, id);
                *to += text;
            }
        }
        return defined + "</defs>" + used;
    };
    const std::pair<const char*, const char*> kinds[] = {
        {"<linearGradient id='ID'><stop offset='0'/><stop offset='1' stop-color='red'/></linearGradient>",
         "<rect width='1' height='1' fill='url(#ID)'/>"},
        {"<radialGradient id='ID'><stop offset='1' stop-color='red'/></radialGradient>",
         "<rect width='1' height='1' stroke='url(#ID)'/>"},
        {"<pattern id='ID' width='1' height='1' patternUnits='userSpaceOnUse'><rect width='1' height='1'/></pattern>",
         "<rect width='9' height='9' fill='url(#ID)'/>"},
        {"<clipPath id='ID'><rect width='1' height='1'/></clipPath>", "<rect width='9' height='9' clip-path='url(#ID)'/>"},
        {"<clipPath id='ID' clipPathUnits='objectBoundingBox'><rect width='1' height='1'/></clipPath>",
         "<g clip-path='url(#ID)'><rect width='9' height='9'/></g>"},
        {"<mask id='ID'><rect width='1' height='1' fill='white'/></mask>", "<rect width='9' height='9' mask='url(#ID)'/>"},
        {"<marker id='ID'><rect width='1' height='1'/></marker>", "<line x2='9' stroke='red' marker-end='url(#ID)'/>"},
    };
    for (const auto& [definition, user] : kinds) {
        std::string held;
        Draw(Document(many(definition, user)), &held);
        EXPECT_EQ(held, "svg defs ") << definition;
    }
}

// A `use` computes its target's record to compare it with the instance's:
// a target then left out (its conditions fail, it lies too deep) lets it
// go as a drawn one does.
TEST_F(Styled, UseTargetsLeftOutLetTheirRecordsGo) {
    std::string chain = "<defs><rect id='u300' width='1' height='1'/>";
    for (int i = 299; i >= 0; --i)
        chain += "<use id='u" + std::to_string(i) + "' xlink:href='#u" + std::to_string(i + 1) + "'/>";
    chain += "</defs>";
    for (const std::string& content :
         {chain + "<use xlink:href='#u0'/><use xlink:href='#u1'/><use xlink:href='#u2'/>",
          std::string("<defs><rect id='r' systemLanguage='xx' width='1' height='1'/><rect id='s' width='1' "
                      "height='1'/></defs><use xlink:href='#r'/><use xlink:href='#r' x='1'/><use xlink:href='#s'/>")}) {
        std::string held;
        Draw(Document(content), &held);
        EXPECT_EQ(held, "svg defs ") << content.substr(0, 60);
    }
}

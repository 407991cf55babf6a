// The document writer: document frame, levels, definitions, deferred masks
// and patterns, style rules in the three placements, and files that fail.
#include "svg_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/scripted_files.h"
#include "svg_elements.h"
#include "svg_font.h"
#include "svg_gradient.h"
#include "xml_check.h"

namespace svgf {
namespace {

// The exact prolog each document starts with: the XML declaration, the doctype and a creator
// comment, each line ending in "\r\n".
constexpr char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20000303 Stylable//EN\" "
    "\"http://www.w3.org/TR/2000/03/WD-SVG-20000303/DTD/svg-20000303-stylable.dtd\">\r\n"
    "<!-- Creator: Lumavecta -->\r\n";
// The root element OneInchPage produces: width and height of 1in, a geometric-precision style, and
// the viewBox on its own line indented by five spaces.
constexpr char kSvgStart[] =
    "<svg xml:space=\"preserve\" xmlns=\"http://www.w3.org/2000/svg\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"1in\" height=\"1in\" "
    "style=\"shape-rendering:geometricPrecision; text-rendering:geometricPrecision; "
    "image-rendering:optimizeQuality\"\r\n"
    "     viewBox=\"0 0 1000 1000\">\r\n";
// The descriptor number under which ScriptedFiles keeps the document's content. Document() reads
// back from it.
constexpr int kDescriptor = 7;

SVGPage OneInchPage() {
    SVGPage page;
    page.pageRect = {0, 254000, 254000, 0};
    page.scaledRect = {0, 0, 1000, 1000};
    return page;
}

// Only the placement and font embedding vary between tests; every other option field is fixed.
SVGExportOptions Options(uint32_t placement, uint32_t embedFonts = 0) {
    return SVGExportOptions{1, embedFonts, 0, kBitmapPng, 1000, placement, nullptr};
}

// A writer over scripted files whose document is at kDescriptor.
struct Fixture {
    // files is declared before writer, so it is constructed first and can be handed to the
    // writer's constructor. It is also destroyed after the writer, so it can report what the
    // writer left behind. The default path gives the sheet name /out/drawing.css.
    explicit Fixture(uint32_t placement, uint32_t embedFonts = 0,
                     const std::string& path = "/out/drawing.svg")
        : writer(files.AttachDescriptor(kDescriptor), Options(placement, embedFonts), path, files) {}
    std::string Document() const { return files.DescriptorContent(kDescriptor); }
    platform::ScriptedFiles files;
    WSVGWriter writer;
};

// Any non-null fillClass adds fill selector 0, which is written as class="fil0". The text itself
// is never read.
SVGRectangle Rect(int x, const char* fillClass = nullptr) {
    SVGRectangle rect;
    rect.x = x;
    rect.width = 10;
    rect.height = 10;
    if (fillClass != nullptr) rect.classes.Add(std::make_shared<SVGFillSelector>(0));
    return rect;
}

// units = 1 gives gradientUnits="objectBoundingBox". The single red stop keeps offset 0 and is
// written as stop-color:#FF0000 with id "id" followed by the number.
SVGGradient_Linear Gradient(int number) {
    SVGGradient_Linear gradient;
    gradient.id.SetNumber(number);
    gradient.units = 1;
    SVGGradientStop stop;
    stop.colour = {255, 0, 0};
    gradient.stops.push_back(stop);
    return gradient;
}

// With no content and no rules, the document is the prolog and the root element only, with no
// defs. No temporary stays alive once it is ended.
TEST(SvgWriter, EmptyOneInchPageIsFrameOnly) {
    Fixture f(kCssStyleAttribute);
    ASSERT_EQ(f.writer.BeginDocument(OneInchPage()), 1);
    ASSERT_EQ(f.writer.EndDocument(), 1);
    EXPECT_EQ(f.Document(), std::string(kHeader) + kSvgStart + "</svg>\r\n");
    EXPECT_EQ(f.files.LiveTemporaries(), 0);
}

// A name that is already a valid id becomes the group's id unchanged and gets no title. Each level
// indents by one more space.
TEST(SvgWriter, NamedLayerBecomesGroupWithId) {
    Fixture f(kCssInternal);
    f.writer.BeginDocument(OneInchPage());
    SVGGroup layer;
    ASSERT_EQ(f.writer.OpenNamedElement(layer, "Background"), 1);
    SVGRectangle rect = Rect(0);
    f.writer.WriteElement(rect);
    ASSERT_EQ(f.writer.EndNamedElement(), 1);
    ASSERT_EQ(f.writer.EndDocument(), 1);
    EXPECT_EQ(f.Document(), std::string(kHeader) + kSvgStart +
                                " <g id=\"Background\">\r\n"
                                "  <rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>\r\n"
                                " </g>\r\n"
                                "</svg>\r\n");
    EXPECT_WELL_FORMED(f.Document());
}

// A name that is no id keeps showing as the group's title, its first child,
// ahead of the definitions its content needs.
TEST(SvgWriter, ALayerNamedOtherwiseThanItsIdCarriesItsNameAsTitle) {
    // The id replaces each character that cannot appear in an id with '_'. "Layer 1" becomes
    // "Layer_1", and A, &, B, space, <, ", x, ", > becomes "A_B___x__". The title keeps the name,
    // escaped. The title also comes before the defs, even though the gradient was written after
    // the rect.
    Fixture f(kCssStyleAttribute);
    f.writer.BeginDocument(OneInchPage());
    SVGGroup layer;
    ASSERT_EQ(f.writer.OpenNamedElement(layer, "Layer 1"), 1);
    SVGRectangle rect = Rect(0);
    f.writer.WriteElement(rect);
    f.writer.WriteDefinition(Gradient(0));
    f.writer.EndNamedElement();
    SVGGroup again;
    f.writer.OpenNamedElement(again, "A&B <\"x\">");
    f.writer.EndNamedElement();
    ASSERT_EQ(f.writer.EndDocument(), 1);
    const std::string& document = f.Document();
    EXPECT_NE(document.find(" <g id=\"Layer_1\">\r\n"
                            "  <title>Layer 1</title>\r\n"
                            "  <defs>\r\n"),
              std::string::npos)
        << document;
    EXPECT_NE(document.find(" <g id=\"A_B___x__\">\r\n"
                            "  <title>A&amp;B &lt;&quot;x&quot;&gt;</title>\r\n"
                            " </g>\r\n"),
              std::string::npos)
        << document;
    EXPECT_WELL_FORMED(document);
}

// The rules are written after the rect, yet they land in a style element inside the leading defs,
// each indented by four spaces inside the CDATA.
TEST(SvgWriter, InternalStyleSheetClosesTheDefs) {
    Fixture f(kCssInternal);
    f.writer.BeginDocument(OneInchPage());
    SVGRectangle rect = Rect(0, "fil0");
    f.writer.WriteElement(rect);
    ASSERT_EQ(f.writer.WriteStyleRule(".fil0 {fill:#FF0000}"), 1);
    ASSERT_EQ(f.writer.WriteStyleRule(".str0 {stroke:#000000}"), 1);
    ASSERT_EQ(f.writer.EndDocument(), 1);
    EXPECT_EQ(f.Document(), std::string(kHeader) + kSvgStart +
                                " <defs>\r\n"
                                "  <style type=\"text/css\">\r\n"
                                "   <![CDATA[\r\n"
                                "    .fil0 {fill:#FF0000}\r\n"
                                "    .str0 {stroke:#000000}\r\n"
                                "   ]]>\r\n"
                                "  </style>\r\n"
                                " </defs>\r\n"
                                " <rect class=\"fil0\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>\r\n"
                                "</svg>\r\n");
    EXPECT_WELL_FORMED(f.Document());
}

// The CDATA sections of the document's style element, and whether only
// blanks and line ends stand between them.
struct StyleSections {
    // Text of each CDATA section in order, without the <![CDATA[ and ]]> markers.
    std::vector<std::string> texts;
    // Becomes false if any character other than a space, "\r" or "\n" sits between the style tag,
    // the sections and </style>.
    bool onlyBlanksBetween = true;
};

// Looks only at the first style element. Without one, or without its close tag, it returns no
// sections and keeps onlyBlanksBetween true.
StyleSections SectionsOf(const std::string& document) {
    StyleSections sections;
    const size_t start = document.find("<style type=\"text/css\">");
    const size_t end = document.find("</style>", start);
    if (start == std::string::npos || end == std::string::npos) return sections;
    size_t at = start + std::strlen("<style type=\"text/css\">");
    while (true) {
        const size_t open = document.find("<![CDATA[", at);
        if (open == std::string::npos || open > end) break;
        if (document.find_first_not_of(" \r\n", at) < open) sections.onlyBlanksBetween = false;
        const size_t content = open + std::strlen("<![CDATA[");
        const size_t close = document.find("]]>", content);
        // Takes the section's text as written. The test then checks it against kMaxCdataSection
        // and the rule text.
        sections.texts.push_back(document.substr(content, close - content));
        at = close + 3;
    }
    if (document.find_first_not_of(" \r\n", at) < end) sections.onlyBlanksBetween = false;
    return sections;
}

TEST(SvgWriter, LargeInternalStyleSheetGoesIntoSectionsReadersTake) {
    // Some 3 MB of rules: XML readers refuse one text node of 10 MB, and
    // sections of at most 1 MB keep every sheet well within that.
    Fixture f(kCssInternal);
    f.writer.BeginDocument(OneInchPage());
    std::string sheet;
    for (int i = 0; i < 100000; ++i) {
        // The colour numbers run from 100000 to 199999, so every rule has six digits and differs
        // from all the others.
        const std::string rule = ".fil" + std::to_string(i) + " {fill:#" + std::to_string(100000 + i) + "}";
        ASSERT_EQ(f.writer.WriteStyleRule(rule), 1);
        sheet += rule;
    }
    ASSERT_EQ(f.writer.EndDocument(), 1);
    const StyleSections sections = SectionsOf(f.Document());
    // At least three sections show that the sheet was split rather than written as one text node.
    ASSERT_GE(sections.texts.size(), 3u);
    EXPECT_TRUE(sections.onlyBlanksBetween);
    std::string joined;
    for (const std::string& text : sections.texts) {
        EXPECT_LE(text.size(), kMaxCdataSection);
        // A section ends between rules, never inside one.
        EXPECT_EQ(text[text.find_last_not_of(" \r\n")], '}');
        for (char c : text) {
            if (c != ' ' && c != '\r' && c != '\n') joined += c;
        }
    }
    // Spaces are dropped on both sides, because the writer adds indentation and line ends between
    // rules. The remaining characters must match in order.
    std::string expected;
    for (char c : sheet) {
        if (c != ' ') expected += c;
    }
    EXPECT_EQ(joined, expected);
    EXPECT_WELL_FORMED(f.Document());
}

TEST(SvgWriter, RuleLongerThanASectionIsCutIntoAdjacentSections) {
    // A "]]>" in the rule's text, at cuts and between them, still reaches
    // the reader as text.
    Fixture f(kCssInternal);
    f.writer.BeginDocument(OneInchPage());
    std::string rule = ".fnt0 {font-family:'";
    while (rule.size() < 3 * kMaxCdataSection) rule += "a]]>b]]";
    rule += "'}";
    ASSERT_EQ(f.writer.WriteStyleRule(".fil0 {fill:none}"), 1);
    ASSERT_EQ(f.writer.WriteStyleRule(rule), 1);
    ASSERT_EQ(f.writer.WriteStyleRule(".fil1 {fill:none}"), 1);
    ASSERT_EQ(f.writer.EndDocument(), 1);
    const StyleSections sections = SectionsOf(f.Document());
    ASSERT_GE(sections.texts.size(), 4u);
    std::string joined;
    for (const std::string& text : sections.texts) {
        EXPECT_LE(text.size(), kMaxCdataSection);
        // The sections are joined verbatim, so finding the whole rule shows the cuts added nothing
        // inside it.
        joined += text;
    }
    EXPECT_NE(joined.find(".fil0 {fill:none}"), std::string::npos);
    EXPECT_NE(joined.find(rule), std::string::npos);
    EXPECT_NE(joined.find(".fil1 {fill:none}"), std::string::npos);
    EXPECT_WELL_FORMED(f.Document());
}

TEST(SvgWriter, ExternalStyleSheetGetsTheRulesAndNoDefs) {
    // The dot in "dir.v2" belongs to a folder, so only the file's ".svg" is replaced. The document
    // gets an xml-stylesheet instruction with the relative name and no defs.
    Fixture f(kCssExternal, 0, "/out/dir.v2/drawing.svg");
    EXPECT_EQ(f.writer.StyleSheetPath(), "/out/dir.v2/drawing.css");
    f.writer.BeginDocument(OneInchPage());
    ASSERT_EQ(f.writer.WriteStyleRule(".fil0 {fill:#FF0000}"), 1);
    ASSERT_EQ(f.writer.EndDocument(), 1);
    EXPECT_EQ(f.Document(), std::string(kHeader) +
                                "<?xml-stylesheet href=\"drawing.css\" type=\"text/css\"?>\r\n" + kSvgStart +
                                "</svg>\r\n");
    // The sheet has no name until CommitStyleSheet. It then holds the rule plus "\r\n" and is the
    // only named file.
    EXPECT_FALSE(f.files.NamedExists("/out/dir.v2/drawing.css")) << "in place only once the export is whole";
    ASSERT_TRUE(f.writer.CommitStyleSheet());
    EXPECT_EQ(f.files.NamedContent("/out/dir.v2/drawing.css"), ".fil0 {fill:#FF0000}\r\n");
    EXPECT_EQ(f.files.NamedPaths().size(), 1u);
}

TEST(SvgWriter, AStyleSheetThatWouldBeTheDocumentIsRefused) {
    // drawing.css would name the sheet like the document: whichever was
    // written last would replace the other.
    Fixture f(kCssExternal, 0, "/out/drawing.css");
    EXPECT_TRUE(f.writer.Failed());
    EXPECT_EQ(f.writer.BeginDocument(OneInchPage()), 0);
    EXPECT_EQ(f.writer.StyleSheetPath(), "");
    EXPECT_FALSE(f.files.NamedExists("/out/drawing.css"));
    // With the rules elsewhere the name is the document's alone.
    Fixture internal(kCssInternal, 0, "/out/drawing.css");
    EXPECT_FALSE(internal.writer.Failed());
}

TEST(SvgWriter, StyleAttributePlacementHasNoStylePart) {
    Fixture f(kCssStyleAttribute);
    f.writer.BeginDocument(OneInchPage());
    // With nowhere to put rules, WriteStyleRule returns 0. The document still ends with 1 and has
    // no defs.
    EXPECT_EQ(f.writer.WriteStyleRule(".fil0 {fill:none}"), 0);
    EXPECT_EQ(f.writer.EndDocument(), 1);
    EXPECT_EQ(f.Document().find("<defs>"), std::string::npos);
}

// Only a dot in the last path component starts an extension, and a leading dot as in ".hidden"
// does not. A name with no extension gets ".css" appended.
TEST(SvgWriter, StyleSheetPathReplacesOnlyTheLastExtension) {
    struct Case {
        const char* document;
        const char* sheet;
    } cases[] = {
        {"/out/drawing.svg", "/out/drawing.css"}, {"/out/drawing", "/out/drawing.css"},
        {"/out.d/drawing", "/out.d/drawing.css"}, {"drawing.v1.svg", "drawing.v1.css"},
        {"/out/.hidden", "/out/.hidden.css"},     {"plain", "plain.css"},
    };
    for (const Case& c : cases) EXPECT_EQ(StyleSheetPathFor(c.document), c.sheet) << c.document;
}

// An attribute-less group is written as "<g >". Definitions written after its first child still go
// into a defs ahead of that child, in the order they were written.
TEST(SvgWriter, GroupDefinitionsPrecedeTheGroupsChildren) {
    Fixture f(kCssStyleAttribute);
    f.writer.BeginDocument(OneInchPage());
    SVGGroup group;
    f.writer.BeginGroup(group);
    SVGRectangle first = Rect(1);
    f.writer.WriteElement(first);
    ASSERT_EQ(f.writer.WriteDefinition(Gradient(0)), 1);
    ASSERT_EQ(f.writer.WriteDefinition(Gradient(1)), 1);
    f.writer.EndGroup();
    f.writer.EndDocument();
    EXPECT_EQ(f.Document(), std::string(kHeader) + kSvgStart +
                                " <g >\r\n"
                                "  <defs>\r\n"
                                "   <linearGradient id=\"id0\" gradientUnits=\"objectBoundingBox\">\r\n"
                                "    <stop offset=\"0\" style=\"stop-color:#FF0000\"/>\r\n"
                                "   </linearGradient>\r\n"
                                "   <linearGradient id=\"id1\" gradientUnits=\"objectBoundingBox\">\r\n"
                                "    <stop offset=\"0\" style=\"stop-color:#FF0000\"/>\r\n"
                                "   </linearGradient>\r\n"
                                "  </defs>\r\n"
                                "  <rect x=\"1\" y=\"0\" width=\"10\" height=\"10\"/>\r\n"
                                " </g>\r\n"
                                "</svg>\r\n");
    EXPECT_WELL_FORMED(f.Document());
}

// The text definition is copied verbatim into the leading defs after the gradient, keeping the
// order of the calls.
TEST(SvgWriter, TopLevelDefinitionsGoToTheLeadingDefs) {
    Fixture f(kCssExternal);
    f.writer.BeginDocument(OneInchPage());
    SVGRectangle rect = Rect(2);
    f.writer.WriteElement(rect);
    ASSERT_EQ(f.writer.WriteDefinition(Gradient(0)), 1);
    ASSERT_EQ(f.writer.WriteDefinitionText("  <!-- text -->\r\n"), 1);
    f.writer.EndDocument();
    EXPECT_EQ(f.Document(), std::string(kHeader) +
                                "<?xml-stylesheet href=\"drawing.css\" type=\"text/css\"?>\r\n" + kSvgStart +
                                " <defs>\r\n"
                                "  <linearGradient id=\"id0\" gradientUnits=\"objectBoundingBox\">\r\n"
                                "   <stop offset=\"0\" style=\"stop-color:#FF0000\"/>\r\n"
                                "  </linearGradient>\r\n"
                                "  <!-- text -->\r\n"
                                " </defs>\r\n"
                                " <rect x=\"2\" y=\"0\" width=\"10\" height=\"10\"/>\r\n"
                                "</svg>\r\n");
    EXPECT_WELL_FORMED(f.Document());
}

// A 10 by 10 mask region, written with maskUnits="userSpaceOnUse", x="0", y="0" and id "id"
// followed by the number.
SVGMask Mask(int number) {
    SVGMask mask;
    mask.id.SetNumber(number);
    mask.hasRegion = true;
    mask.width = 10;
    mask.height = 10;
    return mask;
}

// The mask's content is held back and placed in the group's own defs, ahead of the rect that
// refers to it through mask:url(#id0).
TEST(SvgWriter, MaskInsideGroupLandsInTheLocalDefs) {
    Fixture f(kCssStyleAttribute);
    f.writer.BeginDocument(OneInchPage());
    SVGGroup group;
    f.writer.BeginGroup(group);
    ASSERT_EQ(f.writer.BeginMask(Mask(0)), 1);
    SVGRectangle inMask = Rect(5);
    f.writer.WriteElement(inMask);
    ASSERT_EQ(f.writer.EndMask(), 1);
    SVGRectangle child = Rect(6);
    child.style.mask = MakeRC<SVGMaskInlineReference>("id0");
    f.writer.WriteElement(child);
    f.writer.EndGroup();
    ASSERT_EQ(f.writer.EndDocument(), 1);
    EXPECT_EQ(
        f.Document(),
        std::string(kHeader) + kSvgStart +
            " <g >\r\n"
            "  <defs>\r\n"
            "   <mask maskUnits=\"userSpaceOnUse\" id=\"id0\" x=\"0\" y=\"0\" width=\"10\" height=\"10\">\r\n"
            "    <rect x=\"5\" y=\"0\" width=\"10\" height=\"10\"/>\r\n"
            "   </mask>\r\n"
            "  </defs>\r\n"
            "  <rect style=\"mask:url(#id0)\" x=\"6\" y=\"0\" width=\"10\" height=\"10\"/>\r\n"
            " </g>\r\n"
            "</svg>\r\n");
    EXPECT_WELL_FORMED(f.Document());
}

// Both the tile and the gradient defined inside the pattern end up in the leading defs within the
// pattern, with the gradient ahead of the tile.
TEST(SvgWriter, TopLevelPatternKeepsItsContentInsideTheDefs) {
    Fixture f(kCssStyleAttribute);
    f.writer.BeginDocument(OneInchPage());
    SVGPattern pattern;
    pattern.id.SetNumber(0);
    pattern.width = 4;
    pattern.height = 4;
    ASSERT_EQ(f.writer.BeginPattern(pattern), 1);
    SVGRectangle tile = Rect(1);
    f.writer.WriteElement(tile);
    // A definition made inside the pattern's content stays inside the defs too.
    f.writer.WriteDefinition(Gradient(1));
    ASSERT_EQ(f.writer.EndPattern(), 1);
    SVGRectangle user = Rect(2);
    user.style.fill = CRCPtr<SVGFill>(std::make_unique<SVGFill_InlineReference>("id0"));
    f.writer.WriteElement(user);
    ASSERT_EQ(f.writer.EndDocument(), 1);
    EXPECT_EQ(f.Document(),
              std::string(kHeader) + kSvgStart +
                  " <defs>\r\n"
                  "  <pattern id=\"id0\" patternUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"4\" "
                  "height=\"4\">\r\n"
                  "    <linearGradient id=\"id1\" gradientUnits=\"objectBoundingBox\">\r\n"
                  "     <stop offset=\"0\" style=\"stop-color:#FF0000\"/>\r\n"
                  "    </linearGradient>\r\n"
                  "   <rect x=\"1\" y=\"0\" width=\"10\" height=\"10\"/>\r\n"
                  "  </pattern>\r\n"
                  " </defs>\r\n"
                  " <rect style=\"fill:url(#id0)\" x=\"2\" y=\"0\" width=\"10\" height=\"10\"/>\r\n"
                  "</svg>\r\n");
    EXPECT_WELL_FORMED(f.Document());
}

// Masks nested in groups nested in masks, an empty mask and definitions inside masks must close in
// order for every placement. Afterwards the depth is back at 0 and no temporary is alive.
TEST(SvgWriter, NestedMasksAndGroupsStayWellFormed) {
    for (uint32_t placement : {kCssInternal, kCssExternal, kCssStyleAttribute}) {
        Fixture f(placement);
        f.writer.BeginDocument(OneInchPage());
        SVGGroup outer, inner;
        f.writer.BeginGroup(outer);
        f.writer.BeginMask(Mask(0));
        f.writer.BeginGroup(inner);
        f.writer.WriteDefinition(Gradient(1));
        f.writer.BeginMask(Mask(2));
        SVGRectangle deep = Rect(3);
        f.writer.WriteElement(deep);
        f.writer.EndMask();
        f.writer.EndGroup();
        f.writer.EndMask();
        f.writer.BeginMask(Mask(3));
        f.writer.EndMask();
        f.writer.EndGroup();
        f.writer.BeginMask(Mask(4));
        f.writer.WriteDefinition(Gradient(5));
        f.writer.EndMask();
        f.writer.WriteStyleRule(".fil0 {fill:none}");
        ASSERT_EQ(f.writer.EndDocument(), 1);
        EXPECT_EQ(f.writer.Depth(), 0);
        EXPECT_WELL_FORMED(f.Document());
        EXPECT_EQ(f.files.LiveTemporaries(), 0);
    }
}

// Ends without a matching begin return 0, even before BeginDocument. They write nothing and do not
// fail the writer.
TEST(SvgWriter, UnmatchedClosesAndDeferredEndsCloseNothing) {
    Fixture f(kCssInternal);
    EXPECT_EQ(f.writer.EndGroup(), 0);  // before the document
    f.writer.BeginDocument(OneInchPage());
    EXPECT_EQ(f.writer.EndGroup(), 0);
    EXPECT_EQ(f.writer.EndMask(), 0);
    EXPECT_EQ(f.writer.EndAnchor(), 0);
    ASSERT_EQ(f.writer.EndDocument(), 1);
    EXPECT_EQ(f.Document(), std::string(kHeader) + kSvgStart + "</svg>\r\n");
}

// A group still open at EndDocument makes it return 0 and leaves the writer failed.
TEST(SvgWriter, OpenElementsAtTheEndFailTheDocument) {
    Fixture f(kCssInternal);
    f.writer.BeginDocument(OneInchPage());
    SVGGroup group;
    f.writer.BeginGroup(group);
    EXPECT_EQ(f.writer.EndDocument(), 0);
    EXPECT_TRUE(f.writer.Failed());
}

// A second BeginDocument or EndDocument returns 0 and adds nothing to the output.
TEST(SvgWriter, DocumentCanBeBegunAndEndedOnlyOnce) {
    Fixture f(kCssInternal);
    ASSERT_EQ(f.writer.BeginDocument(OneInchPage()), 1);
    EXPECT_EQ(f.writer.BeginDocument(OneInchPage()), 0);
    ASSERT_EQ(f.writer.EndDocument(), 1);
    EXPECT_EQ(f.writer.EndDocument(), 0);
    EXPECT_EQ(f.Document(), std::string(kHeader) + kSvgStart + "</svg>\r\n");
}

TEST(SvgWriter, SpareWordAndCssMode) {
    Fixture f(kCssExternal);
    EXPECT_EQ(f.writer.GetSpare(), 0u);
    f.writer.SetSpare(42);
    EXPECT_EQ(f.writer.GetSpare(), 42u);
    EXPECT_EQ(f.writer.GetCssMode(), kCssExternal);
    f.writer.SetCssMode(kCssStyleAttribute);
    EXPECT_EQ(f.writer.GetCssMode(), kCssStyleAttribute);
    // Numbers start at 0. DefinitionCounter then reports the number the next call would hand out.
    EXPECT_EQ(f.writer.NextDefinitionNumber(), 0);
    EXPECT_EQ(f.writer.NextDefinitionNumber(), 1);
    EXPECT_EQ(f.writer.DefinitionCounter(), 2);
}

// Drives a document that touches every part: levels, local and top-level
// definitions, a mask, fonts and rules.
int WriteFullDocument(WSVGWriter& writer) {
    // A writer that is already failed returns 0 here before any element is written.
    if (writer.BeginDocument(OneInchPage()) == 0) return 0;
    SVGGroup group;
    writer.OpenNamedElement(group, "Layer");
    SVGRectangle rect = Rect(0);
    writer.WriteElement(rect);
    writer.WriteDefinition(Gradient(0));
    writer.BeginMask(Mask(1));
    writer.WriteElement(rect);
    writer.EndMask();
    writer.EndNamedElement();
    writer.WriteDefinition(Gradient(2));
    SVGFont font;
    font.fullName = "Sans";
    font.id.SetName("FontID0");
    // EndFont is called only when BeginFont accepted the font.
    if (writer.BeginFont(font) != 0) writer.EndFont();
    writer.WriteStyleRule(".fil0 {fill:none}");
    return writer.EndDocument();
}

TEST(SvgWriter, EveryTemporaryFileThatCannotBeMadeFailsTheDocument) {
    for (uint32_t placement : {kCssInternal, kCssExternal, kCssStyleAttribute}) {
        Fixture probe(placement, 1);
        ASSERT_EQ(WriteFullDocument(probe.writer), 1);
        // The probe run fixes how many temporaries a whole document needs. The runs below rely on
        // the same calls creating them in the same order.
        const int made = probe.files.TemporariesCreated();
        ASSERT_GT(made, 3);
        for (int nth = 1; nth <= made; ++nth) {
            platform::ScriptedFiles files;
            // Each run fails exactly the nth creation on fresh files. The document must fail, and
            // after the writer is destroyed no temporary and no sheet may remain.
            files.FailTemporary(nth);
            {
                WSVGWriter writer(files.AttachDescriptor(kDescriptor), Options(placement, 1), "/o/d.svg",
                                  files);
                EXPECT_EQ(WriteFullDocument(writer), 0) << "placement " << placement << ", file " << nth;
            }
            EXPECT_EQ(files.LiveTemporaries(), 0);
            EXPECT_TRUE(files.NamedPaths().empty()) << "an incomplete export leaves no style sheet";
        }
    }
}

TEST(SvgWriter, EveryFailedWriteFailsTheDocument) {
    for (uint32_t placement : {kCssInternal, kCssExternal, kCssStyleAttribute}) {
        Fixture probe(placement, 1);
        ASSERT_EQ(WriteFullDocument(probe.writer), 1);
        // Every write the probe made is failed once, each in its own run with its own files.
        const int writes = probe.files.WritesMade();
        for (int nth = 1; nth <= writes; ++nth) {
            platform::ScriptedFiles files;
            files.FailWrite(nth, platform::FileCause::hardIO);
            {
                WSVGWriter writer(files.AttachDescriptor(kDescriptor), Options(placement, 1), "/o/d.svg",
                                  files);
                platform::FileCause told = platform::FileCause::none;
                writer.SetFailureListener([&](platform::FileCause cause) { told = cause; });
                EXPECT_EQ(WriteFullDocument(writer), 0) << "placement " << placement << ", write " << nth;
                // The cause of the failed write is kept and reported, here hardIO.
                EXPECT_EQ(writer.FailureCause(), platform::FileCause::hardIO) << "write " << nth;
                // The header is written before a listener can be set.
                if (nth > 1) {
                    EXPECT_EQ(told, platform::FileCause::hardIO) << "write " << nth;
                }
            }
            EXPECT_EQ(files.LiveTemporaries(), 0);
            EXPECT_TRUE(files.NamedPaths().empty());
        }
    }
}

TEST(SvgWriter, StyleSheetThatCannotBeCreatedFailsTheWriter) {
    platform::ScriptedFiles files;
    // Named files cannot be made, so the external-placement writer is already failed after
    // construction and refuses both to begin and to end.
    files.FailNamed(true);
    WSVGWriter writer(files.AttachDescriptor(kDescriptor), Options(kCssExternal), "/o/d.svg", files);
    EXPECT_TRUE(writer.Failed());
    EXPECT_EQ(writer.BeginDocument(OneInchPage()), 0);
    EXPECT_EQ(writer.EndDocument(), 0);
}

TEST(SvgWriter, DestroyedMidwayLeavesNoTemporaryFile) {
    platform::ScriptedFiles files;
    {
        WSVGWriter writer(files.AttachDescriptor(kDescriptor), Options(kCssInternal, 1), "/o/d.svg", files);
        writer.BeginDocument(OneInchPage());
        SVGGroup group;
        writer.BeginGroup(group);
        writer.BeginMask(Mask(0));
        // A group with a mask inside it, with fonts embedded, keeps more than three temporaries
        // alive. Destroying the writer midway must release every one of them.
        EXPECT_GT(files.LiveTemporaries(), 3);
    }
    EXPECT_EQ(files.LiveTemporaries(), 0);
}

}  // namespace
}  // namespace svgf

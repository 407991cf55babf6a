// Text objects: fonts, runs split into pieces, text elements with their
// escaping and classes, and the embedded fonts they feed, against a host
// whose fonts are a small table of made-up metrics and outlines.
#include <gtest/gtest.h>

#include <cstring>

#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/memory_settings_store.h"
#include "platform/scripted_files.h"
#include "svg_exp.h"
#include "svg_font.h"
#include "text_markup.h"
#include "xml_check.h"

namespace svgf {
namespace {

// The descriptor of the output file; End() returns everything written to it.
constexpr int kOutputDescriptor = 7;
// Font ids the host understands; FamilyName has no name for kNameless.
constexpr int32_t kSans = 1, kSerif = 2, kNameless = 9;
// Every character advances this far, except the kerned pair A V.
constexpr int32_t kAdvance = 1000;
constexpr int32_t kKernedAdvance = 800;
// The host has no answer for pairs with this character.
constexpr uint16_t kUnpairable = 0xFFFF;

// The host side: its calls and the outline blocks it hands out.
struct FontHost {
    // One entry per CreateFont call, in call order.
    std::vector<std::vector<int64_t>> created;  // font id, flags, size, rotation
    std::vector<HostHandle> fontsReleased;
    // The buffer size given to each FamilyName call; the test of font handles checks all equal
    // svc::kFamilyNameBufferSize.
    std::vector<uint32_t> nameBufferSizes;
    std::vector<std::vector<uint32_t>> pairs;  // handle, previous, character
    std::vector<uint32_t> glyphCodes;
    // Glyph handles in the order GlyphOutline gave them out; both release lists must match this
    // exactly.
    std::vector<HostHandle> glyphs;  // handed out
    std::vector<HostHandle> release1, release2;
    // Owns each glyph's outline memory, keyed by its handle; map nodes never move, so the pointers
    // handed out stay valid until SetUp resets the host.
    std::map<HostHandle, std::vector<uint8_t>> blocks;
    // Fonts and glyphs draw from this one counter, so the first font defined in a test gets handle
    // 100.
    HostHandle nextHandle = 100;
    bool createFails = false;
};
FontHost g_host;

HostHandle SVGF_CALL CreateFont(int32_t zero1, int32_t fontId, uint32_t flags, int32_t size,
                                const HostMatrix* transform, int32_t rotation, int32_t zero3) {
    // Both reserved arguments must be zero and no transform may be passed; a breach fails the test
    // but the call still answers.
    EXPECT_EQ(zero1 | zero3, 0);
    EXPECT_EQ(transform, nullptr);
    g_host.created.push_back({fontId, flags, size, rotation});
    return g_host.createFails ? 0 : g_host.nextHandle++;
}
int32_t SVGF_CALL ReleaseFont(HostHandle font) {
    g_host.fontsReleased.push_back(font);
    return 1;
}
int32_t SVGF_CALL FamilyName(int32_t fontId, char* buffer, uint32_t size) {
    g_host.nameBufferSizes.push_back(size);
    const char* name = fontId == kSans ? "Sans" : fontId == kSerif ? "Serif Text" : nullptr;
    if (name == nullptr) return 0;
    std::snprintf(buffer, size, "%s", name);
    return 1;
}
int32_t SVGF_CALL PairAdvance(HostHandle font, uint32_t previous, uint32_t character, int32_t* advance) {
    g_host.pairs.push_back({font, previous, character});
    // Answers 0 and leaves the advance unwritten, so a run through kUnpairable meets a failing
    // pair query.
    if (previous == kUnpairable || character == kUnpairable) return 0;
    *advance = previous == 'A' && character == 'V' ? kKernedAdvance : kAdvance;
    return 1;
}
// Letters have a triangle of 2540 host units (10 user units at precision
// 1000); the blank has a glyph without nodes; digits have none at all.
int32_t SVGF_CALL GlyphOutline(HostHandle font, uint32_t character, HostHandle* glyph,
                               HostOutline** outline) {
    g_host.glyphCodes.push_back(character);
    // Digits get no glyph at all, which must not make text or embedding fail.
    if (character >= '0' && character <= '9') return 0;
    const HostHandle handle = g_host.nextHandle++;
    const uint16_t nodes = character == ' ' ? 0 : 3;
    std::vector<uint8_t>& block = g_host.blocks[handle];
    // HostOutlineBytes gives the size of the header plus the points and node types for that many
    // nodes, all zeroed.
    block.assign(HostOutlineBytes(nodes), 0);
    auto* head = reinterpret_cast<HostOutline*>(block.data());
    head->nodeCount = nodes;
    if (nodes != 0) {
        HostPoint* p = OutlinePoints(head);
        p[0] = {0, 0};
        p[1] = {2540, 0};
        // The third point's height grows with the character code so each letter's outline differs;
        // for 'a' it is 2540 + 97 = 2637 host units, which is 10 user units at precision 1000.
        p[2] = {0, 2540 + static_cast<int32_t>(character)};
        uint8_t* t = OutlineTypes(head);
        // The 0x02 bit is set on every node here; the embedding test checks the exporter keeps it
        // on the first node and clears it on the others.
        t[0] = node::kMove | 0x02;
        t[1] = node::kLine | 0x02;
        t[2] = node::kLine | node::kClose | 0x02;
    }
    g_host.glyphs.push_back(handle);
    *glyph = handle;
    *outline = head;
    return 1;
}
int32_t SVGF_CALL ReleaseGlyph1(HostHandle glyph) {
    g_host.release1.push_back(glyph);
    return 1;
}
int32_t SVGF_CALL ReleaseGlyph2(HostHandle glyph) {
    g_host.release2.push_back(glyph);
    return 1;
}

template <typename Fn>
HostServiceFn Entry(Fn fn) {
    // Casts each host function to the table's single slot type; the exporter calls each slot back
    // through its real signature.
    return reinterpret_cast<HostServiceFn>(fn);
}

// Weight 400 upright, and bold.
constexpr uint32_t kRegular = 0x40;
constexpr uint32_t kBold = 0x1000;
constexpr uint32_t kItalic = 0x80;
constexpr uint32_t kAllCapitals = 0x40000000;
constexpr uint32_t kSmallCapitals = 0x20000000;
// The page is kInch square and precision is 1000, so kInch / 10 is 100 user units.
constexpr int32_t kInch = 254000;

class TextTest : public ::testing::Test {
  protected:
    // Text is filled uniformly and carries no outline unless a test sets attributes_.outline.
    void SetUp() override {
        g_host = FontHost{};
        table_.slot[svc::kCreateFont] = Entry(&CreateFont);
        table_.slot[svc::kReleaseFont] = Entry(&ReleaseFont);
        table_.slot[svc::kFontFamilyName] = Entry(&FamilyName);
        table_.slot[svc::kPairAdvance] = Entry(&PairAdvance);
        table_.slot[svc::kGlyphOutline] = Entry(&GlyphOutline);
        table_.slot[svc::kGlyphRelease1] = Entry(&ReleaseGlyph1);
        table_.slot[svc::kGlyphRelease2] = Entry(&ReleaseGlyph2);
        context_.size = kContextSize;
        context_.fileName = fileName_.data();
        context_.fileHandle = kOutputDescriptor;
        context_.pageRect = HostRect{0, kInch, kInch, 0};
        context_.services = &table_;
        options_ = SVGExportOptions{1, 0, 0, 0, 1000, 0, &context_};
        context_.exportOptions = &options_;
        fill_.kind = kFillUniform;
        attributes_.fill = &fill_;
    }

    // Begins the export and opens a text object at the page's origin.
    void Begin() {
        exp_ = std::make_unique<SVGExp>(files_, &settings_);
        ASSERT_EQ(exp_->BeginExport(&context_), 1);
        // The text object's record holds the attributes and the page box; fonts defined inside it
        // live until EndTransform.
        ASSERT_EQ(exp_->BeginTransform(&object_), kDone);
    }
    // The default size, a tenth of an inch, is written as font-size 100.
    int32_t Font(int32_t id, uint32_t flags = kRegular, int32_t size = kInch / 10, int32_t rotation = 0) {
        FontRecord font{0, id, flags, size, rotation};
        return exp_->DefineFont(&font);
    }
    int32_t Run(const std::u16string& text, std::vector<HostPoint> positions) {
        // A run has one position per character; a char16_t string has the same layout as the
        // uint16_t codes the record takes.
        TextRunRecord run{static_cast<int32_t>(text.size()), reinterpret_cast<const uint16_t*>(text.data()),
                          positions.data()};
        return exp_->DrawTextRun(&run);
    }
    // Positions that follow the advances exactly from (x, y).
    static std::vector<HostPoint> Laid(const std::u16string& text, int32_t x, int32_t y) {
        std::vector<HostPoint> out;
        for (size_t i = 0; i < text.size(); ++i) {
            // Each position follows the one before by the host's advance, 800 after an A before a
            // V and 1000 otherwise, so the exporter finds no reason to split.
            if (i > 0) x += text[i - 1] == 'A' && text[i] == 'V' ? kKernedAdvance : kAdvance;
            out.push_back({x, y});
        }
        return out;
    }
    std::string End() {
        exp_->EndTransform();
        EXPECT_EQ(exp_->EndExport(&context_), 1);
        return files_.DescriptorContent(kOutputDescriptor);
    }
    // Matches each text element whole on a single line; an element written across lines would not
    // be found.
    static std::vector<std::string> Texts(const std::string& document) {
        std::vector<std::string> out;
        const std::regex text("<text [^\\n]*</text>");
        for (auto it = std::sregex_iterator(document.begin(), document.end(), text);
             it != std::sregex_iterator(); ++it) {
            out.push_back(it->str());
        }
        return out;
    }
    // Returns from the first `from` through the end of the next `to`, the rest of the document
    // when `to` is missing, and an empty string when `from` is missing.
    static std::string Between(const std::string& document, const std::string& from, const std::string& to) {
        const size_t start = document.find(from);
        if (start == std::string::npos) return {};
        const size_t end = document.find(to, start);
        return document.substr(start, end == std::string::npos ? std::string::npos : end + to.size() - start);
    }

    platform::ScriptedFiles files_;
    platform::MemorySettingsStore settings_;
    std::string fileName_ = "/out/text.svg";
    HostServiceTable table_{};
    SVGExportOptions options_{};
    FilterContext context_{};
    HostFillRecord fill_{};
    HostAttributes attributes_{};
    HostRect box_{0, kInch, kInch, 0};
    // The middle member stays null; the tests leave it unused.
    TransformRecord object_{&attributes_, nullptr, &box_};
    std::unique_ptr<SVGExp> exp_;
};

TEST(TextMarkup, EscapesTheFiveSpecialsAmpersandFirst) {
    std::string text = "a<b & c>'d\"&amp;";
    EscapeXmlText(text);
    // Ampersands are escaped before the others, so an existing "&amp;" becomes "&amp;amp;" and no
    // entity made by the later steps is escaped again.
    EXPECT_EQ(text, "a&lt;b &amp; c&gt;&apos;d&quot;&amp;amp;");
}

TEST(TextMarkup, CodesBeyondTheEncodingBecomeReferencesAndWhatXmlCannotCarryIsReplaced) {
    const struct {
        std::vector<uint16_t> codes;
        const char* markup;
    } cases[] = {
        {{'a', 0x141, 'b'}, "a&#321;b"},       // never its low byte 'A'
        {{'x', 0, 'y'}, "x&#65533;y"},             // a 0 neither ends the text nor stays
        {{'<', 0x1F, '&'}, "&lt;&#65533;&amp;"},  // escaping around a reference
        {{'a', '\t', 'b'}, "a&#9;b"},              // tab, line feed, return: as they are
        {{0xD83D, 0xDE00}, "&#128512;"},            // a surrogate pair: its one character
        {{0xD83D, 'x', 0xDE00}, "&#65533;x&#65533;"},  // halves alone
        {{0xFFFE, 0xFFFF}, "&#65533;&#65533;"},
        {{0xE9, 0xFF}, "\xE9\xFF"},            // Latin-1 stays one byte
    };
    for (const auto& c : cases) EXPECT_EQ(TextMarkup(c.codes), c.markup);
    // 0x91 and 0x94 become plain quotes, while 0x95 is not a quote and stays.
    EXPECT_EQ(PlainQuote(0x91), '\'');
    EXPECT_EQ(PlainQuote(0x94), '"');
    EXPECT_EQ(PlainQuote(0x95), 0x95);
    EXPECT_EQ(CapitalOf('q'), 'Q');
    EXPECT_EQ(CapitalOf(0xE9), 0xC9);
    EXPECT_EQ(CapitalOf(0xF7), 0xF7);
    // Latin-1 ÿ has its capital Ÿ beyond Latin-1 at 0x178; 0xF7, the division sign, has no
    // capital.
    EXPECT_EQ(CapitalOf(0xFF), 0x178);
    EXPECT_EQ(CapitalOf('&'), '&');
}

TEST_F(TextTest, ExactAdvancesGiveOneEscapedTextElement) {
    Begin();
    ASSERT_EQ(Font(kSans), kDone);
    const std::u16string text = u"a<b & c";
    ASSERT_EQ(Run(text, Laid(text, kInch / 10, kInch / 2)), kDone);
    const std::string document = End();
    // The position kInch / 10, kInch / 2 becomes x 100 and y 1000 - 500 = 500 after the y flip;
    // the text's fill and font are the first classes, fil0 and fnt0.
    EXPECT_EQ(Texts(document), std::vector<std::string>{
                                   "<text x=\"100\" y=\"500\" class=\"fil0 fnt0\">a&lt;b &amp; c</text>"});
    EXPECT_NE(document.find(".fnt0 {font-weight:normal;font-size:100;font-family:Sans}"), std::string::npos);
    EXPECT_WELL_FORMED(document);
}

TEST_F(TextTest, FontsTooLargeForRenderersAreDrawnSmallerInALargerSpace) {
    // At 254000 units per inch a one-inch font is 254000 units, which
    // renderers cannot make: it is written at a tenth in a space ten times
    // larger about the text's origin, and so are the outline's width and
    // dashes. A tenth of an inch (25400 units) stays as it is.
    HostOutlineRecord outline{};
    outline.kind = kOutlineDashed;
    outline.width = kInch / 100;
    outline.dashCount = 2;
    const int16_t dashes[] = {3, 1};
    std::memcpy(reinterpret_cast<uint8_t*>(&outline) + offsetof(HostOutlineRecord, dashes), dashes,
                sizeof dashes);
    attributes_.outline = &outline;
    // At this precision one host unit is one user unit, so the one-inch font would be 254000
    // units.
    options_.precision = 254000;
    for (const uint32_t placement : {kCssInternal, kCssStyleAttribute}) {
        SCOPED_TRACE(placement);
        options_.cssPlacement = placement;
        context_.exportOptions = &options_;
        // Both placements write to the same descriptor, so only what this pass appends is
        // examined.
        const size_t earlier = files_.DescriptorContent(kOutputDescriptor).size();
        Begin();
        ASSERT_EQ(Font(kSans, kRegular, kInch), kDone);
        ASSERT_EQ(Run(u"x", {{kInch / 10, kInch / 2}}), kDone);
        ASSERT_EQ(Font(kSans, kRegular, kInch / 10), kDone);
        ASSERT_EQ(Run(u"y", {{kInch / 10, kInch / 4}}), kDone);
        const std::string document = End().substr(earlier);
        const std::vector<std::string> texts = Texts(document);
        ASSERT_EQ(texts.size(), 2u);
        // The translate is the text's origin, x 25400 and y 254000 - 127000 = 127000; the font is
        // written at 25400 inside the tenfold space.
        EXPECT_NE(texts[0].find(" transform=\"translate(25400 127000) scale(10 10)\">x</text>"), std::string::npos)
            << texts[0];
        EXPECT_EQ(texts[0].find(" x=\""), std::string::npos) << texts[0];
        // The tenth-inch font keeps plain coordinates: y is 254000 - 63500 = 190500.
        EXPECT_NE(texts[1].find("x=\"25400\" y=\"190500\""), std::string::npos) << texts[1];
        EXPECT_EQ(texts[1].find("transform"), std::string::npos) << texts[1];
        // The outline width is kInch / 100 = 2540 and the dashes 3 and 1 are multiples of it, 7620
        // and 2540; inside the tenfold space each is a tenth.
        const std::string scaled = "stroke-width:254;stroke-dasharray:762 254;";
        const std::string plain = "stroke-width:2540;stroke-dasharray:7620 2540;";
        if (placement == kCssInternal) {
            // One font class: both are written 25400 units large.
            EXPECT_NE(document.find(".fnt0 {font-weight:normal;font-size:25400;"), std::string::npos);
            EXPECT_NE(texts[1].find(" fnt0\""), std::string::npos) << texts[1];
            // A class rule drops the semicolon after its last property, so the rule ends with the
            // dash array followed by the closing brace.
            EXPECT_NE(document.find(scaled.substr(0, scaled.size() - 1) + "}"), std::string::npos) << document;
            EXPECT_NE(document.find(plain.substr(0, plain.size() - 1) + "}"), std::string::npos) << document;
        } else {
            EXPECT_NE(texts[0].find(scaled), std::string::npos) << texts[0];
            EXPECT_NE(texts[0].find("font-size:25400;"), std::string::npos) << texts[0];
            EXPECT_NE(texts[1].find(plain), std::string::npos) << texts[1];
        }
    }
}

TEST_F(TextTest, TheHostReachesTextThroughTheCallbackRecord) {
    Begin();
    const ExportCallbackRecord& r = exp_->CallbackRecord();
    ASSERT_EQ(r.defineFont(r.object, 0, kSans, kBold, kInch / 10, 0), kDone);
    const HostPoint at{0, 0};
    // Character 0x93 is a curly quote written as a plain escaped quote.
    ASSERT_EQ(r.drawCharacter(r.object, 0x93, &at), kDone);
    const uint16_t codes[] = {'o', 'k'};
    const HostPoint positions[] = {{0, -2540}, {kAdvance, -2540}};
    ASSERT_EQ(r.drawTextRun(r.object, 2, codes, positions), kDone);
    ASSERT_EQ(r.endTransform(r.object), kDone);
    // endTransform releases the font defined inside the object, the first handle, 100.
    EXPECT_EQ(g_host.fontsReleased, std::vector<HostHandle>{100});
    const std::vector<std::string> texts = Texts(End());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find(">&quot;</text>"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find(">ok</text>"), std::string::npos) << texts[1];
}

TEST_F(TextTest, RunsSplitWhereTheHostsAdvancesDoNotHold) {
    Begin();
    ASSERT_EQ(Font(kSans), kDone);
    // A kerned pair written without its kerning, then a jump to a new line.
    std::vector<HostPoint> at = {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {4000, -2540}};
    // B to A keeps the advance; A to V stands at 1000 where the host says 800, so the run splits
    // after A; the jump of F onto a new line splits it again.
    ASSERT_EQ(Run(u"BAVEF", at), kDone);
    // The same pair kerned as the host says stays whole.
    ASSERT_EQ(Run(u"AVA", Laid(u"AVA", 0, -25400)), kDone);
    // Pair queries carry the font handle, then the previous and the current character.
    EXPECT_EQ(g_host.pairs.front(), (std::vector<uint32_t>{100, 'B', 'A'}));
    const std::vector<std::string> texts = Texts(End());
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NE(texts[0].find("x=\"0\" y=\"1000\""), std::string::npos);
    EXPECT_NE(texts[0].find(">BA</text>"), std::string::npos);
    // Position 2000 host units is 2000 / 254 = 7.87, rounded to 8.
    EXPECT_NE(texts[1].find("x=\"8\" y=\"1000\""), std::string::npos);  // 3000 host units
    EXPECT_NE(texts[1].find(">VE</text>"), std::string::npos);
    // F at 4000 gives 15.75, rounded to 16; its y of -2540 host units is 10 below the baseline,
    // 1000 + 10.
    EXPECT_NE(texts[2].find("x=\"16\" y=\"1010\""), std::string::npos);
    EXPECT_NE(texts[2].find(">F</text>"), std::string::npos);
    EXPECT_NE(texts[3].find(">AVA</text>"), std::string::npos);
}

TEST_F(TextTest, TurnedRunsKeepTogetherWithinTheTolerance) {
    Begin();
    // One inch: ceil(254000 x 0.000168244) = 43 host units either way.
    ASSERT_EQ(Font(kSans, kRegular, kInch, 30000000), kDone);
    // b is 43 past its advance and c 43 short of it, both within the tolerance, while d at 44 past
    // splits off.
    std::vector<HostPoint> at = {{0, 0}, {1000 + 43, 0}, {2000 + 43 - 43, 0}, {3000 + 44, 0}};
    ASSERT_EQ(Run(u"abcd", at), kDone);
    const std::vector<std::string> texts = Texts(End());
    ASSERT_EQ(texts.size(), 2u);
    // Counter-clockwise in the host is clockwise-negative in the document.
    EXPECT_NE(texts[0].find("><tspan rotate=\"-30\">abc</tspan></text>"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("><tspan rotate=\"-30\">d</tspan></text>"), std::string::npos) << texts[1];
}

TEST_F(TextTest, UprightRunsSplitOnAnyDeviation) {
    Begin();
    ASSERT_EQ(Font(kSans, kRegular, kInch), kDone);
    // A one-unit deviation splits an upright run, even with the same one-inch font.
    ASSERT_EQ(Run(u"ab", {{0, 0}, {1001, 0}}), kDone);
    EXPECT_EQ(Texts(End()).size(), 2u);
}

struct ClusterCase {
    const char* name;
    std::u16string text;
    std::vector<HostPoint> at;
    int32_t rotation;
    std::vector<std::string> texts;  // each text element's characters
};

// Prints only the case's name, so failure output and test names stay short.
void PrintTo(const ClusterCase& c, std::ostream* out) {
    *out << c.name;
}

// Runs each ClusterCase through the text fixture, so every case starts from a fresh host and
// export.
class ClusterRuns : public TextTest, public testing::WithParamInterface<ClusterCase> {};

// A letter's marks, and the halves of a character beyond U+FFFF, are one
// text with it wherever the host put them: the document places a cluster
// by its first character, and the renderer sets its marks by the font.
// The character after a cluster follows it as it follows any character.
TEST_P(ClusterRuns, StayOneText) {
    const ClusterCase& c = GetParam();
    Begin();
    ASSERT_EQ(Font(kSans, kRegular, kInch, c.rotation), kDone);
    ASSERT_EQ(Run(c.text, c.at), kDone);
    std::vector<std::string> texts;
    for (const std::string& text : Texts(End())) {
        // Keeps only what lies between the text element's opening tag and its end, which can
        // include a tspan.
        const size_t open = text.find('>') + 1;
        texts.push_back(text.substr(open, text.rfind("</text>") - open));
    }
    EXPECT_EQ(texts, c.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ClusterRuns,
    testing::Values(
        // The letter kerned with the letter after its mark: the mark
        // stands short of the advance the host gives the letter alone.
        ClusterCase{"kerned_letter", u"A\u0301V", {{0, 0}, {800, 0}, {800, 0}}, 0, {"A&#769;", "V"}},
        ClusterCase{"marks_then_their_follower",
                    u"a\u0308\u0302b",
                    {{0, 0}, {1000, 0}, {1000, 0}, {2000, 0}},
                    0,
                    {"a&#776;&#770;b"}},
        ClusterCase{"mark_off_the_line", u"e\u0301x", {{0, 0}, {990, 25}, {1990, 0}}, 0, {"e&#769;x"}},
        ClusterCase{"turned_mark_beyond_the_tolerance",
                    u"e\u0301x",
                    {{0, 0}, {1100, 0}, {2100, 0}},
                    30000000,
                    {"<tspan rotate=\"-30\">e&#769;x</tspan>"}},
        ClusterCase{"lam_alef", u"\u0644\u0627", {{0, 0}, {0, 0}}, 0, {"&#1604;&#1575;"}},
        ClusterCase{"halves_at_one_place",
                    u"a\U0001D400b",
                    {{0, 0}, {1000, 0}, {1000, 0}, {2000, 0}},
                    0,
                    {"a&#119808;b"}},
        ClusterCase{"mark_beside_a_wide_letter",
                    u"\U0001D400\u0301",
                    {{0, 0}, {0, 0}, {700, 0}},
                    0,
                    {"&#119808;&#769;"}},
        // A mark with no letter before it in the run starts it; a letter
        // after a mark still needs its place.
        ClusterCase{"mark_first", u"\u0301ab", {{0, 0}, {1000, 0}, {2500, 0}}, 0, {"&#769;a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, CapitalsQuotesAndWideCodesStayWellFormed) {
    Begin();
    // Capitals come before escaping, so "&" is escaped once and never becomes "&AMP;", and the
    // curly quotes become plain quotes.
    ASSERT_EQ(Font(kSans, kRegular | kAllCapitals), kDone);
    const std::u16string text = u"a&b \x93q\x94 \x141";
    ASSERT_EQ(Run(text, Laid(text, 0, 0)), kDone);
    // A font without the capitals flag writes its letters unchanged.
    ASSERT_EQ(Font(kSans, kRegular), kDone);
    const std::u16string plain =
        u"\x93"
        u"x";
    ASSERT_EQ(Run(plain, Laid(plain, 0, 0)), kDone);
    const std::string document = End();
    const std::vector<std::string> texts = Texts(document);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find(">A&amp;B &quot;Q&quot; &#321;</text>"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find(">&quot;x</text>"), std::string::npos) << texts[1];
    EXPECT_EQ(document.find("&AMP;"), std::string::npos);
    EXPECT_WELL_FORMED(document);
}

TEST_F(TextTest, RefusedAndEmptyRuns) {
    Begin();
    const uint16_t character = 'a';
    const HostPoint at{0, 0};
    TextRunRecord run{1, &character, &at};
    // A run is refused until a font is defined in the object.
    EXPECT_EQ(exp_->DrawTextRun(&run), kFailed) << "no font defined yet";
    ASSERT_EQ(Font(kSans), kDone);
    EXPECT_EQ(exp_->DrawTextRun(nullptr), kFailed);
    // A run with zero or a negative count draws nothing and still succeeds, even with no
    // characters or positions.
    for (int32_t count : {0, -3}) {
        TextRunRecord empty{count, nullptr, nullptr};
        EXPECT_EQ(exp_->DrawTextRun(&empty), kDone);
    }
    TextRunRecord noCharacters{1, nullptr, &at};
    TextRunRecord noPositions{1, &character, nullptr};
    EXPECT_EQ(exp_->DrawTextRun(&noCharacters), kFailed);
    EXPECT_EQ(exp_->DrawTextRun(&noPositions), kFailed);
    // A failing pair query ends the run; the piece before it stays.
    const std::u16string text = u"ab\xFFFF";
    // The pair query for b then 0xFFFF fails, so the run ends with kFailed.
    EXPECT_EQ(Run(text, Laid(text, 0, 0)), kFailed);
    exp_->EndTransform();
    EXPECT_EQ(exp_->DrawTextRun(&run), kFailed) << "no text object open";
    const std::vector<std::string> texts = Texts(End());
    ASSERT_EQ(texts.size(), 0u) << "the pair query fails before any piece is complete";
}

TEST_F(TextTest, FontHandlesLiveFromDefinitionToTheEndOfTheObject) {
    Begin();
    ASSERT_EQ(Font(kSans, kBold, 5000, 7), kDone);
    // The host gets the font id, flags, size and rotation as given.
    EXPECT_EQ(g_host.created.back(), (std::vector<int64_t>{kSans, kBold, 5000, 7}));
    EXPECT_EQ(exp_->Font().hostFont, 100u);
    EXPECT_EQ(exp_->Font().family, "Sans");
    ASSERT_EQ(Font(kSerif), kDone);
    // Defining a second font releases the first font's handle at once.
    EXPECT_EQ(g_host.fontsReleased, std::vector<HostHandle>{100});
    EXPECT_EQ(exp_->Font().family, "Serif Text");
    // A family the host cannot name fails; the handle stays until the object ends.
    EXPECT_EQ(Font(kNameless), kFailed);
    // All three definitions asked for a family name with the same buffer size, the nameless one
    // included.
    EXPECT_EQ(g_host.nameBufferSizes, std::vector<uint32_t>(3, svc::kFamilyNameBufferSize));
    EXPECT_FALSE(exp_->Font().defined);
    EXPECT_EQ(Run(u"a", {{0, 0}}), kFailed) << "no text under a font without a name";
    exp_->EndTransform();
    // By the end of the object all three handles created have come back, in the order they were
    // made.
    EXPECT_EQ(g_host.fontsReleased, (std::vector<HostHandle>{100, 101, 102}));
    EXPECT_EQ(exp_->Font().hostFont, 0u);
    End();
}

TEST_F(TextTest, EndExportReleasesAFontLeftOpen) {
    Begin();
    ASSERT_EQ(Font(kSans), kDone);
    // Ending the export without EndTransform still releases the font that was left open.
    EXPECT_EQ(exp_->EndExport(&context_), 1);
    EXPECT_EQ(g_host.fontsReleased, std::vector<HostHandle>{100});
}

TEST_F(TextTest, WithoutFontServicesTextIsRefusedNotCrashed) {
    // Clearing the slots makes both font definition and text runs fail without calling any host
    // function.
    for (size_t slot : {svc::kCreateFont, svc::kFontFamilyName, svc::kPairAdvance, svc::kGlyphOutline}) {
        table_.slot[slot] = nullptr;
    }
    options_.embedFonts = 1;
    Begin();
    EXPECT_EQ(Font(kSans), kFailed);
    EXPECT_EQ(Run(u"ab", {{0, 0}, {1000, 0}}), kFailed);
    EXPECT_TRUE(Texts(End()).empty());
}

TEST_F(TextTest, FontClassesInBothForms) {
    for (const char* shorthand : {"0", "1"}) {
        SCOPED_TRACE(shorthand);
        settings_.AddKey(kFontSettingsKey);
        settings_.SetText(kFontSettingsKey, kShorthandValue, shorthand);
        context_.exportOptions = &options_;
        Begin();
        // The family with a space in its name is quoted in both forms; the shorthand form adds px
        // to the size, while the separate form writes the size alone.
        ASSERT_EQ(Font(kSerif, kItalic | kSmallCapitals, kInch / 5), kDone);
        ASSERT_EQ(Run(u"x", {{0, 0}}), kDone);
        const std::string document = End();
        EXPECT_NE(document.find(shorthand[0] == '1'
                                    ? ".fnt0 {font:italic small-caps normal 200px 'Serif Text'}"
                                    : ".fnt0 {font-style:italic;font-variant:small-caps;font-weight:normal;"
                                      "font-size:200;font-family:'Serif Text'}"),
                  std::string::npos)
            << document;
    }
}

TEST_F(TextTest, WeightTableOfTheStyleFlags) {
    // Style attributes put each text's own font properties on it, so each run can be checked
    // alone.
    options_.cssPlacement = kCssStyleAttribute;
    Begin();
    // Each bit from 0 to 17 gives the weight 100 x (bit / 2 + 1), odd bits italic: bit 12 gives
    // 700, written as bold, and bit 3 gives 200 italic.
    for (int bit = 0; bit < 18; ++bit) {
        ASSERT_EQ(Font(kSans, 1u << bit), kDone);
        ASSERT_EQ(Run(u"w", {{0, 0}}), kDone);
    }
    // Bits 12 and 13 set together give weight 400 and no italic, the same as no flags.
    ASSERT_EQ(Font(kSans, 0x3000), kDone);  // two bits: neither counts
    ASSERT_EQ(Run(u"w", {{0, 0}}), kDone);
    const std::vector<std::string> texts = Texts(End());
    ASSERT_EQ(texts.size(), 19u);
    for (int bit = 0; bit <= 18; ++bit) {
        const int weight = bit == 18 ? 400 : 100 * (bit / 2 + 1);
        const bool italic = bit != 18 && bit % 2 == 1;
        const std::string name = weight == 400 ? "normal" : weight == 700 ? "bold" : std::to_string(weight);
        const std::string expected =
            std::string(italic ? "font-style:italic;" : "") + "font-weight:" + name + ";";
        EXPECT_NE(texts[bit].find(expected), std::string::npos) << bit << ": " << texts[bit];
        EXPECT_EQ(texts[bit].find("italic") != std::string::npos, italic) << bit;
    }
}

TEST_F(TextTest, EmbeddedFontsCollectOneGlyphPerCharacter) {
    options_.embedFonts = 1;
    Begin();
    ASSERT_EQ(Font(kSans), kDone);
    ASSERT_EQ(Run(u"ab a1", Laid(u"ab a1", 0, 0)), kDone);
    ASSERT_EQ(Font(kSans, kBold), kDone);
    ASSERT_EQ(Run(u"b", {{0, 0}}), kDone);
    // Regular and bold Sans share one embedded font, FontID0.
    ASSERT_EQ(exp_->Font().embedded->id.Name(), "FontID0");
    ASSERT_EQ(Font(kSerif, kItalic), kDone);
    // A new family gets the next id.
    EXPECT_EQ(exp_->Font().embedded->id.Name(), "FontID1");
    ASSERT_EQ(Run(u"c", {{0, 0}}), kDone);
    // Back to the first family: its id again, never a font the document lacks.
    ASSERT_EQ(Font(kSans), kDone);
    EXPECT_EQ(exp_->Font().embedded->id.Name(), "FontID0");
    ASSERT_EQ(Run(u"d", {{0, 0}}), kDone);
    const std::string document = End();

    // Every glyph handed out came back through both releases, in order.
    EXPECT_EQ(g_host.release1, g_host.glyphs);
    EXPECT_EQ(g_host.release2, g_host.glyphs);
    // Every character drawn is asked for its glyph, the repeated a and the bold b included.
    EXPECT_EQ(g_host.glyphCodes, (std::vector<uint32_t>{'a', 'b', ' ', 'a', '1', 'b', 'c', 'd'}));
    // The module marks the first node of each outline and clears the mark elsewhere.
    const auto* head = reinterpret_cast<const HostOutline*>(g_host.blocks[g_host.glyphs[0]].data());
    EXPECT_EQ(OutlineTypes(head)[0] & 0x02, 0x02);
    EXPECT_EQ(OutlineTypes(head)[1] & 0x02, 0);

    // The Sans font lists both weights used with it, 400 and 700.
    const std::string sans = Between(document, "<font id=\"FontID0\"", "</font>");
    EXPECT_NE(sans.find("fullFontName=\"Sans\" fontVariant=\"normal\" fontStyle=\"normal\" "
                        "fontWeight=\"400,700\">"),
              std::string::npos)
        << sans;
    // One glyph per character used (the blank's outline is empty, the digit has none).
    EXPECT_NE(sans.find("<glyph unicode=\"a\"><path d=\"M0 0l10 0 -10 10z\"/></glyph>"), std::string::npos)
        << sans;
    EXPECT_NE(sans.find("<glyph unicode=\"b\">"), std::string::npos);
    EXPECT_NE(sans.find("<glyph unicode=\"d\">"), std::string::npos);
    EXPECT_EQ(sans.find("<glyph unicode=\" \""), std::string::npos);
    EXPECT_EQ(sans.find("<glyph unicode=\"1\""), std::string::npos);
    const std::string serif = Between(document, "<font id=\"FontID1\"", "</font>");
    EXPECT_NE(serif.find("fontStyle=\"italic\""), std::string::npos) << serif;
    EXPECT_NE(serif.find("<glyph unicode=\"c\">"), std::string::npos);
    // The faces come before the classes that use them.
    const size_t face = document.find("@font-face { font-family:\"FontID0\";src:url(\"#FontID0\") format(svg)}");
    ASSERT_NE(face, std::string::npos);
    EXPECT_LT(face, document.find(".fil0"));
    EXPECT_WELL_FORMED(document);
}

TEST_F(TextTest, EmbeddedGlyphsNameTheirCharacters) {
    options_.embedFonts = 1;
    Begin();
    ASSERT_EQ(Font(kSans), kDone);
    const std::u16string text = u"<\x93\x141";
    ASSERT_EQ(Run(text, Laid(text, 0, 0)), kDone);
    const std::string document = End();
    // A glyph's unicode attribute follows the rules of text: escaping, plain quotes, and
    // references above Latin-1.
    EXPECT_NE(document.find("<glyph unicode=\"&lt;\">"), std::string::npos);
    EXPECT_NE(document.find("<glyph unicode=\"&quot;\">"), std::string::npos);
    EXPECT_NE(document.find("<glyph unicode=\"&#321;\">"), std::string::npos);
    EXPECT_WELL_FORMED(document);
}

TEST_F(TextTest, StyleAttributePlacementStillWritesWholeFonts) {
    options_.embedFonts = 1;
    options_.cssPlacement = kCssStyleAttribute;
    Begin();
    ASSERT_EQ(Font(kSans, kRegular), kDone);
    ASSERT_EQ(Run(u"a", {{0, 0}}), kDone);
    const std::string document = End();
    EXPECT_NE(document.find("<glyph unicode=\"a\">"), std::string::npos);
    EXPECT_NE(document.find("</font>"), std::string::npos);
    // With style attributes no face rule is written; the font is named in each text's style
    // instead.
    EXPECT_EQ(document.find("@font-face"), std::string::npos);
    // The embedded font follows the installed family as its fallback.
    EXPECT_NE(document.find("style=\"fill:#000000;font-weight:normal;font-size:100;font-family:Sans,FontID0\""),
              std::string::npos)
        << document;
    EXPECT_WELL_FORMED(document);
}

}  // namespace
}  // namespace svgf

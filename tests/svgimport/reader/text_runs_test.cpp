// Texts as runs: one for each stretch of characters in its element's style,
// split where a character has an x, y, dx or dy value of its own, following
// the run before by its advance (half the size a character on the recording
// canvas), and moved by text-anchor over its chunk.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "reader_fixture.h"

namespace {

using namespace reader_test;

struct RunCase {
    const char* name;
    const char* content;
    std::vector<std::string> runs;  // "TEXT X,Y" in user units, then the places of characters placed
};

// The drawn texts with their positions back in user units, and the places
// of characters the reader placed in the run.
std::vector<std::string> Runs(const RecordingCanvas& canvas) {
    std::vector<std::string> out;
    for (const std::string& line : canvas.Lines("text")) {
        const size_t open = line.find('"');
        const size_t close = line.find('"', open + 1);
        const size_t comma = line.find(',', close);
        const size_t end = line.find(' ', comma);
        const long x = std::stol(line.substr(close + 2, comma - close - 2));
        const long y = std::stol(line.substr(comma + 1, end - comma - 1));
        const size_t places = line.find(" places=");
        out.push_back(line.substr(open + 1, close - open - 1) + " " + std::to_string(x / 1000) + "," +
                      std::to_string((254000 - y) / 1000) +
                      (places == std::string::npos ? std::string() : line.substr(places)));
    }
    return out;
}

// Reads the document (the content of a root) onto `canvas`.
void ReadOnto(const std::string& content, RecordingCanvas& canvas) {
    SvgDom dom(Doc(content));
    AttributeStyles styles;
    SVG::WParser reader(dom.Document(), &styles);
    reader.Parse(&canvas);
}

class TextRuns : public testing::TestWithParam<RunCase> {};

TEST_P(TextRuns, ArePlacedOneAfterAnother) {
    Read read(Doc(GetParam().content));
    EXPECT_EQ(Runs(read.canvas), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextRuns,
    testing::Values(
        RunCase{"spans_follow", R"(<text x="10" y="20" font-size="10">A<tspan>BC</tspan>D</text>)",
                {"A 10,20", "BC 15,20", "D 25,20"}},
        RunCase{"absolute_span", R"(<text x="10" y="20" font-size="10">A<tspan x="50" y="40">B</tspan>C</text>)",
                {"A 10,20", "B 50,40", "C 55,40"}},
        RunCase{"shifted_span", R"(<text x="10" y="20" font-size="10">A<tspan dx="5" dy="-2">B</tspan>C</text>)",
                {"A 10,20", "B 20,18", "C 25,18"}},
        RunCase{"lists_place_each_character",
                R"(<text x="10 30 50" y="20,60" dx="1 2" font-size="10">AB</text>)", {"A 11,20", "B 32,60"}},
        RunCase{"run_goes_on_past_the_list",
                R"(<text x="10 20 30" y="20" font-size="10">ABCD</text>)", {"A 10,20", "B 20,20", "CD 30,20"}},
        RunCase{"kerned_shifts", R"(<text x="10" y="20" dx="0 1 -1" font-size="10">ABCD</text>)",
                {"A 10,20", "B 16,20", "CD 20,20"}},
        RunCase{"values_past_the_text_ignored", R"(<text x="10 20 30 40 50" y="20" font-size="10">AB</text>)",
                {"A 10,20", "B 20,20"}},
        RunCase{"outer_list_where_the_span_has_none",
                R"(<text x="10 20 30 40" y="20" font-size="10">A<tspan x="50">BC</tspan>D</text>)",
                {"A 10,20", "B 50,20", "C 30,20", "D 40,20"}},
        RunCase{"span_shifts_its_own_characters",
                R"(<text x="10" y="20" font-size="10"><tspan dy="1 2">ABC</tspan>D</text>)",
                {"A 10,21", "BC 15,23", "D 25,23"}},
        RunCase{"multibyte_characters_count_once",
                "<text x=\"10 20 30\" y=\"20\" font-size=\"10\">\xC3\xA9\xE2\x80\x9C!</text>",
                {"\xC3\xA9 10,20", "\xE2\x80\x9C 20,20", "! 30,20"}},
        RunCase{"anchor_per_positioned_character",
                R"(<text x="100 100" y="20 40" font-size="10" text-anchor="middle">AB</text>)",
                {"A 97,20", "B 97,40"}},
        RunCase{"space_between_spans", R"(<text x="10" y="20" font-size="10"><tspan>A</tspan> <tspan>B</tspan></text>)",
                {"A 10,20", "  15,20", "B 20,20"}},
        RunCase{"no_position_is_the_origin", R"(<text font-size="10" y="20">A</text>)", {"A 0,20"}},
        RunCase{"anchor_middle", R"(<text x="100" y="20" font-size="10" text-anchor="middle">ABCD</text>)",
                {"ABCD 90,20"}},
        RunCase{"anchor_end_over_the_chunk",
                R"(<text x="100" y="20" font-size="10" text-anchor="end">AB<tspan fill="red">CD</tspan></text>)",
                {"AB 80,20", "CD 90,20"}},
        RunCase{"anchor_per_chunk",
                R"(<text x="100" y="20" font-size="10" text-anchor="middle">AB<tspan x="100" y="40">CDEF</tspan></text>)",
                {"AB 95,20", "CDEF 90,40"}},
        RunCase{"anchor_of_the_chunks_first_span",
                R"(<text x="100" y="20" font-size="10">AB<tspan x="100" y="40" text-anchor="end">CD</tspan></text>)",
                {"AB 100,20", "CD 90,40"}},
        RunCase{"spaces_across_spans", "<text x=\"10\" y=\"20\" font-size=\"10\"> A <tspan> B </tspan> </text>",
                {"A  10,20", "B 20,20"}},
        RunCase{"leading_space_keeps_the_texts_place",
                "<text x=\"10\" y=\"20\" font-size=\"10\">\n  <tspan dy=\"5\">A</tspan></text>", {"A 10,25"}},
        RunCase{"empty_span_places_nothing", R"(<text x="10" y="20" font-size="10">A<tspan x="80"/>B</text>)",
                {"A 10,20", "B 15,20"}},
        RunCase{"nested_spans", R"(<text x="10" y="20" font-size="10"><tspan dx="2"><tspan dy="3">A</tspan>B</tspan></text>)",
                {"A 12,23", "B 17,23"}},
        RunCase{"tref_takes_the_character_data",
                R"(<defs><text id="t">R<tspan>ef</tspan></text></defs><text x="10" y="20" font-size="10">A<tref xlink:href="#t"/></text>)",
                {"A 10,20", "Ref 15,20"}},
        RunCase{"span_of_no_display_is_not_there",
                R"(<text x="10" y="20" font-size="10">A<tspan display="none">XY<tspan display="inline">Z</tspan></tspan><tref xlink:href="#x" display="none"/>B</text>)",
                {"A 10,20", "B 15,20"}},
        RunCase{"span_of_no_display_takes_no_list_values",
                R"(<text x="10 20 30" y="20" font-size="10">A<tspan display="none" dx="50">X</tspan><a display="none">Y</a>BC</text>)",
                {"A 10,20", "B 20,20", "C 30,20"}},
        // Right-to-left runs are mirrored within the room they take: the
        // first character at the right, shifts mirrored with them.
        RunCase{"right_to_left_shifted_characters",
                "<text x=\"10\" y=\"20\" dx=\"0 1 1\" font-size=\"10\">\xD7\x90\xD7\x91\xD7\x92</text>",
                {"\xD7\x90 22,20", "\xD7\x91 16,20", "\xD7\x92 10,20"}},
        // A number inside reads left to right; a left-to-right letter
        // after them ends them, and the space before it keeps its place.
        RunCase{"right_to_left_with_a_number",
                "<text x=\"10\" y=\"20\" font-size=\"10\" letter-spacing=\"1\">\xD7\x90\xD7\x91 12</text>",
                {"\xD7\x90 34,20", "\xD7\x91 28,20", "  22,20", "1 10,20", "2 16,20"}},
        // Spans of right-to-left text are ordered as one stretch (rsvg-convert
        // lays spans out one after another).
        RunCase{"right_to_left_spans_as_one",
                "<text x=\"10\" y=\"20\" font-size=\"10\">\xD7\x90\xD7\x91<tspan fill=\"red\">\xD7\x92</tspan>.</text>",
                {"\xD7\x90\xD7\x91 15,20", "\xD7\x92 10,20", ". 25,20"}},
        RunCase{"right_to_left_then_left_to_right",
                "<text x=\"10\" y=\"20\" font-size=\"10\" letter-spacing=\"1\">\xD7\x90\xD7\x91 c</text>",
                {"\xD7\x90 16,20", "\xD7\x91 10,20", "  22,20", "c 28,20"}},
        // Arabic letters split apart keep their joined forms: a joiner on
        // each side that joins (an alef joins only the letter before it; a
        // lam and alef stay one).
        RunCase{"arabic_letters_split_apart_stay_joined",
                "<text x=\"10\" y=\"20\" font-size=\"10\" letter-spacing=\"1\">\xD8\xA8\xD8\xA7\xD8\xA8\xD9\x84\xD8\xA7</text>",
                {"\xD8\xA8\xE2\x80\x8D 33,20", "\xE2\x80\x8D\xD8\xA7 27,20", "\xD8\xA8\xE2\x80\x8D 21,20",
                 "\xE2\x80\x8D\xD9\x84\xD8\xA7 10,20"}},
        RunCase{"tref_to_nothing", R"(<text x="10" y="20" font-size="10">A<tref xlink:href="#none"/>B</text>)",
                {"A 10,20", "B 15,20"}},
        RunCase{"desc_and_title_draw_nothing",
                R"(<text x="10" y="20" font-size="10">A<desc>no</desc><title>no</title>B</text>)",
                {"A 10,20", "B 15,20"}},
        RunCase{"link_inside_text", R"(<text x="10" y="20" font-size="10">A<a xlink:href="#x">B</a></text>)",
                {"A 10,20", "B 15,20"}},
        RunCase{"text_path_along_a_line",
                R"(<defs><path id="p" d="M10 20 L100 20"/></defs><text font-size="10"><textPath xlink:href="#p">AB</textPath>C</text>)",
                {"A 10,20", "B 15,20", "C 20,20"}},
        RunCase{"text_path_up_a_line",
                R"(<defs><path id="p" d="M10 100 L10 20"/></defs><text font-size="10"><textPath xlink:href="#p">AB</textPath></text>)",
                {"A 10,100", "B 10,95"}},
        RunCase{"text_path_offset_and_its_end",
                R"(<defs><path id="p" d="M10 20 L30 20"/></defs><text font-size="10"><textPath xlink:href="#p" startOffset="50%">ABCD</textPath></text>)",
                {"A 20,20", "B 25,20"}},
        RunCase{"text_path_anchor_middle",
                R"(<defs><path id="p" d="M0 20 L100 20"/></defs><text font-size="10" text-anchor="middle"><textPath xlink:href="#p" startOffset="50">AB</textPath></text>)",
                {"A 45,20", "B 50,20"}},
        RunCase{"text_path_of_a_moved_path",
                R"svg(<defs><path id="p" d="M0 0 L50 0" transform="translate(10 30)"/></defs><text font-size="10"><textPath xlink:href="#p">AB</textPath></text>)svg",
                {"A 10,30", "B 15,30"}},
        RunCase{"text_paths_sharing_a_path",
                R"(<defs><path id="p" d="M10 20 L100 20"/></defs><text font-size="10"><textPath xlink:href="#p">AB</textPath></text>)"
                R"(<text font-size="10"><textPath xlink:href="#p" startOffset="30">C</textPath><textPath xlink:href="#p">D</textPath></text>)",
                {"A 10,20", "B 15,20", "C 40,20", "D 10,20"}},
        RunCase{"text_path_to_nothing",
                R"(<text font-size="10" x="10" y="20">A<textPath xlink:href="#none">B</textPath>C</text>)",
                {"A 10,20", "C 15,20"}},
        RunCase{"only_spaces", R"(<text x="10" y="20"> <tspan>  </tspan> </text>)", {}},
        // textLength: the room between the element's characters (or its
        // glyphs' width) made up to it, the characters after it following;
        // an element with an x of its own inside keeps its length.
        RunCase{"text_length_spreads_the_characters",
                R"(<text x="10" y="20" font-size="10" textLength="50">ABCD</text>)",
                {"A 10,20", "B 25,20", "C 40,20", "D 55,20"}},
        RunCase{"text_length_of_a_span",
                R"(<text x="10" y="20" font-size="10">A<tspan textLength="30">BC</tspan>D</text>)",
                {"A 10,20", "B 15,20", "C 40,20", "D 45,20"}},
        RunCase{"text_length_by_the_glyphs",
                R"(<text x="10" y="20" font-size="10">A<tspan textLength="20" lengthAdjust="spacingAndGlyphs">BC</tspan>D</text>)",
                {"A 10,20", "BC 15,20", "D 35,20"}},
        RunCase{"text_length_anchored",
                R"(<text x="100" y="20" font-size="10" textLength="30" text-anchor="end">ABC</text>)",
                {"A 70,20", "B 82,20", "C 95,20"}},
        RunCase{"text_length_with_a_position_inside_kept",
                R"(<text x="10" y="20" font-size="10" textLength="100">AB<tspan x="50">C</tspan></text>)",
                {"AB 10,20", "C 50,20"}}),
    [](const auto& info) { return std::string(info.param.name); });

// letter-spacing and word-spacing widen the advances (each character 5
// units wide at size 10 on the recording canvas) and end a run after each
// character they follow; an anchored chunk leaves the room after its last
// character out. A span's baseline-shift lifts its
// runs (positive up, a percentage of its own font size, sub and super a
// fifth down and two fifths up), adds to the shifts of the spans around it
// and leaves the pen where it was.
INSTANTIATE_TEST_SUITE_P(
    Spacing, TextRuns,
    testing::Values(
        RunCase{"letter_spacing_after_each_character",
                R"(<text x="10" y="20" font-size="10" letter-spacing="2">AB<tspan>C</tspan>D</text>)",
                {"A 10,20", "B 17,20", "C 24,20", "D 31,20"}},
        RunCase{"letter_spacing_in_pixels", R"(<text x="10" y="20" font-size="10" style="letter-spacing:3px">AB<tspan>C</tspan></text>)",
                {"A 10,20", "B 18,20", "C 26,20"}},
        RunCase{"word_spacing_after_spaces_only",
                R"(<text x="10" y="20" font-size="10" word-spacing="4">A B<tspan>C</tspan></text>)",
                {"A  10,20", "B 24,20", "C 29,20"}},
        RunCase{"spacing_normal_in_a_span",
                R"(<text x="10" y="20" font-size="10" letter-spacing="2">A<tspan letter-spacing="normal">BC</tspan>D</text>)",
                {"A 10,20", "BC 17,20", "D 27,20"}},
        RunCase{"negative_letter_spacing", R"(<text x="10" y="20" font-size="10" letter-spacing="-1">AB<tspan>C</tspan></text>)",
                {"A 10,20", "B 14,20", "C 18,20"}},
        RunCase{"anchor_end_without_the_trailing_room",
                R"(<text x="100" y="20" font-size="10" letter-spacing="2" text-anchor="end">AB</text>)", {"A 88,20", "B 95,20"}},
        RunCase{"anchor_middle_over_spaced_spans",
                R"(<text x="100" y="20" font-size="10" letter-spacing="2" text-anchor="middle">AB<tspan>CD</tspan></text>)",
                {"A 87,20", "B 94,20", "C 101,20", "D 108,20"}},
        RunCase{"anchor_end_trailing_space",
                R"(<text x="100" y="20" font-size="10" word-spacing="4" text-anchor="end" xml:space="preserve">A </text>)",
                {"A  90,20"}},
        RunCase{"positioned_characters_keep_their_place",
                R"(<text x="10 40" y="20" font-size="10" letter-spacing="2">ABC</text>)",
                {"A 10,20", "B 40,20", "C 47,20"}},
        RunCase{"multibyte_characters_spaced_once",
                "<text x=\"10\" y=\"20\" font-size=\"10\" letter-spacing=\"1\">\xC3\xA9\xE2\x80\x9C!</text>",
                {"\xC3\xA9 10,20", "\xE2\x80\x9C 16,20", "! 22,20"}},
        RunCase{"word_spacing_keeps_words_whole",
                R"(<text x="10" y="20" font-size="10" word-spacing="2">AB CD</text>)", {"AB  10,20", "CD 27,20"}},
        RunCase{"super_and_sub", R"(<text x="10" y="20" font-size="10">A<tspan baseline-shift="super">B</tspan><tspan baseline-shift="sub">C</tspan>D</text>)",
                {"A 10,20", "B 15,16", "C 20,22", "D 25,20"}},
        RunCase{"shift_length_and_percentage",
                R"(<text x="10" y="20" font-size="10"><tspan baseline-shift="-3">A</tspan><tspan baseline-shift="50%" font-size="20">B</tspan></text>)",
                {"A 10,23", "B 15,10"}},
        RunCase{"nested_shifts_add",
                R"(<text x="10" y="20" font-size="10"><tspan baseline-shift="5">A<tspan baseline-shift="5">B</tspan>C</tspan>D</text>)",
                {"A 10,15", "B 15,10", "C 20,15", "D 25,20"}},
        RunCase{"shift_is_not_inherited",
                R"(<text x="10" y="20" font-size="10"><tspan baseline-shift="4">A<tspan>B</tspan></tspan></text>)",
                {"A 10,16", "B 15,16"}},
        RunCase{"outer_shift_at_the_outer_font_size",
                R"(<text x="10" y="40" font-size="10"><tspan font-size="20" baseline-shift="50%"><tspan font-size="10" baseline-shift="50%">A</tspan></tspan></text>)",
                {"A 10,25"}},
        RunCase{"shift_leaves_the_pen", R"(<text x="10" y="20" font-size="10"><tspan baseline-shift="5" dy="2">A</tspan>B</text>)",
                {"A 10,17", "B 15,22"}},
        RunCase{"texts_own_shift_ignored", R"(<text x="10" y="20" font-size="10" baseline-shift="5">A</text>)",
                {"A 10,20"}},
        RunCase{"text_path_shift_across_the_path",
                R"(<defs><path id="p" d="M10 20 L100 20"/></defs><text font-size="10"><textPath xlink:href="#p">A<tspan baseline-shift="4">B</tspan>C</textPath></text>)",
                {"A 10,20", "B 15,16", "C 20,20"}},
        RunCase{"text_path_spacing_along_the_path",
                R"(<defs><path id="p" d="M10 20 L100 20"/></defs><text font-size="10" letter-spacing="2"><textPath xlink:href="#p">AB</textPath>C</text>)",
                {"A 10,20", "B 17,20", "C 24,20"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Kerns each "AV" by two user units (a font size of 10 is 10000 host
// units here) where the two stand together in the text measured.
class KerningCanvas : public RecordingCanvas {
  public:
    void MeasureAdvances(const SVG::WText& t, std::vector<double>& out) override {
        RecordingCanvas::MeasureAdvances(t, out);
        const uint16_t* wide = t.text.Wide();
        for (size_t i = 0; i + 1 < out.size(); ++i) {
            if (wide[i] == 'A' && wide[i + 1] == 'V') out[i] -= 2000;
        }
    }
    double MeasureText(const SVG::WText& t) override {
        std::vector<double> advances;
        MeasureAdvances(t, advances);
        double sum = 0;
        for (const double a : advances) sum += a;
        return sum;
    }
};

class KernedRuns : public testing::TestWithParam<RunCase> {};

// Characters moved, turned or spaced one by one keep the advances the
// whole run gives them (the kerning between them), as SVG places glyphs
// by the font's advances before it moves and turns them; a combining mark
// stays with its letter and turns with it, its own values unused: it lies
// after its letter along the letter's turned baseline.
TEST_P(KernedRuns, KeepTheRunsAdvances) {
    KerningCanvas canvas;
    ReadOnto(GetParam().content, canvas);
    EXPECT_EQ(Runs(canvas), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KernedRuns,
    testing::Values(
        RunCase{"whole_run", R"(<text x="10" y="20" font-size="10">AVAV</text>)", {"AVAV 10,20"}},
        RunCase{"letter_spacing", R"(<text x="10" y="20" font-size="10" letter-spacing="1">AVA</text>)",
                {"A 10,20", "V 14,20", "A 20,20"}},
        RunCase{"turned_by_a_hair", R"(<text x="10" y="20" font-size="10" rotate="0.001">AVAVA</text>)",
                {"AVAVA 10,20 places=0,0 3,0 8,0 11,0 16,0"}},
        RunCase{"shifted", R"(<text x="10" y="20" font-size="10" dx="0 1 0 0 1">AVAVA</text>)",
                {"A 10,20", "VAV 14,20", "A 28,20"}},
        RunCase{"run_after_the_list", R"(<text x="10" y="20" font-size="10" dy="0 1">AVAV</text>)",
                {"A 10,20", "VAV 13,21"}},
        RunCase{"span_shaped_alone", R"(<text x="10" y="20" font-size="10">A<tspan dx="1">VA</tspan>V</text>)",
                {"A 10,20", "VA 16,20", "V 26,20"}},
        RunCase{"mark_turns_with_its_letter",
                "<text x=\"10\" y=\"20\" font-size=\"10\" rotate=\"30 60 90\">e\xCC\x81V</text>",
                {"e\xCC\x81 10,20 places=0,0 5,0", "V 20,20"}},
        RunCase{"mark_on_its_letters_turned_baseline",
                "<text x=\"10\" y=\"20\" font-size=\"10\" rotate=\"40\">Ae\xCC\x81</text>",
                {"Ae\xCC\x81 10,20 places=0,0 4,-3 9,-3"}},
        RunCase{"mark_takes_no_shift",
                "<text x=\"10\" y=\"20\" font-size=\"10\" dx=\"0 7 1\">e\xCC\x81V</text>",
                {"e\xCC\x81 10,20", "V 21,20"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a document draws on the kerning canvas: its lines, and its runs.
std::pair<std::vector<std::string>, std::vector<std::string>> KernedDrawing(const std::string& content) {
    KerningCanvas canvas;
    ReadOnto(content, canvas);
    return {canvas.lines, Runs(canvas)};
}

struct ChunkCase {
    const char* name;
    const char* lists;  // a text whose x or y list starts chunks
    const char* spans;  // the same with each chunk a span of its own
    std::vector<std::string> runs;
};

class ListChunks : public testing::TestWithParam<ChunkCase> {};

// Each absolute position of an x or y list starts a chunk, as a span's x
// or y does: the chunks are laid out and anchored each on its own, so the
// "AV" a position parts is not kerned.
TEST_P(ListChunks, AreLaidOutAsSpansThatStartThem) {
    const auto lists = KernedDrawing(GetParam().lists);
    EXPECT_EQ(lists.first, KernedDrawing(GetParam().spans).first);
    EXPECT_EQ(lists.second, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ListChunks,
    testing::Values(
        ChunkCase{"y_start", R"(<text x="10" y="20 30" font-size="10">AVAV</text>)",
                  R"(<text x="10" y="20" font-size="10">A<tspan y="30">VAV</tspan></text>)",
                  {"A 10,20", "VAV 15,30"}},
        ChunkCase{"y_middle", R"(<text x="50" y="20 30" font-size="10" text-anchor="middle">AVAV</text>)",
                  R"(<text x="50" y="20" font-size="10" text-anchor="middle">A<tspan y="30">VAV</tspan></text>)",
                  {"A 47,20", "VAV 48,30"}},
        ChunkCase{"y_end", R"(<text x="50" y="20 30 20" font-size="10" text-anchor="end">AVAV</text>)",
                  R"(<text x="50" y="20" font-size="10" text-anchor="end">A<tspan y="30">V</tspan><tspan y="20">AV</tspan></text>)",
                  {"A 45,20", "V 50,30", "AV 52,20"}},
        ChunkCase{"x_start", R"(<text x="10 40" y="20" font-size="10">AVAV</text>)",
                  R"(<text x="10" y="20" font-size="10">A<tspan x="40">VAV</tspan></text>)",
                  {"A 10,20", "VAV 40,20"}},
        ChunkCase{"x_middle", R"(<text x="50 80" y="20" font-size="10" text-anchor="middle">AVAV</text>)",
                  R"(<text x="50" y="20" font-size="10" text-anchor="middle">A<tspan x="80">VAV</tspan></text>)",
                  {"A 47,20", "VAV 73,20"}},
        ChunkCase{"x_end", R"(<text x="50 80" y="20" font-size="10" text-anchor="end">AVAV</text>)",
                  R"(<text x="50" y="20" font-size="10" text-anchor="end">A<tspan x="80">VAV</tspan></text>)",
                  {"A 45,20", "VAV 67,20"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextRunStyles, EachRunHasItsElementsStyle) {
    Read read(Doc(R"(<text x="10" y="20" font-size="10" fill="#FF0000">A<tspan fill="#0000FF" font-weight="700"
font-style="italic" font-size="20" font-family="DejaVu Serif">B</tspan>C</text>)"));
    const auto texts = read.canvas.Lines("text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "text \"A\" 10000,234000 size=10000 weight=0 fill=#ff0000");
    EXPECT_EQ(texts[1], "text \"B\" 15000,234000 size=20000 weight=1 italic family=DejaVu Serif fill=#0000ff");
    // B is ten units wide at its size.
    EXPECT_EQ(texts[2], "text \"C\" 25000,234000 size=10000 weight=0 fill=#ff0000");
}

// A text's opacity, and each span's, applies to all it holds: the runs of
// its spans take theirs with the text's and the group's.
TEST(TextRunStyles, SpansTakeTheOpacityOfWhatHoldsThem) {
    Read read(Doc(R"(<g opacity="0.5"><text x="10" y="20" font-size="10" opacity="0.5">A<tspan opacity="0.5">B
<tspan>C</tspan></tspan></text></g>)"));
    const auto texts = read.canvas.Lines("text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find(" opacity=0.25"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find(" opacity=0.125"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find(" opacity=0.125"), std::string::npos) << texts[2];
}

// Keeps each text's matrix beside its line.
class MatrixCanvas : public RecordingCanvas {
  public:
    int32_t DrawText(const SVG::WText& t) override {
        matrices.push_back(t.matrix);
        return RecordingCanvas::DrawText(t);
    }
    std::vector<SVG::WMatrix> matrices;
};

// Each angle turns its character about the character's origin; the last
// angle of a list turns the rest of its element's characters, which,
// turned alike, are one run, each character at its place on the unturned
// line; the run after them follows their advances, unturned.
TEST(TextRunRotation, TurnsEachCharacterAboutItsOrigin) {
    SvgDom dom(Doc(R"(<text x="10" y="20" font-size="10"><tspan rotate="90 45">ABC</tspan>D</text>)"));
    AttributeStyles styles;
    SVG::WParser reader(dom.Document(), &styles);
    MatrixCanvas canvas;
    reader.Parse(&canvas);
    ASSERT_EQ(canvas.matrices.size(), 3u);
    const double angles[] = {90, 45};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Turned clockwise on the page (user y runs down), the origin kept.
        const SVG::WMatrix& turned = canvas.matrices[i];
        const double x = 10 + 5.0 * static_cast<double>(i);
        const SVG::WPoint origin = turned.Transform({x, 20});
        EXPECT_NEAR(origin.x, x * 1000, 1e-6);
        EXPECT_NEAR(origin.y, 234000, 1e-6);
        const SVG::WPoint along = turned.TransformVector({1, 0});
        const double a = angles[i] * std::numbers::pi / 180;
        EXPECT_NEAR(along.x, 1000 * std::cos(a), 1e-6);
        EXPECT_NEAR(along.y, -1000 * std::sin(a), 1e-6);
    }
    // C's place, turned back by the run's turn, lands where the unturned
    // line puts it.
    const std::vector<std::string> lines = canvas.Lines("text");
    EXPECT_NE(lines[1].find(" places=0,0 4,-4"), std::string::npos) << lines[1];
    const double half = 5 * std::sqrt(0.5);
    const SVG::WPoint c = canvas.matrices[1].Transform({15 + half, 20 - half});
    EXPECT_NEAR(c.x, 20000, 1e-6);
    EXPECT_NEAR(c.y, 234000, 1e-6);
    EXPECT_EQ(canvas.matrices[2], reader.Current());
    EXPECT_EQ(lines[2].substr(0, 22), "text \"D\" 25000,234000 ");
    EXPECT_EQ(lines[2].find("places="), std::string::npos);
}

// Keeps each text's matrix and font size (host units).
class SizeCanvas : public RecordingCanvas {
  public:
    int32_t DrawText(const SVG::WText& t) override {
        drawn.push_back({t.matrix, t.presentation.font ? t.presentation.font->size.value : 0});
        return RecordingCanvas::DrawText(t);
    }
    std::vector<std::pair<SVG::WMatrix, double>> drawn;
};

struct SizeCase {
    const char* name;
    const char* content;  // font-size 10
    std::vector<double> sizes;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawnSizes : public testing::TestWithParam<SizeCase> {};

// A run's font size in host units is its em through the frame it is drawn
// in, along the frame's y axis, as the glyphs of SVG turn about their
// origin before the transforms around them skew or scale them: a turn in a
// skewed or unevenly scaled frame (or a vertical line's quarter turn)
// makes the em longer or shorter than the unturned frame's. A run of the
// same characters drawn after it, unturned, keeps the unturned size.
TEST_P(DrawnSizes, AreTheEmThroughTheRunsFrame) {
    SizeCanvas canvas;
    ReadOnto(GetParam().content, canvas);
    std::vector<double> sizes;
    for (const auto& [matrix, size] : canvas.drawn) {
        EXPECT_NEAR(size, 10 * std::hypot(matrix.c, matrix.d), 1e-6);
        sizes.push_back(std::round(size));
    }
    EXPECT_EQ(sizes, GetParam().sizes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DrawnSizes,
    testing::Values(
        SizeCase{"upright_in_a_skewed_frame",
                 R"svg(<g transform="skewX(45)"><text x="10" y="20" font-size="10">A</text></g>)svg",
                 {14142}},
        SizeCase{
            "turned_in_a_turned_frame",
            R"svg(<g transform="rotate(30)"><text x="10" y="20" font-size="10" rotate="45">AB</text></g>)svg",
            {10000}},
        SizeCase{
            "turned_in_a_skewed_frame",
            R"svg(<g transform="skewX(45)"><text x="10" y="20" font-size="10" rotate="90">AB</text></g>)svg",
            {10000}},
        SizeCase{
            "turned_in_a_frame_skewed_down",
            R"svg(<g transform="skewY(45)"><text x="10" y="20" font-size="10" rotate="90">AB</text></g>)svg",
            {14142}},
        SizeCase{
            "turned_then_upright_in_an_uneven_scale",
            R"svg(<g transform="scale(1 2)"><text x="10" y="20" font-size="10" rotate="90 0">ABC</text></g>)svg",
            {10000, 20000}},
        SizeCase{
            "vertical_line_in_an_uneven_scale",
            R"svg(<g transform="scale(2 1)"><text x="10" y="20" font-size="10" writing-mode="tb">A</text></g>)svg",
            {20000}}),
    [](const auto& info) { return std::string(info.param.name); });

// In a frame of even scale a turned run keeps, to the last bit, the size
// its characters were measured at, which the host takes in whole units:
// not a unit below it where the turned frame's length rounds down.
TEST(TurnedRunSizes, InEvenFramesAreTheMeasuredOnes) {
    for (const char* frame : {"rotate(30)", "rotate(-70) scale(3)", "translate(5 5) rotate(123)"}) {
        SCOPED_TRACE(frame);
        for (const char* turn : {"30", "45", "60", "-45", "100"}) {
            SCOPED_TRACE(turn);
            SizeCanvas canvas;
            ReadOnto(std::string("<g transform=\"") + frame +
                         "\"><text x=\"10\" y=\"20\" font-size=\"10\" rotate=\"" + turn +
                         " 0\">ABC</text></g>",
                     canvas);
            ASSERT_EQ(canvas.drawn.size(), 2u);
            EXPECT_EQ(canvas.drawn[0].second, canvas.drawn[1].second);
        }
    }
}

}  // namespace

namespace {

// A text whose runs are too many to keep is laid out twice, the first time
// to work out its anchors, its right-to-left stretches and its box: it is
// drawn as the text whose runs were kept.
class TextLaidOutTwice : public testing::TestWithParam<RunCase> {};

TEST_P(TextLaidOutTwice, IsDrawnAsWhenItsRunsAreKept) {
    const std::string document = Doc(GetParam().content);
    Read kept(document);
    SVG::WReadLimits limits;
    limits.keptTextRuns = 1;
    Read twice(document, limits);
    ASSERT_FALSE(kept.canvas.Lines("text").empty());
    EXPECT_EQ(twice.canvas.lines, kept.canvas.lines);
    EXPECT_EQ(Runs(kept.canvas), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextLaidOutTwice,
    testing::Values(
        RunCase{"anchored_chunks",
                R"(<text x="100 100" y="20 40" font-size="10" text-anchor="middle" letter-spacing="1">AB<tspan x="50" text-anchor="end">CD</tspan>E</text>)",
                {"A 97,20", "B 97,40", "C 33,40", "D 39,40", "E 45,40"}},
        RunCase{"right_to_left_with_numbers",
                "<text x=\"10\" y=\"20\" font-size=\"10\" letter-spacing=\"1\">a\xD7\x90\xD7\x91 12 \xD7\x92.</text>",
                {"a 10,20", "\xD7\x90 52,20", "\xD7\x91 46,20", "  40,20", "1 28,20", "2 34,20", "  22,20",
                 "\xD7\x92 16,20", ". 58,20"}},
        RunCase{"fitted_and_anchored",
                R"(<text x="100" y="20" font-size="10" text-anchor="end">A<tspan textLength="30">BC</tspan>D</text>)",
                {"A 60,20", "B 65,20", "C 90,20", "D 95,20"}},
        RunCase{"turned_and_anchored",
                R"(<text x="100" y="20" font-size="10" text-anchor="middle" rotate="10">ABCD</text>)",
                {"ABCD 90,20 places=0,0 5,-1 10,-2 15,-3"}},
        RunCase{"path_then_anchored",
                R"(<defs><path id="p" d="M10 20 L100 20"/></defs><text font-size="10" text-anchor="middle"><textPath xlink:href="#p" startOffset="20">AB</textPath><tspan x="50" y="50">CD</tspan></text>)",
                {"A 25,20", "B 30,20", "CD 45,50"}},
        RunCase{"clipped_on_its_box",
                R"svg(<defs><clipPath id="c" clipPathUnits="objectBoundingBox"><rect width="0.5" height="1"/></clipPath></defs><text x="10" y="20" font-size="10" clip-path="url(#c)" dx="0 1">ABC</text>)svg",
                {"A 10,20", "BC 16,20"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Notes in order when the layout measures and when it draws.
class EventCanvas : public RecordingCanvas {
  public:
    void MeasureAdvances(const SVG::WText& t, std::vector<double>& out) override {
        events.push_back('m');
        RecordingCanvas::MeasureAdvances(t, out);
    }
    double MeasureText(const SVG::WText& t) override {
        events.push_back('m');
        return RecordingCanvas::MeasureText(t);
    }
    int32_t DrawText(const SVG::WText& t) override {
        events.push_back('d');
        return RecordingCanvas::DrawText(t);
    }
    std::string events;
};

// A long text of characters spaced one by one is drawn as its runs are
// made: its first runs go to the canvas before its last
// characters are measured, so that it holds the run being sent, not a
// record for each character. A text whose runs are more than it keeps is
// measured twice and drawn once.
TEST(LongTexts, AreDrawnAsTheyAreLaidOut) {
    const std::string letters(3000, 'x');
    for (const char* anchor : {"start", "middle"}) {
        SCOPED_TRACE(anchor);
        SvgDom dom(Doc(std::string(R"(<text x="10" y="20" font-size="10" letter-spacing="1" text-anchor=")") +
                       anchor + "\">" + letters + "</text>"));
        AttributeStyles styles;
        SVG::WReadLimits limits;
        limits.keptTextRuns = 100;
        SVG::WParser reader(dom.Document(), &styles, limits);
        EventCanvas canvas;
        reader.Parse(&canvas);
        EXPECT_EQ(std::count(canvas.events.begin(), canvas.events.end(), 'd'), 3000);
        const size_t firstDraw = canvas.events.find('d');
        const size_t lastMeasure = canvas.events.rfind('m');
        ASSERT_NE(firstDraw, std::string::npos);
        EXPECT_LT(firstDraw, lastMeasure) << canvas.events.substr(0, 40);
        // Each run a character: the middle anchor moves the first back by
        // half of 3000 advances of 6, the last spacing left out.
        const std::string first = canvas.Lines("text").front();
        EXPECT_EQ(first.substr(0, first.find(',')),
                  std::string(anchor) == "start" ? "text \"x\" 10000" : "text \"x\" -8989500");
    }
}

}  // namespace

namespace {

// Spans nested past the reader's bound lose their characters, and only
// those: the text around them is drawn.
TEST(DeepSpans, LoseOnlyTheCharactersPastTheBound) {
    std::string text = "<text x=\"10\" y=\"20\" font-size=\"10\">A";
    for (int i = 0; i < 260; ++i) text += "<tspan>";
    text += "B";
    for (int i = 0; i < 260; ++i) text += "</tspan>";
    Read read(Doc(text + "C</text>"));
    EXPECT_EQ(Runs(read.canvas), (std::vector<std::string>{"A 10,20", "C 15,20"}));
    EXPECT_TRUE(read.reader.LimitsMet().depth);
}

}  // namespace

namespace {

// writing-mode tb lays a text down the page: its y values and dy shifts
// run along the line, its x values and dx shifts across it. Characters of
// glyph-orientation-vertical auto that are not wide turn a quarter
// clockwise with the line, centred on it (their baseline the central
// one's distance, (0.93 - 0.24) / 2 of the size, to the left); a wide one
// (or any, at an orientation of 0) stands upright across the line's middle,
// an em along it; 180 and 270 take a half and three quarters of a turn.
struct VerticalCase {
    const char* name;
    const char* content;
    std::vector<std::string> runs;  // "TEXT X,Y" in user units
    std::vector<double> turns;      // each run's turn on the page, degrees clockwise
};

class VerticalRuns : public testing::TestWithParam<VerticalCase> {};

TEST_P(VerticalRuns, RunDownThePage) {
    MatrixCanvas canvas;
    ReadOnto(GetParam().content, canvas);
    EXPECT_EQ(Runs(canvas), GetParam().runs);
    ASSERT_EQ(canvas.matrices.size(), GetParam().turns.size());
    for (size_t i = 0; i < canvas.matrices.size(); ++i) {
        // Host units, y up: a turn clockwise on the page is one clockwise there.
        const SVG::WPoint along = canvas.matrices[i].TransformVector({1, 0});
        const double turn = std::atan2(-along.y, along.x) * 180 / std::numbers::pi;
        EXPECT_NEAR(std::remainder(turn - GetParam().turns[i], 360), 0, 1e-6) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VerticalRuns,
    testing::Values(
        VerticalCase{"turned_with_the_line", R"(<text x="50" y="10" font-size="10" writing-mode="tb">ab</text>)",
                     {"ab 46,10"}, {90}},
        VerticalCase{"wide_characters_upright",
                     "<text x=\"50\" y=\"10\" font-size=\"10\" writing-mode=\"tb\">a\xE6\xBC\xA2\xE5\xAD\x97" "b</text>",
                     {"a 46,10", "\xE6\xBC\xA2 47,24", "\xE5\xAD\x97 47,34", "b 46,35"}, {90, 0, 0, 90}},
        VerticalCase{"lists_along_and_across",
                     R"(<text x="50 30" y="10 40" dy="0 0 5" dx="0 0 -4" font-size="10" writing-mode="tb">abc</text>)",
                     {"a 46,10", "b 26,40", "c 22,50"}, {90, 90, 90}},
        VerticalCase{"orientations_asked_for",
                     R"(<text x="50" y="10" font-size="10" writing-mode="tb"><tspan glyph-orientation-vertical="0">a</tspan><tspan style="glyph-orientation-vertical: 180deg">b</tspan><tspan glyph-orientation-vertical="270">c</tspan></text>)",
                     {"a 47,19", "b 52,22", "c 53,35"}, {0, 180, 270}},
        VerticalCase{"anchored_along_the_line",
                     R"(<text x="50" y="100" font-size="10" writing-mode="tb" text-anchor="end">abcd</text>)",
                     {"abcd 46,80"}, {90}},
        VerticalCase{"turned_further", R"(<text x="50" y="10" font-size="10" writing-mode="tb" rotate="30">a</text>)",
                     {"a 46,10"}, {120}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Characters turned alike share a run of at most 65,536 of them (its
// places are held until it is sent); the rest go on in runs of their own
// from where the pen stands.
TEST(TurnedRuns, HoldABoundedNumberOfCharacters) {
    const std::string letters(70000, 'x');
    Read read(Doc(R"(<text x="10" y="20" font-size="2" rotate="5">)" + letters + "</text>"));
    const std::vector<std::string> lines = read.canvas.Lines("text");
    ASSERT_EQ(lines.size(), 2u);
    // Each character one unit wide at this size.
    EXPECT_EQ(lines[1].substr(lines[1].find("\" ") + 2, 9), "65546000,");
    const size_t open = lines[1].find('"');
    EXPECT_EQ(lines[1].find('"', open + 1) - open - 1, 70000u - 65536u);
}

}  // namespace

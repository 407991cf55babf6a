// Lays out a text run the way the host reports it to the module: one origin
// per character, spaced by the font's pair advances (each pair shaped on
// its own, as the module's export checks a run's origins against them).
#ifndef HOST_MEDIA_TEXT_LAYOUT_H
#define HOST_MEDIA_TEXT_LAYOUT_H

#include <svgfilter/filter_abi.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_fonts.h"
#include "host/media/font_library.h"

namespace host::media {

// The first origin is `start`; each next one lies the pair advance of the
// two characters further along a baseline turned by `baselineAngle`
// (millionths of a degree, counter-clockwise, y up; text turned as a whole
// passes its font's character rotation). Distances add up in exact host
// units and only each origin is rounded, so on an unturned baseline two
// neighbours differ by exactly their pair advance. Empty when the font is
// unknown; a run that leaves the 32-bit range ends there, with fewer
// origins than characters.
std::optional<std::vector<svgf::HostPoint>> LayoutRun(FontLibrary& fonts, const FontRequest& font,
                                                      std::u16string_view text, svgf::HostPoint start,
                                                      int32_t baselineAngle);

// The glyphs the run shapes to, as the text export draws them (text drawn
// as curves, HostFonts::Curves): the run in the pieces the text export
// writes as text elements of their own (it breaks at a character whose
// origin does not follow the one before it by their pair advance, and on
// a turned baseline at every character, but never inside a letter and its
// marks), each piece shaped whole as FontLibrary::RunGlyphs shapes a run
// (ligatures, joined forms, right-to-left stretches, marks on their
// letters, the fallback face of what the font lacks) from its first
// character's origin, and turned by `angle` (as for LayoutRun) about it,
// handed to `sink` one glyph at a time. A glyph that reaches past the
// 32-bit range is left out, and counted in `leftOut`; characters no
// installed face draws are appended to `undrawn`. False when the font is
// unknown or `origins` does not match the text.
bool GlyphCurves(FontLibrary& fonts, const FontRequest& font, std::u16string_view text,
                 const std::vector<svgf::HostPoint>& origins, int32_t angle, size_t* leftOut,
                 std::u32string* undrawn, const GlyphSink& sink);

}  // namespace host::media

#endif  // HOST_MEDIA_TEXT_LAYOUT_H

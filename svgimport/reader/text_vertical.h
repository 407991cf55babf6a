// What a vertical text (writing-mode tb) needs to know of its characters:
// which stand upright in a vertical line (glyph-orientation-vertical auto:
// the wide and fullwidth characters of East Asian scripts) and which
// orientation a span's glyph-orientation-vertical asks for.
#ifndef SVGIMPORT_TEXT_VERTICAL_H
#define SVGIMPORT_TEXT_VERTICAL_H

#include <cstdint>
#include <string_view>

namespace SVG::detail {

class Attributes;

// Whether the character is wide or fullwidth (Unicode's East Asian widths
// W and F): ideographs, kana, hangul, their punctuation and the fullwidth
// forms.
bool UprightInVerticalText(char32_t c);

// glyph-orientation-vertical as the element's attribute or, winning over
// it, its style attribute gives it: kOrientationAuto for auto, 0, 90, 180
// or 270 for an angle (in degrees, a unit "deg" allowed, taken to the
// nearest quarter turn), kOrientationNone where it gives none.
inline constexpr int32_t kOrientationAuto = -1;
inline constexpr int32_t kOrientationNone = -2;
int32_t DeclaredOrientation(const Attributes& attributes);

}  // namespace SVG::detail

#endif  // SVGIMPORT_TEXT_VERTICAL_H

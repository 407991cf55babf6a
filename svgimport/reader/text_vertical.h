// What a vertical text (writing-mode tb) needs to know of its characters:
// which stand upright in a vertical line (glyph-orientation-vertical auto:
// the wide and fullwidth characters of East Asian scripts) and the
// orientation a span's glyph-orientation-vertical asks for.
#ifndef SVGIMPORT_TEXT_VERTICAL_H
#define SVGIMPORT_TEXT_VERTICAL_H

#include <cstdint>
#include <optional>

namespace SVG::detail {

// Whether the character is wide or fullwidth (Unicode's East Asian widths
// W and F): ideographs, kana, hangul, their punctuation and the fullwidth
// forms.
bool UprightInVerticalText(char32_t c);

// glyph-orientation-vertical's angle (degrees; none for auto) as the
// layout takes it: kOrientationAuto, else 0, 90, 180 or 270, the nearest
// quarter turn.
inline constexpr int32_t kOrientationAuto = -1;
int32_t QuarterTurns(std::optional<double> degrees);

}  // namespace SVG::detail

#endif  // SVGIMPORT_TEXT_VERTICAL_H

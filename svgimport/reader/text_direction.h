// What the layout of a text needs to know of its characters' direction
// and joining: which characters set a direction of their own (Unicode's
// bidirectional classes, reduced to right-to-left, left-to-right and
// neither) and how Arabic letters join their neighbours (Unicode's
// joining types).
#ifndef SVGIMPORT_TEXT_DIRECTION_H
#define SVGIMPORT_TEXT_DIRECTION_H

#include <cstddef>
#include <string_view>

#include "svgimport/clusters.h"

namespace SVG::detail {

enum class Direction { kNeutral, kLeftToRight, kRightToLeft, kNumber };

// The direction a character sets: right-to-left for the Hebrew, Arabic,
// Syriac, Thaana, NKo and other right-to-left scripts' letters, a number
// for European and Arabic-Indic digits (left to right inside, placed
// with the right-to-left letters before them), neutral for spaces,
// punctuation, symbols and combining marks, left-to-right for every other
// letter.
Direction DirectionOf(char32_t c);
// The direction of the first character of `text` (UTF-8) that sets one
// (left or right), else a number where it holds digits, else neutral.
Direction FirstDirection(std::string_view text);

// Whether a character joins the one after it in logical order (dual-
// joining letters and the tatweel), or the one before it (dual- and right-
// joining letters and the tatweel); the marks joining passes over are
// JoinTransparent's.
bool JoinsFollowing(char32_t c);
bool JoinsPreceding(char32_t c);

// The code point of the UTF-8 sequence at `at`, and where the next one
// starts; a malformed byte stands for itself.
char32_t DecodeAt(std::string_view text, size_t at, size_t* next);

// Whether the characters of `before` (its end) and `after` (its start)
// join across the split between them, combining marks passed over.
bool JoinAcross(std::string_view before, std::string_view after);

}  // namespace SVG::detail

#endif  // SVGIMPORT_TEXT_DIRECTION_H

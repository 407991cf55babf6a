// Texts too large for renderers' fonts. Renderers build a font of the text's
// size in its own user units, and cairo makes none of 65536 or more; at
// high precisions an ordinary heading passes that. Such a text is written
// with a font `divisor` times smaller in a space `divisor` times larger
// about its origin, which shows the same, and what it is painted with in
// user units (its outline's width and dashes, its gradient or pattern) is
// carried into that space.
#ifndef SVGFILTER_TEXT_SPACE_H
#define SVGFILTER_TEXT_SPACE_H

#include <cstdint>

#include "svg_transform.h"
#include "svgfilter/filter_abi.h"

namespace svgf {

// The largest font size a text is written with, in user units.
inline constexpr int64_t kMaxTextFontSize = 32768;

struct SVGTextSpace {
    int32_t divisor = 1;  // a power of ten
    HostPoint origin{};   // the text's position in user units

    bool Scaled() const { return divisor > 1; }
    // The text's own transform: translate(x y) scale(divisor).
    void AppendTo(SVGXformList& list) const;
    // Prepends to a paint's transform the step from its user space to the
    // text's, so that the paint lies where it lay for an unscaled text.
    void PrependInverseTo(SVGXformList& list) const;
};

// The space of a text whose font is `fontSize` user units at its origin:
// the smallest power of ten that brings the size to kMaxTextFontSize or below.
SVGTextSpace TextSpaceFor(int64_t fontSize, HostPoint origin);

// Orders spaces for the style registry's keys.
int CompareTextSpaces(const SVGTextSpace& a, const SVGTextSpace& b);

}  // namespace svgf

#endif  // SVGFILTER_TEXT_SPACE_H

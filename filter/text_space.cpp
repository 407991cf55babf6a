/*
 * For an oversized font, chooses a power-of-ten divisor and the transforms that enlarge the text's
 * space about its origin or undo that for its paints. The comparison orders these spaces as
 * registry keys.
 */
#include "text_space.h"

#include <cstdlib>

namespace svgf {

void SVGTextSpace::AppendTo(SVGXformList& list) const {
    if (!Scaled()) return;
    list.push_back(SVGXformNode::Translate(origin.x, origin.y));
    list.push_back(SVGXformNode::Scale(divisor, divisor));
}

void SVGTextSpace::PrependInverseTo(SVGXformList& list) const {
    if (!Scaled()) return;
    const double shrink = 1.0 / divisor;
    // This is the inverse of translate then scale, taken in reverse order: scale(1/divisor) first,
    // then translate(-x -y).
    list.insert(list.begin(), {SVGXformNode::Scale(shrink, shrink),
                               SVGXformNode::Translate(-static_cast<double>(origin.x),
                                                       -static_cast<double>(origin.y))});
}

SVGTextSpace TextSpaceFor(int64_t fontSize, HostPoint origin) {
    SVGTextSpace space;
    // Nine steps reach any 32-bit size.
    int64_t size = std::llabs(fontSize);
    while (size > kMaxTextFontSize && space.divisor < 1000000000) {
        space.divisor *= 10;
        // Divides with rounding half up: a size of 100000 gives divisor 10 and size 10000.
        size = (size + 5) / 10;
    }
    // Unscaled spaces keep the default origin, so they compare equal whatever the text's position.
    if (space.Scaled()) space.origin = origin;
    return space;
}

int CompareTextSpaces(const SVGTextSpace& a, const SVGTextSpace& b) {
    if (a.divisor != b.divisor) return a.divisor < b.divisor ? -1 : 1;
    if (a.origin.x != b.origin.x) return a.origin.x < b.origin.x ? -1 : 1;
    if (a.origin.y != b.origin.y) return a.origin.y < b.origin.y ? -1 : 1;
    return 0;
}

}  // namespace svgf

// The geometry of gradients under the map to host units: where a linear
// ramp ends once its lines of equal colour are mapped, and repeated or
// reflected gradients spread over the box they fill.
#ifndef SVGIMPORT_GRADIENT_GEOMETRY_H
#define SVGIMPORT_GRADIENT_GEOMETRY_H

#include "svgimport/matrix.h"
#include "svgimport/objects.h"

namespace SVG::detail {

// The host end of a linear gradient's ramp from p1 to p2 (in the space
// `toHost` maps): the mapped p1 plus the normal of the mapped lines of
// equal colour, as long as the ramp. Under a uniform map (a turn, a scale)
// that is the mapped p2; p2 itself when the vector or the map has no
// extent.
WPoint RampEnd(const WMatrix& toHost, WPoint p1, WPoint p2);

// A repeated or reflected gradient as one the host pads: its vector (or
// radius) widened to whole periods that cover the corners (host units) of
// the element's box, its stops repeated (or mirrored) once per period, as
// many periods as 101 stops hold.
void SpreadOverBox(WGradient& gradient, const WPoint corners[4], bool reflect);

// The stops of a ramp that runs from `from` to `to` along a span (0 and 1
// its ends) as stops over the span itself: each stop where it lies on the
// span, those past its ends left out, and the colours the padded ramp has
// at the span's ends added there. For a box that cannot take the ramp's
// own extent (a text's, a picture's).
WStopMap StopsOverSpan(const WStopMap& stops, double from, double to);

}  // namespace SVG::detail

#endif  // SVGIMPORT_GRADIENT_GEOMETRY_H

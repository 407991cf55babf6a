// Even-odd filling within a host that fills by the non-zero rule: each
// subpath of a path runs the way that makes non-zero filling give the
// even-odd result, counter-clockwise at an even depth of nesting inside the
// path's other subpaths and clockwise at an odd one. A path whose subpaths
// cross or touch, themselves or each other, becomes instead the outline of
// the region it fills (its curves flattened), which no longer traces the
// path's own outline.
#ifndef SVGIMPORT_EVEN_ODD_H
#define SVGIMPORT_EVEN_ODD_H

#include <cstdint>
#include <vector>

#include "svgfilter/import_abi.h"

namespace SVG {

// Points and their kind bytes (svgf::import_node), as a path carries them;
// reverses the subpaths that run the wrong way, in place. A path of one
// subpath that does not cross itself is left as it is. Returns true when
// the path was replaced by the outline of its filled region: a stroke
// must then be drawn along the path as it was.
//
// Each path's work is bounded; `budget`, when given, bounds the work of
// all the paths that share it (an import's), so that a document of many
// large paths does not add each one's bound. A path met once it is spent
// is left as it is.
struct WEvenOddBudget {
    double tests = 3e8;  // pair, ray and point tests left
};
bool OrientForEvenOdd(std::vector<svgf::HostPoint>& points, std::vector<uint8_t>& kinds,
                      WEvenOddBudget* budget = nullptr);

}  // namespace SVG

#endif  // SVGIMPORT_EVEN_ODD_H

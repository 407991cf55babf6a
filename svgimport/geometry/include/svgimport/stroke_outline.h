// The region a stroke covers, as a filled path, for strokes the host's
// outline cannot show: under a map that scales unevenly, a stroke is drawn
// in the element's user space and then mapped, so its width changes with
// the direction of the line; and a stroke painted with a gradient or a
// pattern, which the host's outline (a colour) cannot hold.
#ifndef SVGIMPORT_STROKE_OUTLINE_H
#define SVGIMPORT_STROKE_OUTLINE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "svgfilter/import_abi.h"
#include "svgimport/matrix.h"

namespace SVG {

// The stroke's geometry in the element's user units.
struct WStrokeShape {
    double width = 1;
    int32_t cap = 0;   // SVG::cap
    int32_t join = 0;  // SVG::join
    double miterLimit = 4;
};

// Dashes and gaps in turn, an even count, and how far into them the line
// starts, both measured along the line in user units; empty: a solid line.
// A shape's outline (not a path's) is dashed from where SVG starts it,
// `start` in host units, running from the user x axis toward the y axis
// as SVG's rectangles and ellipses do, whatever order the host's outline
// has.
struct WDashes {
    std::vector<double> lengths;
    double offset = 0;
    std::optional<WPoint> start;
};

// Whether a map scales some direction more than another (by more than a
// part in 500): only then does the host's one width fall short.
bool ScalesUnevenly(const WMatrix& m);

// Whether a mitred corner of a host path (between its segments, curves
// flattened) is cut to a bevel under one miter limit and not under the
// other: then a renderer of the other limit draws the stroke otherwise.
bool CornersCutOtherwise(const std::vector<svgf::HostPoint>& points, const std::vector<uint8_t>& kinds,
                         double limit, double otherLimit);

// The stroke region of a host path (points and kind bytes, curves
// flattened) whose user space `toHost` maps: every segment, join and cap as
// a closed polygon of its own, all turned counter-clockwise so that under
// the non-zero rule they add up to their union; a dashed stroke is the
// union of its dashes, each subpath's pattern starting afresh. Empty when
// the path has no extent or more than `mostSegments` segments once
// flattened (and dashed), or when the points traced (the dashes' and the
// region's) would pass `mostTraced`: what a document's budget has left
// bounds the work and the region of its next stroke.
// The most segments a stroke's region is made of.
inline constexpr size_t kMostOutlineSegments = 20000;

struct WOutlinePath {
    std::vector<svgf::HostPoint> points;
    std::vector<uint8_t> kinds;
    bool tooLong = false;         // empty for a bound, not for want of extent
    bool pastMostTraced = false;  // the bound was `mostTraced`
    // The points traced: the dashes' and the region's (of a path too long,
    // those made before it stopped).
    size_t traced = 0;
};
WOutlinePath StrokeOutline(const std::vector<svgf::HostPoint>& points, const std::vector<uint8_t>& kinds,
                           const WMatrix& toHost, const WStrokeShape& stroke, const WDashes& dashes,
                           size_t mostSegments = kMostOutlineSegments, size_t mostTraced = SIZE_MAX);
inline WOutlinePath StrokeOutline(const std::vector<svgf::HostPoint>& points, const std::vector<uint8_t>& kinds,
                                  const WMatrix& toHost, const WStrokeShape& stroke,
                                  size_t mostSegments = kMostOutlineSegments) {
    return StrokeOutline(points, kinds, toHost, stroke, WDashes{}, mostSegments);
}

}  // namespace SVG

#endif  // SVGIMPORT_STROKE_OUTLINE_H

// Path data and point lists read into a path's host points: every segment
// in user units of the current space, converted through the current matrix
// point by point. Quadratic curves and elliptical arcs become cubic
// curves (quadratics exactly, arcs within a small tolerance).
#ifndef SVGIMPORT_PATH_DATA_H
#define SVGIMPORT_PATH_DATA_H

#include <string_view>
#include <vector>

#include "svgimport/matrix.h"
#include "svgimport/objects.h"

namespace SVG {

// The host point of a user point under `toHost`, rounded half away from
// zero and held to the 32-bit range.
svgf::HostPoint HostPointOf(const WMatrix& toHost, WPoint user);

// Whether a point in host units lies within the host's 32-bit range.
bool InHostRange(WPoint host);

// Appends the straight segment from `from` to `to` (host units, not yet
// rounded) as lines: cut where it crosses the edges of the host's range,
// each point held to the range, so that a segment that leaves the range
// runs along its edge instead of turning towards a point held to it (what
// lies within the range keeps its shape, and so does the region a closed
// path fills there). `withEnd`: `to` itself is appended too (not for a
// close, whose end is the subpath's start).
void AppendHostLine(WPath& path, WPoint from, WPoint to, bool withEnd);

// Appends the cubic from `p0` (host units, not yet rounded; the current
// point) through `p1` and `p2` to `p3`: its pieces within the host's range
// as curves, those beyond an edge of it as lines along the edge (halved
// until each lies on one side).
void AppendHostCubic(WPath& path, WPoint p0, WPoint p1, WPoint p2, WPoint p3);

// The extent of what a reader appended in user units: its points, and for
// curves the curve itself (not its control points).
struct WUserBounds {
    bool any = false;
    WPoint low;
    WPoint high;
    void Add(WPoint p);
};

class WPathVertices;

// Reads SVG path data into `path` (appending). Reading ends at the end of
// the text or at the first thing that is not path data (an unknown
// command, a missing or bad number); what was read before stays. After a
// close the current point is the subpath's start, and a drawing command
// that follows starts a new subpath there. `vertices`, where given, takes
// the segments as written, for markers.
void ReadPathData(std::string_view data, const WMatrix& toHost, WPath& path, WUserBounds* bounds = nullptr,
                  WPathVertices* vertices = nullptr);

// Reads a `points` list: pairs of numbers separated by white space and
// commas, up to the first character that is neither (an incomplete last
// pair is dropped). A polygon's list is closed.
void ReadPoints(std::string_view text, const WMatrix& toHost, WPath& path, bool closed,
                WUserBounds* bounds = nullptr, WPathVertices* vertices = nullptr);

// One cubic segment after the current point.
struct WCubic {
    WPoint control1;
    WPoint control2;
    WPoint end;
};

// The elliptical arc from `from` to `to` (radii, x-axis rotation in
// degrees, the two flags) as cubic segments of at most a quarter turn
// each, radii enlarged as SVG asks when they cannot reach. Empty when the
// ends coincide; one straight segment (controls on the chord) when a
// radius is 0.
std::vector<WCubic> ArcToCubics(WPoint from, double rx, double ry, double rotation, bool largeArc, bool sweep,
                                WPoint to);

}  // namespace SVG

#endif  // SVGIMPORT_PATH_DATA_H

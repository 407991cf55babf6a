// The vertices of a path as its data writes them, for markers: where each
// lies and which way the path runs there, in user units of the path's own
// space. Segments are the commands' (an arc is one segment however many
// curves draw it); a closepath is a segment back to the subpath's start.
#ifndef SVGIMPORT_PATH_VERTICES_H
#define SVGIMPORT_PATH_VERTICES_H

#include <cstddef>
#include <vector>

#include "svgimport/matrix.h"

namespace SVG {

// A vertex with the angle (degrees, counter-clockwise from the x axis of
// user space, y down) a marker of orient="auto" turns by there.
struct WPathVertex {
    WPoint at;
    double angle = 0;
};

class WPathVertices {
  public:
    // A new subpath at `p` (an explicit moveto).
    void Move(WPoint p);
    // A segment from the current point to `end`: `out` the direction in
    // which it leaves its start, `in` the one in which it reaches its end
    // (zero vectors for a segment of no length). A segment after a close
    // continues from the closed subpath's start without a vertex of its own.
    void Segment(WPoint out, WPoint in, WPoint end);
    void Line(WPoint from, WPoint to) { Segment(Minus(to, from), Minus(to, from), to); }
    void Cubic(WPoint from, WPoint c1, WPoint c2, WPoint to);
    // Closes the subpath: a segment back to its start.
    void Close();

    size_t Count() const { return points_.size(); }
    // Every vertex in order, each with its orient="auto" angle: the
    // bisector of the directions in and out; the one there is where only
    // one is (the ends of an open subpath); 0 with neither. A segment of no
    // length takes its direction from the nearest one of some length in
    // its subpath; a closed subpath's start takes the closing segment's
    // direction in, its end the first segment's out.
    std::vector<WPathVertex> Vertices() const;

  private:
    static WPoint Minus(WPoint a, WPoint b) { return {a.x - b.x, a.y - b.y}; }

    struct Vertex {
        WPoint at;
        WPoint in;   // the direction of the segment that ends here
        WPoint out;  // of the one that starts here
    };
    struct Subpath {
        size_t first = 0;
        size_t last = 0;
        bool closed = false;
        bool shared = false;  // its first vertex is the previous one's close
    };

    std::vector<Vertex> points_;
    std::vector<Subpath> subpaths_;
    bool reopen_ = false;  // closed: the next segment continues from the close
};

// The direction of a cubic at its start and at its end: towards the first
// control point apart from the end point in question.
WPoint CubicStartDirection(WPoint from, WPoint c1, WPoint c2, WPoint to);
WPoint CubicEndDirection(WPoint from, WPoint c1, WPoint c2, WPoint to);

}  // namespace SVG

#endif  // SVGIMPORT_PATH_VERTICES_H

// The even-odd fill of a path whose subpaths cross or touch, themselves or
// each other, as the outline of the region it fills: the flattened
// subpaths split where they meet, and the pieces of edge with the filled
// side on one hand only kept, each run with that side on its left (y up),
// then chained into closed polygons. Their non-zero fill is the path's
// even-odd one.
#ifndef SVGIMPORT_EVEN_ODD_BOUNDARY_H
#define SVGIMPORT_EVEN_ODD_BOUNDARY_H

#include <cstdint>
#include <limits>
#include <vector>

#include "svgfilter/import_abi.h"

namespace SVG::detail {

// The code bits of a path's kind bytes: a move, or the first two points of
// a curve's three.
inline constexpr uint8_t kCodeMask = 0xC0;
inline constexpr uint8_t kMoveCode = 0x00;
inline constexpr uint8_t kControlCode = 0xC0;

// Replaces the path (points and their kind bytes) by those polygons and
// returns true when its subpaths meet anywhere but at the joins of
// neighbouring segments; returns false, the path untouched, when they do
// not, when it fills nothing, or when it is past the work this affords
// (its own bound, and at most `allowance` pair and ray tests). `spent`, when
// given, receives the tests made.
bool TraceEvenOddBoundary(std::vector<svgf::HostPoint>& points, std::vector<uint8_t>& kinds,
                          double allowance = std::numeric_limits<double>::infinity(), double* spent = nullptr);

}  // namespace SVG::detail

#endif  // SVGIMPORT_EVEN_ODD_BOUNDARY_H

// A path measured along its length: the point and direction at a distance
// from its start, for characters set along it.
#ifndef SVGIMPORT_PATH_MEASURE_H
#define SVGIMPORT_PATH_MEASURE_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "svgimport/matrix.h"

namespace SVG::detail {

class PathMeasure {
  public:
    // Path data read under `transform` (into the space the measures are
    // in), its curves flattened. The moves between subpaths add no length.
    PathMeasure(std::string_view data, const WMatrix& transform);

    double Length() const { return pieces_.empty() ? 0 : pieces_.back().after; }
    // The point at `distance` along the path and the direction of the
    // path there (radians, from the x axis toward the y axis); false when
    // the distance lies before the start or past the end.
    bool At(double distance, WPoint* point, double* angle) const;

  private:
    // The length along the path at the end of the cubic from points_[from]
    // through points_[to..to + 2], cut into straight pieces, when it starts
    // at `before`; the first of its pieces that is not empty and reaches
    // `distance` gives `point` and `angle`.
    double FlattenedCubic(size_t from, size_t to, double before, double distance, WPoint* point,
                          double* angle) const;
    // A drawn piece of the path that is not empty: a line from
    // points_[from] to points_[to], or a cubic from points_[from] through
    // points_[to], points_[to + 1] and points_[to + 2], flattened again
    // when a distance falls in it. The pieces keep the path's own size, so
    // a long curvy path costs no more than its data.
    struct Piece {
        double before = 0, after = 0;  // along the path up to its start and its end
        uint32_t from = 0, to = 0;
        bool cubic = false;
    };
    std::vector<WPoint> points_;
    std::vector<Piece> pieces_;
};

// One character to set along a path: its advance and the shifts and turn
// its lists give it (user units, degrees).
struct PathGlyph {
    double advance = 0;
    double dx = 0, dy = 0;
    double rotate = 0;
    double shift = 0;  // its baseline's own, up off the path (not carried on as dy is)
};

struct PlacedGlyph {
    bool drawn = false;  // its middle lies on the path
    WPoint origin;
    double angle = 0;  // degrees, the path's direction and its own turn
};

// Each character's middle at its distance along the path (from
// `startOffset`, moved back by the whole advance or half of it for an end
// or middle anchor), turned with the path there, shifted across it by its
// dy; `end` receives where the last character ends.
std::vector<PlacedGlyph> PlaceAlongPath(const PathMeasure& path, double startOffset, int32_t anchor,
                                        const std::vector<PathGlyph>& glyphs, WPoint* end);

}  // namespace SVG::detail

#endif  // SVGIMPORT_PATH_MEASURE_H

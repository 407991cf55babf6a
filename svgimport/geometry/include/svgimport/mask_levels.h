// The levels a mask's gradient makes along its vector. A luminance mask
// takes the luminance times the alpha of the colour SVG interpolates
// between two stops (colour and opacity each linearly): where both change,
// that is a parabola, which the host's straight ramps between its stops
// lose (white clear to black opaque is 0 at both ends and a quarter in the
// middle). The curve is sampled at whole percents, exactly at the stops
// and as densely as it bends.
#ifndef SVGIMPORT_MASK_LEVELS_H
#define SVGIMPORT_MASK_LEVELS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "svgimport/objects.h"

namespace SVG {

struct WMaskLevel {
    uint16_t percent = 0;  // along the gradient, 0..100
    double level = 0;      // 0 hides, 1 shows
};

// A stop's position 0..255 in whole percents.
uint16_t StopPercent(uint16_t position);

// The mask's level at a stop: its opacity times `scale` (the paint's own
// opacity), times its colour's luminance unless the mask takes the alpha.
double StopMaskLevel(const WStopValue& stop, bool luminance, double scale);

// The levels in ascending percent: the first `most` stops, each exact, and
// between two of them samples of the curve (where it bends) as far as the
// `most` levels allow.
std::vector<WMaskLevel> MaskLevels(const WStopMap& stops, bool luminance, double scale, size_t most);

}  // namespace SVG

#endif  // SVGIMPORT_MASK_LEVELS_H

// A mask gradient's levels between its stops, sampled where the product of
// interpolated luminance and alpha bends.
#include "svgimport/mask_levels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace SVG {

namespace {

// Half a step of the host's 256 levels: the most a straight piece may lie
// off the curve.
constexpr double kTolerance = 0.5 / kOpaque;

// The sRGB channels weighed as the reference renderer does.
double Luminance(const WColour& c) {
    return std::clamp((0.2125 * c.red + 0.7154 * c.green + 0.0721 * c.blue) / 255, 0.0, 1.0);
}

double Alpha(const WStopValue& stop, double scale) {
    return std::min<uint16_t>(stop.opacity, kOpaque) / double{kOpaque} * std::clamp(scale, 0.0, 1.0);
}

// Between stops a and b the level at k (0..1) is (La + k dL)(Aa + k dA):
// its bend is 2 dL dA, and straight pieces of length h lie off it by
// |dL dA| h^2 / 4 at most.
struct Segment {
    double la, dl, aa, da;

    double At(double k) const { return (la + k * dl) * (aa + k * da); }
    // Pieces over `span` whole percents, each at most the longest that
    // stays within the tolerance once its ends are rounded to whole
    // percents (a piece is then span / pieces rounded either way).
    size_t PiecesNeeded(size_t span) const {
        const double bend = std::abs(dl * da);
        if (span == 0 || bend <= 0) return 1;
        const double longest = std::floor(static_cast<double>(span) * std::sqrt(4 * kTolerance / bend));
        if (longest >= static_cast<double>(span)) return 1;
        if (longest < 1) return span;
        return std::min(span, static_cast<size_t>(std::ceil(static_cast<double>(span) / longest)));
    }
};

Segment Between(const WStopValue& a, const WStopValue& b, bool luminance, double scale) {
    const double la = luminance ? Luminance(a.colour) : 1;
    const double lb = luminance ? Luminance(b.colour) : 1;
    const double aa = Alpha(a, scale);
    return {la, lb - la, aa, Alpha(b, scale) - aa};
}

}  // namespace

uint16_t StopPercent(uint16_t position) {
    return static_cast<uint16_t>(std::lround(std::min<uint16_t>(position, kOpaque) * (100.0 / 255)));
}

double StopMaskLevel(const WStopValue& stop, bool luminance, double scale) {
    return (luminance ? Luminance(stop.colour) : 1) * Alpha(stop, scale);
}

std::vector<WMaskLevel> MaskLevels(const WStopMap& stops, bool luminance, double scale, size_t most) {
    const size_t kept = std::min(stops.size(), most);
    std::vector<WMaskLevel> out;
    if (kept == 0) return out;
    // Samples each gap between stops would take: no more than the whole
    // percents inside it.
    std::vector<size_t> wanted(kept, 0);
    size_t total = 0;
    for (size_t i = 1; i < kept; ++i) {
        const uint16_t from = StopPercent(stops[i - 1].position);
        const uint16_t to = StopPercent(stops[i].position);
        const size_t span = to > from ? to - from : 0;  // a stop behind the one ahead is at it
        const Segment s = Between(stops[i - 1].value, stops[i].value, luminance, scale);
        wanted[i] = s.PiecesNeeded(span) - 1;
        total += wanted[i];
    }
    // Too many for the host's levels: each gap gives up its share, and
    // what the rounding down leaves goes to the first gaps that wanted it.
    const size_t spare = most - kept;
    if (total > spare) {
        size_t given = 0;
        std::vector<size_t> shares(kept, 0);
        for (size_t i = 0; i < kept; ++i) given += shares[i] = wanted[i] * spare / total;
        for (size_t i = 0; i < kept && given < spare; ++i) {
            if (shares[i] < wanted[i]) ++shares[i], ++given;
        }
        wanted = std::move(shares);
    }
    out.reserve(kept + std::min(total, spare));
    out.push_back({StopPercent(stops[0].position), StopMaskLevel(stops[0].value, luminance, scale)});
    for (size_t i = 1; i < kept; ++i) {
        const uint16_t from = StopPercent(stops[i - 1].position);
        const uint16_t to = StopPercent(stops[i].position);
        const Segment s = Between(stops[i - 1].value, stops[i].value, luminance, scale);
        const size_t pieces = wanted[i] + 1;
        for (size_t j = 1; j < pieces; ++j) {
            const auto at = static_cast<uint16_t>(from + std::lround(static_cast<double>(j) * (to - from) / pieces));
            out.push_back({at, s.At(static_cast<double>(at - from) / (to - from))});
        }
        out.push_back({to, StopMaskLevel(stops[i].value, luminance, scale)});
    }
    return out;
}

}  // namespace SVG

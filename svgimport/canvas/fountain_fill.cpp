// Fills of reference paints: gradients as the host's fountains (their
// angle, edge pad, centre offsets and up to 101 stops, or in mask mode the
// stops' grey levels), patterns as a tile the host has the canvas draw.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "canvas_detail.h"
#include "svgimport/gradient_geometry.h"
#include "svgimport/mask_levels.h"

namespace SVG {

using detail::ClampHost;
using detail::NewRecord;
using detail::RoundHost;
using detail::TruncateHost;
namespace svc = svgf::svc;

namespace {

// Host units of the horizontal ray the gradient's angle is measured from.
constexpr int32_t kAngleRay = 254000;

// The fountain header shared by both kinds, and the stop's colour: an RGB
// colour, or in mask mode the grey level of its transparency.
svgf::HostFountain Header(uint16_t type, size_t stopCount) {
    svgf::HostFountain f{};
    f.subKind = type;
    f.value36 = 256;
    f.blend = stopCount > 2 ? 3 : 0;
    f.value40 = 0;
    f.midPoint = 50;
    f.edgePad = 0;
    return f;
}

// The fountain's stops in ascending percent: the stops' colours, or in
// mask mode their grey levels with the mask's curve sampled between them.
std::vector<svgf::HostFountainStop> FountainStops(const WStopMap& stops, int32_t mask, double levelScale) {
    std::vector<svgf::HostFountainStop> out;
    if (mask != 0) {
        const bool luminance = mask == WCanvas_UDI::kLuminanceLevels;
        for (const WMaskLevel& l : MaskLevels(stops, luminance, levelScale, svgf::kFountainMaxStops)) {
            const auto opacity = static_cast<uint16_t>(RoundHost(std::clamp(l.level, 0.0, 1.0) * kOpaque));
            out.push_back({detail::GreyRecord(static_cast<uint16_t>(kOpaque - opacity)), l.percent, 0});
        }
        return out;
    }
    for (const WStop& stop : stops) {
        if (out.size() == svgf::kFountainMaxStops) break;
        out.push_back({detail::RgbRecord(stop.value.colour), StopPercent(stop.position), 0});
    }
    return out;
}

std::unique_ptr<svgf::HostFillRecord> FountainRecord(const svgf::HostFountain& fountain) {
    auto record = NewRecord<svgf::HostFillRecord>();
    if (record == nullptr) return record;
    record->kind = svgf::kFillFountain;
    std::memcpy(record->body, &fountain, sizeof fountain);
    return record;
}

int32_t Negated(int32_t angle) {
    return ClampHost(-int64_t{angle});
}

}  // namespace

WFillRecord WCanvas_UDI::BuildFountainFill(const WFill_URI& paint, const svgf::HostBox& first,
                                           svgf::HostBox* second, int32_t mask, double levelScale, bool boxFixed) {
    const WDefsObject* definition = paint.definition;
    if (definition == nullptr) return {};
    switch (definition->kind()) {
        case kind::kLinearGradient: {
            const auto& g = static_cast<const WLinearGradient&>(*definition);
            const auto angleOf = detail::Service<svc::AngleOfPointsFn>(Services(), svc::kAngleOfPoints);
            if (angleOf == nullptr) return {};
            svgf::HostFountain f = Header(1, 0);
            f.angle = angleOf(g.x1, g.y1, ClampHost(int64_t{g.x1} + kAngleRay), g.y1, g.x2, g.y2);
            WStopMap laid;
            if (second != nullptr) SetLinearPad(g, f.angle, second, f, boxFixed ? &laid : nullptr);
            const std::vector<svgf::HostFountainStop> stops = FountainStops(laid.empty() ? g.stops : laid, mask, levelScale);
            f.blend = Header(1, stops.size()).blend;
            std::copy(stops.begin(), stops.end(), f.stops);
            f.stopCount = static_cast<int16_t>(stops.size());
            return {FountainRecord(f), nullptr};
        }
        case kind::kRadialGradient: {
            const auto& g = static_cast<const WRadialGradient&>(*definition);
            const std::vector<svgf::HostFountainStop> stops = FountainStops(g.stops, mask, levelScale);
            svgf::HostFountain f = Header(2, stops.size());
            // Outermost first: the host counts positions from the edge.
            const size_t m = stops.size();
            for (size_t i = 0; i < m; ++i) {
                f.stops[m - 1 - i] = stops[i];
                f.stops[m - 1 - i].position = static_cast<uint16_t>(100 - stops[i].position);
            }
            f.stopCount = static_cast<int16_t>(m);
            SetRadialGeometry(g, first, f);
            return {FountainRecord(f), nullptr};
        }
        case kind::kPattern:
            return BuildPatternFill(static_cast<const WPattern&>(*definition), first);
        default:
            return {};
    }
}

// The linear fountain's edge pad, or the host's box widened to the
// gradient's extent: in the gradient's own frame (turned back by its angle
// about its midpoint) the box's span is made symmetric about the midpoint;
// end points inside it pad the fountain, end points outside it widen the
// box to them. A box that stays (`laidStops` given) keeps the ramp's place
// by its stops instead: they move onto the box's span.
void WCanvas_UDI::SetLinearPad(const WLinearGradient& g, int32_t angle, svgf::HostBox* second,
                               svgf::HostFountain& f, WStopMap* laidStops) const {
    const svgf::HostServiceTable* services = Services();
    const auto rotate = detail::Service<svc::MatrixRotateFn>(services, svc::kMatrixRotate);
    const auto transform = detail::Service<svc::TransformPointsFn>(services, svc::kTransformPoints);
    const auto bounds = detail::Service<svc::BoundingBoxFn>(services, svc::kBoundingBox);
    if (rotate == nullptr || transform == nullptr || bounds == nullptr) return;

    const int64_t mx = (int64_t{g.x1} + g.x2) / 2;
    const int64_t my = (int64_t{g.y1} + g.y2) / 2;
    const svgf::HostBox box = *second;
    svgf::HostPoint corners[4] = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    svgf::HostPoint ends[2] = {{g.x1, g.y1}, {g.x2, g.y2}};
    svgf::HostTransform turn{};
    detail::InitialiseTransform(services, &turn);
    rotate(&turn, Negated(angle), static_cast<int32_t>(mx), static_cast<int32_t>(my));
    transform(corners, &turn, 4);
    transform(ends, &turn, 2);
    svgf::HostBox turned{};
    bounds(corners, 4, &turned);

    int64_t l = turned.left;
    int64_t r = turned.right;
    if (mx - l < r - mx) {
        l = 2 * mx - r;
    } else {
        r = 2 * mx - l;
    }
    if (ends[0].x >= l && ends[1].x <= r) {
        if (mx != l) {
            const double share = static_cast<double>(mx - ends[0].x) / static_cast<double>(mx - l);
            f.edgePad = static_cast<int16_t>(std::clamp(RoundHost((1 - share) * 49), -32768, 32767));
        }
        // The host centres the ramp on its box: a ramp off the box's
        // centre (by more than the midpoint's rounding) needs the box made
        // symmetric about the ramp's midpoint.
        constexpr int64_t kRounding = 2;
        if (l >= turned.left - kRounding && r <= turned.right + kRounding) return;
    }
    if (laidStops != nullptr) {
        const double span = static_cast<double>(int64_t{turned.right} - turned.left);
        if (span > 0) {
            f.edgePad = 0;
            *laidStops = detail::StopsOverSpan(g.stops, static_cast<double>(int64_t{ends[0].x} - turned.left) / span,
                                               static_cast<double>(int64_t{ends[1].x} - turned.left) / span);
        }
        return;
    }
    // The corner with the least x (the earliest on a tie) and the one
    // diagonally opposite give the widened box its heights.
    int k = 0;
    for (int i = 1; i < 4; ++i) {
        if (corners[i].x < corners[k].x) k = i;
    }
    svgf::HostPoint widened[2] = {{ClampHost(std::min<int64_t>(ends[0].x, l)), corners[k].y},
                                  {ClampHost(std::max<int64_t>(ends[1].x, r)), corners[(k + 2) % 4].y}};
    svgf::HostTransform back{};
    detail::InitialiseTransform(services, &back);
    rotate(&back, angle, static_cast<int32_t>(mx), static_cast<int32_t>(my));
    transform(widened, &back, 2);
    *second = {std::min(widened[0].x, widened[1].x), std::max(widened[0].y, widened[1].y),
               std::max(widened[0].x, widened[1].x), std::min(widened[0].y, widened[1].y)};
}

// The radial fountain's centre offsets (percent of the box's width and
// height from its centre, held to +-100) and its edge pad (the share of
// the box's upper half-height or right half-width the circle does not
// reach).
void WCanvas_UDI::SetRadialGeometry(const WRadialGradient& g, const svgf::HostBox& box,
                                    svgf::HostFountain& f) const {
    const double width = static_cast<double>(int64_t{box.right} - box.left);
    const double height = static_cast<double>(int64_t{box.top} - box.bottom);
    const int64_t bx = (int64_t{box.left} + box.right) / 2;
    const int64_t by = (int64_t{box.top} + box.bottom) / 2;
    const auto offset = [](int64_t centre, int64_t middle, double extent) {
        if (centre == middle || extent == 0) return 0;
        const double percent = static_cast<double>(centre - middle) / extent * 100;
        return std::clamp(TruncateHost(percent), -100, 100);
    };
    f.centreX = offset(g.cx, bx, width);
    f.centreY = offset(g.cy, by, height);

    const int64_t r = std::max<int32_t>(g.r, 0);
    const int64_t d = std::max<int64_t>({int64_t{box.top} - (by + r), int64_t{box.right} - (bx + r), 0});
    if (d > 0) {
        f.edgePad = static_cast<int16_t>(RoundHost(static_cast<double>(d) / (2.0 * static_cast<double>(d + r)) * 100));
    }
}

WFillRecord WCanvas_UDI::BuildPatternFill(const WPattern& pattern, const svgf::HostBox& shape) {
    const void* element = pattern.element != nullptr ? pattern.element : static_cast<const void*>(&pattern);
    if (std::find(drawingTiles_.begin(), drawingTiles_.end(), element) != drawingTiles_.end()) {
        // Inside its own tile the pattern is not drawn again.
        auto none = NewRecord<svgf::HostFillRecord>();
        if (none != nullptr) none->kind = svgf::kFillNone;
        return {std::move(none), nullptr};
    }
    auto tile = std::unique_ptr<WPatternTile>(new (std::nothrow) WPatternTile{this, &pattern, reader_, pattern.matrix, {}, {}});
    if (tile == nullptr) return {};
    auto record = NewRecord<svgf::HostFillRecord>();
    if (record == nullptr) return {};
    record->kind = svgf::kFillPatternTile;
    svgf::HostPatternTileBlock block{};
    block.tile = reinterpret_cast<svgf::HostWord>(tile.get());
    block.width = RoundHost(pattern.width);
    block.height = RoundHost(pattern.height);
    block.box = {TruncateHost(pattern.x), TruncateHost(pattern.y), TruncateHost(pattern.x + pattern.width),
                 TruncateHost(pattern.y - pattern.height)};
    std::memcpy(record->body, &block, sizeof block);
    tile->cell = block.box;
    if (block.width > 0 && block.height > 0) {
        // A phase of a few host units (a ten-thousandth of the tile) is
        // the rounding of the two boxes.
        const auto into = [](double from, double to, double size) {
            double at = std::fmod(from - to, size);
            if (at < 0) at += size;
            const double noise = std::max(2.0, size * 1e-4);
            return at <= noise || size - at <= noise ? 0.0 : at;
        };
        tile->phase = {into(std::min(shape.left, shape.right), block.box.left, block.width),
                       into(std::min(shape.top, shape.bottom), block.box.bottom, block.height)};
    }
    return {std::move(record), std::move(tile)};
}

void StartTilesOnLattice(WPatternTile& tile, svgf::HostBox& box) {
    int32_t& left = box.left <= box.right ? box.left : box.right;
    int32_t& lower = box.bottom <= box.top ? box.bottom : box.top;
    const int64_t x = int64_t{left} - RoundHost(tile.phase.x);
    const int64_t y = int64_t{lower} - RoundHost(tile.phase.y);
    // Past the host's range the tiles keep their phase.
    if (x != ClampHost(x) || y != ClampHost(y)) return;
    left = static_cast<int32_t>(x);
    lower = static_cast<int32_t>(y);
    tile.phase = {};
}

}  // namespace SVG

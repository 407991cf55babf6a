// The pieces a text drawn as curves reaches the module in.
#include "host/curve_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace host {

CurvePieces::CurvePieces(int32_t angle, double reach, std::function<bool(const TextPath&)> draw)
    : reach_(reach), draw_(std::move(draw)) {
    const double radians = angle / static_cast<double>(svgf::svc::kFontRotationUnitsPerDegree) *
                           std::numbers::pi / 180.0;
    cos_ = std::cos(radians);
    sin_ = std::sin(radians);
}

CurvePieces::Box CurvePieces::FrameBox(const TextPath& glyph) const {
    Box box{};
    for (size_t i = 0; i < glyph.points.size(); ++i) {
        const double x = glyph.points[i].x, y = glyph.points[i].y;
        // Turned back by the baseline's angle. The points hold the curves
        // they control, so their box holds the glyph.
        const double along = x * cos_ + y * sin_, across = y * cos_ - x * sin_;
        if (i == 0) {
            box = {along, across, along, across};
            continue;
        }
        box.left = std::min(box.left, along);
        box.right = std::max(box.right, along);
        box.bottom = std::min(box.bottom, across);
        box.top = std::max(box.top, across);
    }
    return {box.left - reach_, box.bottom - reach_, box.right + reach_, box.top + reach_};
}

// Flushes the current piece before taking the glyph when the piece already holds at least
// kCurvePieceNodes nodes and the glyph's box is clear of it, or when adding the glyph would pass
// kMaxCurvePieceNodes; if that draw fails, false is returned and the glyph is not added.
bool CurvePieces::Add(const TextPath& glyph) {
    if (glyph.points.empty()) return true;
    const Box box = FrameBox(glyph);
    const size_t nodes = piece_.points.size();
    // For example, a piece box ending at right 10 and a glyph box starting at left 10 touch, so
    // the glyph joins the piece.
    if (nodes > 0) {
        // Boxes that touch count as overlapping.
        const bool clear = box.left > box_.right || box.right < box_.left || box.bottom > box_.top ||
                           box.top < box_.bottom;
        if ((nodes >= kCurvePieceNodes && clear) || nodes + glyph.points.size() > kMaxCurvePieceNodes) {
            if (!Draw()) return false;
        }
    }
    // After a flush the piece is empty, so its box starts again from this glyph alone.
    if (piece_.points.empty()) {
        box_ = box;
    } else {
        box_ = {std::min(box_.left, box.left), std::min(box_.bottom, box.bottom), std::max(box_.right, box.right),
                std::max(box_.top, box.top)};
    }
    piece_.points.insert(piece_.points.end(), glyph.points.begin(), glyph.points.end());
    piece_.nodeTypes.insert(piece_.nodeTypes.end(), glyph.nodeTypes.begin(), glyph.nodeTypes.end());
    return true;
}

// The piece is cleared even when the callback fails, so the next glyph starts a new piece.
bool CurvePieces::Draw() {
    const bool drawn = draw_(piece_);
    piece_.points.clear();
    piece_.nodeTypes.clear();
    return drawn;
}

// With nothing pending this succeeds without calling the callback.
bool CurvePieces::Finish() {
    return piece_.points.empty() || Draw();
}

}  // namespace host

// A text drawn as curves reaches the module in pieces: paths of its glyphs'
// outlines, in order, each drawn as soon as it is whole. The host then holds
// one piece at a time whatever the text's length, and no path grows so long
// that readers of the document balk at it. A piece is cut before a glyph
// that stands clear of all of it, so that where the paint is translucent or
// outlined two pieces' paint does not meet: the document shows what one
// path of all the glyphs would (but where glyphs overlap on past a bound).
#ifndef HOST_CURVE_PIECES_H
#define HOST_CURVE_PIECES_H

#include <cstddef>
#include <cstdint>
#include <functional>

#include "host/host_fonts.h"

namespace host {

// A piece is whole once it holds this many nodes; it is drawn before the
// next glyph that stands clear of it.
inline constexpr size_t kCurvePieceNodes = 1024;
// A piece never holds more nodes than this, its glyphs overlapping or not;
// only a glyph of more nodes is a piece alone.
inline constexpr size_t kMaxCurvePieceNodes = 4096;

class CurvePieces {
  public:
    // `angle` turns the baseline (millionths of a degree, counter-clockwise):
    // glyphs are compared in its frame, where neighbours on the line lie side
    // by side. `reach` is how far the outline's paint reaches beyond the
    // glyphs' points (host units). `draw` draws one piece; false stops.
    CurvePieces(int32_t angle, double reach, std::function<bool(const TextPath&)> draw);

    // Adds the glyph to the piece, drawing the piece first when it is whole
    // and the glyph stands clear of it, or when the glyph would take it past
    // kMaxCurvePieceNodes. False when a draw failed.
    bool Add(const TextPath& glyph);
    // Draws what is left; false when that failed.
    bool Finish();

  private:
    struct Box {
        double left, bottom, right, top;
    };
    Box FrameBox(const TextPath& glyph) const;
    bool Draw();

    double cos_ = 1, sin_ = 0;
    double reach_ = 0;
    std::function<bool(const TextPath&)> draw_;
    TextPath piece_;
    Box box_{};  // the piece's glyphs in the baseline's frame, with the reach
};

}  // namespace host

#endif  // HOST_CURVE_PIECES_H

// The abstract drawing interface between the reader and whatever draws:
// the reader hands a WCanvas its drawing objects one at a time, in
// document order. The host canvas (svgimport/canvas.h) is one; a recording
// or measuring canvas is another. Pattern tiles come back to the reader
// through WTileDrawer while the host draws a pattern fill.
#ifndef SVGIMPORT_DRAWING_CANVAS_H
#define SVGIMPORT_DRAWING_CANVAS_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "svgfilter/import_abi.h"
#include "svgimport/matrix.h"
#include "svgimport/objects.h"
#include "svgimport/picture_size.h"

namespace SVG {

class WCanvas;
struct WPatternTile;

// What draws a pattern's content into a tile: the reader. While it runs,
// the canvas draws on the tile's handle, so the reader draws the pattern
// element's children through the same canvas as always.
class WTileDrawer {
  public:
    virtual ~WTileDrawer();
    // 1 when drawn.
    virtual int32_t DrawPatternTile(const WPatternTile& tile) = 0;
};

// The record a pattern fill hands the host; the host gives it back to the
// canvas's callback when it draws the fill. The canvas stands first, where
// the callback finds it.
struct WPatternTile {
    WCanvas* canvas = nullptr;
    const WPattern* pattern = nullptr;  // its node handle names the content
    WTileDrawer* reader = nullptr;
    WMatrix matrix;  // the pattern's
    // The host lays its tiles from the filled shape's lower-left corner,
    // not from the pattern's origin: how far into the tile that corner
    // lies (host units), and the tile's own box, in which the content
    // wraps round so that the pattern shows where SVG puts it.
    WPoint phase;
    svgf::HostBox cell{};
};

// The abstract drawing interface. Every operation answers 1 for success,
// 0 for failure (a primitive refused by the continuation callback).
class WCanvas {
  public:
    virtual ~WCanvas();
    virtual int32_t DrawEllipse(const WEllipse& ellipse) = 0;
    virtual int32_t DrawImage(const WImage& image) = 0;
    virtual int32_t DrawText(const WText& text) = 0;
    // The advance of the text's characters along its baseline, in the
    // host units of its font size; this one guesses half the size a
    // character, a canvas over a host asks the host's own layout.
    virtual double MeasureText(const WText& text);
    // Each UTF-16 unit's advance to the next (the text's wide form), in
    // the same units, the text shaped as a whole: kerning, ligatures and
    // joined forms count, a cluster's whole advance on its first unit.
    // They add up to MeasureText; this one gives each character half the
    // size, a joiner none.
    virtual void MeasureAdvances(const WText& text, std::vector<double>& out);
    // Appends the outlines of the text's glyphs, on the page in host
    // units, to `out` (what a clip path takes of a text); false when the
    // host gives none, as this one does.
    virtual bool AppendTextOutlines(const WText& text, WPath& out);
    // The pixel size the picture a link names declares (a file beside the
    // document or as written, a data: URI); this one knows no pictures.
    virtual std::optional<WPictureSize> PictureSize(std::string_view link);
    virtual int32_t DrawPath(const WPath& path) = 0;
    virtual int32_t DrawRectangle(const WRectangle& rectangle) = 0;
    // Two string notifications that nothing of the import sends; the
    // strings go unused (answers 1 and 0).
    virtual int32_t AcceptString(const WString& text) = 0;
    virtual int32_t DeclineString(const WString& text) = 0;
    virtual int32_t BeginGroup(const WGroup& group) = 0;
    virtual int32_t EndGroup(const WGroup& group) = 0;
    virtual int32_t BeginAnchor(const WAnchor& anchor) = 0;
    virtual int32_t EndAnchor() = 0;
    // The host asks for a pattern tile on its target handle; a canvas
    // without a host draws nothing (0).
    virtual int32_t OnHostCallback(svgf::HostHandle target, const WPatternTile* tile, svgf::HostWord value);
};

}  // namespace SVG

#endif  // SVGIMPORT_DRAWING_CANVAS_H

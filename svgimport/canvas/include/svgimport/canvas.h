// The host canvas: the output end of the import. The reader hands it
// drawing objects one at a time, in document order, and the canvas turns
// each into calls of the host's drawing table, with the object's style as
// the host's fill, outline, transparency and hyperlink records. It brackets
// groups, pushes and pops clip shapes, keeps the stack of enclosing links,
// and draws pattern tiles when the host calls back for them. It is the only
// code that calls the drawing table.
//
//   SVG::WCanvas_UDI canvas(context->hostHandle, nullptr, importHandle, &zoom,
//                           context->colourHandle, &reader, context);
//   reader.Parse(&canvas);  // the canvas gives the host its callback back when destroyed
#ifndef SVGIMPORT_CANVAS_H
#define SVGIMPORT_CANVAS_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"
#include "svgfilter/import_abi.h"
#include "svgimport/drawing_canvas.h"
#include "svgimport/even_odd.h"
#include "svgimport/matrix.h"
#include "svgimport/objects.h"
#include "svgimport/picture_size.h"

namespace SVG {

class WCanvas_UDI;

// Lowers the left and lower sides of `box`, the box the host lays the
// tiles from, by the tile's phase, so that its first tile starts on a
// corner of the pattern's own lattice; the tile then has no phase.
void StartTilesOnLattice(WPatternTile& tile, svgf::HostBox& box);

// The dashes an import traces into regions (those the host's outline
// cannot hold, and those of a gradient or pattern stroke). A stroke whose
// dashes come `visiblePitch` host units apart or more on average (its
// pattern's period over its dashes) is traced whole, within the segments
// one stroke's region may have: its pieces are what the drawing shows, as
// a chart's dashes of a few pixels on long lines are, so that work grows
// with the dashes drawn. Finer dashes show as a tone, not one by one, yet
// cost as many points: the document's strokes of them share `points` (the
// dashes' and their regions'), and once one does not fit in what is left,
// it and every later one go as their lines at the share their dashes
// cover. Elements that draw no such dashes add nothing, so that the work
// on fine dashes is bounded whatever else the document holds.
struct WDashLimits {
    double points = 4e6;
    double visiblePitch = kHostUnitsPerInch / 96.0 / 2;  // half a CSS pixel
};

// Asked before each primitive with its value; 0 stops the primitive.
using WContinuationFn = int32_t (*)(void* value);

// The callback the canvas installs with the host: `tile` is a
// WPatternTile; 0 when it or its canvas is null, else the canvas's
// OnHostCallback.
int32_t SVGF_CALL WCanvasHostCallback(svgf::HostHandle target, uintptr_t tile, uintptr_t value);

// A fill record with the pattern tile it hands the host, if any; both
// live as long as the primitive's call.
struct WFillRecord {
    std::unique_ptr<svgf::HostFillRecord> record;
    std::unique_ptr<WPatternTile> tile;
};

class WCanvas_UDI : public WCanvas {
  public:
    // Keeps everything it is given and installs its callback record with
    // the host (drawing entry 0x108); the destructor gives the host its
    // previous record back. The drawing table (context offset 88) and the
    // service table (offset 264) are read from the context at each call.
    WCanvas_UDI(svgf::HostHandle handle, WContinuationFn continuation, void* continuationValue, WZoomMgr* zoom,
                uint32_t hostValue, WTileDrawer* reader, svgf::FilterContext* context);
    ~WCanvas_UDI() override;
    WCanvas_UDI(const WCanvas_UDI&) = delete;
    WCanvas_UDI& operator=(const WCanvas_UDI&) = delete;

    // One line for each kind of content the drawing left out ("... was
    // left out") or drew otherwise, empty when it left out none.
    std::vector<std::string> DescribeLeftOut() const;

    // The bound of dashes traced (WDashLimits() unless set).
    void SetDashLimits(const WDashLimits& limits) { dashLimits_ = limits; }

    int32_t DrawEllipse(const WEllipse& ellipse) override;
    int32_t DrawImage(const WImage& image) override;
    int32_t DrawText(const WText& text) override;
    double MeasureText(const WText& text) override;
    void MeasureAdvances(const WText& text, std::vector<double>& out) override;
    bool AppendTextOutlines(const WText& text, WPath& out) override;
    std::optional<WPictureSize> PictureSize(std::string_view link) override;
    int32_t DrawPath(const WPath& path) override;
    int32_t DrawRectangle(const WRectangle& rectangle) override;
    int32_t AcceptString(const WString&) override { return 1; }
    int32_t DeclineString(const WString&) override { return 0; }
    int32_t BeginGroup(const WGroup& group) override;
    int32_t EndGroup(const WGroup& group) override;
    int32_t BeginAnchor(const WAnchor& anchor) override;
    int32_t EndAnchor() override;
    // Draws the tile's content on the target handle through the reader,
    // with no link around it; the handle and the links come back after.
    int32_t OnHostCallback(svgf::HostHandle target, const WPatternTile* tile, svgf::HostWord value) override;

    // The host fill record of a reference paint (a gradient's fountain or a
    // pattern's tile), or none. `first` is the primitive's box; `second`
    // the box the host receives with the fill, which a linear gradient
    // reaching beyond it widens. In mask mode (`mask` nonzero) the stops
    // are grey levels of the stops' opacities, times their colours'
    // luminance when `mask` is kLuminanceLevels. A pattern drawn inside its
    // own tile gets a fill of kind none.
    // `levelScale` multiplies the stops' opacities in mask mode (an
    // object's own opacity over a gradient's).
    static constexpr int32_t kLuminanceLevels = 2;
    // `boxFixed`: the host keeps the object's own box (a text's, a
    // picture's), so a linear ramp the edge pad cannot place moves its
    // stops onto the box instead of widening it.
    WFillRecord BuildFountainFill(const WFill_URI& paint, const svgf::HostBox& first, svgf::HostBox* second,
                                  int32_t mask, double levelScale = 1, bool boxFixed = false);

    // Loads the image's picture through the host's image import; 1 with the
    // two values for the image entry, 0 when it cannot be loaded (with
    // `told` set when the host told the user why itself).
    int32_t LoadLinkedImage(const WImage& image, svgf::HostWord* value1, svgf::HostWord* value2,
                            bool* told = nullptr);
    // The picture of a data: URI in a temporary file, for the host's image
    // import (the same file for the same picture); empty (with a warning)
    // when it does not decode or cannot be written.
    std::string EmbeddedPictureFile(std::string_view uri, uint32_t& format);

    // What a picture file's first bytes show: the format their signature
    // names (0 for none) and the size its header declares.
    struct PictureFacts {
        uint32_t format = 0;
        std::optional<WPictureSize> size;
    };
    // The facts of the file a path or a local file: URL names, read once
    // per import for each file, whatever names show it (one entry for each
    // file); null for a file the module cannot reach.
    const PictureFacts* FactsOf(const std::string& file);
    // A name a picture is asked for under, with its file's facts.
    struct PictureFile {
        std::string name;
        const PictureFacts* facts = nullptr;
    };
    // Where a link's picture is asked for: beside the document
    // (LinkedImagePath), then as the link is written when that names
    // another file; never a name that names no file (empty, or holding a
    // NUL).
    std::vector<PictureFile> PictureFiles(std::string_view link);

    // The handle drawn on: the import's, or a pattern tile's while the host
    // has one drawn.
    svgf::HostHandle CurrentHandle() const { return current_; }
    size_t AnchorDepth() const { return anchors_.size(); }
    // What the driver gave, kept for the canvas's life.
    WZoomMgr* ZoomManager() const { return zoom_; }
    uint32_t HostValue() const { return hostValue_; }

  private:
    struct Records;
    struct ClipFrame;
    class TileObjects;
    // A text as the host lays it out: its frame, font, style word, size
    // and each character's advance.
    struct TextLayout {
        svgf::HostTransform transform{};
        int32_t font = 0;
        uint32_t style = 0;
        double em = 0;
        int32_t size = 0;
        std::vector<int32_t> advances;
    };
    bool LayOutText(const WText& text, TextLayout& out);
    // The text's frame, font, style word and size, without advances.
    bool FrameText(const WText& text, TextLayout& out);
    // The advances of `n` characters through a text object of the layout's.
    bool MeasurePiece(const TextLayout& layout, const uint16_t* wide, size_t n, int32_t* advances);
    // The box of characters whose origins run from x = `first` to `last`
    // along the frame's baseline and from y = `bottom` to `top` across it:
    // the size around them, the last one's advance left out.
    svgf::HostBox TextBox(const TextLayout& layout, int64_t first, int64_t last, int64_t bottom = 0,
                          int64_t top = 0);
    // The last text's family and the UTF-8 the host takes it in.
    std::string familyText_, familyUtf8_;

    // One drawing of an object: its fill, its outline or both, under one
    // uniform opacity (0..255).
    struct Pass {
        bool fill = true;
        bool outline = true;
        uint16_t opacity = kOpaque;
    };
    // The drawings an object's style asks for: none for an object hidden,
    // clipped away or wholly transparent; one where its paints are opaque
    // (the host has one transparency per object: the object's opacity);
    // else the fill without outline and then the outline without fill, each
    // at its paint's opacity times the object's (a part of no opacity left
    // out).
    struct Passes {
        Pass pass[2];
        int count = 0;
        const Pass* begin() const { return pass; }
        const Pass* end() const { return pass + count; }
    };
    Passes PassesOf(const WPresentation& style) const;
    // An image's one drawing, at the object's opacity.
    static Passes ImagePassesOf(const WPresentation& style);
    // A text whose characters' origins the reader gave.
    int32_t DrawPlaced(const WText& text, const TextLayout& layout, const Passes& passes);

    bool Continue() const;
    // The points of fine dashes the document may trace.
    size_t DashBudget() const;

    // Paints the host cannot show as they are, drawn as other objects: a
    // fill of rings (a banded radial gradient) or of tiles cell by cell (a
    // turned pattern lattice), clipped to the shape, and a stroke under an
    // uneven scale or painted with a gradient or pattern as the filled
    // region it covers (that region's own fill drawn in rings or cells as
    // a shape's would). True when the shape was drawn that way; `outline`
    // gives the shape's path on demand, `rest` draws the shape itself with
    // what `omit_` leaves of its paints; `start` is where SVG starts a
    // rectangle's or an ellipse's outline (host units), for its dashes.
    struct Omitted {
        bool fill = false;
        bool stroke = false;
    };
    Omitted SubstitutesOf(const WGraphicsPrimitive& shape, const svgf::HostBox& box) const;
    bool DrawSubstituted(const WGraphicsPrimitive& shape, const svgf::HostBox& box,
                         const std::function<void(std::vector<svgf::HostPoint>&, std::vector<uint8_t>&)>& outline,
                         const std::function<void()>& rest, std::optional<WPoint> start = std::nullopt);
    // Whether the style's fill over `box` goes as rings or cells, and
    // drawing them clipped to the region of the points.
    bool FillsInPieces(const WPresentation& style, const svgf::HostBox& box) const;
    void DrawPieces(const WPresentation& style, const std::vector<svgf::HostPoint>& points,
                    const std::vector<uint8_t>& kinds, const svgf::HostBox& box);
    // Says once that a turned pattern over `box` has too many cells to draw
    // one by one.
    void WarnOfUprightLattice(const WPresentation& style, const svgf::HostBox& box);
    void DrawBands(const WPresentation& style, const WRadialGradient& gradient, const svgf::HostBox& box);
    void DrawLattice(const WPattern& pattern, const svgf::HostBox& box);
    // The style's records for a primitive of box `first`. `second` is the
    // box the host receives with them, which a fill may widen (a linear
    // fountain to its extent, a pattern to its lattice point, where the
    // host then starts the tiles); null where the host takes the
    // primitive's own box (a text, an image).
    void ApplyStyle(const WPresentation& style, const Pass& pass, const svgf::HostBox& first, svgf::HostBox* second,
                    Records& out);
    void BuildUniformTransparency(Records& out, uint16_t opacity);
    // A mask's gradient as levels over `laid`, the box the host gets;
    // `widens` lets the ramp widen that box.
    void BuildMaskTransparency(Records& out, const WMask& mask, svgf::HostBox* laid, bool widens);
    // A gradient whose stops' opacities differ: a fountain transparency of
    // their levels (times the pass's opacity) over the same geometry.
    void BuildStopTransparency(Records& out, const WFill_URI& paint, uint16_t opacity, const svgf::HostBox& first,
                               const svgf::HostBox& second, bool boxFixed);
    // Completes a fountain transparency (a mask's or a gradient's levels)
    // and makes it the primitive's; nothing without its fill.
    void TakeFountainTransparency(Records& out, std::unique_ptr<svgf::HostTransparencyRecord> record,
                                  WFillRecord fill, const WDefsObject* definition);
    void PushClipPaths(const WClippath* clip);
    void PopClipPaths(const WClippath* clip);
    void SetRadialGeometry(const WRadialGradient& gradient, const svgf::HostBox& box,
                           svgf::HostFountain& fountain) const;
    void SetLinearPad(const WLinearGradient& gradient, int32_t angle, svgf::HostBox* second,
                      svgf::HostFountain& fountain, WStopMap* laidStops) const;
    WFillRecord BuildPatternFill(const WPattern& pattern, const svgf::HostBox& shape);
    void DrawPhasedTile(const WPatternTile& tile);
    // Sends a closed path of the points with its box, the style's records
    // made over `box` and the clip around it.
    void SendPath(const WPresentation& style, const std::vector<svgf::HostPoint>& points,
                  const std::vector<uint8_t>& kinds, const svgf::HostBox& box);
    // The path entry with records already made, inside the style's clip.
    void SendPathWith(const WPresentation& style, const Records& records, uint32_t count,
                      const svgf::HostPoint* points, const uint8_t* kinds, const svgf::HostBox& box);

    template <typename Fn>
    Fn Drawing(size_t index) const;
    const svgf::HostServiceTable* Services() const;

    svgf::HostHandle current_;
    WContinuationFn continuation_;
    void* continuationValue_;
    WZoomMgr* zoom_;
    uint32_t hostValue_;
    svgf::HostCallbackRecord saved_{};
    WTileDrawer* reader_;
    svgf::HostHandle handle_;
    std::vector<WString> anchors_;
    svgf::FilterContext* context_;

    svgf::HostCallbackRecord installed_{};
    std::vector<std::unique_ptr<ClipFrame>> clips_;
    // The patterns whose tiles are being drawn, innermost last.
    std::vector<const void*> drawingTiles_;
    WEvenOddBudget evenOdd_;  // shared by the import's even-odd fills
    // The temporary files of embedded pictures, removed with the canvas.
    std::vector<std::string> pictureFiles_;
    // Those written whole, by the keyed hash of the picture's bytes (a
    // document cannot choose pictures that share one).
    std::multimap<uint64_t, std::string> embeddedFiles_;
    // The facts of picture files read so far, by the file's identity.
    std::map<platform::FileIdentity, PictureFacts> pictureFacts_;
    // While a shape's substitutes are drawn: what the shape itself leaves out.
    Omitted omit_;
    bool substituting_ = false;
    // While a stroke past the dash budget is drawn as its line.
    bool lineForBudget_ = false;
    bool latticeWarned_ = false;
    WDashLimits dashLimits_;
    size_t dashTraced_ = 0;         // of fine dashes
    bool dashBudgetSpent_ = false;  // a stroke did not fit in what was left
    // Content left out, for DescribeLeftOut.
    long strokesTooLong_ = 0;     // gradient or pattern strokes past the outline's segments
    long dashesAsLines_ = 0;      // dashed outlines drawn as their lines
    long dashesPastBudget_ = 0;   // dashed strokes drawn as their lines past the dash budget
    long picturesNotLoaded_ = 0;  // linked pictures the host did not load, nor tell of
    std::string firstPictureNotLoaded_;
};

// The host font style word of a font: exactly one of the low 18 bits, by
// its weight code and slant, and 0x20000000 for small capitals. A text
// decoration sets no bit: this host has none for it.
uint32_t FontStyleWord(const WFont& font);

// Linked images: the host format code of a link text by the first letter
// of its file name's extension (j: JPEG, g: GIF, p: PNG), 0 when refused;
// the canvas goes by it only where a file's bytes show no picture.
uint32_t ImageFormatOf(std::string_view link);
// The path under which the picture is asked for: a relative link joined to
// the document's folder (after its last "/" or "\"), an absolute path as it
// is, each with its percent escapes undone (when they are well-formed); a
// link with a scheme (file:, http:, ...) as it is; empty (no file) when an
// escape stands for a NUL.
std::string LinkedImagePath(const char* document, std::string_view link);
// The module's side of a picture load: keeps what service 0x354 answers for
// the picture in the block's first result word and the fourth argument in
// its second; answers 0.
int32_t SVGF_CALL ImageLoadCallback(svgf::HostImageCallbackBlock* block, svgf::HostWord a2, svgf::HostWord picture,
                                    svgf::HostWord a4, svgf::HostWord a5, svgf::HostWord a6, svgf::HostWord a7,
                                    svgf::HostWord a8, svgf::HostWord a9);

}  // namespace SVG

#endif  // SVGIMPORT_CANVAS_H

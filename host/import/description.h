// The drawing description (docs/drawing-format.md) of what the import drew:
// JSON text made straight from the host records of each call, in host
// units, one layer. Objects are made as text when their call arrives and
// written at once; a structure (group, clip) opens in the text when it
// begins and closes when it ends.
#ifndef HOST_IMPORT_DESCRIPTION_H
#define HOST_IMPORT_DESCRIPTION_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/import/import_host.h"
#include "text_sink.h"
#include "svgfilter/import_abi.h"

namespace host::import {

using Warnings = WarningList;

// Pattern tiles whose objects would stand deeper than this are not drawn.
inline constexpr int kMaxTileLevel = 90;
// Levels an object may add around itself and below it: a link, a text's
// transform, and the tile of a pattern fill.
inline constexpr int kObjectLevels = 3;

// A coordinate or size held to the range the description's reader takes.
inline int64_t ClampHost(int64_t v) {
    constexpr int64_t kLimit = INT32_MAX - 1;
    return v < -kLimit ? -kLimit : v > kLimit ? kLimit : v;
}

// A side of `size` from the clamped coordinate `from`, held so that both
// it and its far end stay within that range.
inline int64_t SideFrom(int64_t from, int64_t size) {
    return ClampHost(ClampHost(from + size) - from);
}

// The writing state of one open structure (a group, a clip, the layer, a
// pattern tile's objects): its members are written to the text as they
// come, neighbours under one link into one link object.
struct MemberList {
    int level = 0;       // of the members
    bool lines = true;   // one a line, indented (a tile's objects share one line)
    bool keyed = false;  // a group or clip, whose members follow an "objects" key
    bool closes = true;  // a keyed list's end closes its object too (a tile's fill goes on)
    size_t members = 0;
    std::string link;    // of the link object open at the end, if any
};

// Writes what comes before a member under `link` (empty for none): the
// separator, the indent, the link object's start.
void BeginMember(MemberList& list, const std::string& link, TextSink& out);
// What ends the structure: its open link object and, for a group or clip,
// the members' array and the object.
std::string MembersEnd(const MemberList& list);

// Where the module's drawing lands in the description: a pattern tile's
// objects are shifted so that its box's lower-left corner is (0, 0).
struct Placement {
    svgf::HostPoint offset{0, 0};
    int level = 0;  // of the structure's members
};

// Draws a pattern tile through the module, its objects written into `out`
// as they come (members joined on one line, after an "objects" key when
// there are any), so that a tile's text is never held or copied, however
// deep tiles nest; false, with nothing written, when the host could not
// have it drawn.
class TileSource {
  public:
    virtual ~TileSource() = default;
    virtual bool DrawTile(const svgf::HostPatternTileBlock& block, int level, TextSink& out) = 0;
};

// The link a primitive's attributes carry, ISO-8859-1 (characters beyond
// it percent-encoded as UTF-8); empty without one.
std::string LinkOf(const svgf::HostAttributes* attributes);

// ", \"fill\": ..., \"outline\": ..., \"transparency\": ..." for the
// attributes of an object at `level`, written into `out` (pattern tiles
// drawn in place).
void WriteStyleMembers(const svgf::HostAttributes* attributes, int level, TileSource& tiles, Warnings& warnings,
                       TextSink& out);
// Whether the attributes hold a pattern fill or transparency, whose tiles
// are drawn while the style is written.
bool DrawsTiles(const svgf::HostAttributes* attributes);
std::string ColourJson(const svgf::ColorRecord& colour);

// One node of a described path: 'M', 'L', 'C' or 'Z' and its points.
struct PathNode {
    char command;
    svgf::HostPoint p[3];
    int count;
};

// The nodes arrays of a path, made as they are written: more than one when
// it holds more points than a described path may (its subpaths then
// spread over several paths, whole where they fit); none for a path
// without points. The path is read as it goes, so that a path of millions
// of points is never held as nodes or as text.
class PathNodeRuns {
  public:
    PathNodeRuns(const svgf::HostPoint* points, const uint8_t* kinds, size_t count, svgf::HostPoint offset);
    ~PathNodeRuns();
    PathNodeRuns(const PathNodeRuns&) = delete;
    PathNodeRuns& operator=(const PathNodeRuns&) = delete;

    // Whether a run is left.
    bool More() const;
    // Appends the next run's nodes array to `out`, handing `out` to `spill`
    // (which empties it) whenever it has grown long; false when none is left.
    bool Next(std::string& out, const std::function<void(std::string&)>& spill = {});
    size_t Runs() const { return runs_; }
    // The kind bytes did not follow one another (known once all was read).
    bool Malformed() const;

  private:
    class NodeStream;
    void MeasureSubpath();

    svgf::HostPoint offset_;
    // One reader looks a subpath ahead (its size), the other writes it.
    std::unique_ptr<NodeStream> ahead_;
    std::unique_ptr<NodeStream> emit_;
    PathNode aheadNode_{};
    bool haveAhead_ = false;
    bool subpathReady_ = false;
    size_t subpathPoints_ = 0;
    size_t subpathNodes_ = 0;
    size_t leftInSubpath_ = 0;
    bool carry_ = false;
    PathNode carried_{};
    svgf::HostPoint last_{0, 0};
    size_t runs_ = 0;
};

// A box as "\"x\": ..., \"y\": ..., \"width\": ..., \"height\": ..." (lower-left corner).
std::string AreaMembers(const svgf::HostRect& box, svgf::HostPoint offset);
// The text of a matrix's four turning and scaling terms, kept from one
// matrix to the next: the runs of a turned text share them.
struct MatrixTerms {
    double value[4] = {};
    std::string text[4];
    bool kept = false;
};
// A matrix as a description's six numbers, its translation shifted; the
// terms' text taken from `kept` where they are the same.
std::string MatrixJson(const svgf::HostMatrix& m, svgf::HostPoint offset, Warnings& warnings,
                       MatrixTerms* kept = nullptr);
bool IsIdentity(const svgf::HostMatrix& m);
// The page box that `m` carries `box` onto (its corners' bounds).
svgf::HostRect PlacedBounds(const svgf::HostRect& box, const svgf::HostMatrix& m);

// Each character's advance to the next in the host's own layout of a text
// object of the font (the stand-in host's text objects, shaped whole);
// false for a host without fonts.
bool NaturalAdvances(int32_t font, uint32_t styleWord, int32_t size, const uint16_t* text, size_t count,
                     std::vector<int32_t>& out);

// The font members of a text: family, size, and weight, slant and capitals
// from the style word.
std::string FontJson(const std::string& family, int32_t size, uint32_t styleWord);

// An image file stands in an object's text as this reference until the
// description's folder is known (JSON strings never hold the raw mark).
inline constexpr char kImageMark = '\x01';
inline std::string ImageReference(svgf::HostWord picture) {
    return kImageMark + std::to_string(picture) + kImageMark;
}

// The description around the layer's members: up to them, and after them.
std::string DocumentHead(const svgf::HostRect& page);
std::string DocumentTail(const MemberList& layer);

}  // namespace host::import

#endif  // HOST_IMPORT_DESCRIPTION_H

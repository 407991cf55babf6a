// Reads drawing description files (docs/drawing-format.md): into a Drawing,
// or handing the drawing over object by object as it is read, so that a
// drawing of any size is exported in one pass and in bounded memory.
#ifndef SVGFILTER_HOST_DRAWING_READER_H
#define SVGFILTER_HOST_DRAWING_READER_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/drawing.h"
#include "host/json_cursor.h"

namespace host {

// The newest format version this reader understands.
inline constexpr int kDrawingFormatVersion = 1;

// Deepest group nesting a description may use.
inline constexpr int kMaxGroupDepth = 100;

// What went wrong and where: `where` is "line:column" for text that is not
// JSON, a JSON pointer ("/layers/0/name") for JSON that does not describe a
// drawing, or empty when the file itself cannot be read.
struct DrawingError {
    std::string where;
    std::string message;

    // "SOURCE:WHERE: MESSAGE", the form a command line reports.
    std::string Describe(std::string_view source) const;
};

struct DrawingResult {
    std::optional<Drawing> drawing;
    DrawingError error;  // meaningful when there is no drawing

    explicit operator bool() const { return drawing.has_value(); }
};

class DrawingSink;

// What the module asks for while it writes a pattern: the tile's objects,
// read again from the description into a sink.
class TileReader {
  public:
    enum class Outcome { kRead, kNoSuchTile, kStopped, kUnreadable };
    virtual ~TileReader() = default;
    // Hands the objects of tile `tile` (numbered as PatternStyle::tile is)
    // to `sink`: kStopped when the sink stopped, kUnreadable when the
    // description could not be read again.
    virtual Outcome ReadTile(uint32_t tile, DrawingSink& sink) = 0;
};

// What a reader hands a drawing to, in drawing order. Each entry answers
// false to stop the reading; the sink keeps its own reason.
class DrawingSink {
  public:
    virtual ~DrawingSink() = default;
    // The drawing's version and page are known; no layer has come yet.
    virtual bool BeginDrawing(const Drawing& drawing) = 0;
    // A layer (its objects empty): its objects follow, then its end.
    virtual bool BeginLayer(const DrawingLayer& layer) = 0;
    virtual bool EndLayer(const DrawingLayer& layer) = 0;
    // A shape, polygon, text or bitmap.
    virtual bool Object(const DrawingObject& object) = 0;
    // A group, link, clip or transform (its objects empty): its members
    // follow, then its end.
    virtual bool BeginStructure(const DrawingObject& object) = 0;
    virtual bool EndStructure(const DrawingObject& object) = 0;
    virtual bool EndDrawing() = 0;
    // Whether the sink keeps what it is handed once the entry has returned,
    // as a tree does: then the drawing keeps every pattern tile's objects.
    // One that does not is told, before BeginDrawing, of a reader that reads
    // a tile's objects again (TilesFrom), which it may use while the object
    // the pattern fills is handed over; no tile is held.
    virtual bool KeepsObjects() const { return true; }
    // The reader, and null when the reading has ended.
    virtual void TilesFrom(TileReader* /*reader*/) {}
};

// Reads `text` and hands the drawing to `sink` as it goes. `drawing` gets the
// version, the page and, for a sink that keeps its objects, the pattern
// tiles (kept whole: the module asks for them during the walk); its layers
// are left to the sink. Members may come in
// any order: where a value needs one that comes after it, the reader passes
// over it and comes back. True when the whole description was read; false
// with `error` set when it does not describe a drawing, or with an empty
// error when the sink stopped. Image files named by relative paths are taken
// from baseFolder ("" for the current folder).
bool StreamDrawing(std::string_view text, Drawing& drawing, DrawingSink& sink, DrawingError& error,
                   const std::string& baseFolder = {});
// The same from any cursor over the description's text.
bool StreamDrawing(JsonCursor& json, Drawing& drawing, DrawingSink& sink, DrawingError& error,
                   const std::string& baseFolder = {});
// What a file's reading tells as it goes (read from another thread, for a
// progress line) and whether it is to stop.
struct ReadingWatch {
    std::atomic<uint64_t> bytesRead{0};
    // Asked when a read was interrupted by a signal; true ends the reading
    // (the sink is then told nothing more and the error is empty).
    std::function<bool()> stopRequested;
};

// The same for a file, read piece by piece; image files are found beside it.
// A pipe is read as it comes (what the reader may come back to is kept in a
// temporary file), its image files found from the current folder; a folder
// or a device is refused unopened.
bool StreamDrawingFile(const std::string& path, Drawing& drawing, DrawingSink& sink, DrawingError& error,
                       ReadingWatch* watch = nullptr);

// The whole drawing at once.
DrawingResult ReadDrawing(std::string_view text, const std::string& baseFolder = {});
DrawingResult ReadDrawingFile(const std::string& path);

}  // namespace host

#endif  // SVGFILTER_HOST_DRAWING_READER_H

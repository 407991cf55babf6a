// Writes the benchmark's drawing (bench_drawing.h) as a drawing description
// file, so that the whole tool can be run on the same shapes the export
// benchmark and the cairo peer draw.
#ifndef SVGFILTER_BENCH_DRAWING_DESCRIPTION_H
#define SVGFILTER_BENCH_DRAWING_DESCRIPTION_H

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Writes N shapes in one layer; lengths in millimetres. False when the file
// cannot be written.
bool WriteDrawingDescription(int64_t count, const std::string& path);

// Writes N rectangles in one layer, each filled with a pattern whose tile
// holds `tileObjects` shapes of the benchmark's drawing (scaled into the
// tile), so that the tiles hold N times that many objects.
bool WritePatternDescription(int64_t count, int64_t tileObjects, const std::string& path);

// Writes one text of N characters (words of random letters) in one layer.
bool WriteTextDescription(int64_t characters, const std::string& path);
// The pictures the bitmaps of WritePictureDescription show: `distinct`
// files (0: one for each bitmap), bitmap i showing picture i % distinct, of
// side x side pixels: grey PNG gradients that compress to a few kilobytes,
// or colour JPEGs written progressively (ten scans), which take long to
// decode.
struct PictureSet {
    int64_t side = 0;
    int64_t distinct = 0;
    bool jpeg = false;
};
// Writes N bitmaps in one layer showing the pictures of the set, written
// beside the description as DESCRIPTION-pictureK.png (or .jpg); `pictures`
// gets their paths. The page holds them in a grid of 10 columns, all of one
// size.
bool WritePictureDescription(int64_t count, const PictureSet& set, const std::string& path,
                             std::vector<std::string>& pictures);

}  // namespace bench

#endif  // SVGFILTER_BENCH_DRAWING_DESCRIPTION_H

// What the exporter asks the host to write for a bitmap: the image file's
// names beside the document, and its format and depth.
#ifndef SVGFILTER_BITMAP_FILE_H
#define SVGFILTER_BITMAP_FILE_H

#include <cstdint>
#include <optional>
#include <string>

namespace svgf {

// For the document "/out/picture.svg" and image 1 as PNG: the folder
// "/out/picture_Images/", the file "picture_ImgID1.png", the full path
// "/out/picture_Images/picture_ImgID1.png" and the reference
// "picture_Images/picture_ImgID1.png", relative to the document (a URI
// reference: "my%20picture_Images/my%20picture_ImgID1.png" for "my picture.svg").
struct ImageFileNames {
    std::string folder;
    std::string fileName;
    std::string fullPath;
    std::string reference;
};

// A document path without a folder puts the images in the current folder;
// one without an extension takes its whole last component as the base name.
ImageFileNames ImageFileNamesFor(const std::string& documentPath, uint32_t imageNumber, uint32_t bitmapType);

struct BitmapFileFormat {
    uint32_t bitsPerPixel;
    uint8_t paletted;  // 1: the file keeps the source's palette
    uint32_t formatCode;
};

// The file format for the bitmap type option and the source type the host
// reports; none for an option other than JPEG, GIF or PNG.
std::optional<BitmapFileFormat> BitmapFileFormatFor(uint32_t bitmapType, uint32_t sourceType);

// The pixels that span a host length at 72 dots per inch, counting both
// end points: (abs(extent) + 1) * 72 / 254000, truncated, and at least one:
// a picture narrower than a dot still needs an image of one to show.
uint32_t PixelsAt72Dpi(int32_t from, int32_t to);

// The largest image file the exporter asks the host for: a side of at most
// 16384 pixels and at most 2^24 pixels in all (64 MB of colour and alpha).
inline constexpr uint32_t kMaxBitmapFileSide = 16384;
inline constexpr uint64_t kMaxBitmapFilePixels = uint64_t{1} << 24;

struct PixelSize {
    uint32_t width;
    uint32_t height;
};

// The image file's size for a box (x1, y1, x2, y2 in host units): its sides
// at 72 dots per inch, evenly made smaller when they pass the bounds above.
// A picture placed larger than that gets a file of fewer dots per inch,
// which the image element stretches over its box, never a refused export.
PixelSize BitmapFileSize(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace svgf

#endif  // SVGFILTER_BITMAP_FILE_H

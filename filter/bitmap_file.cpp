#include "bitmap_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "svgfilter/filter_abi.h"
#include "xml_escape.h"

namespace svgf {
namespace {

// Any type without a case gets no extension, so its file name simply ends at the image number.
const char* ExtensionFor(uint32_t bitmapType) {
    switch (bitmapType) {
        case kBitmapJpeg:
            return ".jpg";
        case kBitmapGif:
            return ".gif";
        case kBitmapPng:
            return ".png";
        default:
            return "";
    }
}

}  // namespace

// For "/out/doc.svg", image 3 and PNG: the folder is "/out/doc_Images/", the file name
// "doc_ImgID3.png", and the reference "doc_Images/doc_ImgID3.png", URI-escaped. A path with no
// slash gives an empty folder part.
ImageFileNames ImageFileNamesFor(const std::string& documentPath, uint32_t imageNumber, uint32_t bitmapType) {
    const size_t slash = documentPath.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string folderOfDocument = documentPath.substr(0, start);
    std::string base = documentPath.substr(start);
    const size_t dot = base.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    if (dot != std::string::npos && dot > 0) base.resize(dot);

    ImageFileNames names;
    const std::string imagesFolder = base + "_Images/";
    names.folder = folderOfDocument + imagesFolder;
    names.fileName = base + "_ImgID" + std::to_string(imageNumber) + ExtensionFor(bitmapType);
    names.fullPath = names.folder + names.fileName;
    // The reference leaves out the document's own folder, so it resolves relative to wherever the
    // document sits.
    names.reference = EscapeUriPath(imagesFolder + names.fileName);
    return names;
}

std::optional<BitmapFileFormat> BitmapFileFormatFor(uint32_t bitmapType, uint32_t sourceType) {
    struct Row {
        uint32_t source;
        BitmapFileFormat jpeg, gif, png;
    };
    // Columns: JPEG, GIF, PNG; the last row answers every other source.
    static constexpr Row kRows[] = {
        {kSourceRgb, {24, 0, kFormatJpeg}, {8, 0, kFormatGif}, {24, 0, kFormatPng}},
        {kSourceCmyk, {32, 0, kFormatJpeg}, {8, 0, kFormatGif}, {24, 0, kFormatPng}},
        {kSourcePaletted, {8, 1, kFormatJpeg}, {8, 1, kFormatGif}, {8, 1, kFormatPng}},
        {kSourceBilevel, {8, 1, kFormatJpeg}, {1, 1, kFormatGif}, {1, 1, kFormatPng}},
        {kSourceGrey4, {8, 0, kFormatJpeg}, {4, 0, kFormatGif}, {4, 0, kFormatPng}},
        {kSourceRgba, {24, 0, kFormatJpeg}, {8, 0, kFormatGif}, {24, 0, kFormatPng}},
        {0, {8, 0, kFormatJpeg}, {8, 0, kFormatGif}, {8, 0, kFormatPng}},
    };
    // Types above kBitmapPng have no format. Any other type that is neither JPEG nor GIF takes the
    // PNG column through the switch's default branch.
    if (bitmapType > kBitmapPng) return std::nullopt;
    const Row* row = &kRows[std::size(kRows) - 1];
    for (const Row& candidate : kRows) {
        // The zero-source row is never matched by value; it is only the fallback for unlisted
        // sources, including a source type of 0.
        if (candidate.source == sourceType && candidate.source != 0) {
            row = &candidate;
            break;
        }
    }
    switch (bitmapType) {
        case kBitmapJpeg:
            return row->jpeg;
        case kBitmapGif:
            return row->gif;
        default:
            return row->png;
    }
}

// The extent counts both ends. From 0 to 253999 the extent is 254000, which gives 72 pixels. An
// extent under 254000/72 units still yields one pixel.
uint32_t PixelsAt72Dpi(int32_t from, int32_t to) {
    // In 64 bits: a page-wide extent times 72 does not fit in 32.
    const int64_t extent = std::llabs(static_cast<int64_t>(to) - from) + 1;
    return static_cast<uint32_t>(std::max<int64_t>(1, extent * 72 / 254000));
}

PixelSize BitmapFileSize(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const uint32_t width = PixelsAt72Dpi(x1, x2), height = PixelsAt72Dpi(y1, y2);
    const double w = width, h = height;
    // One factor shrinks both axes to keep the aspect ratio. The side bound is divided by the
    // longer side, and the square root undoes the area's quadratic growth under scaling. The
    // smallest of the three factors wins, and 1.0 means the bitmap is never enlarged.
    const double factor = std::min({1.0, kMaxBitmapFileSide / std::max(w, h),
                                    std::sqrt(static_cast<double>(kMaxBitmapFilePixels) / (w * h))});
    if (factor >= 1.0) return {width, height};
    // The small allowance keeps a side that lands on a bound from losing a
    // pixel to the rounding of the factor; never below one pixel.
    auto side = [factor](double pixels) {
        const double scaled = std::floor(pixels * factor + 1e-9);
        return static_cast<uint32_t>(std::clamp(scaled, 1.0, static_cast<double>(kMaxBitmapFileSide)));
    };
    PixelSize size{side(w), side(h)};
    // Flooring with the allowance can leave the area just above the bound, so the longer side is
    // trimmed one pixel at a time. On a tie, the height is trimmed.
    while (uint64_t{size.width} * size.height > kMaxBitmapFilePixels) {
        uint32_t& longer = size.width > size.height ? size.width : size.height;
        --longer;
    }
    return size;
}

}  // namespace svgf

// Writing the test pictures through libpng, libjpeg and giflib.
#include "picture_files.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

namespace imageload::testing {

// Rows are written top first, each already packed for the colour type and depth (2-bit grey, for
// example, holds four pixels per byte). The palette is written only for colour type 3. The only
// failure thrown is a file that cannot be opened.
void WritePng(const std::string& path, int width, int height, int colourType, int bitDepth,
              const std::vector<std::vector<std::uint8_t>>& rows, const std::vector<Colour>& palette) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // Indices past the palette are written as given: the reader's handling
    // of them is under test.
    png_set_check_for_invalid_index(png, 0);
    // Without interlacing, each png_write_row call below writes the next row in order, so rows
    // must hold exactly height entries.
    png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (const Colour& c : palette) colours.push_back({c.r, c.g, c.b});
    // The palette is set before png_write_info, which writes the header chunks, because the PNG
    // format requires PLTE ahead of the image data.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    for (const auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// sample is one pixel's components. Its size picks the colour space: 1 is grey, 4 is CMYK, and
// anything else is RGB. Every row repeats it width times.
void WriteFlatJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& sample) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = static_cast<int>(sample.size());
    info.in_color_space = sample.size() == 1 ? JCS_GRAYSCALE : sample.size() == 4 ? JCS_CMYK : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), sample.begin(), sample.end());
    // The same row is fed in until next_scanline reaches the height, giving a flat picture.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// The palette is padded to a power of two of at least 2, because GIF colour tables hold 2^n
// entries: 3 colours become 4, with the fourth black. Each frame is width*height indices in rows
// from the top, written as a full-screen image at 0,0.
void WriteGif(const std::string& path, int width, int height, const std::vector<Colour>& palette,
              const std::vector<std::vector<std::uint8_t>>& frames) {
    int size = 2;
    while (size < static_cast<int>(palette.size())) size *= 2;
    std::vector<GifColorType> colours(size, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) throw std::runtime_error("cannot write " + path);
    // The colour resolution is the map's bits per pixel, and the background is index 0.
    EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map);
    for (const auto& frame : frames) {
        // No local colour map is given, so every frame uses the global palette. Frames are not
        // interlaced.
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        std::vector<GifPixelType> line(width);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) line[x] = frame[static_cast<std::size_t>(y) * width + x];
            EGifPutLine(gif, line.data(), width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
}

}  // namespace imageload::testing

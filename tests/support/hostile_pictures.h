// Small pictures that ask a decoder for far more than they hold: a
// progressive JPEG whose last scan is repeated (each scan passes over the
// whole picture). The test program links libjpeg.
#ifndef SVGFILTER_TESTS_HOSTILE_PICTURES_H
#define SVGFILTER_TESTS_HOSTILE_PICTURES_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace testsupport {

// A flat RGB picture written progressively (libjpeg's simple progression,
// ten scans), its last scan repeated until it has `scans` scans.
inline std::vector<std::uint8_t> ProgressiveJpeg(int width, int height, int scans) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3, 90);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(row.data())};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const std::vector<std::uint8_t> written(buffer, buffer + size);
    std::free(buffer);

    // The segments before the last scan keep their place; the last scan
    // (its header and coded data, up to the end-of-image marker) is
    // written again and again.
    std::size_t last = 0;
    int writtenScans = 0;
    for (std::size_t at = 2; at + 3 < written.size();) {
        if (written[at] != 0xFF) throw std::runtime_error("JPEG segments out of step");
        const std::uint8_t marker = written[at + 1];
        if (marker == 0xD9) break;
        const std::size_t length = (std::size_t{written[at + 2]} << 8) | written[at + 3];
        at += 2 + length;
        if (marker != 0xDA) continue;
        last = at - 2 - length;
        ++writtenScans;
        // The coded data runs to the next marker; 0xFF in it is followed by
        // a stuffed zero.
        while (at + 1 < written.size() && !(written[at] == 0xFF && written[at + 1] != 0x00)) ++at;
    }
    if (last == 0 || written.size() < 2) throw std::runtime_error("no scan written");
    const std::size_t end = written.size() - 2;  // the end-of-image marker
    std::vector<std::uint8_t> out(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(end));
    for (int s = writtenScans; s < scans; ++s) {
        out.insert(out.end(), written.begin() + static_cast<std::ptrdiff_t>(last),
                   written.begin() + static_cast<std::ptrdiff_t>(end));
    }
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

}  // namespace testsupport

#endif  // SVGFILTER_TESTS_HOSTILE_PICTURES_H

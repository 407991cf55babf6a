// Small pictures that ask a decoder for far more than they hold: a
// progressive JPEG whose last scan is repeated (each scan passes over the
// whole picture), and a PNG whose text chunk claims 2 GB. The test program
// links libjpeg.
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

// The PNG chunks' CRC-32.
inline std::uint32_t PngCrc(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A 1 x 1 grey PNG whose tEXt chunk, after the header, claims 2^31 - 1
// bytes and holds three; the file ends after them.
inline std::vector<std::uint8_t> PngWithLongTextChunk() {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data, std::uint32_t claimed) {
        put32(claimed);
        const std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        put32(PngCrc(&out[start], out.size() - start));
    };
    chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0}, 13);
    chunk("tEXt", {'a', 0, 'b'}, 0x7FFFFFFFu);
    return out;
}

}  // namespace testsupport

#endif  // SVGFILTER_TESTS_HOSTILE_PICTURES_H

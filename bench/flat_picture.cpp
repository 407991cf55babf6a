// The flat PNG: its rows are all zero bytes (filter byte and pixels alike),
// which deflate holds in about a thousandth of their size.
#include "flat_picture.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace bench {
namespace {

// Four bytes, most significant first, as PNG stores its lengths and sizes; 300 gives 00 00 01 2C.
std::string Big32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG chunk: the length counts the data only, not the type, and the CRC-32 covers the type and
// data together.
std::string Chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return Big32(static_cast<uint32_t>(data.size())) + body + Big32(static_cast<uint32_t>(crc));
}

// Each three bytes give four digits; a last group of one byte gives two digits and "==", of two
// bytes three digits and "=". For example "M" (0x4D) makes group 0x4D0000, giving "TQ==".
std::string Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[group >> 18];
        out += kDigits[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

}  // namespace

std::string FlatPngDataUri(uint32_t width, uint32_t height) {
    // Each row is a filter byte (0, none) and then one grey byte per pixel, all zero; 4 x 2 pixels
    // give 10 bytes.
    const std::vector<Bytef> rows(size_t{height} * (size_t{width} + 1), 0);
    // compressBound is the most compress2 can need, so the buffer is large enough; compress2 then
    // sets size to the real length.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string deflated(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, rows.data(), static_cast<uLong>(rows.size()), 9) !=
        Z_OK)
        throw std::runtime_error("the picture's rows could not be compressed");
    deflated.resize(size);
    // IHDR data: width, height, bit depth 8, colour type 0 (grey), and compression, filter and
    // interlace methods 0.
    const std::string header = Big32(width) + Big32(height) + std::string("\x08\0\0\0\0", 5);  // 8-bit grey
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", deflated) +
                            Chunk("IEND", "");
    return "data:image/png;base64," + Base64(png);
}

}  // namespace bench

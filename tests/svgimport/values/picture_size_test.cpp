// Picture sizes from file headers: each format's size field, the segments
// a JPEG may put before its frame header, and headers cut short or lying.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "svgimport/picture_size.h"

namespace {

using SVG::PictureSizeOf;

// Builds a PNG head: the 16 fixed bytes, then width and height, then five more header bytes. Width
// lies at bytes 16 to 19 and height at 20 to 23, so cutting at 20 keeps the width and loses the
// height.
std::string Png(uint32_t w, uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h}) {
        // Shifts of 24, 16, 8 and 0 write the most significant byte first, the order PNG uses. 640
        // becomes 00 00 02 80.
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
    return b + std::string("\x08\x02\0\0\0", 5);
}

// Builds a JPEG marker segment: 0xFF, the marker, then a big-endian length that counts its own two
// bytes plus the body. A four-byte body gives length 6.
std::string Segment(uint8_t marker, std::string body) {
    const size_t length = body.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length & 0xFF)} +
           body;
}

// The frame body is a precision byte, then height before width, each big-endian, then a final
// byte. A reader that takes width first would swap the expected pair.
std::string Frame(uint8_t marker, uint16_t w, uint16_t h) {
    return Segment(marker, std::string{'\x08', static_cast<char>(h >> 8), static_cast<char>(h & 0xFF),
                                       static_cast<char>(w >> 8), static_cast<char>(w & 0xFF), '\x03'});
}

// The start-of-image marker that every JPEG row begins with.
const std::string kSoi("\xFF\xD8", 2);

struct Case {
    const char* name;
    std::string bytes;
    // The expected width and height, or nullopt where the header must be refused.
    std::optional<std::pair<uint32_t, uint32_t>> size;
};

TEST(PictureSize, ReadsEachFormatsHeader) {
    // A 300-byte body makes a segment length of 302 (0x012E), so skipping it needs the length's
    // high byte as well as its low one.
    const std::string app(300, 'x');
    const Case cases[] = {
        {"png", Png(640, 480), {{640, 480}}},
        {"png wide", Png(70000, 3), {{70000, 3}}},
        {"png cut short", Png(640, 480).substr(0, 20), std::nullopt},
        {"png of no width", Png(0, 480), std::nullopt},
        {"png beyond its limit", Png(0x80000000u, 4), std::nullopt},
        {"gif", std::string("GIF89a\x40\x01\xF0\x00", 10), {{320, 240}}},
        {"gif87a", std::string("GIF87a\x02\x00\x03\x00", 10), {{2, 3}}},
        {"gif cut short", std::string("GIF89a\x40\x01", 8), std::nullopt},
        {"jpeg baseline", kSoi + Frame(0xC0, 800, 600), {{800, 600}}},
        {"jpeg progressive after metadata and tables",
         kSoi + Segment(0xE0, "JFIF") + Segment(0xE1, app) + Segment(0xC4, "tables") + Frame(0xC2, 33, 44),
         {{33, 44}}},
        {"jpeg with fill bytes", kSoi + "\xFF" + Frame(0xC0, 5, 6), {{5, 6}}},
        {"jpeg data before a frame", kSoi + Segment(0xDA, "scan") + Frame(0xC0, 5, 6), std::nullopt},
        {"jpeg segment past the end", kSoi + std::string("\xFF\xE1\xFF\xFF", 4) + "short", std::nullopt},
        {"jpeg frame cut short", kSoi + Frame(0xC0, 800, 600).substr(0, 7), std::nullopt},
        {"jpeg garbage after soi", kSoi + "garbage", std::nullopt},
        {"text", "<svg/>", std::nullopt},
        {"empty", "", std::nullopt},
    };
    // The JPEG rows need segments walked by their lengths: APPn and table segments are skipped and
    // a stray 0xFF before a marker is passed over. A start-of-scan (0xDA) before any frame, a
    // length past the end, or bytes that are no marker give nullopt. A PNG of width 0 or
    // 0x80000000 is refused, while 70000 is accepted.
    for (const Case& c : cases) {
        const auto size = PictureSizeOf(c.bytes);
        // ASSERT leaves the test at the first row whose presence of a size differs. The
        // dereferences below therefore run only when both sides hold a size.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.name;
        if (size) {
            EXPECT_EQ(size->width, c.size->first) << c.name;
            EXPECT_EQ(size->height, c.size->second) << c.name;
        }
    }
}

}  // namespace

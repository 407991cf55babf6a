// The import's warnings name the document once, as it was given, and each
// picture by a name the user knows, once; a text that runs past the host's
// coordinates loses the characters beyond them with a warning.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "host/host_fonts.h"
#include "tool_command_line.h"

namespace tool_test {
namespace {

using ImportWarnings = ToolCommandLine;

const std::string kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' height='100'>";

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string Big(uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return Big(static_cast<uint32_t>(data.size())) + body + Big(Crc32(body));
}

// A PNG of the given size whose data is cut short after its first bytes:
// its header is whole (with its check sums), so a reader that checks the
// size first refuses it for that, and one that reads on finds its data
// missing.
std::string PngCutShort(uint32_t width, uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", Big(width) + Big(height) + std::string("\x08\x02\0\0\0", 5)) +
           PngChunk("IDAT", "\x78\x9c") + PngChunk("IEND", "");
}

// A PNG of one red pixel, its row stored as it is.
std::string RedPixelPng() {
    const std::string row("\0\xFF\0\0", 4);  // no filter, then red
    uint32_t a = 1, b = 0;
    for (const char c : row) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    const std::string stored = std::string("\x78\x01\x01\x04\x00\xFB\xFF", 7) + row + Big((b << 16) | a);
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", Big(1) + Big(1) + std::string("\x08\x02\0\0\0", 5)) + PngChunk("IDAT", stored) +
           PngChunk("IEND", "");
}

// Run from the document's folder with a name relative to it: the module
// names the document by its full path, which is the same file.
TEST_F(ImportWarnings, TheDocumentIsNamedOnceAsGiven) {
    Write("s.svg", kSvg + "<use xlink:href='other.svg#a'/></svg>");
    std::string errors;
    ASSERT_EQ(Tool("import s.svg o.json", &errors, "cd " + Quote(root_) + " && "), 0) << errors;
    EXPECT_EQ(errors, "svgfilter: s.svg: " + root_ + "/other.svg was not read: it does not exist\n");
}

TEST_F(ImportWarnings, EachPictureIsNamedOnceByANameTheUserKnows) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    Write("huge.png", PngCutShort(9000, 9000));
    Write("cut.dat", PngCutShort(2, 2));
    Write("notes.png", "no picture");
    Write("notes", "no picture");
    ASSERT_EQ(::mkfifo((root_ + "/fifo.png").c_str(), 0600), 0);
    const std::string image = "<image width='5' height='5' xlink:href='";
    const struct {
        const char* name;
        std::string content;
        std::string errors;  // after "svgfilter: DOCUMENT: "
    } cases[] = {
        // Unpacked into a temporary file that is gone after the import: the
        // document's embedded picture, not that file, is named.
        {"a damaged embedded picture", image + PngDataUri(PngCutShort(2, 2)) + "'/>",
         "an embedded picture is skipped: PNG data is not readable: "},
        // The host tells the linked picture with its cause; the module's
        // sum of those it left out says nothing more.
        {"a picture too large", image + root_ + "/huge.png'/>",
         "the picture " + root_ + "/huge.png is skipped: PNG data is not readable: image size 9000 x 9000 is outside "
         "the supported range: more than 67108864 pixels\n"},
        // One the host never read is told by the module's sum alone.
        {"a picture missing", image + "none.png'/>",
         "a linked picture could not be loaded and was left out (the first: none.png)\n"},
        // Together: the sum counts and names only the one the host did not
        // tell of.
        {"a picture too large and one missing", image + root_ + "/huge.png'/>" + image + "none.png'/>",
         "a linked picture could not be loaded and was left out (the first: none.png)\nsvgfilter: " + root_ +
             "/p.svg: the picture " + root_ + "/huge.png is skipped: PNG data is not readable: image size 9000 x 9000 "
             "is outside the supported range: more than 67108864 pixels\n"},
        // A picture is known by its bytes, not by its name.
        {"a damaged picture named otherwise", image + "cut.dat'/>",
         "the picture " + root_ + "/cut.dat is skipped: PNG data is not readable: "},
        {"files that are no pictures", image + "notes.png'/>" + image + "notes'/>",
         "2 linked pictures could not be loaded and were left out (the first: notes.png)\n"},
        // A FIFO without a writer is refused as it is opened, not waited on.
        {"a picture that is a FIFO", image + "fifo.png'/>",
         "a linked picture could not be loaded and was left out (the first: fifo.png)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = Write("p.svg", kSvg + c.content + "</svg>");
        std::string errors;
        ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/o.json"), &errors), 0) << errors;
        EXPECT_EQ(errors.substr(0, std::min(errors.size(), svg.size() + 13 + c.errors.size())),
                  "svgfilter: " + svg + ": " + c.errors);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'),
                  std::max<std::ptrdiff_t>(1, std::count(c.errors.begin(), c.errors.end(), '\n')))
            << errors;
        EXPECT_EQ(errors.find(temp_), std::string::npos) << errors;
    }
}

// A picture's opacity, its own or its group's, reaches the host as the
// image's transparency, which a bitmap of the description cannot hold: the
// import tells it once, with how often; an opaque picture says nothing.
TEST_F(ImportWarnings, APictureOfSomeOpacityIsToldDrawnOpaque) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    Write("red.png", RedPixelPng());
    const std::string image = "<image width='5' height='5' xlink:href='red.png'";
    const std::string svg = Write("o.svg", kSvg + image + " opacity='0.5'/><g opacity='0.5'>" + image +
                                               "/></g>" + image + "/></svg>");
    std::string errors;
    ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/o.json"), &errors), 0) << errors;
    EXPECT_EQ(errors, "svgfilter: " + svg +
                          ": a picture was drawn opaque: a bitmap of the drawing description holds no transparency "
                          "(the picture's opacity, its groups', or a mask's) (2 times)\n");
    const std::string description = Read(root_ + "/o.json");
    size_t bitmaps = 0;
    for (size_t at = description.find("\"bitmap\""); at != std::string::npos;
         at = description.find("\"bitmap\"", at + 1))
        ++bitmaps;
    EXPECT_EQ(bitmaps, 3u) << description;
}

// A document named with its folder ("./p.svg") has the picture beside it
// asked for once: the link as written is the same file, told once.
TEST_F(ImportWarnings, APictureBesideADocumentNamedWithItsFolderIsToldOnce) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    Write("huge.png", PngCutShort(9000, 9000));
    Write("p.svg", kSvg + "<image width='5' height='5' xlink:href='huge.png'/></svg>");
    std::string errors;
    ASSERT_EQ(Tool("import ./p.svg o.json", &errors, "cd " + Quote(root_) + " && "), 0) << errors;
    EXPECT_EQ(errors,
              "svgfilter: ./p.svg: the picture ./huge.png is skipped: PNG data is not readable: image size 9000 x 9000 "
              "is outside the supported range: more than 67108864 pixels\n");
}

// Characters the import places past the host's 32-bit coordinates (some
// 8 km from the page's corner) stand at their edge in the description, as
// a shape that reaches there runs along it; that is told. The export, which
// lays the text out again, leaves out what runs past, with its own warning.
TEST_F(ImportWarnings, ATextPastTheHostsCoordinatesIsTold) {
    if (host::MakeHostFonts() == nullptr) GTEST_SKIP() << "this build's host has no fonts to lay text out with";
    const std::string svg = Write("t.svg", kSvg + "<text x='811000' y='50' font-size='100'>" + std::string(40, 'x') +
                                               "</text><text x='900000' y='50' font-size='100'>far</text>" +
                                               "<text x='10' y='50'>near</text></svg>");
    const std::string description = root_ + "/o.json";
    std::string errors;
    ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(description), &errors), 0) << errors;
    EXPECT_EQ(errors, "svgfilter: " + svg +
                          ": a text runs past the host's coordinates: its characters beyond them were placed at their "
                          "edge (2 times)\n");
    EXPECT_NE(Read(description).find("\"far\""), std::string::npos);
    ASSERT_EQ(Tool("export " + Quote(description) + " " + Quote(root_ + "/o.svg"), &errors), 0) << errors;
    EXPECT_EQ(errors.find("svgfilter: " + description +
                          ": a text runs past the host's coordinates: the characters beyond them were left out"),
              0u)
        << errors;
}

}  // namespace
}  // namespace tool_test

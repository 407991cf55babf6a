/*
 * Writes the benchmark's drawing descriptions as JSON files: shapes, rectangles with pattern
 * fills, one long text, and bitmaps that refer to picture files written alongside. Every writer
 * opens its file, writes the Header (or its own header for text) and then the objects through a
 * buffered Writer. It closes the objects array, layer, layers and description with "\n ]}]}\n",
 * then flushes the Writer and the file. Lengths go out in millimetres from host units. The picture
 * writer first creates the JPEG or PNG files and returns their names through `pictures`.
 */
#include "drawing_description.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "bench_drawing.h"
#include "host/media/image_codec.h"

namespace bench {
namespace {

// Buffers output in 64 KiB and remembers in ok_ whether any flush so far failed, so one short
// write anywhere makes the final Flush return false.
class Writer {
  public:
    explicit Writer(std::FILE* file) : file_(file) {}
    // Callers flush explicitly to get the result; after that, the destructor's flush has nothing
    // left to write.
    ~Writer() { Flush(); }

    Writer& operator<<(const char* text) {
        for (; *text != 0; ++text) Put(*text);
        return *this;
    }
    // A length in host units, written in millimetres (10000 host units each)
    // with the fewest digits that read back exactly.
    Writer& Millimetres(double host) {
        // 32 bytes is more than the shortest form of any double needs, so to_chars always has
        // room. For example, 12345 host units are written as 1.2345.
        Reserve(32);
        used_ = static_cast<size_t>(std::to_chars(buffer_ + used_, buffer_ + sizeof buffer_, host / 10000.0).ptr -
                                    buffer_);
        return *this;
    }
    Writer& Number(int64_t v) {
        // 24 bytes hold any int64_t, since the longest one takes 20 characters with its sign.
        Reserve(24);
        used_ = static_cast<size_t>(std::to_chars(buffer_ + used_, buffer_ + sizeof buffer_, v).ptr - buffer_);
        return *this;
    }
    bool Flush() {
        const bool ok = std::fwrite(buffer_, 1, used_, file_) == used_;
        used_ = 0;
        // ok_ is never reset, so after one failed flush every later Flush returns false.
        return ok && ok_;
    }

  private:
    void Put(char c) {
        Reserve(1);
        buffer_[used_++] = c;
    }
    void Reserve(size_t n) {
        // Flushes the whole buffer only when n more bytes would not fit.
        if (used_ + n > sizeof buffer_) ok_ = Flush() && ok_;
    }

    std::FILE* file_;
    char buffer_[1 << 16];
    size_t used_ = 0;
    bool ok_ = true;
};

// Writes the colour quoted as "#RRGGBB", with red from channels[6], green from [5] and blue from
// [4]. For example, channels 4 to 6 of 0x40, 0x30, 0x20 give "#203040".
void Colour(Writer& w, const svgf::ColorRecord& c) {
    static const char hex[] = "0123456789ABCDEF";
    // The quotes sit at bytes 0 and 8 and the terminator at 9; the six hex digits are filled into
    // bytes 2 to 7.
    char text[10] = {'"', '#', 0, 0, 0, 0, 0, 0, '"', 0};
    const uint8_t rgb[3] = {c.channels[6], c.channels[5], c.channels[4]};
    for (int i = 0; i < 3; ++i) {
        text[2 + 2 * i] = hex[rgb[i] >> 4];
        text[3 + 2 * i] = hex[rgb[i] & 15];
    }
    w << text;
}

// Each member starts with ", " because it follows the object's kind and geometry. Any fill kind
// other than uniform is written as "none".
void Style(Writer& w, const host::Style& style) {
    if (style.fill) {
        if (style.fill->kind == svgf::kFillUniform) {
            w << ", \"fill\": {\"kind\": \"uniform\", \"colour\": ";
            Colour(w, style.fill->colour);
            w << "}";
        } else {
            w << ", \"fill\": {\"kind\": \"none\"}";
        }
    }
    if (style.outline) {
        static const char* const caps[] = {"butt", "round", "square"};
        static const char* const joins[] = {"miter", "round", "bevel"};
        const host::OutlineStyle& o = *style.outline;
        w << ", \"outline\": {\"kind\": \"solid\", \"colour\": ";
        Colour(w, o.colour);
        w << ", \"width\": ";
        // o.cap and o.join index three-entry tables, so each must be 0, 1 or 2.
        w.Millimetres(o.width) << ", \"cap\": \"" << caps[o.cap] << "\", \"join\": \"" << joins[o.join] << "\"";
        if (!o.dashes.empty()) {
            w << ", \"dashes\": [";
            // The first dash gets no separator. Dash values are written as plain numbers, not
            // converted to millimetres.
            for (size_t i = 0; i < o.dashes.size(); ++i) (i == 0 ? w : w << ", ").Number(o.dashes[i]);
            w << "]";
        }
        w << "}";
    }
    if (style.transparency) {
        w << ", \"transparency\": {\"kind\": \"uniform\", \"level\": ";
        // The level is the transparency's start truncated to an integer percent.
        w.Number(static_cast<int64_t>(style.transparency->start)) << "}";
    }
}

// Writes one node as ["command", x1, y1, x2, y2, ...] with count points in millimetres.
void Point(Writer& w, const char* command, const svgf::HostPoint* points, int count) {
    w << "[\"" << command << "\"";
    for (int i = 0; i < count; ++i) {
        w << ", ";
        w.Millimetres(points[i].x) << ", ";
        w.Millimetres(points[i].y);
    }
    w << "]";
}

// Shape i of the drawing, its style and, for a tile, scaled by 1/s into it.
void WriteShape(Writer& w, const StylePool& styles, int64_t i, double s) {
    const Shape shape = MakeShape(static_cast<uint64_t>(i));
    w << "{";
    svgf::HostPoint points[7];
    // Divides each point by s and truncates to int32 host units. Point 0 is the move, points 1 and
    // 2 are lines, points 3 to 5 are the curve and point 6 is the last line before the close.
    for (int k = 0; k < 7; ++k) points[k] = {static_cast<int32_t>(shape.points[k].x / s),
                                             static_cast<int32_t>(shape.points[k].y / s)};
    switch (shape.kind) {
        case ShapeKind::kPath:
            w << "\"kind\": \"path\", \"nodes\": [";
            Point(w, "M", &points[0], 1);
            w << ", ";
            Point(w, "L", &points[1], 1);
            w << ", ";
            Point(w, "L", &points[2], 1);
            w << ", ";
            Point(w, "C", &points[3], 3);
            w << ", ";
            Point(w, "L", &points[6], 1);
            w << ", [\"Z\"]]";
            break;
        case ShapeKind::kRectangle:
            w << "\"kind\": \"rectangle\", \"x\": ";
            w.Millimetres(shape.box.left / s) << ", \"y\": ";
            w.Millimetres(shape.box.bottom / s) << ", \"width\": ";
            w.Millimetres(shape.width / s) << ", \"height\": ";
            w.Millimetres(shape.height / s);
            break;
        case ShapeKind::kEllipse:
            w << "\"kind\": \"ellipse\", \"cx\": ";
            w.Millimetres(shape.centre.x / s) << ", \"cy\": ";
            w.Millimetres(shape.centre.y / s) << ", \"rx\": ";
            // rx and ry are half the shape's width and height.
            w.Millimetres(shape.width / 2.0 / s) << ", \"ry\": ";
            w.Millimetres(shape.height / 2.0 / s);
            break;
    }
    Style(w, styles.Style(shape.style));
    w << "}";
}

// The description's start, up to its one layer's objects.
void Header(Writer& w, const char* layer) {
    // The page is kPageSize square. The objects array is left open for the caller to close.
    w << "{\"format\": \"svgfilter-drawing\", \"version\": 1, \"unit\": \"mm\",\n \"page\": {\"width\": ";
    w.Millimetres(kPageSize) << ", \"height\": ";
    w.Millimetres(kPageSize) << "},\n \"layers\": [{\"name\": \"" << layer << "\", \"objects\": [\n";
}

// Object i's place in a grid of 10 columns, each a tenth of the page wide
// and as tall: its x, y, width and height members.
void GridCell(Writer& w, int64_t i) {
    // Columns repeat every 10 objects and rows every 100, so object 123 goes to column 3, row 2.
    // Each side is 0.9 of a cell, which leaves gaps between objects.
    const double cell = kPageSize / 10.0;
    w << "\"x\": ";
    w.Millimetres(static_cast<double>(i % 10) * cell) << ", \"y\": ";
    w.Millimetres(static_cast<double>(i / 10 % 10) * cell) << ", \"width\": ";
    w.Millimetres(cell * 0.9) << ", \"height\": ";
    w.Millimetres(cell * 0.9);
}

}  // namespace

// Writes count grid rectangles, each with a pattern fill of tileObjects shapes. Tile shape k of
// rectangle i is shape i * tileObjects + k, so no two tiles repeat the same shape indexes.
bool WritePatternDescription(int64_t count, int64_t tileObjects, const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    const StylePool styles;
    // Rectangles in the grid, each filled with a tile of a twentieth of the
    // page.
    constexpr double kTileScale = 20;
    bool ok = true;
    {
        // The Writer lives in its own block so that it is destroyed before the file's fflush and
        // before unique_ptr closes the file.
        Writer w(file.get());
        Header(w, "Patterns");
        for (int64_t i = 0; i < count; ++i) {
            // Only the first object goes without a leading comma.
            w << (i == 0 ? "  {" : ",\n  {") << "\"kind\": \"rectangle\", ";
            GridCell(w, i);
            w << ", \"fill\": {\"kind\": \"pattern\", \"width\": ";
            w.Millimetres(kPageSize / kTileScale) << ", \"height\": ";
            w.Millimetres(kPageSize / kTileScale) << ", \"objects\": [\n";
            for (int64_t k = 0; k < tileObjects; ++k) {
                w << (k == 0 ? "   " : ",\n   ");
                // Dividing by 20 shrinks the drawing's shapes to fit a tile of a twentieth of the
                // page.
                WriteShape(w, styles, i * tileObjects + k, kTileScale);
            }
            w << "]}}";
        }
        w << "\n ]}]}\n";
        ok = w.Flush();
    }
    return ok && std::fflush(file.get()) == 0;
}

// Writes count shapes at full scale in one layer.
bool WriteDrawingDescription(int64_t count, const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    const StylePool styles;
    bool ok = true;
    {
        Writer w(file.get());
        Header(w, "Shapes");
        for (int64_t i = 0; i < count; ++i) {
            w << (i == 0 ? "  " : ",\n  ");
            WriteShape(w, styles, i, 1);
        }
        w << "\n ]}]}\n";
        ok = w.Flush();
    }
    return ok && std::fflush(file.get()) == 0;
}

bool WriteTextDescription(int64_t characters, const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    bool ok = true;
    {
        Writer w(file.get());
        // A hundredth of an inch a character keeps a million of them within
        // the host's coordinates.
        w << "{\"format\": \"svgfilter-drawing\", \"version\": 1, \"unit\": \"in\",\n"
             " \"page\": {\"width\": 8400, \"height\": 1},\n"
             " \"layers\": [{\"name\": \"Text\", \"objects\": [\n"
             "  {\"kind\": \"text\", \"x\": 0.1, \"y\": 0.5, \"font\": {\"family\": \"DejaVu Sans\", \"size\": 0.01},\n"
             "   \"fill\": {\"kind\": \"uniform\", \"colour\": \"#203040\"}, \"text\": \"";
        // Words of one to nine letters, the same for every run.
        uint32_t seed = 7;
        // A linear congruential step; the high bits after the shift are reduced modulo below,
        // giving a value in [0, below).
        auto next = [&seed](uint32_t below) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % below;
        };
        int64_t written = 0;
        while (written < characters) {
            // written counts letters and spaces alike, so the text has exactly `characters`
            // characters and may end in the middle of a word.
            for (uint32_t letters = 1 + next(9); letters > 0 && written < characters; --letters, ++written) {
                const uint32_t letter = next(52);
                // Values 0 to 25 become lower-case letters and 26 to 51 upper-case ones.
                const char text[2] = {static_cast<char>(letter < 26 ? 'a' + letter : 'A' + letter - 26), 0};
                w << text;
            }
            // A space goes only between words, never after the last character.
            if (written < characters) {
                w << " ";
                ++written;
            }
        }
        w << "\"}\n ]}]}\n";
        ok = w.Flush();
    }
    return ok && std::fflush(file.get()) == 0;
}

namespace {

// A colour picture with detail in every block, written progressively.
bool WriteProgressiveJpeg(const std::string& path, uint32_t side, int64_t seed) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = side;
    info.image_height = side;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // Progressive mode makes the JPEG a sequence of scans rather than one baseline scan.
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t{side} * 3);
    while (info.next_scanline < info.image_height) {
        const uint32_t y = info.next_scanline;
        for (uint32_t x = 0; x < side; ++x) {
            // noise >> 28 keeps the top four bits, so blue changes by 0 to 15 from pixel to pixel
            // and no 8-by-8 block is flat.
            const uint32_t noise = (x * 2654435761u) ^ (y * 40503u) ^ static_cast<uint32_t>(seed * 97);
            // The casts to uint8_t wrap modulo 256, so each picture's red starts at its own seed.
            row[x * 3] = static_cast<uint8_t>(x + seed);
            row[x * 3 + 1] = static_cast<uint8_t>(y);
            row[x * 3 + 2] = static_cast<uint8_t>((x ^ y) + (noise >> 28));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fflush(file.get()) == 0;
}

// Fills the reused RGBA picture with an opaque grey ramp of x + y + seed and writes it with 8 bits
// per pixel.
bool WriteGreyPng(const std::string& path, host::media::Image& picture, int64_t seed) {
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            uint8_t* px = picture.pixel(x, y);
            px[0] = px[1] = px[2] = static_cast<uint8_t>(x + y + seed);
            px[3] = 255;
        }
    }
    host::media::WriteOptions grey;
    grey.bitsPerPixel = 8;
    return static_cast<bool>(host::media::WriteImageFile(path, picture, grey));
}

}  // namespace

bool WritePictureDescription(int64_t count, const PictureSet& set, const std::string& path,
                             std::vector<std::string>& pictures) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    const auto side = static_cast<uint32_t>(set.side);
    host::media::Image picture;
    // Only PNGs need the in-memory picture; it is allocated once and reused for every file.
    if (!set.jpeg && !host::media::Image::Allocate(side, side, picture)) return false;
    // A distinct of zero or less means one picture per object, and it never exceeds count. With
    // count 50 and distinct 8, eight files are written and object i uses file i % 8.
    const int64_t distinct = set.distinct > 0 ? std::min(set.distinct, count) : count;
    bool ok = true;
    // Stops at the first failed picture, though that picture's name is still recorded.
    for (int64_t k = 0; k < distinct && ok; ++k) {
        // Each picture its own: it starts at its own colour.
        const std::string name = path + "-picture" + std::to_string(k) + (set.jpeg ? ".jpg" : ".png");
        ok = set.jpeg ? WriteProgressiveJpeg(name, side, k) : WriteGreyPng(name, picture, k);
        pictures.push_back(name);
    }
    {
        Writer w(file.get());
        Header(w, "Pictures");
        // After a failed picture no objects are written, but the header and closing are, and the
        // function returns false. pictures is indexed from its start, so it must be empty on
        // entry.
        for (int64_t i = 0; i < count && ok; ++i) {
            w << (i == 0 ? "  {" : ",\n  {") << "\"kind\": \"bitmap\", \"image\": \""
              << pictures[static_cast<size_t>(i % distinct)].c_str() << "\", ";
            GridCell(w, i);
            w << "}";
        }
        w << "\n ]}]}\n";
        // Keeps a picture failure even when the description itself flushes.
        ok = w.Flush() && ok;
    }
    return ok && std::fflush(file.get()) == 0;
}

}  // namespace bench

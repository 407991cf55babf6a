// The drawing reader's values: numbers in the file's unit, text in the
// host's encoding, colours, fills, outlines, transparencies, fonts, path
// nodes, matrices and boxes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "drawing_reading.h"
#include "host/export_geometry.h"
#include "host/style_records.h"

namespace host::reading {

// Escapes one key as a JSON Pointer token by turning "~" into "~0" and "/" into "~1". Each
// character is handled once, so the "~" produced for a "/" is never escaped a second time: "a/b~c"
// becomes "a~1b~0c".
void AppendPointerToken(std::string& out, std::string_view key) {
    for (const char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
}

// Rebuilds the pointer into a caller's buffer, so a reused string keeps its capacity. The empty
// path gives the empty string, which points at the whole document.
void JsonPath::Into(std::string& out) const {
    out.clear();
    char digits[24];
    for (const Segment& s : segments_) {
        out += '/';
        // A segment whose index is 0 is a member key. Any other index holds the array position
        // plus one, so position 0 is written as "0".
        if (s.index == 0) {
            AppendPointerToken(out, s.key);
        } else {
            // The 24-byte buffer holds any 64-bit count in decimal, so to_chars cannot run out of
            // room here.
            const auto end = std::to_chars(digits, digits + sizeof digits, s.index - 1).ptr;
            out.append(digits, end);
        }
    }
}

std::string JsonPath::Pointer() const {
    std::string out;
    Into(out);
    return out;
}

// Each failure throws a Failure that carries a JSON Pointer to the value at fault, built from the
// path at the moment of the throw. Callers push a segment before failing when the error belongs to
// a member.
void DrawingReader::Fail(std::string message) const {
    throw Failure{path_.Pointer(), std::move(message)};
}

// Used when the place was recorded earlier, for instance before the cursor moved on.
void DrawingReader::FailAt(const std::string& where, std::string message) const {
    throw Failure{where, std::move(message)};
}

// Points the error at a member that has not been pushed. With path "/objects/2" and key "a/b" the
// place is "/objects/2/a~1b".
void DrawingReader::FailMember(std::string_view key, std::string message) const {
    std::string where = path_.Pointer() + "/";
    AppendPointerToken(where, key);
    throw Failure{std::move(where), std::move(message)};
}

// Only peeks, so the value is left unread for the caller to take.
void DrawingReader::ExpectKind(JsonKind kind) {
    const JsonKind found = json_.Peek();
    if (found != kind) Fail(std::string("expected ") + JsonKindName(kind) + ", found " + JsonKindName(found));
}

// Bit i of seen and of required stands for names[i], the same order Members uses. With names {"x",
// "y", "width", "height"} and required 0xF, a missing "width" (bit 2) fails with that name. The
// first required name missing is the one reported.
void DrawingReader::Require(uint32_t seen, uint32_t required, Names names) const {
    size_t index = 0;
    for (const std::string_view name : names) {
        // Only the first 32 names can have a bit, since the masks are 32-bit.
        const uint32_t bit = 1u << index++;
        if ((required & bit) != 0 && (seen & bit) == 0) Fail("missing member \"" + std::string(name) + "\"");
    }
}

// Finds the object's "kind" wherever it stands and returns it with the seen mask that Members
// should continue from.
DrawingReader::Kinded DrawingReader::BeginKinded() {
    ExpectKind(JsonKind::kObject);
    json_.BeginObject();
    const JsonCursor::Mark start = json_.Here();
    std::string_view key;
    bool first = true;
    while (json_.NextMember(key)) {
        // Members before "kind" are skimmed over unread, since how to read them depends on the
        // kind.
        if (key == "kind") {
            path_.Push("kind");
            // Bit 0 marks "kind" as seen. When "kind" is the first member, the cursor simply
            // continues after it.
            Kinded kinded{std::string(String()), 1u};
            path_.Pop();
            // A kind after other members: they are read from the start.
            if (!first) {
                // Rewinds to just after the opening brace. Members then meets "kind" again and
                // skips it, which is why every kind's names list has "kind" at position 0.
                json_.Resume(start);
                kinded.seen = 0;
            }
            return kinded;
        }
        first = false;
        json_.Skim();
    }
    Fail("missing member \"kind\"");
}

std::string_view DrawingReader::String() {
    ExpectKind(JsonKind::kString);
    return json_.String();
}

bool DrawingReader::Boolean() {
    ExpectKind(JsonKind::kBoolean);
    return json_.Boolean();
}

// Text the host hands over is 8-bit ISO-8859-1, the encoding of the
// document the module writes; the file's UTF-8 is converted to it.
std::string DrawingReader::HostText() {
    // Bytes below 0x80 are copied as they are. The two-byte sequences led by 0xC2 or 0xC3 cover
    // U+0080 to U+00FF, the rest of ISO-8859-1. Any other lead byte fails.
    const std::string_view utf8 = String();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == 0) Fail("the text holds a NUL character");
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // Keeps the lead's low two bits as bits 6 and 7 of the result. "é" is C3 A9, which
            // gives (3 << 6) | 0x29 = 0xE9. The ++i consumes the continuation byte. A lead byte at
            // the very end falls through to the failure.
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            Fail("the text holds a character outside ISO-8859-1");
        }
    }
    return out;
}

// The text's characters as the host's 16-bit codes (UTF-16: a character
// beyond U+FFFF is a surrogate pair); the cursor has checked the UTF-8.
std::u16string DrawingReader::TextCodes() {
    const std::string_view utf8 = String();
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The number of continuation bytes follows from the lead: F0 and above take 3, E0 and
        // above take 2, any other byte from 0x80 up takes 1.
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        // Fails a sequence that would run past the end of the string.
        if (i + static_cast<size_t>(extra) >= utf8.size()) Fail("the text holds a broken character");
        // Masks the lead to its payload bits, 0x1F, 0x0F or 0x07. For "€" (E2 82 AC): 2, then
        // 0x82, then 0x20AC.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        // Splits into a surrogate pair. For U+1F600, 0xF600 >> 10 = 0x3D gives D83D, and 0xF600 &
        // 0x3FF = 0x200 gives DE00.
        if (code >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += 1 + static_cast<size_t>(extra);
    }
    return out;
}

// A length or coordinate in the file's unit, as host units.
int32_t DrawingReader::Length() {
    ExpectKind(JsonKind::kNumber);
    // scale_ converts the file's unit to host units. A value of 1.25 with a scale of 10 becomes
    // 12.5.
    const double host = json_.Number().value * scale_;
    // The bound sits one below the int32 maximum, so adding 0.5 while rounding still fits. The
    // isfinite test rejects an infinite or NaN product.
    if (!std::isfinite(host) || std::fabs(host) > std::numeric_limits<int32_t>::max() - 1) {
        Fail("number out of range for the host's coordinates");
    }
    // Rounds half away from zero: 12.5 gives 13 and -2.5 gives -3. A value of -0.4 becomes 0.
    return static_cast<int32_t>(host > 0 ? host + 0.5 : host - 0.5);
}

// A length that may not be negative.
int32_t DrawingReader::Size() {
    const int32_t v = Length();
    // Tested after rounding, so a small negative such as -0.4 host units passes as 0.
    if (v < 0) Fail("the size must not be negative");
    return v;
}

// Accepts only numbers the cursor marks as whole, and checks them against an inclusive range. Both
// error messages name the bounds so the file can be corrected.
int64_t DrawingReader::Integer(int64_t low, int64_t high) {
    const JsonKind kind = json_.Peek();
    if (kind != JsonKind::kNumber) Fail(std::string("expected a whole number, found ") + JsonKindName(kind));
    const JsonNumber n = json_.Number();
    if (!n.whole) Fail("expected a whole number, found a number");
    if (n.integer < low || n.integer > high) {
        Fail("expected a number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return n.integer;
}

namespace {
// Uses default stream formatting, so a bound of 1e6 appears in messages as "1e+06".
std::string FormatNumber(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}
}  // namespace

double DrawingReader::Number(double low, double high) {
    ExpectKind(JsonKind::kNumber);
    const double v = json_.Number().value;
    // The range is inclusive. Written as a negated conjunction, the test also rejects NaN.
    if (!(v >= low && v <= high)) Fail("expected a number from " + FormatNumber(low) + " to " + FormatNumber(high));
    return v;
}

// Returns the matched name's position in the list: {"butt", "round", "square"} maps "round" to 1.
// Callers store that position as the host's code, so the order of a list must not change.
int16_t DrawingReader::Keyword(std::initializer_list<const char*> names) {
    const std::string_view text = String();
    int16_t index = 0;
    std::string list;
    for (const char* name : names) {
        if (text == name) return index;
        // Collects the allowed names, comma-separated, for the error message.
        list += (index == 0 ? "" : ", ") + std::string(name);
        ++index;
    }
    Fail("unknown value \"" + std::string(text) + "\" (" + list + ")");
}

// Takes 64-bit edges so that sums computed by callers can be range-checked before narrowing to the
// host's 32-bit rectangle.
svgf::HostRect DrawingReader::Box(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
    for (const int64_t v : {left, top, right, bottom}) {
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            Fail("the shape reaches beyond the host's coordinates");
        }
    }
    return svgf::HostRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                          static_cast<int32_t>(bottom)};
}

// x and y (the lower-left corner), width and height, by their place in that order.
void DrawingReader::AreaValue(size_t which, Area& area) {
    switch (which) {
        case 0:
            area.x = Length();
            break;
        case 1:
            area.y = Length();
            break;
        case 2:
            area.width = Size();
            break;
        default:
            area.height = Size();
            break;
    }
}

svgf::HostRect DrawingReader::AreaBox(const Area& a) const {
    // The file's y is the lower-left corner, so the host's top is y + height and its bottom is y.
    // x=10, y=20, width=30, height=40 gives {10, 60, 40, 20}.
    return Box(a.x, int64_t{a.y} + a.height, int64_t{a.x} + a.width, a.y);
}

// {"x", "y", "width", "height"}, all required.
svgf::HostRect DrawingReader::AreaObject() {
    ExpectKind(JsonKind::kObject);
    json_.BeginObject();
    Area area;
    const Names names = {"x", "y", "width", "height"};
    const uint32_t seen = Members(names, 0, [&](size_t m, uint32_t) { AreaValue(m, area); });
    // 0xF requires all four members.
    Require(seen, 0xF, names);
    return AreaBox(area);
}

// Reads the page box. Width and height are required; x and y default to 0.
svgf::HostRect DrawingReader::ReadPage() {
    ExpectKind(JsonKind::kObject);
    json_.BeginObject();
    int32_t v[4] = {0, 0, 0, 0};
    const Names names = {"width", "height", "x", "y"};
    // The names are ordered to match v, so the member's index is its slot.
    const uint32_t seen = Members(names, 0, [&](size_t m, uint32_t) { v[m] = Length(); });
    // 0x3 makes "width" and "height" required.
    Require(seen, 0x3, names);
    const auto [width, height, x, y] = v;
    // The names are pushed so a failure points at the member that is at fault.
    path_.Push(names.begin()[0]);
    if (width <= 0) Fail("the page width must be above 0");
    path_.Pop();
    path_.Push(names.begin()[1]);
    if (height <= 0) Fail("the page height must be above 0");
    path_.Pop();
    // x, y, width and height each fit int32, and the sizes are positive, so only the upper edges
    // can overflow. Summing in 64 bits catches that.
    const int64_t right = int64_t{x} + width;
    const int64_t top = int64_t{y} + height;
    if (right > std::numeric_limits<int32_t>::max() || top > std::numeric_limits<int32_t>::max()) {
        Fail("the page reaches beyond the host's coordinates");
    }
    return svgf::HostRect{x, static_cast<int32_t>(top), static_cast<int32_t>(right), y};
}

svgf::HostPoint DrawingReader::Point() {
    static const char kExpected[] = "expected a point [x, y]";
    if (json_.Peek() != JsonKind::kArray) Fail(kExpected);
    svgf::HostPoint p{};
    // Any count other than two elements fails with the same message.
    if (Elements(2, kExpected, [&](size_t i) { (i == 0 ? p.x : p.y) = Length(); }) != 2) Fail(kExpected);
    return p;
}

// "#RRGGBB", {"rgb": [r, g, b]} or {"hsb": [h, s, b]}.
svgf::ColorRecord DrawingReader::Colour() {
    static const char kExpected[] =
        "expected a colour: \"#RRGGBB\", {\"rgb\": [r, g, b]} or {\"hsb\": [h, s, b]}";
    const JsonKind kind = json_.Peek();
    if (kind == JsonKind::kString) {
        const std::string_view text = json_.String();
        // Requires exactly "#" and six hex digits, so the from_chars call below parses all six.
        // "#FF8000" gives 0xFF8000, which is (255, 128, 0).
        if (text.size() != 7 || text[0] != '#' ||
            text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string_view::npos) {
            Fail("expected a colour \"#RRGGBB\"");
        }
        uint32_t rgb = 0;
        std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
        return RgbColour(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
    }
    if (kind != JsonKind::kObject) Fail(kExpected);
    json_.BeginObject();
    std::string_view key;
    // The object must have exactly one member, "rgb" or "hsb". Any other key fails.
    if (!json_.NextMember(key) || (key != "rgb" && key != "hsb")) Fail(kExpected);
    const bool rgb = key == "rgb";
    path_.Push(rgb ? "rgb" : "hsb");
    static const char kThree[] = "expected three numbers";
    if (json_.Peek() != JsonKind::kArray) Fail(kThree);
    int64_t c[3] = {0, 0, 0};
    // An HSB hue ranges from 0 to 359. Every other channel, and every RGB channel, ranges from 0
    // to 255, so the narrowing casts below keep the value.
    if (Elements(3, kThree, [&](size_t i) { c[i] = Integer(0, !rgb && i == 0 ? 359 : 255); }) != 3) Fail(kThree);
    path_.Pop();
    // A second member after the colour array fails.
    if (json_.NextMember(key)) Fail(kExpected);
    return rgb ? RgbColour(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]))
               : HsbColour(uint16_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
}

// ["M", x, y], ["L", x, y], ["C", x1, y1, x2, y2, x, y] and ["Z"].
void DrawingReader::ReadNodes(DrawingObject& out) {
    // Appends one node type per point to out, so nodeTypes and points stay parallel. A "C" adds
    // two control points and a curve end.
    ExpectKind(JsonKind::kArray);
    json_.BeginArray();
    size_t i = 0;
    // Pushes the node's position in the array. Its inner elements are then addressed one level
    // deeper.
    path_.PushIndex(0);
    for (; json_.NextElement(); ++i) {
        path_.SetIndex(i);
        if (json_.Peek() != JsonKind::kArray) Fail("expected a node such as [\"M\", x, y]");
        json_.BeginArray();
        if (!json_.NextElement() || json_.Peek() != JsonKind::kString) Fail("expected a node such as [\"M\", x, y]");
        const std::string_view text = json_.String();
        const char command = text.size() == 1 ? text[0] : '?';
        // Every path must start with "M". This also guarantees that nodeTypes is not empty when a
        // "Z" is met.
        if (i == 0 && command != 'M') Fail("a path begins with \"M\"");
        size_t count = 0;
        switch (command) {
            case 'M':
                count = 1;
                out.nodeTypes.push_back(svgf::node::kMove);
                break;
            case 'L':
                count = 1;
                out.nodeTypes.push_back(svgf::node::kLine);
                break;
            case 'C':
                count = 3;
                out.nodeTypes.insert(out.nodeTypes.end(),
                                     {svgf::node::kControl, svgf::node::kControl, svgf::node::kCurveEnd});
                break;
            case 'Z':
                // "Z" adds no node. It marks the previous node as closing its subpath.
                out.nodeTypes.back() |= svgf::node::kClose;
                break;
            default:
                Fail("unknown node \"" + std::string(text) + "\" (M, L, C or Z)");
        }
        auto wrongCount = [&] {
            Fail(command == 'Z' ? std::string("\"Z\" takes no numbers")
                                : "\"" + std::string(1, command) + "\" takes " + std::to_string(count * 2) +
                                      " numbers");
        };
        size_t numbers = 0;
        int32_t x = 0;
        path_.PushIndex(0);
        while (json_.NextElement()) {
            // A surplus number pops the inner index first, so the error points at the node rather
            // than at the extra element.
            if (numbers == count * 2) {
                path_.Pop();
                wrongCount();
            }
            // Element 0 of a node is the command letter, so the first number sits at element 1.
            path_.SetIndex(numbers + 1);
            const int32_t v = Length();
            // Even numbers hold an x until the following y completes the point.
            if (numbers++ % 2 == 0) {
                x = v;
            } else {
                out.points.push_back({x, v});
            }
        }
        path_.Pop();
        if (numbers != count * 2) wrongCount();
        // Limits the total points to 65535 over the whole path. Popping the node index points the
        // error at the node array.
        if (out.points.size() > 65535) {
            path_.Pop();
            Fail("more than 65535 nodes");
        }
    }
    path_.Pop();
    // An empty array reaches here with i = 0 and fails.
    if (i == 0) Fail("a path needs at least one node");
}

void DrawingReader::ReadPoints(DrawingObject& out) {
    ExpectKind(JsonKind::kArray);
    // Elements stops past 65535 points with the given message.
    Elements(65535, "more than 65535 nodes", [&](size_t) { out.points.push_back(Point()); });
    if (out.points.empty()) Fail("a polygon needs at least one point");
    // The polygon's box is derived from all its points.
    out.box = BoundingBox(out.points.data(), static_cast<int32_t>(out.points.size()));
}

void DrawingReader::ReadClipShape(DrawingObject& out) {
    // The members shift by one because "kind" is at position 0. AreaValue therefore receives m -
    // 1.
    const Kinded k = BeginKinded();
    if (k.kind == "rectangle") {
        const Names names = {"kind", "x", "y", "width", "height"};
        Area area;
        const uint32_t seen = Members(names, k.seen, [&](size_t m, uint32_t) {
            if (m == 0) {
                json_.Skip();
            } else {
                AreaValue(m - 1, area);
            }
        });
        // 0x1E requires x, y, width and height: bits 1 to 4.
        Require(seen, 0x1E, names);
        out.clipKind = 3;
        out.clipRect = AreaBox(area);
    } else if (k.kind == "path") {
        const Names names = {"kind", "nodes"};
        const uint32_t seen = Members(names, k.seen, [&](size_t m, uint32_t) {
            if (m == 0) {
                json_.Skip();
            } else {
                // The clip path's nodes are appended to the same nodeTypes and points that a path
                // object uses.
                ReadNodes(out);
            }
        });
        Require(seen, 0x2, names);
        out.clipKind = 4;
    } else {
        path_.Push("kind");
        Fail("unknown clip shape \"" + k.kind + "\" (rectangle or path)");
    }
}

// [m0, m1, m2, m3, m4, m5]: x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5,
// the translations m2 and m5 in the file's unit.
svgf::HostMatrix DrawingReader::Matrix() {
    static const char kExpected[] = "expected six numbers [m0, m1, m2, m3, m4, m5]";
    if (json_.Peek() != JsonKind::kArray) Fail(kExpected);
    svgf::HostMatrix m{};
    const size_t count =
        Elements(6, kExpected, [&](size_t i) { m.m[i] = i == 2 || i == 5 ? Length() : Number(-1e6, 1e6); });
    if (count != 6) Fail(kExpected);
    return m;
}

// A group's link: {"url", "area"}.
LinkTarget DrawingReader::ReadLink() {
    ExpectKind(JsonKind::kObject);
    json_.BeginObject();
    LinkTarget out;
    const Names names = {"url", "area"};
    const uint32_t seen = Members(names, 0, [&](size_t m, uint32_t) {
        if (m == 0) {
            out.url = HostText();
        } else {
            out.area = AreaObject();
        }
    });
    // Only "url" is required. "area" is optional.
    Require(seen, 0x1, names);
    return out;
}

// depth is passed on to a pattern so that nested tiles can be limited.
FillStyle DrawingReader::ReadFill(int depth) {
    const Kinded k = BeginKinded();
    FillStyle out;
    auto skipKind = [this] { json_.Skip(); };
    if (k.kind == "none") {
        // A "none" fill allows no member but "kind", and keeps the FillStyle defaults.
        Members({"kind"}, k.seen, [&](size_t, uint32_t) { skipKind(); });
    } else if (k.kind == "uniform") {
        const Names names = {"kind", "colour"};
        const uint32_t seen = Members(names, k.seen, [&](size_t m, uint32_t) {
            if (m == 0) {
                skipKind();
            } else {
                out.colour = Colour();
            }
        });
        Require(seen, 0x2, names);
        out.kind = svgf::kFillUniform;
    } else if (k.kind == "linear" || k.kind == "radial") {
        out.kind = svgf::kFillFountain;
        // false selects colour stops rather than transparency levels.
        out.fountain = ReadFountain(k.seen, k.kind == "radial", false);
    } else if (k.kind == "pattern") {
        out.kind = svgf::kFillPatternFirst;
        out.pattern = ReadPattern(k.seen, depth);
    } else {
        path_.Push("kind");
        Fail("unknown fill \"" + k.kind + "\" (none, uniform, linear, radial or pattern)");
    }
    return out;
}

// A fountain's geometry, blend and stops. Colour stops carry a colour,
// transparency stops a level in percent (0 opaque, 100 clear).
FountainStyle DrawingReader::ReadFountain(uint32_t seen, bool radial, bool levels) {
    FountainStyle out;
    // 1 marks a linear fountain and 2 a radial one. A transparency copies this value.
    out.subKind = radial ? 2 : 1;
    const Names names = {"kind", "angle", "pad", "centre", "blend", "mid", "stops"};
    // Continues from the caller's seen mask, so a "kind" already read counts and is not read
    // twice.
    seen = Members(names, seen, [&](size_t m, uint32_t) {
        switch (m) {
            case 0:
                json_.Skip();
                break;
            case 1:
                // Degrees are converted to the host's angle units and rounded to the nearest unit.
                out.angle = static_cast<int32_t>(std::lround(Number(-360, 360) * svgf::svc::kAngleUnitsPerDegree));
                break;
            case 2:
                out.edgePad = static_cast<int16_t>(Integer(0, 49));
                break;
            case 3: {
                static const char kExpected[] = "expected [x, y] in percent of the box";
                // The centre is a percentage offset within the box. A linear fountain fails on it.
                if (!radial) Fail("only a radial fountain has a centre");
                if (json_.Peek() != JsonKind::kArray) Fail(kExpected);
                int32_t c[2] = {0, 0};
                if (Elements(2, kExpected, [&](size_t i) { c[i] = static_cast<int32_t>(Integer(-100, 100)); }) != 2)
                    Fail(kExpected);
                out.centreX = c[0];
                out.centreY = c[1];
                break;
            }
            case 4:
                // The blend is stored as the keyword's position: two-colour 0, hue-down 1, hue-up
                // 2, custom 3.
                out.blend = static_cast<uint16_t>(Keyword({"two-colour", "hue-down", "hue-up", "custom"}));
                break;
            case 5:
                out.midPoint = static_cast<uint16_t>(Integer(1, 99));
                break;
            default: {
                // Built once, on the first call, from the host's stop limit.
                static const std::string range =
                    "expected 2 to " + std::to_string(svgf::kFountainMaxStops) + " stops";
                ExpectKind(JsonKind::kArray);
                // More stops than the limit fail with this message. Fewer than two fail after the
                // loop.
                Elements(svgf::kFountainMaxStops, range.c_str(), [&](size_t) {
                    ExpectKind(JsonKind::kObject);
                    json_.BeginObject();
                    const char* amount = levels ? "level" : "colour";
                    const Names stopNames = {amount, "at"};
                    svgf::HostFountainStop stop{};
                    const uint32_t stopSeen = Members(stopNames, 0, [&](size_t s, uint32_t) {
                        if (s == 1) {
                            stop.position = static_cast<uint16_t>(Integer(0, 100));
                        } else if (levels) {
                            // The level goes into channel 4, scaled from percent to 0 to 255. A
                            // level of 40 gives 102.
                            stop.colour.channels[4] = static_cast<uint8_t>(std::lround(Number(0, 100) * 2.55));
                        } else {
                            stop.colour = Colour();
                        }
                    });
                    Require(stopSeen, 0x3, stopNames);
                    out.stops.push_back(stop);
                });
                if (out.stops.size() < 2) Fail(range);
                break;
            }
        }
    });
    // Only "stops" (bit 6) is required.
    Require(seen, 1u << 6, names);
    return out;
}

// A pattern's tile: its size and the objects drawn in it, kept with the
// drawing's tiles, or, for a sink that keeps no objects, where they stand.
PatternStyle DrawingReader::ReadPattern(uint32_t seen, int depth) {
    PatternStyle out;
    // The pointer is taken before the members are read, while the path still names the pattern
    // itself.
    const std::string where = path_.Pointer();
    CheckDepth(depth, where);
    std::vector<DrawingObject> tile;
    TileMark mark;
    const Names names = {"kind", "width", "height", "objects"};
    seen = Members(names, seen, [&](size_t m, uint32_t) {
        switch (m) {
            case 0:
                json_.Skip();
                break;
            case 1:
                out.width = Size();
                break;
            case 2:
                out.height = Size();
                break;
            default: {
                // The module asks for the tile's objects while it writes the
                // pattern, in the middle of the walk. They are kept as a
                // tree; or only where they stand, read now to check them and
                // again each time they are drawn, so that no tile is held.
                CheckingSink checking;
                TreeSink tileSink(tile);
                // Records the cursor, the path and the depth so that the objects can be read again
                // from this point each time the tile is drawn.
                if (marksTiles_) mark = TileMark{json_.Here(), path_, depth + 1};
                DrawingSink* const walk = sink_;
                // Swaps the sink so that the objects go to the tile or are only checked, not into
                // the enclosing drawing. The outer sink is put back afterwards.
                sink_ = marksTiles_ ? static_cast<DrawingSink*>(&checking) : &tileSink;
                ReadObjects(depth + 1);
                sink_ = walk;
                break;
            }
        }
    });
    // 0x6 requires width and height. "objects" is optional, which leaves the tile empty.
    Require(seen, 0x6, names);
    if (out.width == 0 || out.height == 0) Fail("a pattern tile needs a size above 0");
    if (marksTiles_) {
        tileMarks_.push_back(std::move(mark));
        // The tile number is the list size after the push, so tiles count from 1: the first gets
        // 1.
        out.tile = static_cast<uint32_t>(tileMarks_.size());
    } else {
        drawing_.tiles.push_back(std::move(tile));
        // Numbered from 1 in the same way as the marks.
        out.tile = static_cast<uint32_t>(drawing_.tiles.size());
    }
    return out;
}

OutlineStyle DrawingReader::ReadOutline() {
    const Kinded k = BeginKinded();
    OutlineStyle out;
    if (k.kind == "none") {
        // The "none" form allows only "kind" and returns the default style.
        Members({"kind"}, k.seen, [&](size_t, uint32_t) { json_.Skip(); });
        return out;
    }
    if (k.kind != "solid") {
        path_.Push("kind");
        Fail("unknown outline \"" + k.kind + "\" (none or solid)");
    }
    // Solid is the default. A "dashes" member switches the outline to dashed.
    out.kind = svgf::kOutlineSolid;
    const Names names = {"kind", "colour", "width", "cap", "join", "dashes"};
    const uint32_t seen = Members(names, k.seen, [&](size_t m, uint32_t) {
        switch (m) {
            case 0:
                json_.Skip();
                break;
            case 1:
                out.colour = Colour();
                break;
            case 2:
                out.width = Size();
                break;
            case 3:
                out.cap = Keyword({"butt", "round", "square"});
                break;
            case 4:
                out.join = Keyword({"miter", "round", "bevel"});
                break;
            default: {
                static const char kRange[] = "expected 1 to 17 dash lengths";
                ExpectKind(JsonKind::kArray);
                // The host's outline record holds 17 entries.
                Elements(17, kRange, [&](size_t) { out.dashes.push_back(static_cast<int16_t>(Integer(0, 32767))); });
                if (out.dashes.empty()) Fail(kRange);
                out.kind = svgf::kOutlineDashed;
                break;
            }
        }
    });
    // 0x6 requires colour and width. Cap, join and dashes are optional.
    Require(seen, 0x6, names);
    return out;
}

TransparencyStyle DrawingReader::ReadTransparency(int depth) {
    const Kinded k = BeginKinded();
    TransparencyStyle out;
    if (k.kind == "uniform") {
        const Names names = {"kind", "level"};
        const uint32_t seen = Members(names, k.seen, [&](size_t m, uint32_t) {
            if (m == 0) {
                json_.Skip();
            } else {
                // A uniform level sets start and end alike, from 0 to 100.
                out.start = out.end = Number(0, 100);
            }
        });
        Require(seen, 0x2, names);
        out.kind = svgf::kTransparencyUniform;
    } else if (k.kind == "coded") {
        // A transparency given by the host's own numbers, for the kinds the
        // description has no name for.
        const Names names = {"kind", "code", "subkind", "start", "end"};
        const uint32_t seen = Members(names, k.seen, [&](size_t m, uint32_t) {
            switch (m) {
                case 0:
                    json_.Skip();
                    break;
                case 1:
                    // The host's own kind number is taken without checking it against the named
                    // kinds.
                    out.kind = static_cast<uint16_t>(Integer(0, 65535));
                    break;
                case 2:
                    out.subKind = static_cast<uint16_t>(Integer(0, 65535));
                    break;
                case 3:
                    out.start = Number(0, 100);
                    break;
                default:
                    out.end = Number(0, 100);
                    break;
            }
        });
        // Only "code" (bit 1) is required. subkind, start and end keep their defaults.
        Require(seen, 0x2, names);
    } else if (k.kind == "linear" || k.kind == "radial") {
        out.kind = svgf::kFillFountain;
        out.fountain = ReadFountain(k.seen, k.kind == "radial", true);
        // The host reads the subkind from the transparency as well as from its fountain, so the
        // two are kept equal.
        out.subKind = out.fountain.subKind;
    } else if (k.kind == "pattern") {
        out.kind = svgf::kFillPatternFirst;
        out.pattern = ReadPattern(k.seen, depth);
        // The tile's lightness over the whole range, clear to opaque: the
        // levels a mask shows (any other range is the host's to draw).
        out.start = 0;
        out.end = 100;
    } else {
        path_.Push("kind");
        Fail("unknown transparency \"" + k.kind + "\" (uniform, linear, radial, pattern or coded)");
    }
    return out;
}

// family, size; optionally weight, italic, rotation (degrees,
// counter-clockwise) and capitals ("small" or "all").
TextFont DrawingReader::ReadFont() {
    ExpectKind(JsonKind::kObject);
    json_.BeginObject();
    TextFont out;
    const Names names = {"family", "size", "weight", "italic", "rotation", "capitals"};
    const uint32_t seen = Members(names, 0, [&](size_t m, uint32_t) {
        switch (m) {
            case 0:
                // As the font library names families: UTF-8, any script.
                out.family = std::string(String());
                // The family is kept as UTF-8, not converted with HostText. Empty names and NUL
                // bytes are rejected.
                if (out.family.empty()) Fail("the family name is empty");
                if (out.family.find('\0') != std::string::npos) Fail("the text holds a NUL character");
                break;
            case 1:
                out.size = Size();
                if (out.size == 0) Fail("the size must be above 0");
                break;
            case 2:
                out.weight = static_cast<int32_t>(Integer(100, 900));
                // The weight is limited to the nine steps 100, 200 and so on up to 900. A value
                // such as 450 fails.
                if (out.weight % 100 != 0) Fail("expected 100, 200, ... or 900");
                break;
            case 3:
                out.italic = Boolean();
                break;
            case 4:
                // Degrees are converted to the host's rotation units and rounded.
                out.rotation = static_cast<int32_t>(
                    std::lround(Number(-360, 360) * svgf::svc::kFontRotationUnitsPerDegree));
                break;
            default:
                // "small" is position 0. Any other accepted keyword means all capitals.
                out.capitals = Keyword({"small", "all"}) == 0 ? kSmallCapitals : kAllCapitals;
                break;
        }
    });
    // 0x3 requires family and size. The other four members are optional.
    Require(seen, 0x3, names);
    return out;
}

}  // namespace host::reading

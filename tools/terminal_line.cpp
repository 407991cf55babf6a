// Display cells of UTF-8 text, and a line cut to a terminal's width.
#include "terminal_line.h"

#include <sys/ioctl.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tools {
namespace {

struct Range {
    uint32_t first, last;
};

// Characters that take no cell of their own: combining marks, variation
// selectors and the zero-width characters.
constexpr Range kZeroWidth[] = {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
                                {0x064B, 0x065F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
                                {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF}};

// Wide characters (East Asian Wide and Fullwidth), two cells each.
constexpr Range kWide[] = {{0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},
                           {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
                           {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
                           {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
                           {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};

template <size_t N>
bool Among(uint32_t code, const Range (&ranges)[N]) {
    for (const Range& range : ranges) {
        if (code >= range.first && code <= range.last) return true;
    }
    return false;
}

size_t CellsOf(uint32_t code) {
    if (Among(code, kZeroWidth)) return 0;
    return Among(code, kWide) ? 2 : 1;
}

// The character at the start of `text`: its code and its length in bytes,
// or length 0 for a byte that begins no well-formed character.
struct Character {
    uint32_t code = 0;
    size_t length = 0;
};

Character CharacterAt(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() < length) return {};
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and codes past U+10FFFF are no characters.
    const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
    return {code, length};
}

// `text` as a terminal may be given it: a control character or a byte that
// is no UTF-8 becomes "?", each of its cells counted.
struct Shown {
    std::string text;
    std::vector<size_t> starts;  // where each character begins in `text`
    std::vector<size_t> cells;   // and the cells it takes
    size_t total = 0;
};

Shown Show(std::string_view text) {
    Shown shown;
    for (size_t at = 0; at < text.size();) {
        const Character c = CharacterAt(text.substr(at));
        shown.starts.push_back(shown.text.size());
        if (c.length == 0 || c.code < 0x20 || (c.code >= 0x7F && c.code < 0xA0)) {
            shown.text += '?';
            shown.cells.push_back(1);
            at += c.length == 0 ? 1 : c.length;
        } else {
            shown.text.append(text.substr(at, c.length));
            shown.cells.push_back(CellsOf(c.code));
            at += c.length;
        }
        shown.total += shown.cells.back();
    }
    return shown;
}

// The first characters of `shown` that take at most `cells` cells.
std::string Head(const Shown& shown, size_t cells) {
    size_t used = 0, count = 0;
    while (count < shown.cells.size() && used + shown.cells[count] <= cells) used += shown.cells[count++];
    return shown.text.substr(0, count < shown.starts.size() ? shown.starts[count] : shown.text.size());
}

// The last characters of `shown` that take at most `cells` cells.
std::string Tail(const Shown& shown, size_t cells) {
    size_t used = 0, from = shown.cells.size();
    while (from > 0 && used + shown.cells[from - 1] <= cells) used += shown.cells[--from];
    return shown.text.substr(from < shown.starts.size() ? shown.starts[from] : shown.text.size());
}

// Three dots rather than one ellipsis character: any terminal shows them
// in three cells.
constexpr std::string_view kEllipsis = "...";
// The label stays only beside as much of the name's end as this: enough to
// know a file's own name by.
constexpr size_t kLeastNameCells = 12;

}  // namespace

size_t DisplayCells(std::string_view text) {
    return Show(text).total;
}

std::string FitLine(std::string_view label, std::string_view name, std::string_view counts, size_t columns) {
    // The last column stays free: a line that fills it wraps the cursor on
    // some terminals.
    const size_t room = columns > 0 ? columns - 1 : 0;
    const Shown l = Show(label), n = Show(name), c = Show(counts);
    const std::string labelText = l.text.empty() ? std::string() : l.text + " ";
    const size_t labelCells = l.text.empty() ? 0 : l.total + 1;
    const size_t around = 2 + c.total;  // ": COUNTS"
    const size_t dots = kEllipsis.size();
    // The name whole, else its end after "...": beside the label while
    // enough of it shows, else alone.
    for (const bool withLabel : {true, false}) {
        const size_t fixed = (withLabel ? labelCells : 0) + around;
        if (fixed > room) continue;
        const size_t budget = room - fixed;
        const std::string head = withLabel ? labelText : std::string();
        if (n.total <= budget) return head + n.text + ": " + c.text;
        if (budget >= dots + (withLabel ? kLeastNameCells : 1))
            return head + std::string(kEllipsis) + Tail(n, budget - dots) + ": " + c.text;
    }
    if (c.total <= room) return c.text;
    if (room < dots) return {};
    return Head(c, room - dots) + std::string(kEllipsis);
}

size_t TerminalColumns(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS")) {
        char* end = nullptr;
        const long value = std::strtol(columns, &end, 10);
        if (end != columns && *end == '\0' && value > 0) return static_cast<size_t>(value);
    }
    return 80;
}

}  // namespace tools

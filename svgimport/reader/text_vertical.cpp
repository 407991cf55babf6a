// The characters of vertical text and their orientation.
#include "text_vertical.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "reader_detail.h"

namespace SVG::detail {

namespace {

struct Range {
    char32_t first, last;
};

// East Asian Wide and Fullwidth blocks, in order.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF01, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x16FE0, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F200, 0x1F2FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// The value of a declaration `name: value` in a style attribute, the last
// one winning; empty where there is none.
std::string_view Declared(std::string_view style, std::string_view name) {
    std::string_view found;
    for (size_t at = style.find(name); at != std::string_view::npos; at = style.find(name, at + 1)) {
        if (at > 0 && (style[at - 1] == '-' || std::isalnum(static_cast<unsigned char>(style[at - 1])))) continue;
        std::string_view tail = style.substr(at + name.size());
        while (!tail.empty() && IsWhiteSpace(tail.front())) tail.remove_prefix(1);
        if (tail.empty() || tail.front() != ':') continue;
        tail.remove_prefix(1);
        found = tail.substr(0, tail.find(';'));
        if (found.empty()) found = " ";
    }
    return found;
}

int32_t Orientation(std::string_view value) {
    while (!value.empty() && IsWhiteSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsWhiteSpace(value.back())) value.remove_suffix(1);
    if (value == "auto") return kOrientationAuto;
    if (value.ends_with("deg")) value.remove_suffix(3);
    double angle = 0;
    if (value.empty() || ScanNumber(value, &angle) != value.size() || !std::isfinite(angle))
        return kOrientationNone;
    const long quarter = std::lround(std::fmod(angle, 360.0) / 90);
    return static_cast<int32_t>(((quarter % 4) + 4) % 4 * 90);
}

}  // namespace

bool UprightInVerticalText(char32_t c) {
    if (c < 0x1100) return false;
    const Range* at = std::upper_bound(std::begin(kWide), std::end(kWide), c,
                                       [](char32_t v, const Range& r) { return v < r.first; });
    return at != std::begin(kWide) && c <= (at - 1)->last;
}

int32_t DeclaredOrientation(const Attributes& attributes) {
    constexpr std::string_view kName = "glyph-orientation-vertical";
    int32_t out = kOrientationNone;
    if (const std::string_view* value = attributes.FindName(kName)) out = Orientation(*value);
    if (const std::string_view* style = attributes.FindName("style")) {
        const std::string_view value = Declared(*style, kName);
        if (!value.empty()) {
            const int32_t declared = Orientation(value);
            if (declared != kOrientationNone) out = declared;
        }
    }
    return out;
}

}  // namespace SVG::detail

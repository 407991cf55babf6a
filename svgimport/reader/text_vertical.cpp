// The characters of vertical text and their orientation.
#include "text_vertical.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace SVG::detail {

namespace {

// An inclusive span of code points. kWide's spans are sorted by first and never overlap, which the
// binary search below relies on.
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

}  // namespace

bool UprightInVerticalText(char32_t c) {
    if (c < 0x1100) return false;
    // upper_bound finds the first span starting after c, so only the span before it can hold c:
    // for 0x3042 it lands on {0x3400,…}, and {0x3041,0x33FF} holds it.
    const Range* at = std::upper_bound(std::begin(kWide), std::end(kWide), c,
                                       [](char32_t v, const Range& r) { return v < r.first; });
    return at != std::begin(kWide) && c <= (at - 1)->last;
}

int32_t QuarterTurns(std::optional<double> degrees) {
    if (!degrees || !std::isfinite(*degrees)) return kOrientationAuto;
    // fmod keeps the sign and lround rounds halves away from zero: -100 gives -1, then 3 after the
    // wrap, so 270. 45 gives 90.
    const long quarter = std::lround(std::fmod(*degrees, 360.0) / 90);
    return static_cast<int32_t>(((quarter % 4) + 4) % 4 * 90);
}

}  // namespace SVG::detail

// The characters that go with the one before them.
#include "svgimport/clusters.h"

#include <algorithm>
#include <iterator>

namespace SVG {
namespace {

// An inclusive range of code points. The table below is sorted by `first` and its ranges do not
// overlap, which the binary search in JoinTransparent relies on.
struct Range {
    char32_t first, last;
};

// Marks that joining passes over.
constexpr Range kTransparent[] = {{0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
                                  {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}};

}  // namespace

bool JoinTransparent(char32_t c) {
    // upper_bound finds the first range starting above c, so the range before it is the only one
    // that can hold c. For example, 0x0615 lands on {0x064B, 0x065F}, and the range before it,
    // {0x0610, 0x061A}, holds it.
    const Range* at = std::upper_bound(std::begin(kTransparent), std::end(kTransparent), c,
                                       [](char32_t v, const Range& r) { return v < r.first; });
    // A c below 0x0610 finds the first range, has no range before it, and gives false.
    return at != std::begin(kTransparent) && c <= (at - 1)->last;
}

bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 ||
           c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || JoinTransparent(c) ||
           (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

bool Inseparable(char32_t previous, char32_t c) {
    // Alef with madda, with hamza above, with hamza below, and plain alef. Only these join the lam
    // (0x0644) in its ligature.
    const bool alef = c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627;
    return IsCombiningMark(c) || (previous == 0x0644 && alef);
}

}  // namespace SVG

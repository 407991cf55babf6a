// The colour keywords' table and CSS 2's system colours, looked up by name.
#include "colour/colour_names.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/system_info.h"

namespace colour {
namespace {

// The rgb value is packed red-high, unlike the 0x00BBGGRR word that ColourByName returns.
struct NamedColour {
    std::string_view name;
    std::uint32_t rgb;  // 0xRRGGBB
};

// In order of their names (colour-names.txt keeps them so).
constexpr NamedColour kKeywords[] = {
#include "colour_keywords.inc"
};

// CSS 2's system colours (which SVG 1.1's colours include), each the
// desktop colour it names, in alphabetical order of their lower-case names.
struct SystemColourName {
    std::string_view name;
    int index;  // platform::SystemColour's
};

// The binary search in ColourByName needs this table kept in byte order of its lower-case names.
// Several names share an index: buttonface and threedface, buttonhighlight and threedhighlight,
// buttonshadow and threedshadow.
constexpr SystemColourName kSystemColours[] = {
    {"activeborder", 10},   {"activecaption", 2},    {"appworkspace", 12},
    {"background", 1},      {"buttonface", 15},      {"buttonhighlight", 20},
    {"buttonshadow", 16},   {"buttontext", 18},      {"captiontext", 9},
    {"graytext", 17},       {"highlight", 13},       {"highlighttext", 14},
    {"inactiveborder", 11}, {"inactivecaption", 3},  {"inactivecaptiontext", 19},
    {"infobackground", 24}, {"infotext", 23},        {"menu", 4},
    {"menutext", 7},        {"scrollbar", 0},        {"threeddarkshadow", 21},
    {"threedface", 15},     {"threedhighlight", 20}, {"threedlightshadow", 22},
    {"threedshadow", 16},   {"window", 5},           {"windowframe", 6},
    {"windowtext", 8},
};

// Folds only ASCII capitals; every other byte, including UTF-8 sequences, passes through
// unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::optional<std::uint32_t> ColourByName(std::string_view name) {
    const std::string key = Lower(name);
    const auto* end = std::end(kKeywords);
    // The lower_bound search is only correct while the included keyword list stays sorted by
    // lower-case name in byte order.
    const auto* hit = std::lower_bound(std::begin(kKeywords), end, key,
                                       [](const NamedColour& c, const std::string& k) { return c.name < k; });
    if (hit != end && hit->name == key) {
        // The channels are swapped into the platform's order: 0x112233 gives red 0x11, green 0x22
        // and blue 0x33, which return 0x332211.
        const std::uint32_t red = hit->rgb >> 16, green = (hit->rgb >> 8) & 0xFF, blue = hit->rgb & 0xFF;
        return red | green << 8 | blue << 16;
    }
    // System colours are searched only when no keyword matched, so a name in both tables resolves
    // as a keyword.
    const auto* systemEnd = std::end(kSystemColours);
    const auto* system =
        std::lower_bound(std::begin(kSystemColours), systemEnd, key,
                         [](const SystemColourName& c, const std::string& k) { return c.name < k; });
    if (system != systemEnd && system->name == key) return platform::SystemColour(system->index);
    return std::nullopt;
}

std::uint32_t ColourKeywordCount() {
    return static_cast<std::uint32_t>(std::size(kKeywords));
}

std::string_view ColourKeywordAt(std::uint32_t index) {
    // An index at or past the count gives an empty view rather than reading beyond the table.
    return index < ColourKeywordCount() ? kKeywords[index].name : std::string_view();
}

}  // namespace colour

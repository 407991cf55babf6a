// CSS colour values: the colour keywords and the "#", rgb(), rgba(),
// hsl() and hsla() forms, with their alpha.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace markup::style {

struct CSSColour {
    std::uint32_t word = 0;  // 0x00BBGGRR, the platform's colour word
    double alpha = 1.0;      // 0 transparent to 1 opaque
};

// A whole value text as one colour: a keyword, "transparent", "#RGB",
// "#RGBA", "#RRGGBB", "#RRGGBBAA", rgb()/rgba() with numbers or
// percentages separated by commas or blanks (the alpha after a fourth
// comma or a "/"), hsl()/hsla(), a system colour (the keywords and system
// colours are colour/colour_names.h's). Blanks around it are passed over;
// anything else (currentColor, an invalid form) is none.
std::optional<CSSColour> ParseCSSColour(std::string_view text);

}  // namespace markup::style

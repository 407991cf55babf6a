// The colour names of SVG 1.1 and CSS: the 147 colour keywords and CSS 2's
// 28 system colours (the desktop's colours: "ButtonFace", "Highlight").
// The CSS engine's colour values and the SVG import's colour attributes
// read this one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace colour {

// A keyword or a system colour, without regard to case, as 0x00BBGGRR (the
// platform's colour word); none for any other name.
std::optional<std::uint32_t> ColourByName(std::string_view name);

// The number of colour keywords, and the one at an index in name order
// (empty past the end).
std::uint32_t ColourKeywordCount();
std::string_view ColourKeywordAt(std::uint32_t index);

}  // namespace colour

// Whether a style element's or linked sheet's type names CSS.
#pragma once

#include <string_view>

namespace markup {

// "text/css", in any case, with or without parameters ("; charset=utf-8");
// an empty type stands for it.
bool NamesCss(std::string_view type);

}  // namespace markup

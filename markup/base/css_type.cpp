// Whether a type names CSS.
#include "markup/css_type.h"

#include <cctype>

namespace markup {

bool NamesCss(std::string_view type) {
    // Everything from the first ';' is dropped, so "text/css; charset=utf-8" becomes "text/css"
    // before trimming.
    type = type.substr(0, type.find(';'));
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!type.empty() && blank(type.front())) type.remove_prefix(1);
    while (!type.empty() && blank(type.back())) type.remove_suffix(1);
    constexpr std::string_view kCss = "text/css";
    // A blank type, or one holding only parameters such as "; x", counts as CSS.
    if (type.empty()) return true;
    if (type.size() != kCss.size()) return false;
    for (std::size_t i = 0; i < kCss.size(); ++i) {
        // Only the input is lowered, because kCss is already lowercase.
        if (std::tolower(static_cast<unsigned char>(type[i])) != kCss[i]) return false;
    }
    return true;
}

}  // namespace markup

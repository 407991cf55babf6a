/*
 * Gives each host layer an id that is a colon-free XML name and differs from every earlier layer
 * id and from the export's own numbered ids. IdFor replaces bytes that cannot stand in a name,
 * then appends the first free "_N" when needed, recording each id it returns in taken_.
 */
#include "layer_ids.h"

namespace svgf {
namespace {

// XML 1.0's name characters among the ISO-8859-1 bytes, the colon left out.
bool StartsName(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool InName(unsigned char c) {
    return StartsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7;
}

// True only for text longer than prefix that starts with it and continues in ASCII digits alone:
// "id" is false, "id12" true.
bool DigitsAfter(std::string_view text, std::string_view prefix) {
    if (text.size() <= prefix.size() || text.substr(0, prefix.size()) != prefix) return false;
    for (const char c : text.substr(prefix.size())) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool IsXmlName(std::string_view text) {
    if (text.empty() || !StartsName(static_cast<unsigned char>(text[0]))) return false;
    for (const char c : text) {
        if (!InName(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool IsNumberedId(std::string_view text) {
    return DigitsAfter(text, "id") || DigitsAfter(text, "FontID");
}

std::string LayerIds::IdFor(std::string_view name) {
    if (name.empty()) return {};
    std::string base;
    base.reserve(name.size() + 1);
    const auto first = static_cast<unsigned char>(name[0]);
    // A digit, "-" or "." may continue a name but not start one: "2D" becomes "_2D". Any other bad
    // first byte is itself made "_" below.
    if (InName(first) && !StartsName(first)) base += '_';
    for (const char c : name) base += InName(static_cast<unsigned char>(c)) ? c : '_';
    std::string id = base;
    if (IsNumberedId(id) || taken_.count(id) != 0) {
        // Many layers of one name go on from the last suffix given, not from 2.
        unsigned long& next = nextSuffix_.try_emplace(base, 2).first->second;
        // Example: "id3" gives "id3_2", and three layers "a" give "a", "a_2", "a_3"; a suffix that
        // a layer already holds by its own name is skipped.
        do {
            id = base + "_" + std::to_string(next++);
        } while (taken_.count(id) != 0);
    }
    taken_.insert(id);
    return id;
}

}  // namespace svgf

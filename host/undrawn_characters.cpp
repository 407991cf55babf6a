// The undrawn characters of an export's curves, gathered and told.
#include "host/undrawn_characters.h"

#include <cstdio>

namespace host {

// Returns the family's record, adding it when new: try_emplace offers the next index,
// families_.size(), and keeps it only for a name not yet in index_. The first family added gets 0
// and the second 1, so families_ keeps the order in which families were first named.
UndrawnCharacters::Family& UndrawnCharacters::Named(const std::string& family) {
    const auto [at, added] = index_.try_emplace(family, families_.size());
    if (added) families_.push_back({family, {}, false});
    return families_[at->second];
}

// Keeps at most kNamed distinct characters per family, in the order first seen, and skips a
// repeat. Any new character beyond that only sets `others`, which the warning reads as " and
// others".
void UndrawnCharacters::Note(Family& family, char32_t character) {
    if (family.named.find(character) != std::u32string::npos) return;
    if (family.named.size() < kNamed) {
        family.named.push_back(character);
    } else {
        family.others = true;
    }
}

void UndrawnCharacters::Add(const std::string& family, std::u32string_view characters) {
    if (characters.empty()) return;
    Family& f = Named(family);
    for (const char32_t c : characters) Note(f, c);
}

// Merges another list family by family, through the same Note limits, and ORs `others` so that a
// truncated list stays marked as truncated.
void UndrawnCharacters::Add(const UndrawnCharacters& other) {
    for (const Family& theirs : other.families_) {
        Family& mine = Named(theirs.name);
        for (const char32_t c : theirs.named) Note(mine, c);
        mine.others = mine.others || theirs.others;
    }
}

// Gives one warning per family for the first kNamedFamilies families, in the order they were
// added. All the remaining families are counted together in a single last warning.
void UndrawnCharacters::TellIn(WarningList& warnings) const {
    for (size_t k = 0; k < families_.size() && k < kNamedFamilies; ++k) {
        const Family& f = families_[k];
        std::string list;
        for (const char32_t c : f.named) {
            char code[16];
            // %04X pads to at least four hex digits: 0xE9 gives U+00E9 and 0x1F600 gives U+1F600.
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            list += (list.empty() ? "" : ", ") + std::string(code);
        }
        if (f.others) list += " and others";
        // "it" is used only for exactly one listed character with no others; any other case reads
        // "them".
        const bool one = f.named.size() == 1 && !f.others;
        warnings.push_back("no installed font draws " + list + " in \"" + f.name +
                           "\": the text's curves leave " + (one ? "it" : "them") + " out");
    }
    if (families_.size() > kNamedFamilies) {
        warnings.push_back("no installed font draws characters of texts in " +
                           std::to_string(families_.size() - kNamedFamilies) +
                           " other families: the texts' curves leave them out");
    }
}

}  // namespace host

// The attribute names of a start tag.
#include "markup/parser/tag_names.h"

namespace markup::detail {

bool TagNames::Spill(const Entry& entry) {
    const auto nameAt = [this](std::uint32_t place) { return NameAt(place); };
    spilled_.push_back(entry);
    // The place stored is the entry's index plus one; Insert returning 0 means the name was new
    // and now has this place.
    if (places_.Insert(NameOf(entry), static_cast<std::uint32_t>(spilled_.size()), nameAt) == 0) return true;
    spilled_.pop_back();  // the name has its place already
    return false;
}

bool TagNames::Add(std::uint32_t id, std::uint32_t at, std::uint32_t length) {
    const Entry added{id, at, length};
    // Until the first spill, up to kListed names sit in a small array and are checked one by one
    // by id, length and name; a duplicate returns false.
    if (places_.Count() == 0) {
        for (std::size_t i = 0; i < listed_; ++i) {
            const Entry& entry = entries_[i];
            if (entry.id == id && entry.length == length && NameOf(entry) == NameOf(added)) return false;
        }
        if (listed_ < kListed) {
            entries_[listed_++] = added;
            return true;
        }
        // When the array is full, its entries move into places_ before the new one, and from then
        // on places_ alone is searched.
        for (const Entry& entry : entries_) Spill(entry);
    }
    return Spill(added);
}

bool TagNames::Holds(std::string_view name) const {
    if (places_.Count() != 0)
        return places_.Find(name, [this](std::uint32_t place) { return NameAt(place); }) != 0;
    for (std::size_t i = 0; i < listed_; ++i) {
        if (NameOf(entries_[i]) == name) return true;
    }
    return false;
}

}  // namespace markup::detail

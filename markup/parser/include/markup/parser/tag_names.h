// The attributes a start tag has written, by id and by where their names
// lie in the tag's text (which they are read from, not copied), to find one
// written twice (XML 1.0, 3.1: an attribute once a tag) and the defaults a
// tag leaves out. Its memory is kept from tag to tag.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "markup/name_places.h"

namespace markup::detail {

class TagNames {
  public:
    // The names lie in `text`, which must outlive this.
    explicit TagNames(const std::string& text) : text_(text) {}
    // Hashed under a seed of its own (which must outlive this).
    TagNames(const std::string& text, const platform::HashSeed& seed) : text_(text), places_(seed) {}

    void Clear() {
        listed_ = 0;
        // A tag of many attributes lets its table go: the next is most
        // likely a tag of a few.
        if (places_.Count() != 0) {
            places_.Clear();
            std::vector<Entry>().swap(spilled_);
        }
    }
    // The name written at `at` of the text, of `length` bytes; false when
    // the tag holds the attribute already. Names are told apart by their
    // bytes: an id may be shared (0 for every name a full dictionary cannot
    // learn).
    bool Add(std::uint32_t id, std::uint32_t at, std::uint32_t length);
    bool Holds(std::string_view name) const;

    // The slots the table of a tag of many attributes looked at, and the
    // hash it files a name under.
    std::uint64_t Probes() const { return places_.Probes(); }
    std::uint32_t Hash(std::string_view name) const { return places_.Hash(name); }

  private:
    // A tag of a few attributes is searched through (ids first); one of
    // many, found by name in a table of places in its entries.
    static constexpr std::size_t kListed = 16;
    struct Entry {
        std::uint32_t id = 0;
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };
    std::string_view NameOf(const Entry& entry) const {
        return std::string_view(text_).substr(entry.at, entry.length);
    }
    // The name of a place of the table.
    std::string_view NameAt(std::uint32_t place) const { return NameOf(spilled_[place - 1]); }
    // Files an entry in the table; false when its name is there.
    bool Spill(const Entry& entry);

    const std::string& text_;
    std::array<Entry, kListed> entries_;
    std::size_t listed_ = 0;
    std::vector<Entry> spilled_;
    NamePlaces places_;
};

}  // namespace markup::detail

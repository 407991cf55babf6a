// FamilyListMemo: the family each font-family list comes to, kept by the
// list.
//
// Applying a font-family declaration asks the graphics back end, name by
// name, for the first family of its list with an installed face, and every
// element and every `use` instance the declaration styles asks again: a
// list of thousands of names no face has costs thousands of answers each
// time. What a list comes to depends on the list alone (the answers are
// the back end's, fixed while it lives, and take no weight, slant or
// size), so the graphics object keeps it by the list: its family names'
// texts and generic families' numbers, in order. The keys are a document's
// text: the table hashes them with the process's seed, and holds at most
// kMostBytes of them; a list past those is walked name by name, as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "markup/string.h"
#include "platform/seeded_hash.h"

namespace markup::style {

class FamilyListMemo {
  public:
    // The lists' and their families' bytes kept at the most, each list
    // counted with some 64 bytes of its entry.
    static constexpr std::size_t kMostBytes = std::size_t{16} << 20;

    // A list's key: each value in turn, a family name as 'F', its length
    // and its text, a generic family as 'G' and its number.
    static void AddFamily(std::string& key, std::string_view family);
    static void AddGeneric(std::string& key, std::int32_t generic);

    // The family the list came to (none where it set none), or null when
    // the list is not kept.
    const std::optional<String>* Find(std::string_view key) const;
    // Keeps what the list came to, while the bytes allow.
    void Keep(std::string key, const std::optional<String>& family);

    std::size_t Bytes() const { return bytes_; }
    std::size_t Count() const { return lists_.size(); }

  private:
    std::unordered_map<std::string, std::optional<String>, platform::SeededTextHash, std::equal_to<>> lists_;
    std::size_t bytes_ = 0;
};

}  // namespace markup::style

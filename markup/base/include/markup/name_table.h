// Tables keyed by names a document writes (attribute and element names,
// entity names, namespace prefixes).
//
// A document chooses its names, and with a hash of fixed seed it can choose
// names that all fall into one bucket: every look-up then walks them all.
// NameHash is the process's keyed hash (platform::SeededHash): names that
// collide in one run are spread in the next. A table may be given a seed of
// its own, so that a test can build the names an attacker who knows one
// seed would build and file them under another. Nothing drawn from such a
// table may depend on its order, which changes from run to run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/seeded_hash.h"

namespace markup {

class NameHash {
  public:
    using is_transparent = void;

    NameHash() : seed_(&platform::ProcessHashSeed()) {}
    // The seed must outlive the hash.
    explicit NameHash(const platform::HashSeed& seed) : seed_(&seed) {}

    std::size_t operator()(std::string_view name) const noexcept {
        return static_cast<std::size_t>(platform::SeededHash(name.data(), name.size(), *seed_));
    }

  private:
    const platform::HashSeed* seed_;
};

// Looked up by a std::string_view as well as by a std::string, without a copy.
template <class Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

}  // namespace markup

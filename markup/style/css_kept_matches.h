// KeptMatches: the sheet's values that match nodes styled again (SVG `use`
// and marker instances, pattern tiles, clip-path and mask content for each
// of its users), so that a node drawn for many copies is matched once.
// Selectors match a node where it stands in its tree, so its values are
// the same every time, until a tree or the sheet changes.
//
// They are kept up to kMostUnits: each value (16 bytes) is a unit, and each
// node's entry kEntryUnits more (some 1 MB in all). Room is made first from
// the entries not found again since they were kept, the latest kept first,
// then from the least recently found: content drawn once does not push out
// what copies draw again and again, and content larger than the room, drawn
// round and round, keeps as much of it as fits rather than each entry
// going just before it is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "markup/node.h"
#include "markup/style/css_applied_value.h"

namespace markup::style::detail {

class KeptMatches {
  public:
    using Values = std::vector<CSSAppliedDeclaration>;
    static constexpr std::size_t kMostUnits = std::size_t{1} << 16;
    static constexpr std::size_t kEntryUnits = 8;

    // Lets every entry go unless the trees' edits and the sheet's texts
    // are those the entries were kept under.
    void Check(std::uint64_t treeEdits, std::uint64_t sheetTexts);
    // The node's values; null when none are kept.
    std::shared_ptr<const Values> Find(const Node* node);
    // Keeps the node's values, making room as above; values that would not
    // fit in the whole room are not kept.
    void Keep(const Node* node, std::shared_ptr<const Values> values);
    std::size_t Units() const { return units_; }
    std::size_t Count() const { return byNode_.size(); }

  private:
    struct Entry {
        const Node* node;
        std::shared_ptr<const Values> values;
    };
    using Entries = std::list<Entry>;
    struct Place {
        Entries* list;
        Entries::iterator at;
    };
    static std::size_t UnitsOf(const Values& values) { return values.size() + kEntryUnits; }
    void LetGo(Entries& list, Entries::iterator at);

    std::uint64_t treeEdits_ = 0;
    std::uint64_t sheetTexts_ = 0;
    // Entries not found since they were kept, the latest first; and those
    // found again, the most recently found first.
    Entries once_;
    Entries again_;
    std::unordered_map<const Node*, Place> byNode_;
    std::size_t units_ = 0;
};

}  // namespace markup::style::detail

// KeptMatches: a map of nodes to their entries in two lists, so that each
// look-up and each entry let go costs a constant.
#include "css_kept_matches.h"

#include <utility>

namespace markup::style::detail {

// Any change in either counter drops every entry, since the kept values matched the trees and
// sheet as they were under the old counts.
void KeptMatches::Check(std::uint64_t treeEdits, std::uint64_t sheetTexts) {
    if (treeEdits == treeEdits_ && sheetTexts == sheetTexts_) return;
    byNode_.clear();
    once_.clear();
    again_.clear();
    units_ = 0;
    treeEdits_ = treeEdits;
    sheetTexts_ = sheetTexts;
}

std::shared_ptr<const KeptMatches::Values> KeptMatches::Find(const Node* node) {
    const auto hit = byNode_.find(node);
    if (hit == byNode_.end()) return nullptr;
    Place& place = hit->second;
    // Splicing moves the found entry to the front of again_ without copying it, so the map's Place
    // must then point at again_.
    again_.splice(again_.begin(), *place.list, place.at);
    place = Place{&again_, again_.begin()};
    return place.at->values;
}

void KeptMatches::LetGo(Entries& list, Entries::iterator at) {
    units_ -= UnitsOf(*at->values);
    // The map is erased through at->node before the list erases the entry that holds it.
    byNode_.erase(at->node);
    list.erase(at);
}

void KeptMatches::Keep(const Node* node, std::shared_ptr<const Values> values) {
    if (!values || byNode_.count(node)) return;
    const std::size_t units = UnitsOf(*values);
    if (units > kMostUnits) return;
    // Ends because units is at most kMostUnits: once both lists are empty, units_ is 0. Values of
    // 10 take 18 units.
    while (units_ + units > kMostUnits) {
        if (!once_.empty()) {
            LetGo(once_, once_.begin());
        } else {
            // The back of again_ is the least recently found.
            LetGo(again_, std::prev(again_.end()));
        }
    }
    once_.push_front(Entry{node, std::move(values)});
    byNode_.emplace(node, Place{&once_, once_.begin()});
    units_ += units;
}

}  // namespace markup::style::detail

// KeptMatches: a map of nodes to their values over a list in the order of
// use, so that each look-up and each eviction costs a constant.
#include "css_kept_matches.h"

#include <utility>

namespace markup::style::detail {

void KeptMatches::Check(std::uint64_t treeEdits, std::uint64_t sheetTexts) {
    if (treeEdits == treeEdits_ && sheetTexts == sheetTexts_) return;
    byNode_.clear();
    order_.clear();
    units_ = 0;
    treeEdits_ = treeEdits;
    sheetTexts_ = sheetTexts;
}

std::shared_ptr<const KeptMatches::Values> KeptMatches::Find(const Node* node) {
    const auto hit = byNode_.find(node);
    if (hit == byNode_.end()) return nullptr;
    order_.splice(order_.begin(), order_, hit->second);
    return hit->second->values;
}

void KeptMatches::Keep(const Node* node, std::shared_ptr<const Values> values) {
    if (!values || byNode_.count(node)) return;
    const std::size_t units = UnitsOf(*values);
    if (units > kMostUnits) return;
    while (units_ + units > kMostUnits) {
        units_ -= UnitsOf(*order_.back().values);
        byNode_.erase(order_.back().node);
        order_.pop_back();
    }
    order_.push_front(Entry{node, std::move(values)});
    byNode_.emplace(node, order_.begin());
    units_ += units;
}

}  // namespace markup::style::detail

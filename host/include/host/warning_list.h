// Warnings in the order first met, each kept once with the times it came:
// a drawing that meets one for each of millions of objects holds one.
#ifndef HOST_WARNING_LIST_H
#define HOST_WARNING_LIST_H

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/seeded_hash.h"

namespace host {

class WarningList {
  public:
    void push_back(std::string warning, size_t times = 1) {
        const auto [at, added] = index_.try_emplace(warning, texts_.size());
        if (!added) {
            times_[at->second] += times;
            return;
        }
        texts_.push_back(std::move(warning));
        times_.push_back(times);
    }
    // Every warning of `other`, with its times.
    void Add(const WarningList& other) {
        for (size_t i = 0; i < other.size(); ++i) push_back(other.at(i), other.Times(i));
    }
    bool empty() const { return texts_.empty(); }
    size_t size() const { return texts_.size(); }
    const std::string& front() const { return texts_.front(); }
    const std::string& back() const { return texts_.back(); }
    const std::string& at(size_t i) const { return texts_.at(i); }
    std::vector<std::string>::const_iterator begin() const { return texts_.begin(); }
    std::vector<std::string>::const_iterator end() const { return texts_.end(); }
    // How many times the i-th warning came.
    size_t Times(size_t i) const { return times_.at(i); }
    void clear() {
        texts_.clear();
        times_.clear();
        index_.clear();
    }

  private:
    std::vector<std::string> texts_;
    std::vector<size_t> times_;
    // Keyed by texts that name a document's files and values: seeded.
    std::unordered_map<std::string, size_t, platform::SeededTextHash, std::equal_to<>> index_;
};

}  // namespace host

#endif  // HOST_WARNING_LIST_H

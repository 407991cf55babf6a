// The families font-family lists came to, by the lists.
#include "markup/style/family_list_memo.h"

#include <cstdint>
#include <utility>

namespace markup::style {

namespace {

// What an entry weighs beyond its bytes: the node, its bucket, the two
// texts' headers.
constexpr std::size_t kEntryBytes = 64;

void AddWord(std::string& key, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) key += static_cast<char>((word >> shift) & 0xFF);
}

}  // namespace

void FamilyListMemo::AddFamily(std::string& key, std::string_view family) {
    key += 'F';
    AddWord(key, static_cast<std::uint32_t>(family.size()));
    key.append(family);
}

void FamilyListMemo::AddGeneric(std::string& key, std::int32_t generic) {
    key += 'G';
    AddWord(key, static_cast<std::uint32_t>(generic));
}

const std::optional<String>* FamilyListMemo::Find(std::string_view key) const {
    const auto found = lists_.find(key);
    return found == lists_.end() ? nullptr : &found->second;
}

void FamilyListMemo::Keep(std::string key, const std::optional<String>& family) {
    const std::size_t bytes = key.size() + (family ? family->Length() : 0) + kEntryBytes;
    if (bytes > kMostBytes - bytes_) return;
    if (lists_.emplace(std::move(key), family).second) bytes_ += bytes;
}

}  // namespace markup::style

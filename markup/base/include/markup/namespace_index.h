// NamespaceIndex: the namespace a prefix is bound to where a node of a tree
// stands (the nearest `xmlns:prefix` on it or an ancestor, as NamespaceOf
// finds it), for a reader that asks of many nodes in any order.
//
// Each element's bindings in scope are worked out once: an element that
// declares nothing shares its parent's, and one that declares has its
// parent's with its own added. The bindings are a persistent table from
// the prefix's number to its namespace (a trie of 8-way nodes, each change
// copying the nodes on its path, those made for the same element changed
// in place), so that a look-up costs one probe of the table of prefixes and
// a step for each 3 bits of the prefix's number, however deep the node
// stands and however many prefixes are bound about it. Declarations cost
// their namespace's bytes and some 72 bytes for each node of their path.
//
// The nodes asked of must stay in memory, with their ancestors and the
// attributes of both as they are, while the index is kept.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "markup/dictionary_base.h"
#include "markup/name_places.h"
#include "markup/node.h"

namespace markup {

class NamespaceIndex {
  public:
    // Empty when no declaration binds the prefix there (and for the empty
    // prefix: "xmlns:" declares none). Valid until Clear.
    std::string_view Find(std::string_view prefix, const Node* node, const DictionaryBase* dictionary);
    // Frees its tables too, so that clearing an index little used since
    // costs little.
    void Clear();

    // The slots its tables have looked at, found or not (the elements'
    // table, the prefixes' and the trie's nodes): the work of its look-ups.
    std::uint64_t Probes() const { return probes_ + prefixes_.Probes(); }

  private:
    static constexpr std::uint32_t kBits = 3;
    static constexpr std::uint32_t kWays = 1u << kBits;

    // Below the lowest level the slots hold namespaces (std::string*), above
    // it nodes. `made` is the number of the element whose bindings made it.
    struct TrieNode {
        std::array<const void*, kWays> slots{};
        std::uint32_t made = 0;
    };
    // The bindings in scope: a trie of `levels` levels (a TrieNode at the
    // root, null while it binds nothing), which holds the prefixes numbered
    // below kWays^levels.
    struct Scope {
        const void* root = nullptr;
        std::uint32_t levels = 0;
    };
    static bool Holds(const Scope& scope, std::uint32_t number) {
        return scope.levels > 0 &&
               (scope.levels * kBits >= 32 || (std::uint64_t{number} >> (kBits * scope.levels)) == 0);
    }

    const Scope* ScopeOf(const Node* node, const DictionaryBase* dictionary);
    // The scope of an element within `outer`, the one its parent is in.
    const Scope* ElementScope(const Node* element, const Scope* outer, const DictionaryBase* dictionary);
    // Binds the prefix of that number in a scope being made for element
    // number `made`.
    void Bind(Scope& scope, std::uint32_t number, const std::string* space, std::uint32_t made);
    const std::string* Bound(const Scope& scope, std::uint32_t number);
    // The prefix's number from 0, or kNoNumber for one never declared.
    static constexpr std::uint32_t kNoNumber = 0xFFFFFFFF;
    std::uint32_t NumberOf(std::string_view prefix) const;
    std::uint32_t Number(std::string_view prefix);

    // By element: the bindings in scope there.
    std::unordered_map<const Node*, const Scope*> scopes_;
    std::deque<Scope> madeScopes_;
    std::deque<TrieNode> nodes_;
    std::deque<std::string> namespaces_;
    // The prefixes declared, numbered in the order they were met.
    std::vector<std::string> prefixNames_;
    NamePlaces prefixes_;
    Scope empty_;
    std::uint32_t elementsMade_ = 0;
    // By prefix number: the number of the element that declared it last, so
    // that the first of two declarations on one element binds.
    std::vector<std::uint32_t> declaredOn_;
    // The elements climbed while an element's scope is worked out.
    std::vector<const Node*> climbed_;
    std::uint64_t probes_ = 0;
};

}  // namespace markup

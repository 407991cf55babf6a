// NamespaceIndex: each element's bindings worked out once, as a persistent
// trie, and looked up by the prefix's number.
#include "markup/namespace_index.h"

#include "xmlns_declarations.h"

namespace markup {

std::uint32_t NamespaceIndex::NumberOf(std::string_view prefix) const {
    const std::uint32_t place =
        prefixes_.Find(prefix, [this](std::uint32_t at) { return std::string_view(prefixNames_[at - 1]); });
    return place == 0 ? kNoNumber : place - 1;
}

std::uint32_t NamespaceIndex::Number(std::string_view prefix) {
    const std::uint32_t known = NumberOf(prefix);
    if (known != kNoNumber) return known;
    prefixNames_.emplace_back(prefix);
    const auto place = static_cast<std::uint32_t>(prefixNames_.size());
    prefixes_.Insert(prefix, place,
                     [this](std::uint32_t at) { return std::string_view(prefixNames_[at - 1]); });
    return place - 1;
}

std::string_view NamespaceIndex::Find(std::string_view prefix, const Node* node,
                                      const DictionaryBase* dictionary) {
    if (prefix.empty() || node == nullptr) return {};
    const Scope* scope = ScopeOf(node, dictionary);
    const std::uint32_t number = NumberOf(prefix);
    if (number == kNoNumber) return {};
    const std::string* space = Bound(*scope, number);
    return space == nullptr ? std::string_view() : std::string_view(*space);
}

const NamespaceIndex::Scope* NamespaceIndex::ScopeOf(const Node* node, const DictionaryBase* dictionary) {
    // Up to the nearest element worked out already (or past the root), then
    // down again, each element on the way worked out and kept: every element
    // is climbed through once, however many look-ups are made below it.
    climbed_.clear();
    const Scope* scope = &empty_;
    for (const Node* at = node; at != nullptr; at = at->Parent()) {
        ++probes_;
        const auto found = scopes_.find(at);
        if (found != scopes_.end()) {
            scope = found->second;
            break;
        }
        climbed_.push_back(at);
    }
    for (auto at = climbed_.rbegin(); at != climbed_.rend(); ++at) {
        scope = ElementScope(*at, scope, dictionary);
        scopes_.emplace(*at, scope);
    }
    return scope;
}

const NamespaceIndex::Scope* NamespaceIndex::ElementScope(const Node* element, const Scope* outer,
                                                          const DictionaryBase* dictionary) {
    Scope* made = nullptr;
    const std::uint32_t number = ++elementsMade_;
    detail::ForEachDeclaration(element, dictionary, [&](std::string_view prefix, std::string_view space) {
        const std::uint32_t prefixNumber = Number(prefix);
        if (prefixNumber >= declaredOn_.size()) declaredOn_.resize(prefixNumber + 1, 0);
        // The first declaration of a prefix on an element binds, as
        // NamespaceOf finds it.
        if (declaredOn_[prefixNumber] == number) return false;
        declaredOn_[prefixNumber] = number;
        if (made == nullptr) made = &madeScopes_.emplace_back(*outer);
        Bind(*made, prefixNumber, &namespaces_.emplace_back(space), number);
        return false;
    });
    return made != nullptr ? made : outer;
}

void NamespaceIndex::Bind(Scope& scope, std::uint32_t number, const std::string* space, std::uint32_t made) {
    // Room for the number: each new level holds the trie so far as its
    // first child.
    while (!Holds(scope, number)) {
        if (scope.root != nullptr) {
            TrieNode& top = nodes_.emplace_back();
            top.made = made;
            top.slots[0] = scope.root;
            scope.root = &top;
        }
        ++scope.levels;
    }
    // Down the path, copying each node another element's bindings made.
    const void** link = &scope.root;
    for (std::uint32_t level = scope.levels; level-- > 0;) {
        const auto* node = static_cast<const TrieNode*>(*link);
        TrieNode* own = nullptr;
        if (node != nullptr && node->made == made) {
            own = const_cast<TrieNode*>(node);  // made for this element: nothing else shares it yet
        } else {
            own = &nodes_.emplace_back(node != nullptr ? *node : TrieNode{});
            own->made = made;
            *link = own;
        }
        link = &own->slots[(number >> (kBits * level)) & (kWays - 1)];
    }
    *link = space;
}

const std::string* NamespaceIndex::Bound(const Scope& scope, std::uint32_t number) {
    if (!Holds(scope, number)) return nullptr;
    const void* at = scope.root;
    for (std::uint32_t level = scope.levels; level-- > 0 && at != nullptr;) {
        ++probes_;
        at = static_cast<const TrieNode*>(at)->slots[(number >> (kBits * level)) & (kWays - 1)];
    }
    return static_cast<const std::string*>(at);
}

void NamespaceIndex::Clear() {
    if (scopes_.empty() && nodes_.empty()) return;
    scopes_ = {};
    madeScopes_ = {};
    nodes_ = {};
    namespaces_ = {};
    prefixNames_ = {};
    prefixes_.Clear();
    declaredOn_ = {};
    climbed_ = {};
}

}  // namespace markup

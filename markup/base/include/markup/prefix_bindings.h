// PrefixBindings: the namespace prefixes in scope while a document is read
// in order (Namespaces in XML 1.0, 6.1), each with the namespace it is bound
// to; the empty prefix stands for the default namespace.
//
// A prefix's innermost binding is found by one look-up, however many
// bindings are in scope: each binding keeps the one it hides, which comes
// back when the scope that made it ends. The prefixes are found through the
// process's keyed hash (NamePlaces).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "markup/name_places.h"

namespace markup {

class PrefixBindings {
  public:
    // Binds the prefix until the bindings are restored to a mark made
    // before this.
    void Bind(std::string_view prefix, std::string_view value);
    // The namespace of the prefix's innermost binding; null when none.
    const std::string* Find(std::string_view prefix) const;
    bool Binds(std::string_view prefix) const { return Find(prefix) != nullptr; }

    // Where the scope stands; Restore undoes every binding made since.
    std::size_t Mark() const { return bindings_.size(); }
    void Restore(std::size_t mark);
    // Forgets every binding and every prefix.
    void Clear();

    // The slots the table of prefixes looked at: the work of the look-ups.
    std::uint64_t Probes() const { return places_.Probes(); }

  private:
    // A prefix met, and its innermost binding's number from 1 (0 while
    // it has none in scope).
    struct Prefix {
        std::string name;
        std::uint32_t innermost = 0;
    };
    struct Binding {
        std::uint32_t prefix = 0;  // its number from 1
        std::string value;
        // The binding this one hides, by its number from 1; 0 for none.
        std::uint32_t hidden = 0;
    };
    // The prefix's number from 1; 0 for one never bound.
    std::uint32_t PrefixOf(std::string_view prefix) const;

    std::vector<Prefix> prefixes_;
    NamePlaces places_;
    std::vector<Binding> bindings_;
};

}  // namespace markup

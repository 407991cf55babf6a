// PrefixBindings: binding and unbinding prefixes.
#include "markup/prefix_bindings.h"

namespace markup {

// Answers the prefix's 1-based number, or 0 when it was never bound. places_ finds a number by
// comparing against the name stored in prefixes_, so the lookup reads entry place - 1.
std::uint32_t PrefixBindings::PrefixOf(std::string_view prefix) const {
    return places_.Find(prefix,
                        [this](std::uint32_t place) { return std::string_view(prefixes_[place - 1].name); });
}

void PrefixBindings::Bind(std::string_view prefix, std::string_view value) {
    std::uint32_t number = PrefixOf(prefix);
    if (number == 0) {
        // The new prefix is appended before it goes into places_, because the insert's lambda
        // reads the name from prefixes_. If Insert throws, the entry is popped, which keeps
        // prefixes_ and places_ in step.
        prefixes_.push_back({std::string(prefix), 0});
        number = static_cast<std::uint32_t>(prefixes_.size());
        try {
            places_.Insert(prefix, number, [this](std::uint32_t place) {
                return std::string_view(prefixes_[place - 1].name);
            });
        } catch (...) {
            prefixes_.pop_back();
            throw;
        }
    }
    Prefix& bound = prefixes_[number - 1];
    // Each binding records the binding it hides. innermost is a 1-based index into bindings_, and
    // 0 means the prefix has no binding.
    bindings_.push_back({number, std::string(value), bound.innermost});
    bound.innermost = static_cast<std::uint32_t>(bindings_.size());
}

const std::string* PrefixBindings::Find(std::string_view prefix) const {
    const std::uint32_t number = PrefixOf(prefix);
    if (number == 0) return nullptr;
    const std::uint32_t innermost = prefixes_[number - 1].innermost;
    return innermost == 0 ? nullptr : &bindings_[innermost - 1].value;
}

// Pops the bindings past mark, last first, and gives each prefix back the binding it hid. Prefix
// entries stay, so afterwards Find answers null for a prefix whose bindings are all gone.
void PrefixBindings::Restore(std::size_t mark) {
    while (bindings_.size() > mark) {
        const Binding& last = bindings_.back();
        prefixes_[last.prefix - 1].innermost = last.hidden;
        bindings_.pop_back();
    }
}

void PrefixBindings::Clear() {
    bindings_.clear();
    prefixes_.clear();
    places_.Clear();
}

}  // namespace markup

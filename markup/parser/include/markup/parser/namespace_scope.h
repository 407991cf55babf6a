// The namespace prefixes an XML document declares, each in the scope of the
// element that declares it (Namespaces in XML 1.0, 6.1), to find a name
// whose prefix no declaration binds.
//
// Elements are counted as their tags open and close them; a document whose
// tags do not match has that fault told already, and its scopes then
// follow its tags as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "markup/prefix_bindings.h"

namespace markup::detail {

class NamespaceScope {
  public:
    void Clear() {
        bindings_.Clear();
        frames_.clear();
        depth_ = 0;
        tagFirst_ = 0;
    }
    // A prefix the start tag being read declares.
    void Declare(std::string_view prefix) { bindings_.Bind(prefix, {}); }
    // Whether a prefix is bound where the start tag being read stands, by
    // its own declarations or its ancestors'; "xml" always is.
    bool Declared(std::string_view prefix) const;
    // The start tag ended: its declarations hold until its end tag when
    // the element stays open, and end with it otherwise.
    void EndStartTag(bool open) {
        if (open) {
            ++depth_;
            if (bindings_.Mark() > tagFirst_) frames_.push_back({depth_, tagFirst_});
        } else {
            bindings_.Restore(tagFirst_);
        }
        tagFirst_ = bindings_.Mark();
    }
    // An end tag: the declarations of the element it closes end.
    void Close() {
        if (depth_ == 0) return;
        if (!frames_.empty() && frames_.back().depth == depth_) {
            bindings_.Restore(frames_.back().first);
            frames_.pop_back();
        }
        --depth_;
        tagFirst_ = bindings_.Mark();
    }

  private:
    // An open element that declared prefixes: its depth, and its first
    // declaration.
    struct Frame {
        std::uint32_t depth = 0;
        std::size_t first = 0;
    };

    PrefixBindings bindings_;
    std::vector<Frame> frames_;
    std::uint32_t depth_ = 0;
    // The first declaration of the start tag being read.
    std::size_t tagFirst_ = 0;
};

}  // namespace markup::detail

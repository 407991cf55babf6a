// SharedStyleTexts: what the documents parsed together (a drawing and the
// documents it uses) share of their style texts: one bound on the bytes of
// them all, and the sheet of each linked file, read and parsed once however
// many of the documents link it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "markup/style/css_style_sheet.h"
#include "platform/file_identity.h"

namespace markup::style {

class SharedStyleTexts {
  public:
    // The documents' style elements and linked sheets take at most this
    // many bytes in all, a file linked by several counted once.
    static constexpr std::uint64_t kMostBytes = std::uint64_t{32} << 20;

    // Whether a text of `bytes` still fits; one that does not is noted as
    // cut.
    bool Takes(std::uint64_t bytes);
    // Counts a text taken.
    void Count(std::uint64_t bytes) { bytes_ += bytes; }
    // Whether a text was left out for the bound.
    bool Cut() const { return cut_; }

    // The sheet parsed from a file; null when none was kept.
    std::shared_ptr<CSSStyleSheet> Sheet(const platform::FileIdentity& file) const;
    void Keep(const platform::FileIdentity& file, std::shared_ptr<CSSStyleSheet> sheet);

  private:
    std::uint64_t bytes_ = 0;
    bool cut_ = false;
    std::map<platform::FileIdentity, std::shared_ptr<CSSStyleSheet>> sheets_;
};

}  // namespace markup::style

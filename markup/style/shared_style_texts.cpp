// SharedStyleTexts: the bound on the style texts of documents parsed
// together, and the sheets of their linked files.
#include "markup/style/shared_style_texts.h"

namespace markup::style {

bool SharedStyleTexts::Takes(std::uint64_t bytes) {
    if (bytes <= kMostBytes - bytes_) return true;
    cut_ = true;
    return false;
}

std::shared_ptr<CSSStyleSheet> SharedStyleTexts::Sheet(const platform::FileIdentity& file) const {
    const auto found = sheets_.find(file);
    return found != sheets_.end() ? found->second : nullptr;
}

void SharedStyleTexts::Keep(const platform::FileIdentity& file, std::shared_ptr<CSSStyleSheet> sheet) {
    sheets_[file] = std::move(sheet);
}

}  // namespace markup::style

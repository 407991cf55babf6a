// The kept sorts of the installed faces.
#include "ranked_faces.h"

#include <fontconfig/fontconfig.h>

namespace host::media::detail {

RankedFaces::~RankedFaces() {
    Clear();
}

void RankedFaces::Clear() {
    // Sets are owned here and destroyed through fontconfig; null entries, kept when sorting gave
    // nothing, are skipped.
    for (auto& [key, set] : kept_) {
        if (set != nullptr) FcFontSetDestroy(set);
    }
    kept_.clear();
}

const FcFontSet* RankedFaces::For(const std::string& family, FontStyle style,
                                  const std::function<FcFontSet*()>& sort) {
    auto key = std::make_tuple(family, style.weight, style.italic);
    if (const auto hit = kept_.find(key); hit != kept_.end()) return hit->second;
    if (kept_.size() >= kMaxKept) Clear();
    // Reached only on a miss: at the limit every kept sort is dropped first, and a null result is
    // kept too, so it is not sorted again.
    return kept_.emplace(std::move(key), sort()).first->second;
}

}  // namespace host::media::detail

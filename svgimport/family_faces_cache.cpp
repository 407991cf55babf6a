// Family names' faces, asked of the back end once an import.
#include "family_faces_cache.h"

#include <cstring>
#include <string_view>

namespace svgf::detail {

void FamilyFacesCache::Enumerate(platform::FontBackend& inner, const platform::LogFont& filter,
                                 const std::function<bool(const platform::FaceInfo&)>& report) {
    const std::string_view family(filter.faceName, strnlen(filter.faceName, platform::kFaceNameSize - 1));
    auto found = kept_.find(family);
    if (found == kept_.end()) {
        if (kept_.size() >= kMostSearched) {
            searchesCut_ = true;
            inner.EnumerateOwnFaces(filter, report);
            return;
        }
        std::vector<platform::FaceInfo> faces;
        inner.EnumerateFaces(filter, [&](const platform::FaceInfo& info) {
            faces.push_back(info);
            return true;
        });
        found = kept_.emplace(family, std::move(faces)).first;
    }
    for (const platform::FaceInfo& info : found->second) {
        if (!report(info)) return;
    }
}

}  // namespace svgf::detail

// The faces of each family name an import asks for: asked of the back end
// once, the answer replayed as it came (a caller may stop at the first
// face), and past the bound of names searched with their stand-ins, a new
// name asked for its own faces only, which is told.
#include "family_faces_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::FaceInfo;
using svgf::detail::FamilyFacesCache;

// The fixed faces, "Twin" bound in the place of a family of that name, and
// every call counted.
class CountingFaces : public platform::FixedFontBackend {
  public:
    void EnumerateFaces(const platform::LogFont& filter,
                        const std::function<bool(const FaceInfo&)>& report) override {
        ++searched;
        if (std::string(filter.faceName) == "Twin") {
            report(FaceInfo{"DejaVu Sans Mono", platform::kFamilyModern, true, false});
            return;
        }
        FixedFontBackend::EnumerateFaces(filter, report);
    }
    void EnumerateOwnFaces(const platform::LogFont& filter,
                           const std::function<bool(const FaceInfo&)>& report) override {
        ++ownOnly;
        FixedFontBackend::EnumerateFaces(filter, report);
    }
    int searched = 0;
    int ownOnly = 0;
};

std::vector<std::string> Faces(FamilyFacesCache& cache, platform::FontBackend& inner, const std::string& family,
                               size_t most = 100) {
    platform::LogFont filter;
    filter.SetFaceName(family.c_str());
    std::vector<std::string> faces;
    cache.Enumerate(inner, filter, [&](const FaceInfo& info) {
        faces.push_back(info.face);
        return faces.size() < most;
    });
    return faces;
}

TEST(FamilyFacesCache, AsksForEachNameOnceAndReplaysItsFaces) {
    CountingFaces inner;
    FamilyFacesCache cache;
    const std::vector<std::string> all = {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"};
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Faces(cache, inner, "dejavu serif"), std::vector<std::string>{"DejaVu Serif"});
        EXPECT_EQ(Faces(cache, inner, "Twin"), std::vector<std::string>{"DejaVu Sans Mono"});
        EXPECT_TRUE(Faces(cache, inner, "Missing").empty());
        EXPECT_EQ(Faces(cache, inner, ""), all);
        // A caller that stops at the first face, as one looking for any.
        EXPECT_EQ(Faces(cache, inner, "", 1), std::vector<std::string>{"DejaVu Sans"});
    }
    EXPECT_EQ(inner.searched, 4);
    // Names are the request's, cut at 31 bytes: those alike to there are one.
    const std::string longName(40, 'n');
    Faces(cache, inner, longName);
    Faces(cache, inner, longName.substr(0, 31) + "other");
    EXPECT_EQ(inner.searched, 5);
    EXPECT_EQ(inner.ownOnly, 0);
    EXPECT_FALSE(cache.SearchesCut());
}

TEST(FamilyFacesCache, NamesPastTheBoundAreAskedForTheirOwnFacesOnly) {
    CountingFaces inner;
    FamilyFacesCache cache;
    Faces(cache, inner, "Twin");
    for (size_t i = 1; i < FamilyFacesCache::kMostSearched; ++i) Faces(cache, inner, "f" + std::to_string(i));
    EXPECT_EQ(inner.searched, static_cast<int>(FamilyFacesCache::kMostSearched));
    EXPECT_FALSE(cache.SearchesCut());
    // Names kept keep their answers; a new one, a face of its own or none,
    // goes unkept, each time it is asked.
    EXPECT_EQ(Faces(cache, inner, "Twin"), std::vector<std::string>{"DejaVu Sans Mono"});
    EXPECT_EQ(Faces(cache, inner, "DejaVu Serif"), std::vector<std::string>{"DejaVu Serif"});
    EXPECT_EQ(Faces(cache, inner, "DejaVu Serif"), std::vector<std::string>{"DejaVu Serif"});
    EXPECT_TRUE(Faces(cache, inner, "Missing").empty());
    EXPECT_EQ(inner.searched, static_cast<int>(FamilyFacesCache::kMostSearched));
    EXPECT_EQ(inner.ownOnly, 3);
    EXPECT_EQ(cache.Kept(), FamilyFacesCache::kMostSearched);
    EXPECT_TRUE(cache.SearchesCut());
}

}  // namespace

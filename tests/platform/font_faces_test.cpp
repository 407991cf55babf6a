// The faces the system font back end finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font_backend.h"

namespace {

using namespace platform;

std::vector<FaceInfo> FacesOf(FontBackend& fonts, const char* family) {
    LogFont request;
    request.SetFaceName(family);
    std::vector<FaceInfo> faces;
    fonts.EnumerateFaces(request, [&](const FaceInfo& info) {
        faces.push_back(info);
        return true;
    });
    return faces;
}

// The tests see the fonts of their own configuration and no others,
// whatever else the machine has installed.
TEST(FontFaces, TheTestsSeeOnlyTheDejaVuFaces) {
    if (!SystemFontBackendIsReal()) GTEST_SKIP() << "no font library in this build";
    const std::vector<FaceInfo> all = FacesOf(SystemFontBackend(), "");
    EXPECT_FALSE(all.empty());
    for (const FaceInfo& face : all) EXPECT_EQ(face.face.rfind("DejaVu", 0), 0u) << face.face;
}

}  // namespace

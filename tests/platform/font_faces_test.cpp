// Which installed faces the system font back end gives for a family: its
// own, or those of a family fontconfig lists in its place with the same
// metrics (the tests' font configuration binds "Typewriter Metrics" so to
// DejaVu Sans Mono, and "Bookish Metrics" weakly to a family bound so to
// DejaVu Serif), but not the generic family's face a family falls to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/font_backend.h"

namespace {

using namespace platform;

LogFont Request(const char* family) {
    LogFont request;
    std::strncpy(request.faceName, family, kFaceNameSize - 1);
    request.height = -16;
    request.weight = 400;
    return request;
}

std::vector<FaceInfo> FacesOf(FontBackend& fonts, const char* family, bool ownOnly = false) {
    std::vector<FaceInfo> faces;
    const auto take = [&](const FaceInfo& info) {
        faces.push_back(info);
        return true;
    };
    if (ownOnly) {
        fonts.EnumerateOwnFaces(Request(family), take);
    } else {
        fonts.EnumerateFaces(Request(family), take);
    }
    return faces;
}

// The face a font made for the family describes itself with; "" when
// none is made.
std::string MadeFace(FontBackend& fonts, const char* family) {
    const FontHandle font = fonts.CreateFont(Request(family));
    if (font == 0) return "";
    LogFont made;
    EXPECT_TRUE(fonts.DescribeFont(font, made));
    fonts.DestroyFont(font);
    return made.faceName;
}

TEST(FontFaces, AFamilyBoundToAFaceOfTheSameMetricsHasThatFace) {
    if (!SystemFontBackendIsReal()) GTEST_SKIP() << "no font library in this build";
    FontBackend& fonts = SystemFontBackend();
    const std::vector<FaceInfo> twin = FacesOf(fonts, "typewriter metrics");
    ASSERT_EQ(twin.size(), 1u);
    EXPECT_EQ(twin[0].face, "DejaVu Sans Mono");
    EXPECT_TRUE(twin[0].trueType);
    EXPECT_EQ(twin[0].pitchAndFamily & kFamilyMask, kFamilyModern);
    EXPECT_FALSE(twin[0].weakAlias);
    EXPECT_EQ(MadeFace(fonts, "Typewriter Metrics"), "DejaVu Sans Mono");
    // A weak alias of the same metrics, as Helvetica's Arial, is too.
    const std::vector<FaceInfo> weak = FacesOf(fonts, "Bookish Metrics");
    ASSERT_EQ(weak.size(), 1u);
    EXPECT_EQ(weak[0].face, "DejaVu Serif");
    EXPECT_EQ(weak[0].pitchAndFamily & kFamilyMask, kFamilyRoman);
    EXPECT_TRUE(weak[0].weakAlias);
    EXPECT_EQ(MadeFace(fonts, "Bookish Metrics"), "DejaVu Serif");
    // The generic family's face a family nothing stands for falls to is no
    // such face.
    EXPECT_TRUE(FacesOf(fonts, "No Such Family Of Faces").empty());
    EXPECT_EQ(MadeFace(fonts, "No Such Family Of Faces"), "");
    // A family's own faces are as before.
    const std::vector<FaceInfo> own = FacesOf(fonts, "DejaVu Serif");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].face, "DejaVu Serif");
    EXPECT_FALSE(own[0].weakAlias);
    // Asking again asks fontconfig nothing.
    const std::size_t before = FontMatchesMade();
    for (const char* family : {"Typewriter Metrics", "Bookish Metrics", "No Such Family Of Faces"})
        FacesOf(fonts, family);
    EXPECT_EQ(FontMatchesMade(), before);
}

// A family's own faces leave out those fontconfig binds in its place.
TEST(FontFaces, AFamilysOwnFacesAreOnlyThoseThatCarryIt) {
    if (!SystemFontBackendIsReal()) GTEST_SKIP() << "no font library in this build";
    FontBackend& fonts = SystemFontBackend();
    for (const char* bound : {"Typewriter Metrics", "Bookish Metrics", "No Such Family Of Faces"})
        EXPECT_TRUE(FacesOf(fonts, bound, true).empty()) << bound;
    const std::vector<FaceInfo> own = FacesOf(fonts, "dejavu  serif", true);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].face, "DejaVu Serif");
    EXPECT_FALSE(own[0].weakAlias);
    EXPECT_EQ(FacesOf(fonts, "", true).size(), FacesOf(fonts, "").size());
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

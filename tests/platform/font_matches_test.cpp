// Font lookups are made once for each family, weight and slant: a generic
// family, which fontconfig answers with another family's face, is not
// matched again for every text that names it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/font_backend.h"

namespace {

using namespace platform;

TEST(FontMatches, AreMadeOnceForEachFamilyWeightAndSlant) {
    if (!SystemFontBackendIsReal()) GTEST_SKIP() << "no font library in this build";
    FontBackend& fonts = SystemFontBackend();
    const auto ask = [&](const char* family, int height, bool bold) {
        LogFont request;
        std::strncpy(request.faceName, family, kFaceNameSize - 1);
        request.height = -height;
        request.weight = bold ? 700 : 400;
        if (const FontHandle font = fonts.CreateFont(request)) fonts.DestroyFont(font);
        std::string face;
        fonts.PreferredFace(kFamilyRoman, face);
    };
    // A family no test has asked for is matched once for each weight, in
    // whatever case and size it is asked.
    std::string preferred;
    fonts.PreferredFace(kFamilyRoman, preferred);
    const std::size_t start = FontMatchesMade();
    ask("Font Matches Only Family", 12, false);
    EXPECT_EQ(FontMatchesMade(), start + 1);
    ask("FONT MATCHES ONLY FAMILY", 30, false);
    EXPECT_EQ(FontMatchesMade(), start + 1);
    ask("Font Matches Only Family", 12, true);
    EXPECT_EQ(FontMatchesMade(), start + 2);
    // Once each family, weight and slant has been met...
    for (const char* family : {"serif", "sans-serif", "DejaVu Sans", "No Such Family"}) {
        ask(family, 12, false);
        ask(family, 12, true);
    }
    const std::size_t before = FontMatchesMade();
    // ...texts of every size asking for them again ask fontconfig nothing.
    for (int i = 0; i < 200; ++i) {
        for (const char* family : {"serif", "sans-serif", "DejaVu Sans", "No Such Family"})
            ask(family, 6 + i % 40, i % 2 == 1);
    }
    EXPECT_EQ(FontMatchesMade(), before);
}

}  // namespace

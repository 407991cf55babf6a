// The colour names: keywords and system colours by name, in any case.
#include "colour/colour_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using colour::ColourByName;

TEST(ColourNames, TheKeywordTableHoldsEachOfTheNamesOnceInOrder) {
    EXPECT_EQ(colour::ColourKeywordCount(), 147u);
    for (std::uint32_t i = 0; i < colour::ColourKeywordCount(); ++i) {
        const std::string name(colour::ColourKeywordAt(i));
        if (i > 0) {
            EXPECT_LT(colour::ColourKeywordAt(i - 1), name);
        }
        EXPECT_TRUE(ColourByName(name).has_value()) << name;
    }
    EXPECT_EQ(colour::ColourKeywordAt(colour::ColourKeywordCount()), "");
}

TEST(ColourNames, KeywordsAndSystemColoursInAnyCase) {
    const struct {
        const char* name;
        std::optional<std::uint32_t> word;  // 0x00BBGGRR
    } cases[] = {
        {"aliceblue", 0xFFF8F0},
        {"yellowgreen", 0x32CD9A},
        {"ORANGE", 0x00A5FF},
        {"DarkBlue", 0x8B0000},
        {"grey", 0x808080},
        {"gray", 0x808080},
        // CSS 2's system colours, the desktop's.
        {"ButtonFace", 0xC0C0C0},
        {"highlight", 0x800000},
        {"INFOBACKGROUND", 0xE1FFFF},
        {"activeborder", 0xC0C0C0},
        {"WindowText", 0x000000},
        // No colour: near misses, CSS 3's later keywords, the empty name.
        {"buttonfaces", std::nullopt},
        {"rebeccapurple", std::nullopt},
        {"transparent", std::nullopt},
        {"currentColor", std::nullopt},
        {" red", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ColourByName(c.name), c.word) << c.name;
    // Each of CSS 2's 28 system colours is found (the table is searched as
    // a sorted one).
    for (const char* name : {"ActiveBorder",   "ActiveCaption",   "AppWorkspace",
                             "Background",     "ButtonFace",      "ButtonHighlight",
                             "ButtonShadow",   "ButtonText",      "CaptionText",
                             "GrayText",       "Highlight",       "HighlightText",
                             "InactiveBorder", "InactiveCaption", "InactiveCaptionText",
                             "InfoBackground", "InfoText",        "Menu",
                             "MenuText",       "Scrollbar",       "ThreeDDarkShadow",
                             "ThreeDFace",     "ThreeDHighlight", "ThreeDLightShadow",
                             "ThreeDShadow",   "Window",          "WindowFrame",
                             "WindowText"})
        EXPECT_TRUE(ColourByName(name).has_value()) << name;
}

}  // namespace

// The characters no installed font draws, told once a family for an export.
#include "host/undrawn_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

std::vector<std::string> Told(const UndrawnCharacters& undrawn) {
    WarningList warnings;
    undrawn.TellIn(warnings);
    return {warnings.begin(), warnings.end()};
}

// Each family once, in the order met, its characters once each in the order
// met, however many texts (or pattern tiles, gathered apart) brought them;
// past kNamed characters the others are only said to be there.
TEST(UndrawnCharacters, EachFamilyIsToldOnceWithItsCharacters) {
    UndrawnCharacters drawing;
    EXPECT_TRUE(Told(drawing).empty());
    drawing.Add("DejaVu Sans", U"\u4E2D\u6587\u4E2D");
    drawing.Add("Times", U"");
    drawing.Add("Liberation Sans", U"\u2603");
    drawing.Add("DejaVu Sans", U"\u6587\u3042");
    UndrawnCharacters tile;
    tile.Add("DejaVu Sans", U"\u3042\U0001F600");
    drawing.Add(tile);
    EXPECT_EQ(
        Told(drawing),
        (std::vector<std::string>{
            "no installed font draws U+4E2D, U+6587, U+3042, U+1F600 in \"DejaVu Sans\": the text's curves "
            "leave them out",
            "no installed font draws U+2603 in \"Liberation Sans\": the text's curves leave it out"}));

    std::u32string named;
    for (char32_t c = 0x4E00; c < 0x4E00 + UndrawnCharacters::kNamed; ++c) named += c;
    UndrawnCharacters full;
    full.Add("F", named + named);
    UndrawnCharacters many = full;
    many.Add("F", U"\u4E00\U0002A6D6");
    EXPECT_EQ(Told(full)[0].find("and others"), std::string::npos) << Told(full)[0];
    const std::vector<std::string> told = Told(many);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("U+4E00, U+4E01,"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("U+4E0F and others in \"F\""), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find("U+2A6D6"), std::string::npos) << told[0];
    // Others met in a tile only are told too.
    UndrawnCharacters tiled = full;
    tiled.Add(many);
    EXPECT_EQ(Told(tiled), told);

    // Past kNamedFamilies families the others are counted in one warning.
    UndrawnCharacters families;
    for (size_t k = 0; k < UndrawnCharacters::kNamedFamilies + 3; ++k)
        families.Add("F" + std::to_string(k), U"\u4E00");
    const std::vector<std::string> lines = Told(families);
    ASSERT_EQ(lines.size(), UndrawnCharacters::kNamedFamilies + 1);
    EXPECT_EQ(lines[UndrawnCharacters::kNamedFamilies - 1],
              "no installed font draws U+4E00 in \"F15\": the text's curves leave it out");
    EXPECT_EQ(lines.back(),
              "no installed font draws characters of texts in 3 other families: the texts' curves "
              "leave them out");
}

}  // namespace
}  // namespace host

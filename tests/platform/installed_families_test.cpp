// Whether an installed font may carry a family, told from the families
// listed once, answers as fontconfig's own listing of the fonts of a family
// does: without regard to case or blanks, by any of a font's family names.
#if SVGFILTER_HAVE_FREETYPE

#include "platform/installed_families.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using platform::InstalledFamilies;

// Whether fontconfig lists a font of the family.
bool Listed(FcConfig* config, const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    const bool listed = set != nullptr && set->nfont > 0;
    if (set != nullptr) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return listed;
}

TEST(InstalledFamilies, AnswerAsFontconfigListsTheFontsOfAFamily) {
    // The tests' configuration: the DejaVu faces only.
    FcConfig* config = FcInitLoadConfigAndFonts();
    ASSERT_NE(config, nullptr);
    const InstalledFamilies installed(config);
    const std::string longBlanks = "DejaVu" + std::string(70, ' ') + "Serif";
    for (const std::string& family : {
             std::string("DejaVu Sans"), std::string("dejavu sans"), std::string("DEJAVUSANS"),
             std::string(" Deja Vu  Sans "),
             // A font's second family name.
             std::string("DejaVu Sans Condensed"),
             // Past the short names folded without fontconfig.
             longBlanks, std::string("DEJAVU") + std::string(70, ' ') + "SANS MONO",
             // Near misses, a family bound in another's place, other scripts'
             // letters that fold to none of these.
             std::string("DejaVu Sans Mon"), std::string("DejaVu Sans Monospace"), std::string("Typewriter Metrics"),
             std::string("No Such Family"), std::string("sans-serif"), std::string("D\xC3\x89JAVU SANS"),
             std::string("\xC3\x89 DejaVu Sans"), longBlanks + "x"}) {
        EXPECT_EQ(installed.MayCarry(family), Listed(config, family)) << '"' << family << '"';
    }
    // A name that is not UTF-8 (fontconfig reads its bytes one by one
    // around its blanks), or that is empty, may always be carried.
    EXPECT_TRUE(installed.MayCarry("No Such\xC3 Family"));
    EXPECT_TRUE(installed.MayCarry(""));
    FcConfigDestroy(config);
}

}  // namespace

#endif

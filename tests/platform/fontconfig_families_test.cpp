// Which face fontconfig gives stands for the family asked, under small
// configurations of the DejaVu faces made for each case: the family's own
// face, its metric aliases' (strong or weak), and not the generic fallback,
// even where the generic family prefers the same face first. That no face
// can stand for a family is told before any match wherever it holds.
#if SVGFILTER_HAVE_FREETYPE

#include "platform/fontconfig_families.h"
#include "platform/installed_families.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::FamilyStandIns;

struct ConfigFree {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigFree>;

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

// A configuration of the DejaVu faces and `rules`.
ConfigPtr Load(const std::string& rules) {
    const std::string text = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
)" + rules + "</fontconfig>";
    ConfigPtr config(FcConfigCreate());
    EXPECT_TRUE(
        FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue));
    EXPECT_TRUE(FcConfigBuildFonts(config.get()));
    return config;
}

// Every family falls to sans-serif, as Debian's configuration has it, which
// prefers the families `sansSerif` lists.
std::string GenericFamilies(const std::string& sansSerif) {
    return R"(
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias><family>sans-serif</family><prefer>)" +
           sansSerif + "</prefer></alias>\n";
}

// fontconfig's face for `family`, whether it stands for the family and
// whether only weakly, and whether the request alone said a face might.
struct Answer {
    std::string face;
    bool standsFor = false;
    bool weakly = false;
    bool mayHaveStandIn = false;
};

Answer Ask(FcConfig* config, const FamilyStandIns& standIns, const char* family) {
    PatternPtr request(FcPatternCreate());
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    Answer answer;
    answer.mayHaveStandIn = standIns.MayHaveStandIn(request.get(), platform::InstalledFamilies(config));
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, request.get(), &result));
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch)
        answer.face = reinterpret_cast<const char*>(name);
    answer.standsFor = standIns.FaceStandsForFamily(request.get(), match.get(), &answer.weakly);
    return answer;
}

enum Stands { kNot, kStrongly, kWeakly };

struct Case {
    const char* family;
    const char* face;
    Stands stands;
};

void Check(const std::string& rules, std::initializer_list<Case> cases) {
    ConfigPtr config = Load(rules);
    const FamilyStandIns standIns(config.get());
    for (const Case& c : cases) {
        const Answer answer = Ask(config.get(), standIns, c.family);
        EXPECT_EQ(answer.face, c.face) << c.family;
        EXPECT_EQ(answer.standsFor, c.stands != kNot) << c.family;
        EXPECT_EQ(answer.weakly, c.stands == kWeakly) << c.family;
        // The face of a family nothing is bound to is never matched.
        EXPECT_EQ(answer.mayHaveStandIn, c.stands != kNot) << c.family;
    }
}

// As fontconfig's metric aliases: "Sans Twin" bound to a face of the same
// metrics, "Helvish" taking it weakly (as Arial is to Liberation Sans, and
// Helvetica to Arial).
const std::string kMetricAliases = R"(
  <alias><family>Helvish</family><default><family>Sans Twin</family></default></alias>
  <alias binding="same"><family>Sans Twin</family><accept><family>DejaVu Sans</family></accept></alias>
)";

TEST(FamilyStandIns, MetricAliasesStandForTheFamilyAndTheGenericFallbackDoesNot) {
    Check(kMetricAliases + GenericFamilies("<family>DejaVu Serif</family>"),
          {
              {"DejaVu Sans Mono", "DejaVu Sans Mono", kStrongly},
              {"dejavu serif", "DejaVu Serif", kStrongly},
              {"Sans Twin", "DejaVu Sans", kStrongly},
              {"Helvish", "DejaVu Sans", kWeakly},
              // No aliases: only the generic family's preference.
              {"No Such Family", "DejaVu Serif", kNot},
              // A generic family has no face of its own.
              {"sans-serif", "DejaVu Serif", kNot},
              {"serif", "DejaVu Serif", kNot},
          });
}

// A configuration may prefer for the generic family the same face a
// family's weak alias names: the generic preferences begin where they
// stand whole, not at the first place that face is listed.
TEST(FamilyStandIns, AGenericFamilyPreferringTheAliasedFaceFirstIsStillTheFallback) {
    Check(kMetricAliases + GenericFamilies("<family>DejaVu Sans</family><family>DejaVu Serif</family>"),
          {
              {"Helvish", "DejaVu Sans", kWeakly},
              {"Sans Twin", "DejaVu Sans", kStrongly},
              {"No Such Family", "DejaVu Sans", kNot},
              {"sans-serif", "DejaVu Sans", kNot},
          });
}

// Without generic preferences nothing is cut off: what fontconfig picks
// from no list does not stand for the family, an alias does.
TEST(FamilyStandIns, AFamilyWithoutGenericPreferencesKeepsItsAliases) {
    Check(R"(<alias><family>Bookish</family><default><family>DejaVu Serif</family></default></alias>)",
          {
              {"Bookish", "DejaVu Serif", kWeakly},
              {"DejaVu Sans", "DejaVu Sans", kStrongly},
          });
    // What fontconfig picks from no list does not stand for the family.
    ConfigPtr config = Load("");
    const FamilyStandIns standIns(config.get());
    const Answer none = Ask(config.get(), standIns, "No Such Family");
    EXPECT_FALSE(none.standsFor);
    EXPECT_FALSE(none.mayHaveStandIn);
}

}  // namespace

#endif

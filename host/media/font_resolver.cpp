// Font resolution through fontconfig: a family's own faces, or those of a
// family of the same metrics fontconfig puts in its place, with DejaVu as
// the fixed fallback for any other, so that layout does not depend on
// which other fonts a machine happens to have.
#include "font_resolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include "platform/fontconfig_families.h"
#include "platform/installed_families.h"

namespace host::media::detail {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

// The configuration, with the generic families' preferences and the
// installed families under it.
struct SharedFonts {
    FcConfig* config = nullptr;
    const platform::FamilyStandIns* standIns = nullptr;
    const platform::InstalledFamilies* installed = nullptr;
};

// Loaded once a process and given back at its end: loading reads the
// configuration files and the font caches (some ten milliseconds), which
// every host paid again.
SharedFonts Shared() {
    struct Loaded {
        FcConfig* config = FcInitLoadConfigAndFonts();
        std::optional<platform::FamilyStandIns> standIns;
        std::optional<platform::InstalledFamilies> installed;
        Loaded() {
            if (config == nullptr) return;
            standIns.emplace(config);
            installed.emplace(config);
        }
        ~Loaded() {
            standIns.reset();
            installed.reset();
            if (config != nullptr) FcConfigDestroy(config);
        }
    };
    static const Loaded loaded;
    return {loaded.config, loaded.standIns ? &*loaded.standIns : nullptr,
            loaded.installed ? &*loaded.installed : nullptr};
}

// The cache's key: the family, then the style's bytes.
std::string KeyOf(const std::string& family, FontStyle style) {
    std::string key;
    key.reserve(family.size() + 2 + sizeof style.weight);
    key.append(family);
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(&style.weight), sizeof style.weight);
    key.push_back(style.italic ? 'i' : 'r');
    return key;
}

}  // namespace

FontResolver::FontResolver() {
    const SharedFonts shared = Shared();
    if (shared.config == nullptr) throw std::runtime_error("fontconfig: no configuration");
    config_ = shared.config;
    standIns_ = shared.standIns;
    installed_ = shared.installed;
}

FontResolver::~FontResolver() = default;

std::string FontResolver::FallbackFamily(const std::string& family) {
    const std::string f = Lower(family);
    if (f.find("mono") != std::string::npos || f.find("courier") != std::string::npos)
        return "DejaVu Sans Mono";
    if (f.find("serif") != std::string::npos && f.find("sans") == std::string::npos) return "DejaVu Serif";
    if (f.find("times") != std::string::npos) return "DejaVu Serif";
    return "DejaVu Sans";
}

FcPattern* FontResolver::Pattern(const std::string& family, FontStyle style) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(style.weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    if (!FcConfigSubstitute(config_, pattern.get(), FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(pattern.get());
    return pattern.release();
}

std::optional<ResolvedFont> FontResolver::Match(const std::string& family, FontStyle style, bool* familyFound,
                                                bool onlyStandIns) {
    *familyFound = false;
    PatternPtr pattern(Pattern(family, style));
    if (!pattern) return std::nullopt;
    // Ranking every font is left out where the answer could stand for no
    // family the request lists.
    if (onlyStandIns && !standIns_->MayHaveStandIn(pattern.get(), *installed_)) return std::nullopt;
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config_, pattern.get(), &result));
    if (!match || result != FcResultMatch) return std::nullopt;

    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    int index = 0;
    FcBool outline = FcFalse;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(match.get(), FC_FAMILY, 0, &name) != FcResultMatch)
        return std::nullopt;
    if (FcPatternGetBool(match.get(), FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
        return std::nullopt;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);

    // fontconfig always answers something; only a font of the family, or
    // of a family of the same metrics the configuration lists in its place
    // ahead of the generic fallback, stands for it.
    *familyFound = standIns_->FaceStandsForFamily(pattern.get(), match.get());
    return ResolvedFont{reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(file), index};
}

std::optional<ResolvedFont> FontResolver::Resolve(const std::string& family, FontStyle style) {
    std::string key = KeyOf(family, style);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    bool found = false;
    std::optional<ResolvedFont> answer = Match(family, style, &found, true);
    if (!found) {
        const auto fallbackKey = std::make_tuple(FallbackFamily(family), style.weight, style.italic);
        auto fallback = fallbacks_.find(fallbackKey);
        if (fallback == fallbacks_.end()) {
            FallbackMatch made;
            made.font = Match(std::get<0>(fallbackKey), style, &made.found);
            fallback = fallbacks_.emplace(fallbackKey, std::move(made)).first;
        }
        if (fallback->second.found) {
            answer = fallback->second.font;
        } else if (!answer) {
            // Whatever fontconfig offers for the family itself, where the
            // first look left the match out.
            answer = Match(family, style, &found);
        }
    }
    // Documents name families freely: a host that reads many of them keeps
    // a bounded number of answers.
    if (cache_.size() >= kMaxCachedAnswers) cache_.clear();
    cache_.emplace(std::move(key), answer);
    return answer;
}

std::optional<ResolvedFont> FontResolver::Covering(const std::string& family, FontStyle style,
                                                   uint32_t character) {
    const auto key = std::make_tuple(family, style.weight, style.italic, character);
    if (auto it = covering_.find(key); it != covering_.end()) return it->second;
    std::optional<ResolvedFont> answer;
    const FcFontSet* ranked = Ranked(family, style);
    for (int i = 0; ranked != nullptr && i < ranked->nfont && !answer; ++i) {
        FcPattern* font = ranked->fonts[i];
        FcCharSet* characters = nullptr;
        FcChar8* file = nullptr;
        FcChar8* name = nullptr;
        FcBool outline = FcTrue;
        int index = 0;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch ||
            !FcCharSetHasChar(characters, character) ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch)
            continue;
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        answer = ResolvedFont{reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(file), index};
    }
    if (covering_.size() >= kMaxCachedAnswers) covering_.clear();
    covering_.emplace(key, answer);
    return answer;
}

int FontResolver::Rank(const std::string& family, FontStyle style, const ResolvedFont& font) {
    const FcFontSet* ranked = Ranked(family, style);
    for (int i = 0; ranked != nullptr && i < ranked->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(ranked->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(ranked->fonts[i], FC_INDEX, 0, &index);
        if (font.file == reinterpret_cast<const char*>(file) && font.faceIndex == index) return i;
    }
    return -1;
}

const FcFontSet* FontResolver::Ranked(const std::string& family, FontStyle style) {
    return ranked_.For(family, style, [&]() -> FcFontSet* {
        PatternPtr pattern(Pattern(family, style));
        FcResult result = FcResultNoMatch;
        return pattern ? FcFontSort(config_, pattern.get(), FcTrue, nullptr, &result) : nullptr;
    });
}

}  // namespace host::media::detail

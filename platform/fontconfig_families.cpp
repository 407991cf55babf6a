// Faces that stand for a family: its own and its aliases'.
#if SVGFILTER_HAVE_FREETYPE

#include "platform/fontconfig_families.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/installed_families.h"

namespace platform {
namespace {

bool SameFamily(const std::string& a, const std::string& b) {
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()),
                              reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// The families a pattern lists, in order; `strong`, where given, gets
// whether each is bound strongly.
std::vector<std::string> FamiliesOf(FcPattern* pattern, std::vector<bool>* strong = nullptr) {
    std::vector<std::string> families;
    FcValue value;
    FcValueBinding binding = FcValueBindingWeak;
    for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (value.type != FcTypeString) continue;
        families.emplace_back(reinterpret_cast<const char*>(value.u.s));
        if (strong != nullptr) strong->push_back(binding == FcValueBindingStrong);
    }
    return families;
}

// The CSS generic families, which fontconfig's configurations give their
// preferred faces.
constexpr const char* kGenericFamilies[] = {"sans-serif", "serif", "monospace", "cursive", "fantasy"};

}  // namespace

FamilyStandIns::FamilyStandIns(FcConfig* config) {
    for (const char* generic : kGenericFamilies) {
        genericNames_.emplace_back(generic);
        FcPattern* pattern = FcPatternCreate();
        if (pattern == nullptr) continue;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
        // As a request is substituted, so that the lists read alike.
        if (FcConfigSubstitute(config, pattern, FcMatchPattern)) {
            FcDefaultSubstitute(pattern);
            std::vector<std::string> listed = FamiliesOf(pattern);
            // Up to its own name: what a configuration appends after it
            // differs between the family alone and in another's list.
            const auto own = std::find_if(listed.begin(), listed.end(),
                                          [&](const std::string& name) { return SameFamily(name, generic); });
            if (own != listed.end()) listed.erase(own + 1, listed.end());
            if (!listed.empty()) generics_.push_back(std::move(listed));
        }
        FcPatternDestroy(pattern);
    }
}

size_t FamilyStandIns::GenericStart(const std::vector<std::string>& listed) const {
    // Nothing after a generic family's own name is the family's alias.
    size_t start = listed.size();
    for (size_t at = 0; at < start; ++at) {
        const auto isGeneric = [&](const std::string& generic) { return SameFamily(listed[at], generic); };
        if (std::any_of(genericNames_.begin(), genericNames_.end(), isGeneric)) start = at;
    }
    // Nor are the generic family's preferences before it, sought whole
    // rather than by their first face: a configuration may prefer a
    // family's own metric alias first for the generic family too.
    for (const std::vector<std::string>& generic : generics_) {
        for (size_t at = 0; at < start && listed.size() - at >= generic.size(); ++at) {
            if (std::equal(generic.begin(), generic.end(), listed.begin() + static_cast<std::ptrdiff_t>(at),
                           SameFamily)) {
                start = at;
                break;
            }
        }
    }
    return start;
}

bool FamilyStandIns::FaceStandsForFamily(FcPattern* request, FcPattern* match, bool* onlyWeakly) const {
    if (onlyWeakly != nullptr) *onlyWeakly = false;
    if (request == nullptr || match == nullptr) return false;
    std::vector<bool> strong;
    const std::vector<std::string> listed = FamiliesOf(request, &strong);
    const size_t generic = GenericStart(listed);
    // The family asked for and what a same-binding alias puts beside it
    // are bound strongly; the aliases bound weakly come before the generic
    // preferences.
    bool weakly = false;
    FcChar8* name = nullptr;
    for (int j = 0; FcPatternGetString(match, FC_FAMILY, j, &name) == FcResultMatch; ++j) {
        const std::string face = reinterpret_cast<const char*>(name);
        for (size_t at = 0; at < listed.size(); ++at) {
            if (!SameFamily(listed[at], face)) continue;
            if (strong[at]) return true;
            weakly = weakly || at < generic;
        }
    }
    if (onlyWeakly != nullptr) *onlyWeakly = weakly;
    return weakly;
}

bool FamilyStandIns::MayHaveStandIn(FcPattern* request, const InstalledFamilies& installed) const {
    if (request == nullptr) return false;
    std::vector<bool> strong;
    const std::vector<std::string> listed = FamiliesOf(request, &strong);
    const size_t generic = GenericStart(listed);
    for (size_t at = 0; at < listed.size(); ++at) {
        if ((strong[at] || at < generic) && installed.MayCarry(listed[at])) return true;
    }
    return false;
}

}  // namespace platform

#endif

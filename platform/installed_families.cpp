// The installed fonts' family names, folded as fontconfig compares them.
#if SVGFILTER_HAVE_FREETYPE

#include "platform/installed_families.h"

#include <fontconfig/fontconfig.h>

#include <climits>

namespace platform {

InstalledFamilies::InstalledFamilies(FcConfig* config) {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = all != nullptr && objects != nullptr ? FcFontList(config, all, objects) : nullptr;
    if (objects != nullptr) FcObjectSetDestroy(objects);
    if (all != nullptr) FcPatternDestroy(all);
    if (set == nullptr) return;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* name = nullptr;
        for (int j = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, j, &name) == FcResultMatch; ++j) {
            std::string key = Folded(reinterpret_cast<const char*>(name));
            if (!key.empty()) folded_.insert(std::move(key));
        }
    }
    FcFontSetDestroy(set);
}

std::string InstalledFamilies::Folded(std::string_view family) {
    // fontconfig sees the name up to its first NUL.
    family = family.substr(0, family.find('\0'));
    int characters = 0;
    int width = 0;
    if (family.empty() || family.size() > INT_MAX ||
        !FcUtf8Len(reinterpret_cast<const FcChar8*>(family.data()), static_cast<int>(family.size()), &characters,
                   &width))
        return {};
    // Blanks go before case is folded, as fontconfig's walk skips them
    // between characters; in UTF-8 a blank is never part of one.
    std::string bare;
    bare.reserve(family.size());
    for (const char c : family) {
        if (c != ' ') bare += c;
    }
    if (bare.empty()) return {};
    FcChar8* lower = FcStrDowncase(reinterpret_cast<const FcChar8*>(bare.c_str()));
    if (lower == nullptr) return {};
    std::string folded(reinterpret_cast<const char*>(lower));
    FcStrFree(lower);
    return folded;
}

bool InstalledFamilies::MayCarry(std::string_view family) const {
    family = family.substr(0, family.find('\0'));
    // A short ASCII name, as most are, folds here without fontconfig's
    // copies: its letters lower-cased, its blanks left out.
    char ascii[64];
    std::size_t length = 0;
    bool plain = family.size() <= sizeof ascii;
    for (std::size_t i = 0; plain && i < family.size(); ++i) {
        const auto c = static_cast<unsigned char>(family[i]);
        if (c >= 0x80) plain = false;
        if (c != ' ') ascii[length++] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (plain) return length == 0 || folded_.count(std::string_view(ascii, length)) != 0;
    const std::string key = Folded(family);
    return key.empty() || folded_.count(key) != 0;
}

}  // namespace platform

#endif

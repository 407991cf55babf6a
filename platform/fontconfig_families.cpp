// Faces that stand for a family: its own and its metric aliases'.
#if SVGFILTER_HAVE_FREETYPE

#include "platform/fontconfig_families.h"

#include <fontconfig/fontconfig.h>

namespace platform {

bool FaceStandsForFamily(FcPattern* request, FcPattern* match) {
    if (request == nullptr || match == nullptr) return false;
    FcValue asked;
    FcValueBinding binding = FcValueBindingWeak;
    // The family asked for is bound strongly; so are the families a
    // same-binding alias puts beside it, and no weak fallback.
    for (int i = 0; FcPatternGetWithBinding(request, FC_FAMILY, i, &asked, &binding) == FcResultMatch; ++i) {
        if (asked.type != FcTypeString || binding != FcValueBindingStrong) continue;
        FcChar8* name = nullptr;
        for (int j = 0; FcPatternGetString(match, FC_FAMILY, j, &name) == FcResultMatch; ++j) {
            if (FcStrCmpIgnoreCase(name, asked.u.s) == 0) return true;
        }
    }
    return false;
}

}  // namespace platform

#endif

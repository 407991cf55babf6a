// The host's fonts over the font library, and their service entries.
#include "host/media/media_fonts.h"

#include "host/media/font_services.h"
#include "host/media/text_layout.h"
#include "host/service_registry.h"

namespace host {

// Returns null instead of letting the exception out when constructing the fonts throws any
// std::exception, so callers test the pointer.
std::unique_ptr<HostFonts> MakeHostFonts() {
    try {
        return std::make_unique<media::MediaFonts>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Binds each service number to its entry in media::font_entries under a name; the two
// glyph-release numbers go to two different entries.
void RegisterFontServices(ServiceRegistry& registry) {
    namespace svc = svgf::svc;
    namespace entries = media::font_entries;
    registry.Add<svc::kCreateFont, &entries::CreateFont>("CreateFont");
    registry.Add<svc::kReleaseFont, &entries::ReleaseFont>("ReleaseFont");
    registry.Add<svc::kFontFamilyName, &entries::FamilyName>("FontFamilyName");
    registry.Add<svc::kPairAdvance, &entries::PairAdvance>("PairAdvance");
    registry.Add<svc::kGlyphOutline, &entries::GlyphOutline>("GlyphOutline");
    registry.Add<svc::kGlyphRelease1, &entries::ReleaseGlyphOutline>("ReleaseGlyphOutline");
    registry.Add<svc::kGlyphRelease2, &entries::ReleaseGlyph>("ReleaseGlyph");
}

namespace media {

int32_t MediaFonts::FontId(const std::string& family) {
    // Ids count from 1 in the order families are first asked for: the new id is computed from the
    // size before insertion, so the first family gets 1 and the second 2, and a family asked again
    // gets its id back.
    auto [at, added] = ids_.try_emplace(family, static_cast<int32_t>(ids_.size()) + 1);
    // Only a family seen for the first time is handed to the library, so each is added once under
    // its id.
    if (added) library_.AddFont(at->second, family);
    return at->second;
}

std::optional<std::vector<svgf::HostPoint>> MediaFonts::Layout(int32_t fontId, uint32_t styleFlags,
                                                               int32_t size, std::u16string_view text,
                                                               svgf::HostPoint start, int32_t angle) {
    // The id, style and size travel as one request; a failed layout comes back as an empty
    // optional.
    return LayoutRun(library_, FontRequest{fontId, styleFlags, size}, text, start, angle);
}

bool MediaFonts::Curves(int32_t fontId, uint32_t styleFlags, int32_t size, std::u16string_view text,
                        const std::vector<svgf::HostPoint>& origins, int32_t angle, size_t* leftOut,
                        std::u32string* undrawn, const GlyphSink& glyph) {
    return GlyphCurves(library_, FontRequest{fontId, styleFlags, size}, text, origins, angle, leftOut,
                       undrawn, glyph);
}

void MediaFonts::Serve() {
    ServeFonts(library_);
}

}  // namespace media
}  // namespace host

// Finds the font file for a family, weight and slant through fontconfig.
#ifndef HOST_MEDIA_FONT_RESOLVER_H
#define HOST_MEDIA_FONT_RESOLVER_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "host/media/font_library.h"
#include "platform/seeded_hash.h"
#include "ranked_faces.h"

struct _FcConfig;
struct _FcFontSet;
struct _FcPattern;

namespace platform {
class FamilyStandIns;
class InstalledFamilies;
}

namespace host::media::detail {

class FontResolver {
  public:
    // Throws std::runtime_error when fontconfig has no configuration.
    FontResolver();
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // The installed font that stands for the family: the family itself when
    // installed, or the face of the same metrics fontconfig substitutes for
    // it (Liberation Sans for Arial or Helvetica), otherwise the DejaVu
    // face of the same kind, otherwise whatever fontconfig offers. Answers
    // are cached.
    std::optional<ResolvedFont> Resolve(const std::string& family, FontStyle style);

    // The installed font that draws `character` for the family where the
    // font Resolve gives lacks it: the first of those fontconfig ranks for
    // the family that has it, as a renderer falls back. None when no
    // installed font has it. Answers are cached.
    std::optional<ResolvedFont> Covering(const std::string& family, FontStyle style, uint32_t character);

    // Where the font stands among those fontconfig ranks for the family (0
    // first), or -1 where it is not among them: of two faces that draw a
    // text's characters, a renderer prefers the one ranked first for the
    // blanks between them.
    int Rank(const std::string& family, FontStyle style, const ResolvedFont& font);

    // The DejaVu family that replaces a family that is not installed.
    static std::string FallbackFamily(const std::string& family);

    static constexpr std::size_t kMaxCachedAnswers = 4096;

  private:
    // fontconfig's best face for the family, and whether it stands for the
    // family. With `onlyStandIns` no face is matched (none is answered)
    // where none could stand for the family.
    std::optional<ResolvedFont> Match(const std::string& family, FontStyle style, bool* familyFound,
                                      bool onlyStandIns = false);
    // The pattern Match and Covering ask fontconfig with.
    _FcPattern* Pattern(const std::string& family, FontStyle style);
    // The faces fontconfig ranks for the family and style, sorted once.
    const _FcFontSet* Ranked(const std::string& family, FontStyle style);

    _FcConfig* config_ = nullptr;
    const platform::FamilyStandIns* standIns_ = nullptr;
    const platform::InstalledFamilies* installed_ = nullptr;
    // Keyed by the family (a document's text) and the style.
    std::unordered_map<std::string, std::optional<ResolvedFont>, platform::SeededTextHash, std::equal_to<>> cache_;
    // The DejaVu families' own matches, by family and style: the same few
    // for every family not installed.
    struct FallbackMatch {
        std::optional<ResolvedFont> font;
        bool found = false;
    };
    std::map<std::tuple<std::string, int, bool>, FallbackMatch> fallbacks_;
    std::map<std::tuple<std::string, int, bool, uint32_t>, std::optional<ResolvedFont>> covering_;
    RankedFaces ranked_;
};

}  // namespace host::media::detail

#endif  // HOST_MEDIA_FONT_RESOLVER_H

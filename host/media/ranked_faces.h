// The faces fontconfig ranks for a family and style, sorted once and kept:
// each character a font lacks is looked for along them, and a run of
// thousands of different such characters would otherwise sort the
// installed fonts again for each.
#ifndef HOST_MEDIA_RANKED_FACES_H
#define HOST_MEDIA_RANKED_FACES_H

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "host/media/font_library.h"

struct _FcFontSet;

namespace host::media::detail {

class RankedFaces {
  public:
    RankedFaces() = default;
    ~RankedFaces();
    RankedFaces(const RankedFaces&) = delete;
    RankedFaces& operator=(const RankedFaces&) = delete;

    // The faces ranked for the family and style, sorted by `sort` (which
    // hands over a set of its own, or null) the first time they are asked
    // for; null when it gave none.
    const _FcFontSet* For(const std::string& family, FontStyle style,
                          const std::function<_FcFontSet*()>& sort);

    // Documents name families freely: past this many the kept sorts are
    // let go and made again as they are asked for.
    static constexpr std::size_t kMaxKept = 64;

  private:
    void Clear();

    std::map<std::tuple<std::string, int, bool>, _FcFontSet*> kept_;
};

}  // namespace host::media::detail

#endif  // HOST_MEDIA_RANKED_FACES_H

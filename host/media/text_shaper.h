// Runs of text shaped by HarfBuzz over the FreeType faces: each
// character's advance as the font's own tables set it (GPOS or kern
// kerning, ligatures, the joined forms of Arabic), in font units.
#ifndef HOST_MEDIA_TEXT_SHAPER_H
#define HOST_MEDIA_TEXT_SHAPER_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct hb_buffer_t;
struct hb_font_t;

namespace host::media::detail {

class Shaper {
  public:
    Shaper();
    ~Shaper();
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    // The advance of each UTF-16 code of the run to the next, in font
    // units: a cluster's whole advance on its first code, 0 on the others
    // (a ligature's later letters, a surrogate's second half). Valid until
    // the next call; null when the face cannot be shaped. Short runs are
    // kept: an import measures a run and then draws it.
    const std::vector<int32_t>* Advances(FT_Face face, const uint16_t* text, size_t count);
    // Lets go of every HarfBuzz object; the FreeType faces must outlive it.
    void Clear();

    // Runs longer than this are shaped each time they are asked for.
    static constexpr size_t kMaxKeptLength = 256;
    static constexpr size_t kMaxKeptRuns = 8192;

  private:
    hb_font_t* FontOf(FT_Face face);

    hb_buffer_t* buffer_ = nullptr;
    std::unordered_map<FT_Face, hb_font_t*> fonts_;
    // By face and text.
    std::unordered_map<std::u16string, std::vector<int32_t>> kept_;
    std::vector<int32_t> shaped_;
};

}  // namespace host::media::detail

#endif  // HOST_MEDIA_TEXT_SHAPER_H

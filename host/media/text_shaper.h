// Runs of text shaped by HarfBuzz over the FreeType faces: each
// character's advance as the font's own tables set it (GPOS or kern
// kerning, ligatures, the joined forms of Arabic), in font units. A run is
// shaped in items of one script each, as a renderer itemizes a line, so
// that the Arabic of a mostly Latin line joins and the Latin of an Arabic
// one kerns.
#ifndef HOST_MEDIA_TEXT_SHAPER_H
#define HOST_MEDIA_TEXT_SHAPER_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/seeded_hash.h"

struct hb_buffer_t;
struct hb_font_t;

namespace host::media::detail {

// HarfBuzz's codes of the scripts Common and Inherited ("Zyyy", "Zinh").
inline constexpr uint32_t kCommonScript = 0x5A797979;
inline constexpr uint32_t kInheritedScript = 0x5A696E68;

// Unicode's script of a character as HarfBuzz numbers them (hb_script_t).
uint32_t ScriptOf(uint32_t character);
// Whether the script is a real one: not Common, Inherited or Unknown,
// which take the script of the characters around them.
bool RealScript(uint32_t script);

// The character at text[i] of the `count` UTF-16 codes, a pair of
// surrogates taken together; its length in codes goes to `units`.
uint32_t CharacterAt(const uint16_t* text, size_t count, size_t i, size_t* units);

// Whether the character is one a renderer picks no font for: a blank, a
// control or format character (a joiner, a direction mark), unassigned.
bool ChoosesNoFace(uint32_t character);

// Whether the UTF-16 code is a blank (a space separator, a tab or a line
// break).
bool IsBlank(uint32_t code);

// Whether the code at text[i] belongs with the character before it, as
// shaping places them together: a surrogate's second half, a mark, a
// joiner, an emoji's skin tone.
bool ExtendsCluster(std::u16string_view text, size_t i);

// One glyph of a shaped item: the character its cluster starts at (a
// UTF-16 index of the whole text), its glyph in the face (0 where the face
// has none for the character), where its cluster stands from the item's
// start along the line (the advances of the glyphs before it, in the order
// they are shown), and where the glyph stands from there in font units, y
// up: its shaping offset, a mark's place on its letter, plus the advances
// of the glyphs before it in the cluster.
struct ShapedGlyph {
    size_t character = 0;
    uint32_t glyph = 0;
    int64_t pen = 0;
    int32_t x = 0;
    int32_t y = 0;
};

class Shaper {
  public:
    Shaper();
    ~Shaper();
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    // The advance of each UTF-16 code of text[from, from + count), shaped
    // in `face` as text of `script` running right to left or left to right
    // (the whole text its context), in font units, written to out[0,
    // count): a cluster's whole advance on its first code, 0 on the others
    // (a ligature's later letters, a surrogate's second half). False when
    // the face cannot be shaped.
    bool Advances(FT_Face face, uint32_t script, bool rightToLeft, const uint16_t* text, size_t length,
                  size_t from, size_t count, int32_t* out);
    // The glyphs text[from, from + count) shapes to in `face`, as Advances
    // shapes it but for the optional ligatures (fi, ffl: `liga`, `clig`,
    // `dlig`), which are not formed: the text export's renderer,
    // rsvg-convert, always sets a letter spacing (if only of 0), and with one
    // Pango forms none. Appended to `out` in the order they are shown, left
    // to right (a right-to-left item's last character first): a ligature
    // the script requires, or a letter composed with its marks, on its
    // cluster's first character. The item's whole advance goes to `width`.
    // False when the face cannot be shaped.
    bool Glyphs(FT_Face face, uint32_t script, bool rightToLeft, const uint16_t* text, size_t length,
                size_t from, size_t count, std::vector<ShapedGlyph>& out, int64_t* width);
    // Lets go of every HarfBuzz object; the FreeType faces must outlive it.
    void Clear();

    // Short runs, and words, are kept: an import measures a run and then
    // draws it, and a text repeats its words. Longer ones are shaped each
    // time they are asked for.
    static constexpr size_t kMaxKeptLength = 256;
    static constexpr size_t kMaxKeptRuns = 8192;

  private:
    hb_font_t* FontOf(FT_Face face);
    // Whether the face's shaping of the script never involves the blank
    // (no substitution or positioning reads or writes it): its words then
    // shape alone as they do within a line.
    bool WordsApart(FT_Face face, uint32_t script);
    // Shapes text[from, from + count) into the buffer, with or without
    // the optional ligatures.
    void ShapeIntoBuffer(FT_Face face, uint32_t script, bool rightToLeft, const uint16_t* text, size_t length,
                         size_t from, size_t count, bool optionalLigatures);
    // Shapes text[from, from + count) and writes its advances.
    bool Shape(FT_Face face, uint32_t script, bool rightToLeft, const uint16_t* text, size_t length,
               size_t from, size_t count, int32_t* out);
    // A kept run's key: the face, the script, the direction and the text
    // (valid until the next call).
    const std::u16string& Key(FT_Face face, uint32_t script, bool rightToLeft, const uint16_t* text,
                              size_t count);

    hb_buffer_t* buffer_ = nullptr;
    std::unordered_map<FT_Face, hb_font_t*> fonts_;
    std::map<std::pair<FT_Face, uint32_t>, bool> wordsApart_;
    // Keyed by the documents' text.
    std::unordered_map<std::u16string, std::vector<int32_t>, platform::SeededTextHash> kept_;
    std::u16string key_;
};

}  // namespace host::media::detail

#endif  // HOST_MEDIA_TEXT_SHAPER_H

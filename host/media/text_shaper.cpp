// HarfBuzz shaping of the host's text runs, unscaled and unhinted so that
// the advances follow the design exactly.
#include "text_shaper.h"

#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace host::media::detail {

namespace {

constexpr char16_t kBlank = u' ';

// Whether a lookup of the face's table reads or writes the glyph.
bool LookupTouches(hb_face_t* face, hb_tag_t table, unsigned int lookup, hb_codepoint_t glyph) {
    // The four sets receive the glyphs the lookup reads before, as input and after, and the glyphs
    // it outputs; each is destroyed once tested.
    hb_set_t* sets[4] = {hb_set_create(), hb_set_create(), hb_set_create(), hb_set_create()};
    hb_ot_layout_lookup_collect_glyphs(face, table, lookup, sets[0], sets[1], sets[2], sets[3]);
    bool touches = false;
    for (hb_set_t* set : sets) {
        touches = touches || hb_set_has(set, glyph);
        hb_set_destroy(set);
    }
    return touches;
}

bool HasTable(hb_face_t* face, hb_tag_t tag) {
    hb_blob_t* blob = hb_face_reference_table(face, tag);
    // A face without the table gives an empty blob, so length zero means absent.
    const bool has = hb_blob_get_length(blob) > 0;
    hb_blob_destroy(blob);
    return has;
}

// Whether the face's GPOS table offers kerning, which HarfBuzz then takes
// instead of the `kern` table.
bool KernsByGpos(hb_face_t* face) {
    hb_tag_t tags[256];
    unsigned int count = std::size(tags);
    // Reads up to 256 GPOS feature tags; count comes back as the number filled.
    hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GPOS, 0, &count, tags);
    return std::find(tags, tags + count, HB_TAG('k', 'e', 'r', 'n')) != tags + count;
}

}  // namespace

uint32_t ScriptOf(uint32_t character) {
    return hb_unicode_script(hb_unicode_funcs_get_default(), character);
}

// Common, inherited, unknown and invalid scripts carry no script of their own, so they are not set
// on the buffer and do not allow shaping word by word.
bool RealScript(uint32_t script) {
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN &&
           script != HB_SCRIPT_INVALID;
}

uint32_t CharacterAt(const uint16_t* text, size_t count, size_t i, size_t* units) {
    const uint32_t c = text[i];
    *units = 1;
    // A high surrogate followed by a low one decodes as one character of two units: D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate comes back as itself, one
    // unit.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        *units = 2;
        return 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
    }
    return c;
}

bool ChoosesNoFace(uint32_t character) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), character)) {
        // Space separators, controls, format characters, surrogates and unassigned code points
        // return true; every other category false.
        case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        case HB_UNICODE_GENERAL_CATEGORY_SURROGATE:
        case HB_UNICODE_GENERAL_CATEGORY_UNASSIGNED:
            return true;
        default:
            return false;
    }
}

bool IsBlank(uint32_t code) {
    // Tab through carriage return, 0x09 to 0x0D, count as blank besides every space separator.
    return (code >= 0x09 && code <= 0x0D) ||
           hb_unicode_general_category(hb_unicode_funcs_get_default(), code) ==
               HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR;
}

bool ExtendsCluster(std::u16string_view text, size_t i) {
    if (i == 0 || i >= text.size()) return false;
    // A low surrogate right after a high one is the second half of one character.
    if (text[i] >= 0xDC00 && text[i] <= 0xDFFF && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF) return true;
    size_t units = 1;
    const uint32_t c = CharacterAt(reinterpret_cast<const uint16_t*>(text.data()), text.size(), i, &units);
    // Zero-width non-joiner and joiner and the emoji skin-tone modifiers 0x1F3FB to 0x1F3FF stay
    // with what precedes them, as do the marks below.
    if (c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF)) return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

Shaper::Shaper() : buffer_(hb_buffer_create()) {}

Shaper::~Shaper() {
    Clear();
}

void Shaper::Clear() {
    for (auto& [face, font] : fonts_) hb_font_destroy(font);
    fonts_.clear();
    wordsApart_.clear();
    kept_.clear();
    // Clear also destroys the buffer; with it null, Advances and Glyphs return false.
    if (buffer_ != nullptr) hb_buffer_destroy(buffer_);
    buffer_ = nullptr;
}

hb_font_t* Shaper::FontOf(FT_Face face) {
    if (const auto hit = fonts_.find(face); hit != fonts_.end()) return hit->second;
    // The face's tables are read through FreeType; the font works in font
    // units (its scale is the em).
    hb_face_t* shaped = hb_ft_face_create(face, nullptr);
    // The font holds its own reference to the face, so this one is dropped at once; the font lives
    // until Clear.
    hb_font_t* font = hb_font_create(shaped);
    hb_face_destroy(shaped);
    hb_font_set_scale(font, face->units_per_EM, face->units_per_EM);
    // Cached by the FreeType face's address.
    fonts_.emplace(face, font);
    return font;
}

// Decided once per face and script: a run may be shaped word by word only when the script is real,
// the face has no `morx` table, its kerning does not come from `kern` alone, and no GSUB or GPOS
// lookup of the shaping plan reads or writes the blank glyph.
bool Shaper::WordsApart(FT_Face face, uint32_t script) {
    const auto key = std::make_pair(face, script);
    if (const auto hit = wordsApart_.find(key); hit != wordsApart_.end()) return hit->second;
    hb_font_t* font = FontOf(face);
    hb_face_t* shaped = hb_font_get_face(font);
    bool apart = RealScript(script) && !HasTable(shaped, HB_TAG('m', 'o', 'r', 'x'));
    // The `kern` table's pairs are not looked into: a face kerned by it
    // alone shapes its lines whole.
    if (apart && HasTable(shaped, HB_TAG('k', 'e', 'r', 'n')) && !KernsByGpos(shaped)) apart = false;
    hb_codepoint_t blank = 0;
    // A face with no glyph for the blank skips the lookup scan and keeps the answer reached so
    // far.
    if (apart && hb_font_get_nominal_glyph(font, kBlank, &blank)) {
        hb_segment_properties_t properties = HB_SEGMENT_PROPERTIES_DEFAULT;
        properties.script = static_cast<hb_script_t>(script);
        properties.direction = hb_script_get_horizontal_direction(properties.script);
        if (properties.direction == HB_DIRECTION_INVALID) properties.direction = HB_DIRECTION_LTR;
        properties.language = hb_language_get_default();
        hb_shape_plan_t* plan = hb_shape_plan_create_cached(shaped, &properties, nullptr, 0, nullptr);
        for (const hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
            hb_set_t* lookups = hb_set_create();
            hb_ot_shape_plan_collect_lookups(plan, table, lookups);
            // The scan stops at the first lookup touching the blank, since apart is then false.
            for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; apart && hb_set_next(lookups, &lookup);)
                apart = !LookupTouches(shaped, table, lookup, blank);
            hb_set_destroy(lookups);
        }
        hb_shape_plan_destroy(plan);
    }
    // The answer is kept even when false, so each face and script is examined once until Clear.
    wordsApart_.emplace(key, apart);
    return apart;
}

const std::u16string& Shaper::Key(FT_Face face, uint32_t script, bool rightToLeft, const uint16_t* text,
                                  size_t count) {
    // The face's address, the script and the direction, then the text.
    const uint32_t direction = rightToLeft ? 1 : 0;
    // On a 64-bit build this is 8 + 4 + 4 = 16 bytes, eight UTF-16 units, copied raw ahead of the
    // text so one string map holds every face, script and direction.
    char16_t head[(sizeof(FT_Face) + sizeof script + sizeof direction) / sizeof(char16_t)];
    char* at = reinterpret_cast<char*>(head);
    std::memcpy(at, &face, sizeof face);
    std::memcpy(at + sizeof face, &script, sizeof script);
    std::memcpy(at + sizeof face + sizeof script, &direction, sizeof direction);
    // The key lives in a member reused by each call, so the returned reference holds only until
    // the next Key; emplace and find use it before then.
    key_.assign(head, std::size(head));
    key_.append(reinterpret_cast<const char16_t*>(text), count);
    return key_;
}

void Shaper::ShapeIntoBuffer(FT_Face face, uint32_t script, bool rightToLeft, const uint16_t* text,
                             size_t length, size_t from, size_t count, bool optionalLigatures) {
    hb_buffer_clear_contents(buffer_);
    // Monotone character clusters keep each cluster at its first unit's index into the whole text,
    // which Shape and Glyphs turn back into positions in the run with `from`.
    hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    // Room for the run at once, rather than by steps that copy it.
    hb_buffer_pre_allocate(buffer_, static_cast<unsigned int>(count));
    // The text around the item is its context (joining, normalisation).
    hb_buffer_add_utf16(buffer_, text, static_cast<int>(length), static_cast<unsigned int>(from),
                        static_cast<int>(count));
    if (RealScript(script)) hb_buffer_set_script(buffer_, static_cast<hb_script_t>(script));
    // The direction the line's bidirectional levels give the item.
    hb_buffer_set_direction(buffer_, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills what was not set, such as the language and, for common text, the script.
    hb_buffer_guess_segment_properties(buffer_);
    static const hb_feature_t kNoOptionalLigatures[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    // Advances shape with the font's default features; Glyphs pass false and turn off standard,
    // contextual and discretionary ligatures.
    if (optionalLigatures) {
        hb_shape(FontOf(face), buffer_, nullptr, 0);
    } else {
        hb_shape(FontOf(face), buffer_, kNoOptionalLigatures, std::size(kNoOptionalLigatures));
    }
}

bool Shaper::Shape(FT_Face face, uint32_t script, bool rightToLeft, const uint16_t* text, size_t length,
                   size_t from, size_t count, int32_t* out) {
    ShapeIntoBuffer(face, script, rightToLeft, text, length, from, count, true);
    unsigned int glyphs = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &glyphs);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer_, &glyphs);
    // Units whose character shares another's cluster keep 0, since every glyph's advance is added
    // at its cluster's first unit: where the font forms an f-i ligature, its whole advance lands
    // on the f.
    std::fill(out, out + count, 0);
    for (unsigned int g = 0; g < glyphs; ++g) {
        const size_t cluster = info[g].cluster;
        if (cluster >= from && cluster - from < count) out[cluster - from] += position[g].x_advance;
    }
    return true;
}

bool Shaper::Advances(FT_Face face, uint32_t script, bool rightToLeft, const uint16_t* text, size_t length,
                      size_t from, size_t count, int32_t* out) {
    // Lengths beyond 2^30 are refused so the casts to int and unsigned int in the buffer calls
    // cannot overflow; from and count must lie within the text.
    if (buffer_ == nullptr || face == nullptr || (text == nullptr && length != 0) || length > (1u << 30) ||
        from > length || count > length - from)
        return false;
    if (count == 0) return true;
    // A host that reads many texts starts again rather than growing.
    const auto keep = [&](const uint16_t* piece, size_t n, const int32_t* advances) {
        // Pieces longer than the limit are neither kept nor looked up; at kMaxKeptRuns entries the
        // whole map is dropped rather than trimmed.
        if (n > kMaxKeptLength) return;
        if (kept_.size() >= kMaxKeptRuns) kept_.clear();
        kept_.emplace(Key(face, script, rightToLeft, piece, n), std::vector<int32_t>(advances, advances + n));
    };
    const auto kept = [&](const uint16_t* piece, size_t n, int32_t* advances) {
        if (n > kMaxKeptLength) return false;
        const auto hit = kept_.find(Key(face, script, rightToLeft, piece, n));
        if (hit == kept_.end()) return false;
        // The kept vector has n entries, since the key holds the n units themselves.
        std::copy(hit->second.begin(), hit->second.end(), advances);
        return true;
    };
    const uint16_t* const run = text + from;
    if (kept(run, count, out)) return true;
    // Without word splitting the run is shaped once and kept only as a whole.
    if (!WordsApart(face, script)) {
        if (!Shape(face, script, rightToLeft, text, length, from, count, out)) return false;
        keep(run, count, out);
        return true;
    }
    // Words (and the blanks between them) shape alone as in the line: each
    // is taken from those kept, and the others between two kept ones are
    // shaped together and kept.
    size_t pending = 0;  // the first unshaped unit
    // Walks alternating pieces of blanks and non-blanks, with at == count as one more step that
    // flushes what is pending. E.g. "ab cd" with "ab" kept: "ab" is copied and pending moves to 2,
    // " " and "cd" miss, then at the end units 2 to 5 are shaped together and " " and "cd" are
    // each kept.
    for (size_t at = 0; at <= count;) {
        size_t end = at;
        if (at < count) {
            const bool blank = run[at] == kBlank;
            while (end < count && (run[end] == kBlank) == blank) ++end;
        }
        if (at == count || kept(run + at, end - at, out + at)) {
            if (pending < at) {
                if (!Shape(face, script, rightToLeft, text, length, from + pending, at - pending,
                           out + pending))
                    return false;
                for (size_t w = pending; w < at;) {
                    size_t e = w;
                    const bool blank = run[w] == kBlank;
                    while (e < at && (run[e] == kBlank) == blank) ++e;
                    // Each piece is kept on its own with the advances from the joint shaping, so a
                    // later run can find it alone.
                    keep(run + w, e - w, out + w);
                    w = e;
                }
            }
            // Pending moves past each kept piece, so the unshaped units before it are shaped once.
            pending = end;
        }
        if (at == count) break;
        at = end;
    }
    return true;
}

bool Shaper::Glyphs(FT_Face face, uint32_t script, bool rightToLeft, const uint16_t* text, size_t length,
                    size_t from, size_t count, std::vector<ShapedGlyph>& out, int64_t* width) {
    *width = 0;
    // Same limits as Advances; width is zeroed first so it reads 0 on every failure.
    if (buffer_ == nullptr || face == nullptr || (text == nullptr && length != 0) || length > (1u << 30) ||
        from > length || count > length - from)
        return false;
    if (count == 0) return true;
    // Shaped without optional ligatures, and never taken from the kept advances.
    ShapeIntoBuffer(face, script, rightToLeft, text, length, from, count, false);
    unsigned int glyphs = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &glyphs);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer_, &glyphs);
    // The buffer holds the glyphs in the order they are shown, a
    // cluster's side by side; the pen runs along them.
    size_t cluster = SIZE_MAX;
    int64_t pen = 0;
    // Advance sums inside the current cluster, so a later glyph of a cluster sits after the
    // earlier ones: a base advancing 500 and a mark with offset -250 put the mark at 250 from the
    // cluster's pen.
    int32_t inClusterX = 0, inClusterY = 0;
    int64_t clusterPen = 0;
    for (unsigned int g = 0; g < glyphs; ++g) {
        if (info[g].cluster != cluster) {
            cluster = info[g].cluster;
            clusterPen = pen;
            inClusterX = inClusterY = 0;
        }
        // Only glyphs whose cluster lies in the run are emitted; out is appended to, not cleared.
        if (cluster >= from && cluster - from < count)
            out.push_back({cluster, info[g].codepoint, clusterPen, inClusterX + position[g].x_offset,
                           inClusterY + position[g].y_offset});
        inClusterX += position[g].x_advance;
        inClusterY += position[g].y_advance;
        pen += position[g].x_advance;
    }
    *width = pen;
    return true;
}

}  // namespace host::media::detail

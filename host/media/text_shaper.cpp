// HarfBuzz shaping of the host's text runs, unscaled and unhinted so that
// the advances follow the design exactly.
#include "text_shaper.h"

#include <hb-ft.h>
#include <hb.h>

#include <cstring>

namespace host::media::detail {

Shaper::Shaper() : buffer_(hb_buffer_create()) {}

Shaper::~Shaper() {
    Clear();
}

void Shaper::Clear() {
    for (auto& [face, font] : fonts_) hb_font_destroy(font);
    fonts_.clear();
    kept_.clear();
    if (buffer_ != nullptr) hb_buffer_destroy(buffer_);
    buffer_ = nullptr;
}

hb_font_t* Shaper::FontOf(FT_Face face) {
    if (const auto hit = fonts_.find(face); hit != fonts_.end()) return hit->second;
    // The face's tables are read through FreeType; the font works in font
    // units (its scale is the em).
    hb_face_t* shaped = hb_ft_face_create(face, nullptr);
    hb_font_t* font = hb_font_create(shaped);
    hb_face_destroy(shaped);
    hb_font_set_scale(font, face->units_per_EM, face->units_per_EM);
    fonts_.emplace(face, font);
    return font;
}

const std::vector<int32_t>* Shaper::Advances(FT_Face face, const uint16_t* text, size_t count) {
    if (buffer_ == nullptr || face == nullptr || (text == nullptr && count != 0) || count > (1u << 30))
        return nullptr;
    std::u16string key;
    const bool keep = count <= kMaxKeptLength;
    if (keep) {
        // The face's address, then the text.
        char16_t address[sizeof(FT_Face) / sizeof(char16_t)];
        std::memcpy(address, &face, sizeof face);
        key.assign(address, std::size(address));
        key.append(reinterpret_cast<const char16_t*>(text), count);
        if (const auto hit = kept_.find(key); hit != kept_.end()) return &hit->second;
    }
    hb_buffer_clear_contents(buffer_);
    hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    // Room for the run at once, rather than by steps that copy it.
    hb_buffer_pre_allocate(buffer_, static_cast<unsigned int>(count));
    hb_buffer_add_utf16(buffer_, text, static_cast<int>(count), 0, static_cast<int>(count));
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(FontOf(face), buffer_, nullptr, 0);
    unsigned int glyphs = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &glyphs);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer_, &glyphs);
    shaped_.assign(count, 0);
    for (unsigned int g = 0; g < glyphs; ++g) {
        if (info[g].cluster < count) shaped_[info[g].cluster] += position[g].x_advance;
    }
    if (!keep) return &shaped_;
    // Documents hold few distinct short runs; a host that reads many of
    // them starts again rather than growing.
    if (kept_.size() >= kMaxKeptRuns) kept_.clear();
    return &kept_.emplace(std::move(key), shaped_).first->second;
}

}  // namespace host::media::detail

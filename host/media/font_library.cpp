// The font table, the font and glyph handles, and the answers read from the
// font files through FreeType.
#include "host/media/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bidi_levels.h"
#include "font_resolver.h"
#include "font_services_detail.h"
#include "host/media/outline_builder.h"
#include "platform/freetype_files.h"
#include "text_shaper.h"

namespace host::media {
namespace {

// Outlines and advances are read in font units and scaled once, so that the
// host-unit values follow the design exactly, free of hinting and of
// FreeType's 26.6 rounding.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Codes 0x80 to 0x9F are control codes in Unicode; the host's text gives
// them their Windows-1252 meaning (curly quotes, dashes, the euro sign).
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

uint32_t ToUnicode(uint32_t code) {
    return code >= 0x80 && code <= 0x9F ? kWindows1252High[code - 0x80] : code;
}

// Unicode's control characters (general category Cc).
bool IsControl(uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// v font units at `size` host units per em, rounded half away from zero.
bool ScaleToHost(int64_t v, int32_t size, int upem, int32_t* out) {
    return RoundToHost(static_cast<double>(v) * size / upem, out);
}

struct DecomposeState {
    OutlineBuilder* builder;
    bool started = false;
};

// FreeType hands coordinates doubled (shift 1) so that the on-curve points
// it implies between two quadratic controls stay exact.
constexpr double kHalf = 0.5;

int OnMove(const FT_Vector* to, void* user) {
    auto* s = static_cast<DecomposeState*>(user);
    if (s->started) s->builder->Close();
    s->started = true;
    s->builder->MoveTo(to->x * kHalf, to->y * kHalf);
    return 0;
}
int OnLine(const FT_Vector* to, void* user) {
    static_cast<DecomposeState*>(user)->builder->LineTo(to->x * kHalf, to->y * kHalf);
    return 0;
}
int OnConic(const FT_Vector* c, const FT_Vector* to, void* user) {
    static_cast<DecomposeState*>(user)->builder->QuadTo(c->x * kHalf, c->y * kHalf, to->x * kHalf,
                                                        to->y * kHalf);
    return 0;
}
int OnCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<DecomposeState*>(user)->builder->CubicTo(c1->x * kHalf, c1->y * kHalf, c2->x * kHalf,
                                                         c2->y * kHalf, to->x * kHalf, to->y * kHalf);
    return 0;
}

}  // namespace

std::optional<FontStyle> StyleFromFlags(uint32_t styleFlags) {
    const uint32_t bits = styleFlags & 0x3FFFF;
    if (bits == 0 || (bits & (bits - 1)) != 0) return std::nullopt;
    int bit = 0;
    while ((bits >> bit) != 1) ++bit;
    return FontStyle{100 * (bit / 2 + 1), (bit & 1) != 0};
}

struct FontLibrary::Impl {
    // What an entry's family came to in one style, and its face (null
    // where it does not open).
    struct Styled {
        FontStyle style;
        std::optional<ResolvedFont> font;
        FT_Face face = nullptr;
    };
    struct TableEntry {
        std::string family;
        FontStyle style;
        // Each style asked for, resolved and opened once: a run asks for
        // every pair of its characters, and the family, a document's text,
        // may be long. At most the 18 styles of the flags and the entry's.
        std::vector<Styled> styled;
    };
    struct FontRecord {
        FT_Face face;
        int32_t size;
        // What it was made of, for the faces that draw what it lacks.
        int32_t fontId;
        uint32_t styleFlags;
    };
    struct GlyphRecord {
        OutlinePtr outline;
    };

    FT_Library ft = nullptr;
    detail::FontResolver resolver;
    detail::Shaper shaper;
    detail::BidiLevels levels;
    std::vector<uint16_t> unicode;
    std::vector<int32_t> shaped;
    std::unordered_map<FT_Face, std::vector<uint8_t>> coverage;
    FT_Face coveredFace = nullptr;  // the face of the table last asked
    std::vector<uint8_t>* covered = nullptr;
    std::map<int32_t, TableEntry> table;
    std::map<std::pair<std::string, int>, FT_Face> faces;
    std::map<std::tuple<int32_t, uint32_t, FT_Face>, int> ranks;
    std::unordered_map<svgf::HostHandle, FontRecord> fonts;
    std::unordered_map<svgf::HostHandle, GlyphRecord> glyphs;
    svgf::HostHandle lastHandle = 0;
    HandleCounts counts;

    Impl() {
        if (FT_Init_FreeType(&ft) != 0) throw std::runtime_error("FreeType did not start");
    }
    ~Impl() {
        shaper.Clear();
        for (auto& [key, face] : faces) FT_Done_Face(face);
        FT_Done_FreeType(ft);
    }

    // Font and glyph handles share one numbering, so neither kind is ever
    // taken for the other.
    svgf::HostHandle NewHandle() {
        do {
            ++lastHandle;
        } while (lastHandle == 0 || fonts.count(lastHandle) != 0 || glyphs.count(lastHandle) != 0);
        return lastHandle;
    }

    // The font id's family in the style the flags select (else the
    // entry's own), resolved and opened once; null for an unknown id.
    const Styled* StyledFont(int32_t fontId, uint32_t styleFlags) {
        auto it = table.find(fontId);
        if (it == table.end()) return nullptr;
        TableEntry& entry = it->second;
        const FontStyle style = StyleFromFlags(styleFlags).value_or(entry.style);
        for (const Styled& styled : entry.styled) {
            if (styled.style == style) return &styled;
        }
        Styled made{style, resolver.Resolve(entry.family, style)};
        if (made.font) made.face = OpenFile(*made.font);
        entry.styled.push_back(std::move(made));
        return &entry.styled.back();
    }

    std::optional<ResolvedFont> Resolve(int32_t fontId, uint32_t styleFlags) {
        const Styled* styled = StyledFont(fontId, styleFlags);
        return styled != nullptr ? styled->font : std::nullopt;
    }

    FT_Face OpenFace(int32_t fontId, uint32_t styleFlags) {
        const Styled* styled = StyledFont(fontId, styleFlags);
        return styled != nullptr ? styled->face : nullptr;
    }

    FT_Face OpenFile(const ResolvedFont& resolved) {
        const auto key = std::make_pair(resolved.file, resolved.faceIndex);
        if (auto it = faces.find(key); it != faces.end()) return it->second;
        FT_Face face = nullptr;
        if (platform::OpenFontFace(ft, resolved.file.c_str(), resolved.faceIndex, &face) != 0) return nullptr;
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            FT_Done_Face(face);
            return nullptr;
        }
        faces.emplace(key, face);
        return face;
    }

    // Whether the face has a glyph for the character; the first 65,536
    // are answered from a table made once a face.
    bool Covers(FT_Face face, uint32_t character) {
        if (character > 0xFFFF) return FT_Get_Char_Index(face, character) != 0;
        if (face != coveredFace) {
            std::vector<uint8_t>& table = coverage[face];
            if (table.empty()) table.assign(0x10000, 0);
            coveredFace = face;
            covered = &table;
        }
        uint8_t& answer = (*covered)[character];
        if (answer == 0) answer = FT_Get_Char_Index(face, character) != 0 ? 1 : 2;
        return answer == 1;
    }

    // The face that draws a character the record's face lacks, as a
    // renderer falls back to another installed font; the record's own
    // when none has it.
    FT_Face FaceFor(const FontRecord& record, uint32_t character) {
        if (Covers(record.face, character)) return record.face;
        const auto fallbacks = Fallbacks(record);
        const std::optional<ResolvedFont> other =
            fallbacks ? resolver.Covering(fallbacks->first, fallbacks->second, character) : std::nullopt;
        FT_Face face = other ? OpenFile(*other) : nullptr;
        return face != nullptr ? face : record.face;
    }

    // The family and style among whose faces fontconfig ranks those that
    // draw what the record's face lacks.
    std::optional<std::pair<std::string, FontStyle>> Fallbacks(const FontRecord& record) {
        const auto entry = table.find(record.fontId);
        if (entry == table.end()) return std::nullopt;
        const std::optional<ResolvedFont> own = Resolve(record.fontId, record.styleFlags);
        return std::make_pair(own ? own->family : entry->second.family,
                              StyleFromFlags(record.styleFlags).value_or(entry->second.style));
    }

    // Where the face stands among those fontconfig ranks for the record's
    // family (0 first); a face not among them comes last.
    int Rank(const FontRecord& record, FT_Face face) {
        const auto key = std::make_tuple(record.fontId, record.styleFlags, face);
        if (const auto hit = ranks.find(key); hit != ranks.end()) return hit->second;
        int rank = -1;
        const auto fallbacks = Fallbacks(record);
        for (const auto& [file, opened] : faces) {
            if (opened == face && fallbacks)
                rank = resolver.Rank(fallbacks->first, fallbacks->second,
                                     ResolvedFont{{}, file.first, file.second});
        }
        if (rank < 0) rank = std::numeric_limits<int>::max();
        ranks.emplace(key, rank);
        return rank;
    }

    // Splits the run as a renderer shapes a line: into items of one
    // script, one face (a character the record's face lacks in the face
    // that draws it) and one bidirectional level each, handed in logical
    // order to `item(face, script, level, start, end)`, which shapes each
    // as a whole over `unicode`, the run's text as the characters it
    // stands for (odd levels run right to left). False as soon as an item
    // fails.
    template <typename Item>
    bool ForEachItem(const FontRecord& record, const uint16_t* text, size_t count, Item item) {
        // The Windows-1252 codes as the characters they stand for.
        unicode.assign(text, text + count);
        for (uint16_t& code : unicode) code = static_cast<uint16_t>(ToUnicode(code));
        const auto characterAt = [&](size_t i, size_t* units) {
            return detail::CharacterAt(unicode.data(), count, i, units);
        };
        levels.Resolve(unicode.data(), count);
        // Characters of no script of their own (blanks, digits,
        // punctuation, marks) take the script before them; those at the
        // start the first one after them.
        uint32_t script = detail::kCommonScript;
        for (size_t i = 0, n = 0; i < count; i += n) {
            const uint32_t s = detail::ScriptOf(characterAt(i, &n));
            if (detail::RealScript(s)) {
                script = s;
                break;
            }
        }
        // Blanks, controls and format characters choose no face, as a
        // renderer keeps its font for them: they stay in the face before
        // them, at the start in the first one after them.
        FT_Face face = nullptr;
        for (size_t i = 0, n = 0; i < count && face == nullptr; i += n) {
            const uint32_t c = characterAt(i, &n);
            if (!detail::ChoosesNoFace(c)) face = FaceFor(record, c);
        }
        if (face == nullptr) face = record.face;
        size_t start = 0;
        uint32_t itemScript = script;
        uint8_t itemLevel = 0;
        const auto shape = [&](size_t end) {
            return end <= start || item(face, itemScript, itemLevel, start, end);
        };
        for (size_t i = 0, n = 0; i < count; i += n) {
            const uint32_t c = characterAt(i, &n);
            const uint32_t s = detail::ScriptOf(c);
            if (detail::RealScript(s)) script = s;
            const uint8_t level = levels.At(i);
            // A mark stays in its letter's face where that face has it.
            FT_Face f = face;
            if (!detail::ChoosesNoFace(c) && !(s == detail::kInheritedScript && Covers(face, c)))
                f = FaceFor(record, c);
            if (i > 0 && (f != face || script != itemScript || level != itemLevel)) {
                // Blanks that end an item go with the next one of the same
                // script and level where its face ranks first, as a renderer
                // draws them in the less remote of two fallbacks.
                size_t end = i;
                while (end > start && detail::IsBlank(unicode[end - 1])) --end;
                if (end == start || script != itemScript || level != itemLevel ||
                    Rank(record, f) >= Rank(record, face))
                    end = i;
                if (!shape(end)) return false;
                start = end;
            }
            face = f;
            itemScript = script;
            itemLevel = level;
        }
        return shape(count);
    }

    // Each character's advance to the next one in host units, from the
    // run shaped in its items, each as a whole (kerning, ligatures and
    // joining as the font's own tables give them).
    bool Advances(const FontRecord& record, const uint16_t* text, size_t count, int32_t* out) {
        std::vector<int32_t>& units = shaped;
        return ForEachItem(
            record, text, count, [&](FT_Face face, uint32_t script, uint8_t level, size_t start, size_t end) {
                units.resize(end - start);
                if (!shaper.Advances(face, script, (level & 1) != 0, unicode.data(), count, start,
                                     end - start, units.data()))
                    return false;
                for (size_t k = start; k < end; ++k) {
                    if (!ScaleToHost(units[k - start], record.size, face->units_per_EM, &out[k]))
                        return false;
                }
                return true;
            });
    }

    bool Advance(const FontRecord& record, uint32_t previous, uint32_t character, int32_t* out) {
        if (previous > 0xFFFF || character > 0xFFFF) return false;
        const uint16_t pair[2] = {static_cast<uint16_t>(previous), static_cast<uint16_t>(character)};
        int32_t both[2] = {};
        if (!Advances(record, pair, character == 0 ? 1 : 2, both)) return false;
        *out = both[0];
        return true;
    }

    FontRecord* FindFont(svgf::HostHandle font) {
        auto it = fonts.find(font);
        return it == fonts.end() ? nullptr : &it->second;
    }

    // A glyph's outline at `size` host units to the em, or null.
    static OutlinePtr Outline(FT_Face face, FT_UInt index, int32_t size) {
        if (index == 0 || FT_Load_Glyph(face, index, kLoadFlags) != 0) return nullptr;
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
        OutlineBuilder builder(static_cast<double>(size) / face->units_per_EM);
        DecomposeState state{&builder};
        FT_Outline_Funcs funcs{};
        funcs.move_to = OnMove;
        funcs.line_to = OnLine;
        funcs.conic_to = OnConic;
        funcs.cubic_to = OnCubic;
        funcs.shift = 1;
        if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &state) != 0) return nullptr;
        if (state.started) builder.Close();
        return builder.Finish();
    }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}

FontLibrary::~FontLibrary() {
    detail::ForgetFontLibrary(this);
}

void FontLibrary::AddFont(int32_t fontId, std::string family, FontStyle style) {
    impl_->table[fontId] = {std::move(family), style, {}};
}

bool FontLibrary::HasFont(int32_t fontId) const {
    return impl_->table.count(fontId) != 0;
}

std::optional<ResolvedFont> FontLibrary::Resolve(int32_t fontId, uint32_t styleFlags) {
    return impl_->Resolve(fontId, styleFlags);
}

svgf::HostHandle FontLibrary::CreateFont(int32_t fontId, uint32_t styleFlags, int32_t size,
                                         int32_t /*rotation*/) {
    if (size <= 0 || size > kMaxFontSize) return 0;
    FT_Face face = impl_->OpenFace(fontId, styleFlags);
    if (face == nullptr) return 0;
    const svgf::HostHandle handle = impl_->NewHandle();
    impl_->fonts.emplace(handle, Impl::FontRecord{face, size, fontId, styleFlags});
    ++impl_->counts.fontsCreated;
    return handle;
}

bool FontLibrary::ReleaseFont(svgf::HostHandle font) {
    if (impl_->fonts.erase(font) == 0) return false;
    ++impl_->counts.fontsReleased;
    return true;
}

bool FontLibrary::FamilyName(int32_t fontId, char* buffer, uint32_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) return false;
    std::optional<ResolvedFont> resolved = impl_->Resolve(fontId, 0);
    if (!resolved || resolved->family.size() >= bufferSize) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, resolved->family.c_str(), resolved->family.size() + 1);
    return true;
}

bool FontLibrary::PairAdvance(svgf::HostHandle font, uint32_t previous, uint32_t character,
                              int32_t* advance) {
    Impl::FontRecord* record = impl_->FindFont(font);
    if (record == nullptr || advance == nullptr) return false;
    return impl_->Advance(*record, previous, character, advance);
}

bool FontLibrary::RunAdvances(svgf::HostHandle font, const uint16_t* text, size_t count, int32_t* advances) {
    Impl::FontRecord* record = impl_->FindFont(font);
    if (record == nullptr || text == nullptr || advances == nullptr) return false;
    return impl_->Advances(*record, text, count, advances);
}

std::optional<int32_t> FontLibrary::PairAdvance(const FontRequest& font, uint32_t previous,
                                                uint32_t character) {
    if (font.size <= 0 || font.size > kMaxFontSize) return std::nullopt;
    FT_Face face = impl_->OpenFace(font.fontId, font.styleFlags);
    int32_t advance = 0;
    if (face == nullptr ||
        !impl_->Advance(Impl::FontRecord{face, font.size, font.fontId, font.styleFlags}, previous, character, &advance))
        return std::nullopt;
    return advance;
}

bool FontLibrary::GlyphOutline(svgf::HostHandle font, uint32_t character, svgf::HostHandle* glyph,
                               svgf::HostOutline** outline) {
    if (glyph != nullptr) *glyph = 0;
    if (outline != nullptr) *outline = nullptr;
    Impl::FontRecord* record = impl_->FindFont(font);
    if (record == nullptr || glyph == nullptr || outline == nullptr) return false;
    OutlinePtr block = Impl::Outline(record->face, FT_Get_Char_Index(record->face, ToUnicode(character)), record->size);
    if (!block) return false;

    const svgf::HostHandle handle = impl_->NewHandle();
    *outline = block.get();
    impl_->glyphs.emplace(handle, Impl::GlyphRecord{std::move(block)});
    ++impl_->counts.glyphsCreated;
    *glyph = handle;
    return true;
}

bool FontLibrary::RunGlyphs(svgf::HostHandle font, const uint16_t* text, size_t count,
                            const RunGlyphSink& glyph, std::u32string* undrawn) {
    Impl::FontRecord* record = impl_->FindFont(font);
    if (record == nullptr || (text == nullptr && count != 0)) return false;
    struct Item {
        FT_Face face;
        uint32_t script;
        uint8_t level;
        size_t start, end;
    };
    std::vector<Item> items;
    impl_->ForEachItem(*record, text, count,
                       [&](FT_Face face, uint32_t script, uint8_t level, size_t start, size_t end) {
                           items.push_back({face, script, level, start, end});
                           return true;
                       });
    std::vector<uint8_t> levels(items.size());
    for (size_t i = 0; i < items.size(); ++i) levels[i] = items[i].level;
    // The items side by side as the line shows them, the pen in exact host
    // units: each glyph is rounded only where it is placed.
    const std::vector<uint16_t>& unicode = impl_->unicode;
    std::vector<detail::ShapedGlyph> glyphs;
    double pen = 0;
    for (const size_t visual : detail::VisualOrder(levels)) {
        const Item& item = items[visual];
        glyphs.clear();
        int64_t width = 0;
        if (!impl_->shaper.Glyphs(item.face, item.script, (item.level & 1) != 0, unicode.data(), count,
                                  item.start, item.end - item.start, glyphs, &width))
            return false;
        const double scale = static_cast<double>(record->size) / item.face->units_per_EM;
        for (const detail::ShapedGlyph& shaped : glyphs) {
            if (shaped.glyph == 0) {
                // No installed face has the character; a control character
                // is no drawing of its own.
                size_t units = 1;
                const uint32_t c = detail::CharacterAt(unicode.data(), count, shaped.character, &units);
                if (undrawn != nullptr && !IsControl(c)) undrawn->push_back(c);
                continue;
            }
            OutlinePtr outline = Impl::Outline(item.face, shaped.glyph, record->size);
            const GlyphOffset at{pen + static_cast<double>(shaped.pen + shaped.x) * scale,
                                 static_cast<double>(shaped.y) * scale};
            if (outline && !glyph(shaped.character, at, *outline)) return true;
        }
        pen += static_cast<double>(width) * scale;
    }
    return true;
}

bool FontLibrary::ReleaseGlyphOutline(svgf::HostHandle glyph) {
    auto it = impl_->glyphs.find(glyph);
    if (it == impl_->glyphs.end() || !it->second.outline) return false;
    it->second.outline.reset();
    ++impl_->counts.glyphOutlinesReleased;
    return true;
}

bool FontLibrary::ReleaseGlyph(svgf::HostHandle glyph) {
    if (impl_->glyphs.erase(glyph) == 0) return false;
    ++impl_->counts.glyphsReleased;
    return true;
}

HandleCounts FontLibrary::Counts() const {
    return impl_->counts;
}

}  // namespace host::media

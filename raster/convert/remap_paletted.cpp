// Palette to palette: every index rewritten to the nearest entry of the
// destination palette, at any pair of depths.
#include <algorithm>

#include "kernels/palette.h"
#include "pair_piece.h"
#include "raster/pixel_access.h"
#include "row_kernels.h"

namespace raster::convert {

void RIPBuildRemapTable(std::uint8_t table[256], RIPPalette* destination, const RIPPalette* source,
                        bool std16) {
    // Zeroing first means a null destination or an empty source yields a table that maps
    // everything to 0.
    std::fill_n(table, 256, std::uint8_t{0});
    // The count is clamped to 256 because the table cannot hold more entries, and a null source
    // counts as empty.
    const int count = source != nullptr ? std::min<int>(source->count, 256) : 0;
    if (destination == nullptr || count < 1) return;
    // Equal palettes give the identity mapping, which skips every colour search.
    const bool same = RIPPalettesEqual(destination, source) != 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* e = source->Entries() + 3 * i;
        if (same) {
            table[i] = static_cast<std::uint8_t>(i);
        } else if (std16 && destination->kind == kPaletteStandard16) {
            // The entry's three bytes are passed in reverse of their storage order, as the
            // nearest-index search below also takes them.
            table[i] = RIPStd16PaletteIndex(e[2], e[1], e[0]);
        } else {
            table[i] = RIPGetNearestPalIndex(destination, e[2], e[1], e[0]);
        }
    }
    // Indices at or past the source's count map as index 0 does: with 16 entries, table[16]
    // through table[255] all copy table[0].
    std::fill(table + count, table + 256, table[0]);
}

int RIPRemapPalettedImage(const RIPPiece& p, bool* handled) {
    // The dither method is forced to 1 before any depth check, so it stays changed even when the
    // piece is left unhandled.
    if (p.state != nullptr) p.state->ditherMethod = 1;
    const std::int32_t from = p.src->bitsPerPixel, to = p.dst->bitsPerPixel;
    // An unsupported source depth returns 0 without touching *handled, which leaves the piece to
    // another path.
    if (from != 1 && from != 4 && from != 8) return 0;
    // An unsupported destination depth is marked handled while still returning 0, so no other path
    // takes the piece.
    if (to != 1 && to != 4 && to != 8) {
        *handled = true;
        return 0;
    }
    std::uint8_t table[256];
    // false here means even a standard 16-colour destination gets a nearest-colour table; only the
    // 4-to-4 kernel builds its own table with true.
    RIPBuildRemapTable(table, p.dst->palette, p.src->palette, false);
    *handled = true;
    const RIPRowBlock b = p.Rows();
    // Two depths are combined into one key: 4 bits to 8 bits gives 48.
    switch (from * 10 + to) {
        case 11:
            return RIPRemapRow1To1(p.state, b, table[0], table[1]);
        case 14:
            return RIPRemapRow1To4(p.state, b, table[0], table[1]);
        case 18:
            return RIPRemapRow1To8(p.state, b, table[0], table[1]);
        case 41:
            return RIPRemapRow4To1(p.state, b, table);
        case 44:
            // The 4-to-4 kernel gets the palettes rather than this table, because it builds its
            // own nibble tables.
            return RIPRemapRow4To4(p.state, b, p.dst->palette, p.src->palette);
        case 48:
            return RIPRemapRow4To8(p.state, b, table);
        case 81:
            return RIPRemapRow8To1(p.state, b, table);
        case 84:
            return RIPRemapRow8To4(p.state, b, table);
        // Every other pair of allowed depths already has a case, so only 88 reaches this default.
        default:
            return RIPRemapRow8To8(p.state, b, table);
    }
}

}  // namespace raster::convert

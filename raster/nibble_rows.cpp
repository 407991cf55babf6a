// Copies and remaps of 4-bit rows at any nibble position.
#include "raster/nibble_rows.h"

#include <cstring>

#include "kernels/pal_cache.h"
#include "kernels/palette.h"
#include "raster/pixel_access.h"

namespace raster {
namespace {

// Pixel k of a row, counting nibbles from the row's first byte: an even k is the high nibble and
// an odd k the low one, so pixel 3 is the low half of byte 1.
unsigned GetNibble(const std::uint8_t* row, std::uint32_t k) {
    const std::uint8_t b = row[k / 2];
    return k % 2 == 0 ? b >> 4 : b & 0x0Fu;
}

// Only the addressed nibble changes and its partner in the byte keeps its value; v is masked or
// shifted into four bits.
void PutNibble(std::uint8_t* row, std::uint32_t k, unsigned v) {
    std::uint8_t& b = row[k / 2];
    b = static_cast<std::uint8_t>(k % 2 == 0 ? (b & 0x0F) | (v << 4) : (b & 0xF0) | (v & 0x0F));
}

// The nearest index for entry e of another palette. Entries are stored blue, green, red, so e[2]
// is passed as red; the 16-entry standard palette is answered by its own rule, a cached palette
// through its cache, and any other by search.
std::uint8_t NearestOf(RIPPalette* target, const std::uint8_t* e) {
    if (target->kind == kPaletteStandard16) {
        return RIPStd16PaletteIndex(e[2], e[1], e[0]);
    }
    if (target->cache != nullptr) {
        return RIPPalCacheNearestIndex(target->cache, e[2], e[1], e[0], target->Entries());
    }
    return RIPGetNearestPalIndex(target, e[2], e[1], e[0]);
}

}  // namespace

// Builds a 16-slot lookup from source nibble to target nibble: low holds the index in the low four
// bits, high the same index already shifted to the top, so the remap only ORs it in.
void RIPBuildNibbleMap(std::uint8_t low[16], std::uint8_t high[16], RIPPalette* target,
                       const RIPPalette* source) {
    for (unsigned i = 0; i < 16; ++i) {
        std::uint8_t index = 0;
        if (target != nullptr && source != nullptr && source->count > 0) {
            // A nibble past the source's entries is read as entry 0. Without either palette, or
            // with an empty source, every slot stays 0.
            const unsigned entry = i < static_cast<unsigned>(source->count) ? i : 0;
            index = static_cast<std::uint8_t>(NearestOf(target, source->Entries() + 3 * entry) & 0x0F);
        }
        low[i] = index;
        high[i] = static_cast<std::uint8_t>(index << 4);
    }
}

// dstNibble and srcNibble count nibbles from the start of their rows, so the two sides may start
// on different halves of a byte.
void RIPRemapNibbleRow(std::uint8_t* dst, std::uint32_t dstNibble, const std::uint8_t* src,
                       std::uint32_t srcNibble, std::uint32_t n, const std::uint8_t low[16],
                       const std::uint8_t high[16]) {
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t d = dstNibble + i;
        const unsigned v = GetNibble(src, srcNibble + i);
        std::uint8_t& b = dst[d / 2];
        b = static_cast<std::uint8_t>(d % 2 == 0 ? (b & 0x0F) | high[v] : (b & 0xF0) | low[v]);
    }
}

void RIPCopyNibbleRow(std::uint8_t* dst, std::uint32_t dstNibble, RIPPalette* target, const std::uint8_t* src,
                      std::uint32_t srcNibble, const RIPPalette* source, std::uint32_t n) {
    // Palettes that differ are remapped through a freshly built table; only equal palettes copy
    // the index bits unchanged.
    if (RIPPalettesEqual(target, source) == 0) {
        std::uint8_t low[16], high[16];
        RIPBuildNibbleMap(low, high, target, source);
        RIPRemapNibbleRow(dst, dstNibble, src, srcNibble, n, low, high);
        return;
    }
    // Different parities put every source nibble on the other half of its byte, so no whole byte
    // can be copied.
    if (dstNibble % 2 != srcNibble % 2) {
        for (std::uint32_t i = 0; i < n; ++i) {
            PutNibble(dst, dstNibble + i, GetNibble(src, srcNibble + i));
        }
        return;
    }
    // Both start on the same side of a byte: the edges nibble by nibble, the rest by bytes.
    std::uint32_t i = 0;
    if (dstNibble % 2 == 1 && n > 0) {
        PutNibble(dst, dstNibble, GetNibble(src, srcNibble));
        i = 1;
    }
    // With dstNibble 3, srcNibble 5 and n 6: one nibble goes alone, then (6 − 1) / 2 = 2 whole
    // bytes move from source byte 3 to destination byte 2, and the loop below copies the last
    // nibble.
    const std::uint32_t whole = (n - i) / 2;
    std::memcpy(dst + (dstNibble + i) / 2, src + (srcNibble + i) / 2, whole);
    for (i += 2 * whole; i < n; ++i) {
        PutNibble(dst, dstNibble + i, GetNibble(src, srcNibble + i));
    }
}

}  // namespace raster

// Reductions by position: threshold matrices to 1 bit, the cube and grey
// ramp of the standard 236-colour palette by the Bayer matrix, the Bayer
// matrix into the 16-colour palette, and nearest-or-neighbour into any
// palette. Matrix phases come from absolute destination positions.
#include <memory>
#include <new>

#include "dither_rows.h"
#include "dithering.h"
#include "kernels/pal_cache.h"
#include "kernels/palette.h"

namespace raster::convert {
namespace {

// The grey ramp's thresholds (indices 216..235) by matrix row and column.
constexpr std::uint8_t kGreyThresholds[8][8] = {
    {216, 225, 218, 228, 216, 226, 219, 228}, {230, 220, 232, 223, 231, 221, 233, 223},
    {219, 229, 217, 226, 220, 229, 217, 227}, {234, 224, 231, 222, 234, 225, 232, 222},
    {216, 226, 219, 228, 216, 225, 218, 228}, {231, 221, 233, 224, 230, 221, 233, 223},
    {220, 230, 218, 227, 219, 229, 217, 227}, {235, 225, 232, 222, 234, 224, 231, 222},
};

// Folds a position into 0..n-1 even when it is negative, so the matrix phase runs on unbroken
// across the origin. For example, v = -3 and n = 8 give -3 % 8 = -3, then (-3 + 8) % 8 = 5. n must
// be positive.
std::uint32_t Phase(std::int64_t v, std::int32_t n) {
    return static_cast<std::uint32_t>(((v % n) + n) % n);
}

// Sets a destination bit wherever a pixel's grey is strictly above the threshold at its absolute
// position. Returns 0 when the dither state has no matrix or the thresholds cannot be allocated.
int Halftone(RIPRasterState* state, const RIPReduceArgs& a, RIPSourceKind kind) {
    const RIPDitherMatrix* m = a.dither != nullptr ? RIPStateMatrix(a.dither) : nullptr;
    if (m == nullptr) return 0;
    const std::int32_t n = m->size;
    std::unique_ptr<std::int16_t[]> thresholds(new (std::nothrow)
                                                   std::int16_t[static_cast<std::size_t>(n) * n]);
    if (!thresholds) return 0;
    for (std::int32_t i = 0; i < n * n; ++i) {
        // Scales matrix values into grey thresholds once per call. With 63 levels the step is 256
        // / 63 = 4, so value 10 gives 40; with 16 levels the step is 16.
        thresholds[i] = static_cast<std::int16_t>((256 / m->levels) * m->matrix[i]);
    }
    RIPSourceRows source(kind, a.srcPalette, a.rows.width);
    return ForEachRow(state, a.rows, [&](std::int32_t r, std::uint8_t* d, const std::uint8_t* s) {
        // The threshold row comes from y0 + r, so a row keeps its phase however the image is split
        // into calls.
        const std::int16_t* t = &thresholds[Phase(std::int64_t{a.y0} + r, n) * n];
        const std::uint8_t* grey = source.Greys(s);
        RIPBitSink bits(d, a.rows.dstBit);
        // The column phase is folded once from x0, then stepped and wrapped by hand for each
        // pixel.
        std::uint32_t column = Phase(a.x0, n);
        for (std::int32_t x = 0; x < a.rows.width; ++x) {
            bits.Put(grey[x] > t[column]);
            if (++column == static_cast<std::uint32_t>(n)) column = 0;
        }
        // Writes the last partly filled byte; without it up to seven final bits of the row would
        // be lost.
        bits.Finish();
    });
}

// The 16-colour index of a colour at Bayer threshold t: a bright level and
// three channel levels (0..64) each compared with t.
std::uint32_t OrderedIndex(int blue, int green, int red, int t) {
    // Rounds each channel from 0..255 to 0..64: 255 gives 257 / 4 = 64, and 128 gives 32. c[0] is
    // red, so result bit 1 is red, 2 is green, 4 is blue and 8 is bright.
    const int c[3] = {(red + 2) / 4, (green + 2) / 4, (blue + 2) / 4};
    const int max = std::max({c[0], c[1], c[2]});
    int bright = 0, level[3];
    // When no channel exceeds 32, the levels are the doubled channels and bright stays 0, so bit 8
    // is never set for Bayer values of 0 or more.
    if (max <= 32) {
        for (int k = 0; k < 3; ++k) level[k] = 2 * c[k];
    } else {
        // Worked example: blue 0, green 128, red 255 give c = 64, 32, 0 and bright 64. The levels
        // are then red 64, green 32 + 64 - 64 = 32 and blue 0, so at t = 40 the index is 1 | 8 =
        // 9.
        bright = 2 * max - 64;
        for (int k = 0; k < 3; ++k)
            level[k] = c[k] == max ? 64 : c[k] + max <= 64 ? 2 * c[k] : c[k] + 64 - max;
    }
    // The largest channel keeps level 64 even when two share the maximum.
    return (level[0] > t ? 1u : 0u) | (level[1] > t ? 2u : 0u) | (level[2] > t ? 4u : 0u) |
           (bright > t ? 8u : 0u);
}

// Writes one 16-colour index per pixel, either packed as nibbles or as whole bytes. Grey sources
// arrive from RIPSourceRows as equal triples.
int Ordered(RIPRasterState* state, const RIPReduceArgs& a, RIPSourceKind kind, bool nibbles) {
    RIPSourceRows source(kind, a.srcPalette, a.rows.width);
    // A run that starts at bit 4 or later numbers its nibbles from 1, so its first pixel lands in
    // the second nibble of the first byte.
    const std::uint32_t first = a.rows.dstBit >= 4 ? 1 : 0;
    return ForEachRow(state, a.rows, [&](std::int32_t r, std::uint8_t* d, const std::uint8_t* s) {
        const std::uint8_t* bgr = source.Colours(s);
        // The y phase is fixed for the whole row; kRIPBayer8 is indexed with the x phase first and
        // this y phase second.
        const std::uint32_t column = Phase(std::int64_t{a.y0} + r, 8);
        for (std::int32_t x = 0; x < a.rows.width; ++x, bgr += 3) {
            const int t = kRIPBayer8[Phase(std::int64_t{a.x0} + x, 8)][column];
            const std::uint32_t index = OrderedIndex(bgr[0], bgr[1], bgr[2], t);
            if (nibbles) {
                PutNibble(d, first + static_cast<std::uint32_t>(x), index);
            } else {
                d[x] = static_cast<std::uint8_t>(index);
            }
        }
    });
}

int MapToStdPal8(RIPRasterState* state, const RIPReduceArgs& a, RIPSourceKind kind) {
    // Grey sources pass without any check of the dither state or the palette. Other sources need
    // method 3 and the standard palette, and otherwise return 0.
    if (kind != RIPSourceKind::kGray8 &&
        (a.dither == nullptr || a.dither->method != 3 || a.dstPalette == nullptr ||
         a.dstPalette->kind != kPaletteStandard)) {
        return 0;
    }
    const std::uint8_t* cube = kind == RIPSourceKind::kGray8 ? nullptr : RIPCubeThresholds(a.dither);
    RIPSourceRows source(kind, a.srcPalette, a.rows.width);
    return ForEachRow(state, a.rows, [&](std::int32_t r, std::uint8_t* d, const std::uint8_t* s) {
        const std::uint32_t row = Phase(std::int64_t{a.y0} + r, 8);
        for (std::int32_t x = 0; x < a.rows.width; ++x) {
            const std::uint32_t column = Phase(std::int64_t{a.x0} + x, 8);
            if (cube == nullptr) {
                // Grey / 13 gives 0..19, so base covers 216..235. For grey 100, base is 223:
                // threshold 216 keeps 223, and threshold 228 lifts it to 224. Thresholds never
                // exceed 235, so the result never leaves the ramp.
                const int base = 216 + s[x] / 13;
                d[x] = static_cast<std::uint8_t>(kGreyThresholds[row][column] > base ? base + 1 : base);
            } else {
                // The cube table is laid out as FillCube writes it: 2048 bytes per matrix row and
                // 256 per column, each byte a level from 0 to 5.
                const std::uint8_t* t = cube + row * 2048 + column * 256;
                // Red (source byte 2) is weighted 36, green 6 and blue 1, so the index stays
                // within 0..215.
                d[x] = static_cast<std::uint8_t>(36 * t[s[3 * x + 2]] + 6 * t[s[3 * x + 1]] + t[s[3 * x]]);
            }
        }
    });
}

// The nearest entry, or its neighbour of another colour where 63·D > M·S:
// D the squared distance to the nearest entry, M the Bayer value at the
// pixel, S the palette's worst nearest distance.
int MapToAnyPalette(RIPRasterState* state, const RIPReduceArgs& a, RIPSourceKind kind) {
    RIPPalette* palette = a.dstPalette;
    // A missing cache is built on the palette here and is not freed by this function. Returns 0
    // when the palette, the method or the cache is missing.
    if (palette == nullptr || a.dither == nullptr || a.dither->method != 3 ||
        (palette->cache == nullptr && RIPBuildInverseTable(palette, kPalCacheNearest) == 0)) {
        return 0;
    }
    const std::uint8_t* neighbours = RIPNeighbourTable(a.dither);
    const std::uint8_t* entries = palette->Entries();
    const std::uint64_t scale = RIPPalCacheTreeValue(palette->cache, entries);
    const std::uint32_t first = a.rows.dstBit >= 4 ? 1 : 0;
    RIPSourceRows source(kind, a.srcPalette, a.rows.width);
    return ForEachRow(state, a.rows, [&](std::int32_t r, std::uint8_t* d, const std::uint8_t* s) {
        const std::uint8_t* bgr = source.Colours(s);
        const std::uint32_t row = Phase(std::int64_t{a.y0} + r, 8);
        for (std::int32_t x = 0; x < a.rows.width; ++x, bgr += 3) {
            const std::uint8_t nearest =
                RIPPalCacheNearestIndex(palette->cache, bgr[2], bgr[1], bgr[0], entries);
            const std::uint64_t distance = Distance2(bgr, PaletteEntry(palette, nearest));
            const std::uint64_t m = kRIPBayer8[row][Phase(std::int64_t{a.x0} + x, 8)];
            // 63·D > M·S: with M = 0, any colour not exactly on an entry switches to the
            // neighbour; with M = 63, only colours farther than S switch. A distance of 0 never
            // switches.
            const std::uint8_t index = 63 * distance > m * scale ? neighbours[nearest] : nearest;
            // Any depth other than 8 or 4 is written as single bits.
            if (a.dstBits == 8) {
                d[x] = index;
            } else if (a.dstBits == 4) {
                PutNibble(d, first + static_cast<std::uint32_t>(x), index);
            } else {
                PutBit(d, a.rows.dstBit + static_cast<std::uint32_t>(x), index);
            }
        }
    });
}

}  // namespace

// Gives a 16-colour index repeated in both nibbles. If every channel is at most 170, a channel
// sets its bit above 85; otherwise the base is 0x88 and a channel sets its bit only above 170. For
// example, (200, 50, 50) gives 0x88 | 0x11 = 0x99.
std::uint8_t RIPStdPal4Nearest(int c0, int c1, int c2) {
    const bool dark = c0 <= 170 && c1 <= 170 && c2 <= 170;
    const int limit = dark ? 85 : 170;
    int index = dark ? 0 : 0x88;
    if (c0 > limit) index |= 0x11;
    if (c1 > limit) index |= 0x22;
    if (c2 > limit) index |= 0x44;
    return static_cast<std::uint8_t>(index);
}

std::uint8_t RIPStdPalIndexToGray(int i) {
    if (i < 216) {
        // Splits a cube index into levels 0..5, scales each by 51 and weights them 3:6:1 in
        // tenths. Index 215 gives (765 + 1530 + 255) / 10 = 255.
        const int r = i / 36, g = (i % 36) / 6, b = i % 6;
        return static_cast<std::uint8_t>((3 * 51 * r + 6 * 51 * g + 51 * b) / 10);
    }
    return static_cast<std::uint8_t>((i - 216) * 255 / 19);
}

// Sets each destination bit where the source bit is clear, so the copied run comes out inverted.
// Bits around the run keep their values.
void RIPCopyBitRow(std::uint8_t* dst, std::uint32_t dstBit, const std::uint8_t* src, std::uint32_t srcBit,
                   std::uint32_t count) {
    RIPBitSink bits(dst, dstBit);
    for (std::uint32_t i = 0; i < count; ++i) bits.Put(GetBit(src, srcBit + i) == 0);
    bits.Finish();
}

int RIPHalftoneRGB24ToBilevel(RIPRasterState* state, const RIPReduceArgs& a) {
    return Halftone(state, a, RIPSourceKind::kRGB24);
}
int RIPHalftoneGray8ToBilevel(RIPRasterState* state, const RIPReduceArgs& a) {
    return Halftone(state, a, RIPSourceKind::kGray8);
}
int RIPHalftonePal8ToBilevel(RIPRasterState* state, const RIPReduceArgs& a) {
    return Halftone(state, a, RIPSourceKind::kPal8);
}
int RIPMapRGB24ToStdPal8(RIPRasterState* state, const RIPReduceArgs& a) {
    return MapToStdPal8(state, a, RIPSourceKind::kRGB24);
}
int RIPMapGray8ToStdPal8(RIPRasterState* state, const RIPReduceArgs& a) {
    return MapToStdPal8(state, a, RIPSourceKind::kGray8);
}
int RIPOrderedRGB24ToPal4(RIPRasterState* state, const RIPReduceArgs& a) {
    return Ordered(state, a, RIPSourceKind::kRGB24, true);
}
int RIPOrderedGray8ToPal4(RIPRasterState* state, const RIPReduceArgs& a) {
    return Ordered(state, a, RIPSourceKind::kGray8, true);
}
int RIPOrderedRGB24ToPal8(RIPRasterState* state, const RIPReduceArgs& a) {
    return Ordered(state, a, RIPSourceKind::kRGB24, false);
}
int RIPOrderedGray8ToPal8(RIPRasterState* state, const RIPReduceArgs& a) {
    return Ordered(state, a, RIPSourceKind::kGray8, false);
}
int RIPMapRGB24ToPal(RIPRasterState* state, const RIPReduceArgs& a) {
    return MapToAnyPalette(state, a, RIPSourceKind::kRGB24);
}
int RIPMapGray8ToPal(RIPRasterState* state, const RIPReduceArgs& a) {
    return MapToAnyPalette(state, a, RIPSourceKind::kGray8);
}

}  // namespace raster::convert

// Error diffusion over whole rectangles into bilevel and 8-bit paletted
// images, and into 4-bit images of the standard 16-colour palette. Rows are read from the source's tiles into a row buffer, turned
// into greys (bilevel targets) or colour triples (paletted targets),
// diffused, and written into the destination's tiles: each tile is locked
// once per run of a row that lies in it, and the error rows carry across
// tile edges as they do inside one tile.
#include "whole_reductions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "colour/rows.h"
#include "convert/convert_image.h"
#include "dither_rows.h"
#include "dither_state.h"
#include "dithering.h"
#include "kernels/bit_rows.h"
#include "kernels/palette.h"
#include "raster/image.h"
#include "raster/storage.h"

namespace raster::convert {
namespace {

// Visits the runs of row y from x over n pixels that lie in one slot each:
// fn(slot, slot-relative x, slot-relative y, offset of the run, count), the
// slot locked around the call. false for a position outside the tiles or a
// failed lock.
template <class Fn>
bool ForEachRun(RIPImage* image, std::int32_t x, std::int32_t y, std::int32_t n, bool write, Fn fn) {
    // Each pass covers one run that lies inside a single slot, until all n pixels are done.
    for (std::int32_t done = 0; done < n;) {
        RIPTileSlot* slot = RIPSlotAt(image, x + done, y);
        if (slot == nullptr) return false;
        // The run stops at the slot's inclusive right edge: at x + done = 10 with right 15 and 20
        // pixels left, count is 6.
        const std::int32_t count = std::min<std::int32_t>(n - done, slot->right - (x + done) + 1);
        if ((write ? RIPTileLock(slot) : RIPTileLockRead(slot)) == 0) return false;
        // fn runs only when the locked slot has data.
        if (slot->data != nullptr) fn(slot, x + done - slot->left, y - slot->bottom, done, count);
        // ok is taken before unlocking, so the slot is unlocked even when it had no data, and the
        // call still fails.
        const bool ok = slot->data != nullptr;
        if (RIPTileUnlock(slot) == 0 || !ok) return false;
        // done advances by the run length, so the next pass starts at the first pixel past this
        // slot.
        done += count;
    }
    return true;
}

// Row y's bytes (whole-byte pixels) into out.
bool ReadRow(RIPImage* image, std::int32_t x, std::int32_t y, std::int32_t n, std::uint8_t* out) {
    // Bytes per pixel. Only whole-byte formats give a nonzero size, so 1- and 4-bit sources copy
    // nothing.
    const std::size_t size = static_cast<std::size_t>(image->bitsPerPixel / 8);
    return ForEachRun(
        image, x, y, n, false,
        [&](RIPTileSlot* s, std::int32_t sx, std::int32_t sy, std::int32_t at, std::int32_t count) {
            // Each run lands in out at its own offset in the row, so a row split across tiles is
            // reassembled contiguously.
            std::memcpy(out + at * size, SlotPixel(s, sx, sy, image->bitsPerPixel), count * size);
        });
}

// Bits from bit 0 of `bits`, or index bytes, into row y (packed into
// nibbles for a 4-bit image).
bool WriteRow(RIPImage* image, std::int32_t x, std::int32_t y, std::int32_t n, const std::uint8_t* in) {
    const std::int32_t bits = image->bitsPerPixel;
    return ForEachRun(
        image, x, y, n, true,
        [&](RIPTileSlot* s, std::int32_t sx, std::int32_t sy, std::int32_t at, std::int32_t count) {
            // The row start comes from the slot-relative y and the slot's rowBytes, not from the
            // image's row width.
            std::uint8_t* row = s->data + static_cast<std::ptrdiff_t>(s->rowBytes) * sy;
            if (bits == 1) {
                // Input bits are taken from the run's offset in the row buffer, so a run that
                // starts in a later tile continues from the right bit.
                RIPCopyBitsAtOffset(row, static_cast<std::uint32_t>(sx), in, static_cast<std::uint32_t>(at),
                                    static_cast<std::uint32_t>(count));
            } else if (bits == 4) {
                for (std::int32_t i = 0; i < count; ++i) {
                    // The 4-bit path takes one index byte per pixel from in and stores it into the
                    // pixel's nibble.
                    PutNibble(row, static_cast<std::uint32_t>(sx + i), in[at + i]);
                }
            } else {
                // For 8-bit destinations, each run's index bytes are copied directly from in.
                std::memcpy(row + sx, in + at, static_cast<std::size_t>(count));
            }
        });
}

// CMYK matters only to the bilevel path, which converts it to RGB per row; the paletted paths take
// RIPSourceKind directly.
enum class Source { kRGB24, kCMYK, kGray8, kPal8 };

// The common frame: the pacer's opening report, the error rows, then each
// row after a tick: read, reduce with step(row index, source bytes, out),
// write.
template <class Step>
int Frame(RIPRasterState* state, RIPImage* dst, std::int32_t x, std::int32_t y, std::int32_t w,
          std::int32_t h, RIPImage* src, std::int32_t sx, std::int32_t sy, std::size_t outBytes, Step step) {
    // Negative origins and empty rectangles are rejected before anything is allocated or reported.
    if (dst == nullptr || src == nullptr || w < 1 || h < 1 || x < 0 || y < 0 || sx < 0 || sy < 0) return 0;
    // The pacer is sized to h, one tick per row.
    RIPProgressPacer pacer(state, static_cast<std::uint32_t>(h));
    std::int16_t* errors = RIPAllocErrorRows(w);
    if (errors == nullptr) return 0;
    // The input buffer holds one source row at its whole-byte pixel size.
    std::vector<std::uint8_t> in(static_cast<std::size_t>(w) *
                                 static_cast<std::size_t>(src->bitsPerPixel / 8));
    // The output size comes from the caller: packed bits for bilevel, one byte per pixel
    // otherwise.
    std::vector<std::uint8_t> out(outBytes);
    int result = 1;
    // The loop ends at the first failing row, so later rows are never read.
    for (std::int32_t r = 0; r < h && result != 0; ++r) {
        // A false tick from the pacer stops the run and makes it fail, just as a failed read does.
        if (!pacer.Step() || !ReadRow(src, sx, sy + r, w, in.data())) {
            result = 0;
            break;
        }
        // The same errors buffer is passed for every row, which is how each row's error reaches
        // the next.
        if (!step(r, in.data(), errors, out.data()) || !WriteRow(dst, x, y + r, w, out.data())) result = 0;
    }
    // The error rows are freed on every path once they have been allocated.
    RIPFreeErrorRows(errors);
    return result;
}

int ToBilevel(RIPRasterState* state, RIPImage* dst, std::int32_t x, std::int32_t y, std::int32_t w,
              std::int32_t h, RIPImage* src, std::int32_t sx, std::int32_t sy, Source kind) {
    // CMYK rows become RGB24 inside the step before greys are taken, so RGB24 is the row kind used
    // for them.
    const RIPSourceKind rows = kind == Source::kGray8  ? RIPSourceKind::kGray8
                               : kind == Source::kPal8 ? RIPSourceKind::kPal8
                                                       : RIPSourceKind::kRGB24;
    RIPSourceRows source(rows, src != nullptr ? src->palette : nullptr, w);
    // The RGB scratch row is allocated only for CMYK sources.
    std::vector<std::uint8_t> rgb(kind == Source::kCMYK ? 3 * static_cast<std::size_t>(w) : 0);
    // One bit per pixel, rounded up: w = 10 needs 2 output bytes.
    return Frame(state, dst, x, y, w, h, src, sx, sy, (static_cast<std::size_t>(w) + 7) / 8,
                 [&](std::int32_t, const std::uint8_t* in, std::int16_t* errors, std::uint8_t* out) {
                     if (kind == Source::kCMYK) {
                         // Each CMYK row is converted into the scratch row, and in is pointed at
                         // it so the grey conversion reads RGB.
                         colour::ClrCMYKRowsToRGBStrided(nullptr, rgb.data(), 3 * w, in, 4 * w, w, 1);
                         in = rgb.data();
                     }
                     RIPDiffuseGreyRowToBits(source.Greys(in), w, errors, out, 0);
                     return true;
                 });
}

int ToPal8(RIPRasterState* state, RIPImage* dst, std::int32_t x, std::int32_t y, std::int32_t w,
           std::int32_t h, RIPImage* src, std::int32_t sx, std::int32_t sy, RIPSourceKind kind) {
    RIPPalette* palette = dst != nullptr ? dst->palette : nullptr;
    // A palette without a cache gets a nearest-colour inverse table built first; if that fails,
    // nothing is written.
    if (palette == nullptr ||
        (palette->cache == nullptr && RIPBuildInverseTable(palette, kPalCacheNearest) == 0)) {
        return 0;
    }
    RIPSourceRows source(kind, src != nullptr ? src->palette : nullptr, w);
    return Frame(state, dst, x, y, w, h, src, sx, sy, static_cast<std::size_t>(w),
                 [&](std::int32_t r, const std::uint8_t* in, std::int16_t* errors, std::uint8_t* out) {
                     // Odd rows pass true and even rows false.
                     RIPDiffuseRowToPalette(source.Colours(in), w, errors, out, (r & 1) != 0, palette,
                                            palette->cache);
                     return true;
                 });
}

int ToStdPal4(RIPRasterState* state, RIPImage* dst, std::int32_t x, std::int32_t y, std::int32_t w,
              std::int32_t h, RIPImage* src, std::int32_t sx, std::int32_t sy, RIPSourceKind kind) {
    RIPPalette* palette = dst != nullptr ? dst->palette : nullptr;
    // Only a 4-bit destination is accepted, because WriteRow packs the output's index bytes into
    // nibbles.
    if (palette == nullptr || dst->bitsPerPixel != 4) return 0;
    RIPSourceRows source(kind, src != nullptr ? src->palette : nullptr, w);
    return Frame(state, dst, x, y, w, h, src, sx, sy, static_cast<std::size_t>(w),
                 [&](std::int32_t, const std::uint8_t* in, std::int16_t* errors, std::uint8_t* out) {
                     // One index byte per pixel is produced here, and WriteRow packs the bytes
                     // into nibbles.
                     RIPDiffuseRowToStdPal4(source.Colours(in), w, errors, out, palette);
                     return true;
                 });
}

// Through a temporary image of `type`, converted into with the same state.
int ThroughTemporary(RIPRasterState* state, std::int32_t type, RIPWholeConverter then, RIPImage* dst,
                     std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RIPImage* src,
                     std::int32_t sx, std::int32_t sy) {
    // The temporary covers just the w × h rectangle, so the second step reads it from 0, 0.
    RIPImage* temporary = RIPCreateImageEx(type, w, h, 0, 0, kAllowTiling, nullptr, 0);
    if (temporary == nullptr) return 0;
    // The second conversion runs only if filling the temporary succeeded, and both must succeed
    // for a result of 1.
    const int result = RIPConvertImageToImage(state, temporary, 0, 0, src, sx, sy, w, h) != 0 &&
                               then(state, dst, x, y, w, h, temporary, 0, 0) != 0
                           ? 1
                           : 0;
    // The temporary is destroyed whichever step failed.
    RIPDestroyImage(temporary);
    return result;
}

}  // namespace

int RIPConvertRGB24ToBilevel(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                             std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    return ToBilevel(rs, d, x, y, w, h, s, sx, sy, Source::kRGB24);
}
int RIPConvertCMYKToBilevel(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                            std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    return ToBilevel(rs, d, x, y, w, h, s, sx, sy, Source::kCMYK);
}
int RIPConvertPal8ToBilevel(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                            std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    return ToBilevel(rs, d, x, y, w, h, s, sx, sy, Source::kPal8);
}
int RIPConvertGray8ToBilevel(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                             std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    return ToBilevel(rs, d, x, y, w, h, s, sx, sy, Source::kGray8);
}
int RIPConvertAnyToBilevel(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                           std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    // Any source is converted to 8-bit grey first, then diffused to bits.
    return ThroughTemporary(rs, kTypeGrey8, &RIPConvertGray8ToBilevel, d, x, y, w, h, s, sx, sy);
}
int RIPConvertRGB24ToPal8(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                          std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    return ToPal8(rs, d, x, y, w, h, s, sx, sy, RIPSourceKind::kRGB24);
}
int RIPConvertPal8ToPal8(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                         std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    return ToPal8(rs, d, x, y, w, h, s, sx, sy, RIPSourceKind::kPal8);
}
int RIPConvertGray8ToPal8(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                          std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    return ToPal8(rs, d, x, y, w, h, s, sx, sy, RIPSourceKind::kGray8);
}
int RIPConvertAnyToPal8(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    // Any source is converted to RGB24 first, then diffused to the 8-bit palette.
    return ThroughTemporary(rs, kTypeRGB24, &RIPConvertRGB24ToPal8, d, x, y, w, h, s, sx, sy);
}

int RIPConvertRGB24ToStdPal4(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                             std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    return ToStdPal4(rs, d, x, y, w, h, s, sx, sy, RIPSourceKind::kRGB24);
}
int RIPConvertGray8ToStdPal4(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                             std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    return ToStdPal4(rs, d, x, y, w, h, s, sx, sy, RIPSourceKind::kGray8);
}

int RIPConvertAnyToStdPal4(RIPRasterState* rs, RIPImage* d, std::int32_t x, std::int32_t y, std::int32_t w,
                           std::int32_t h, RIPImage* s, std::int32_t sx, std::int32_t sy) {
    return ThroughTemporary(rs, kTypeRGB24, &RIPConvertRGB24ToStdPal4, d, x, y, w, h, s, sx, sy);
}

RIPWholeConverter RIPStdPal4DiffusionConverter(int sourceIndex) {
    switch (sourceIndex) {
        // Only source indices 0 and 2 have direct kernels; 1 and 5 go through an RGB24 temporary,
        // and all others get no converter.
        case 0: return &RIPConvertRGB24ToStdPal4;
        case 2: return &RIPConvertGray8ToStdPal4;
        case 1:  // CMYK
        case 5:  // Lab
            return &RIPConvertAnyToStdPal4;
        default: return nullptr;
    }
}

RIPWholeConverter RIPDiffusionConverter(int sourceIndex, int destinationIndex) {
    // Rows are indexed by sourceIndex 0 to 8. Column 0 is the bilevel converter and column 1 the
    // 8-bit paletted one; null rows have no diffusion path.
    static constexpr RIPWholeConverter kTable[9][2] = {
        {&RIPConvertRGB24ToBilevel, &RIPConvertRGB24ToPal8},  // 1
        {&RIPConvertCMYKToBilevel, &RIPConvertAnyToPal8},     // 3
        {&RIPConvertGray8ToBilevel, &RIPConvertGray8ToPal8},  // 5, 99
        {nullptr, nullptr},                                   // 6
        {&RIPConvertPal8ToBilevel, &RIPConvertPal8ToPal8},    // 10 with 8 bits
        {&RIPConvertAnyToBilevel, &RIPConvertAnyToPal8},      // 11
        {nullptr, nullptr},                                   // 10 with 1 or 4 bits
        {&RIPConvertAnyToBilevel, &RIPConvertAnyToPal8},      // 12
        {&RIPConvertAnyToBilevel, &RIPConvertAnyToPal8},      // 14
    };
    if (sourceIndex < 0 || sourceIndex > 8) return nullptr;
    // Destination index 3 selects the bilevel column and 4 the paletted column; any other index
    // returns null.
    if (destinationIndex == 3) return kTable[sourceIndex][0];
    if (destinationIndex == 4) return kTable[sourceIndex][1];
    return nullptr;
}

}  // namespace raster::convert

// The row converters between pixel formats. Bilevel sides start at the
// context's bit offsets and leave the other bits of their bytes alone;
// paletted sides read their entries through the context's palette.
#include <algorithm>
#include <cstring>

#include "colour/rows.h"
#include "kernels/pal_cache.h"
#include "kernels/palette.h"
#include "raster/row_convert.h"

namespace raster {
namespace {

// The colour read when there is no palette or the palette has no entries.
constexpr std::uint8_t kBlack[3] = {0, 0, 0};
// Pixels converted at a time through a stack buffer.
constexpr std::uint32_t kChunk = 256;

// Without a context, rows start at bit 0 of their first byte.
std::uint32_t SrcBit(const RIPConverterContext* ctx) {
    return ctx != nullptr ? ctx->srcBitOffset % 8 : 0;
}
std::uint32_t DstBit(const RIPConverterContext* ctx) {
    return ctx != nullptr ? ctx->dstBitOffset % 8 : 0;
}
// Without a context, every index reads as black and every nearest index is 0.
RIPPalette* PaletteOf(const RIPConverterContext* ctx) {
    return ctx != nullptr ? ctx->palette : nullptr;
}

// Entry `index`, entry 0 past the entries, black without a palette.
const std::uint8_t* Entry(const RIPPalette* palette, unsigned index) {
    if (palette == nullptr || palette->count < 1) {
        return kBlack;
    }
    // An index past the entries reads entry 0.
    return palette->Entries() + 3 * (index < static_cast<unsigned>(palette->count) ? index : 0);
}

// Bit 0 is the most significant bit of the first byte.
bool ReadBit(const std::uint8_t* row, std::uint32_t bit) {
    return (row[bit / 8] & (0x80u >> (bit % 8))) != 0;
}

// Only the addressed bit changes; the other bits of the byte keep their values.
void WriteBit(std::uint8_t* row, std::uint32_t bit, bool set) {
    const unsigned mask = 0x80u >> (bit % 8);
    row[bit / 8] = static_cast<std::uint8_t>(set ? (row[bit / 8] | mask) : (row[bit / 8] & ~mask));
}

// Writes n bits from the destination offset, each decided by test(i).
template <class Test>
void WriteBits(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst, Test test) {
    const std::uint32_t offset = DstBit(ctx);
    for (std::uint32_t i = 0; i < n; ++i) {
        WriteBit(dst, offset + i, test(i));
    }
}

// The entry nearest to a colour: the standard palette by formula, a palette
// with a cache through it, any other through RIPGetNearestPalIndex (which
// attaches a cache on the way).
std::uint8_t NearestIndex(RIPPalette* palette, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Without a palette every colour maps to index 0.
    if (palette == nullptr) {
        return 0;
    }
    if (palette->kind == kPaletteStandard) {
        return RIPStdPaletteIndex(red, green, blue);
    }
    if (palette->cache != nullptr) {
        return RIPPalCacheNearestIndex(palette->cache, red, green, blue, palette->Entries());
    }
    // The cache this call attaches serves the next call through the branch above.
    return RIPGetNearestPalIndex(palette, red, green, blue);
}

void PutSample(std::uint8_t* p, std::uint8_t v) {
    p[0] = v;  // v × 257, little-endian
    p[1] = v;
}

// The colour module's row entries take int widths: long rows go in chunks.
template <class Convert>
int InChunks(std::uint32_t n, std::uint32_t srcBytes, std::uint32_t dstBytes, std::uint8_t* dst,
             const std::uint8_t* src, Convert convert) {
    // 2^24 pixels keeps four bytes per pixel, 2^26, well inside an int.
    constexpr std::uint32_t kMaxChunk = 1u << 24;
    while (n > 0) {
        const std::uint32_t k = std::min(n, kMaxChunk);
        // Each chunk's failure stops the whole row; the pointers advance by the chunk's pixels on
        // each side.
        if (convert(dst, src, static_cast<int>(k)) == 0) {
            return 0;
        }
        n -= k;
        src += static_cast<std::size_t>(k) * srcBytes;
        dst += static_cast<std::size_t>(k) * dstBytes;
    }
    return 1;
}

// Without a context there is no kinds table, and the CMYK mode is 1.
const colour::ClrKindsTable* KindsOf(const RIPConverterContext* ctx) {
    return ctx != nullptr ? ctx->conversionKinds : nullptr;
}
int ModeOf(const RIPConverterContext* ctx) {
    return ctx != nullptr ? ctx->cmykToRGBMode : 1;
}

}  // namespace

int RIPBitsToBytes(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                   const std::uint8_t* src) {
    const std::uint32_t offset = SrcBit(ctx);
    for (std::uint32_t i = 0; i < n; ++i) {
        // A set bit becomes 255 and a clear one 0.
        dst[i] = ReadBit(src, offset + i) ? 255 : 0;
    }
    return 1;
}

int RIPBytesToBits(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                   const std::uint8_t* src) {
    // A byte above 127 becomes a set bit, so 128 sets it and 127 leaves it clear.
    WriteBits(ctx, n, dst, [src](std::uint32_t i) { return src[i] > 127; });
    return 1;
}

int RIPIndex8ToBits(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                    const std::uint8_t* src) {
    const RIPPalette* palette = PaletteOf(ctx);
    WriteBits(ctx, n, dst, [src, palette](std::uint32_t i) {
        const std::uint8_t* e = Entry(palette, src[i]);
        // The entry's grey is tested with the same cut as bytes: 128 and up is set.
        return RIPGreyOf(e[0], e[1], e[2]) >= 128;
    });
    return 1;
}

int RIPRGB24ToBits(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                   const std::uint8_t* src) {
    WriteBits(ctx, n, dst, [src](std::uint32_t i) {
        const std::uint8_t* p = src + 3 * static_cast<std::size_t>(i);
        // Weights 3, 6 and 1 sum to 10, so this tests a weighted grey above 127.4: a grey of 128
        // gives 1280 and sets the bit, while 127 gives 1270 and clears it. p[2] is red and p[0]
        // blue.
        return 3 * p[2] + 6 * p[1] + p[0] > 1274;
    });
    return 1;
}

int RIPBitsToRGB24(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                   const std::uint8_t* src) {
    const std::uint32_t offset = SrcBit(ctx);
    for (std::uint32_t i = 0; i < n; ++i, dst += 3) {
        std::memset(dst, ReadBit(src, offset + i) ? 255 : 0, 3);
    }
    return 1;
}

int RIPBitsToIndex8(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                    const std::uint8_t* src) {
    RIPPalette* palette = PaletteOf(ctx);
    // The two indices are looked up once for the whole row.
    const std::uint8_t white = NearestIndex(palette, 255, 255, 255);
    const std::uint8_t black = NearestIndex(palette, 0, 0, 0);
    const std::uint32_t offset = SrcBit(ctx);
    for (std::uint32_t i = 0; i < n; ++i) {
        dst[i] = ReadBit(src, offset + i) ? white : black;
    }
    return 1;
}

int RIPIndex8ToRGB24(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                     const std::uint8_t* src) {
    const RIPPalette* palette = PaletteOf(ctx);
    for (std::uint32_t i = 0; i < n; ++i, dst += 3) {
        // Entries are copied in their stored byte order, which is the RGB24 layout.
        std::memcpy(dst, Entry(palette, src[i]), 3);
    }
    return 1;
}

int RIPIndex8ToRGB48(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                     const std::uint8_t* src) {
    const RIPPalette* palette = PaletteOf(ctx);
    for (std::uint32_t i = 0; i < n; ++i, dst += 6) {
        const std::uint8_t* e = Entry(palette, src[i]);
        // Each entry byte becomes a 16-bit sample, in the entry's byte order.
        for (int c = 0; c < 3; ++c) PutSample(dst + 2 * c, e[c]);
    }
    return 1;
}

namespace {

// Index of 4-bit pixel i, counting from the context's starting nibble.
unsigned Nibble(const RIPConverterContext* ctx, const std::uint8_t* src, std::uint32_t i) {
    // A starting bit offset of 4 to 7 means the first pixel is the low nibble of src[0].
    const std::uint32_t k = i + ((ctx != nullptr && ctx->srcBitOffset % 8 >= 4) ? 1 : 0);
    const std::uint8_t b = src[k / 2];
    return (k % 2 == 0) ? (b >> 4) : (b & 0x0F);
}

}  // namespace

int RIPIndex4ToRGB24(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                     const std::uint8_t* src) {
    const RIPPalette* palette = PaletteOf(ctx);
    for (std::uint32_t i = 0; i < n; ++i, dst += 3) {
        // Index lookups follow Entry's rules: an index past the palette's entries reads entry 0,
        // and no palette reads black.
        std::memcpy(dst, Entry(palette, Nibble(ctx, src, i)), 3);
    }
    return 1;
}

int RIPIndex4ToRGB48(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                     const std::uint8_t* src) {
    const RIPPalette* palette = PaletteOf(ctx);
    for (std::uint32_t i = 0; i < n; ++i, dst += 6) {
        const std::uint8_t* e = Entry(palette, Nibble(ctx, src, i));
        for (int c = 0; c < 3; ++c) PutSample(dst + 2 * c, e[c]);
    }
    return 1;
}

int RIPIndex8ToGrey8(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                     const std::uint8_t* src) {
    const RIPPalette* palette = PaletteOf(ctx);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* e = Entry(palette, src[i]);
        // The entry's stored bytes are passed in order to the grey weighting, as for RGB24 pixels.
        dst[i] = RIPGreyOf(e[0], e[1], e[2]);
    }
    return 1;
}

int RIPRGB24ToIndex8(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                     const std::uint8_t* src) {
    RIPPalette* palette = PaletteOf(ctx);
    for (std::uint32_t i = 0; i < n; ++i, src += 3) {
        // The pixel bytes are stored blue, green, red, so they are passed reversed as red, green,
        // blue.
        dst[i] = NearestIndex(palette, src[2], src[1], src[0]);
    }
    return 1;
}

int RIPGrey8ToIndex8(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                     const std::uint8_t* src) {
    RIPPalette* palette = PaletteOf(ctx);
    for (std::uint32_t i = 0; i < n; ++i) {
        // A grey level is searched as the colour with equal red, green and blue.
        dst[i] = NearestIndex(palette, src[i], src[i], src[i]);
    }
    return 1;
}

int RIPRGB24ToGrey8(const RIPConverterContext*, std::uint32_t n, std::uint8_t* dst, const std::uint8_t* src) {
    for (std::uint32_t i = 0; i < n; ++i, src += 3) {
        dst[i] = RIPGreyOf(src[0], src[1], src[2]);
    }
    return 1;
}

int RIPGrey8ToRGB24(const RIPConverterContext*, std::uint32_t n, std::uint8_t* dst, const std::uint8_t* src) {
    // From the end, so a grey row may be widened in place.
    for (std::uint32_t i = n; i-- > 0;) {
        // Pixel i fills bytes 3i to 3i+2, all at or after byte i, so in place no grey byte is
        // overwritten before it is read.
        std::memset(dst + 3 * static_cast<std::size_t>(i), src[i], 3);
    }
    return 1;
}

int RIPRGB24ToRGB48(const RIPConverterContext*, std::uint32_t n, std::uint8_t* dst, const std::uint8_t* src) {
    // Backwards like the grey widening: sample i goes to bytes 2i and 2i+1, so an RGB24 row can be
    // widened in place.
    for (std::uint32_t i = 3 * n; i-- > 0;) {
        PutSample(dst + 2 * static_cast<std::size_t>(i), src[i]);
    }
    return 1;
}

int RIPRGB48ToRGB24(const RIPConverterContext*, std::uint32_t n, std::uint8_t* dst, const std::uint8_t* src) {
    for (std::uint32_t i = 0; i < 3 * n; ++i) {
        // The high byte of each little-endian sample is kept, so 0x12AB becomes 0x12.
        dst[i] = src[2 * static_cast<std::size_t>(i) + 1];
    }
    return 1;
}

int RIPRGB24ToGrey16(const RIPConverterContext*, std::uint32_t n, std::uint8_t* dst,
                     const std::uint8_t* src) {
    for (std::uint32_t i = 0; i < n; ++i, src += 3) {
        // The grey level is written as a 16-bit sample.
        PutSample(dst + 2 * static_cast<std::size_t>(i), RIPGreyOf(src[0], src[1], src[2]));
    }
    return 1;
}

int RIPGrey16ToRGB24(const RIPConverterContext*, std::uint32_t n, std::uint8_t* dst,
                     const std::uint8_t* src) {
    for (std::uint32_t i = 0; i < n; ++i, dst += 3) {
        // The high byte of each grey sample is spread over all three channels.
        std::memset(dst, src[2 * static_cast<std::size_t>(i) + 1], 3);
    }
    return 1;
}

int RIPCMYKToRGB24(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                   const std::uint8_t* src) {
    return InChunks(n, 4, 3, dst, src, [ctx](std::uint8_t* d, const std::uint8_t* s, int k) {
        // A chunk is passed as a single row, with strides of 3k and 4k bytes, through the
        // context's kinds table and mode.
        return RIPCMYKRowsToRGB(d, 3 * k, s, 4 * k, k, 1, KindsOf(ctx), ModeOf(ctx));
    });
}

int RIPRGB24ToCMYK(const RIPConverterContext*, std::uint32_t n, std::uint8_t* dst, const std::uint8_t* src) {
    return InChunks(n, 3, 4, dst, src, [](std::uint8_t* d, const std::uint8_t* s, int k) {
        // The RGB-to-CMYK conversion is called without a kinds table.
        return colour::ClrRGBRowsToCMYK(nullptr, d, s, k, 1);
    });
}

int RIPLabToRGB24(const RIPConverterContext*, std::uint32_t n, std::uint8_t* dst, const std::uint8_t* src) {
    return InChunks(n, 3, 3, dst, src, [](std::uint8_t* d, const std::uint8_t* s, int k) {
        return colour::ClrLabRowsToRGBPacked(nullptr, d, s, k, 1);
    });
}

int RIPRGB24ToLab(const RIPConverterContext*, std::uint32_t n, std::uint8_t* dst, const std::uint8_t* src) {
    return InChunks(n, 3, 3, dst, src, [](std::uint8_t* d, const std::uint8_t* s, int k) {
        return colour::ClrRGBRowsToLabPacked(nullptr, d, s, k, 1);
    });
}

int RIPCMYKToGrey8(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                   const std::uint8_t* src) {
    // Long rows go through the stack buffer 256 pixels at a time.
    std::uint8_t rgb[3 * kChunk];
    for (std::uint32_t done = 0; done < n;) {
        const std::uint32_t k = std::min(kChunk, n - done);
        // The context goes to the CMYK step, so the grey follows its kinds table and mode.
        if (RIPCMYKToRGB24(ctx, k, rgb, src + 4 * static_cast<std::size_t>(done)) == 0) {
            return 0;
        }
        // Grey is then taken from the RGB pixels.
        RIPRGB24ToGrey8(nullptr, k, dst + done, rgb);
        done += k;
    }
    return 1;
}

int RIPGrey8ToCMYK(const RIPConverterContext* ctx, std::uint32_t n, std::uint8_t* dst,
                   const std::uint8_t* src) {
    std::uint8_t rgb[3 * kChunk];
    for (std::uint32_t done = 0; done < n;) {
        const std::uint32_t k = std::min(kChunk, n - done);
        // Grey is widened to RGB first and then converted to CMYK a chunk at a time.
        RIPGrey8ToRGB24(nullptr, k, rgb, src + done);
        if (RIPRGB24ToCMYK(ctx, k, dst + 4 * static_cast<std::size_t>(done), rgb) == 0) {
            return 0;
        }
        done += k;
    }
    return 1;
}

int RIPCMYKRowsToRGB(std::uint8_t* dst, int dstStride, const std::uint8_t* src, int srcStride, int width,
                     int rows, const colour::ClrKindsTable* kinds, int mode) {
    switch (mode) {
        // Mode 0 converts without the kinds table; mode 1 uses the table.
        case 0: return colour::ClrCMYKToRGBPlain(src, srcStride, dst, dstStride, width, rows);
        case 1: return colour::ClrCMYKRowsToRGBStrided(kinds, dst, dstStride, src, srcStride, width, rows);
        // Mode 2 converts as mode 1, then passes the RGB result through the printer conversion in
        // place.
        case 2:
            if (colour::ClrCMYKRowsToRGBStrided(kinds, dst, dstStride, src, srcStride, width, rows) == 0) {
                return 0;
            }
            return colour::ClrConvertRowsToPrinter(kinds, 0, colour::kRowsRGB, dst, dstStride, dst, dstStride,
                                                   width, rows, 0);
        // Mode 3 writes the proof of the CMYK rows for the monitor instead.
        case 3:
            colour::ClrProofRowsToMonitor(kinds, colour::kRowsCMYK, dst, dstStride, src, srcStride, width,
                                          rows, 1);
            return 1;
        // Any other mode converts nothing and fails.
        default: return 0;
    }
}

}  // namespace raster

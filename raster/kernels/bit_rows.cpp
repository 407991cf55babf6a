// Bits of 1-bit rows: runs set or cleared, whole or through byte masks, and
// rows copied from one bit offset to another.
#include "kernels/bit_rows.h"

#include <algorithm>
#include <cstring>

namespace raster {
namespace {

// Sets the mask's bits of *byte when set is true and clears them otherwise. All other bits keep
// their values.
void Apply(std::uint8_t* byte, unsigned mask, bool set) {
    *byte = static_cast<std::uint8_t>(set ? (*byte | mask) : (*byte & ~mask));
}

// Writes n bits (at most 8) held in the top of `bits` at bit `shift` of *dst.
void PutBits(std::uint8_t* dst, unsigned shift, unsigned bits, unsigned n) {
    // This masks the top n bits of a byte, e.g. n = 3 gives 0xE0. Bits of `bits` below them are
    // dropped so they cannot leak into the neighbouring destination bits.
    const unsigned mask = (0xFFu << (8 - n)) & 0xFFu;
    bits &= mask;
    dst[0] = static_cast<std::uint8_t>((dst[0] & ~(mask >> shift)) | (bits >> shift));
    // When the run crosses the byte edge, the mask bits that the right shift pushed out land at
    // the top of dst[1]. For example, shift 6 and n 5 give mask 0xF8: 2 bits go to dst[0] (0x03)
    // and 3 bits to dst[1] (spill 0xE0).
    if (shift + n > 8) {
        const unsigned spill = (mask << (8 - shift)) & 0xFFu;
        dst[1] = static_cast<std::uint8_t>((dst[1] & ~spill) | ((bits << (8 - shift)) & 0xFFu));
    }
}

// Writes n bits of a row that starts at bit 0 of `aligned` to bit dstBit of dst.
void WriteAligned(std::uint8_t* dst, std::uint32_t dstBit, const std::uint8_t* aligned, std::uint32_t n) {
    dst += dstBit / 8;
    const unsigned shift = dstBit % 8;
    std::uint32_t k = 0;
    // On a byte boundary the whole bytes are copied at once. The loop that follows then writes
    // only the final partial byte, if there is one.
    if (shift == 0) {
        std::memcpy(dst, aligned, n / 8);
        k = n / 8;
    }
    // Each pass writes the 8 bits of aligned[k], or the last n − 8k bits. When shift is non-zero,
    // these straddle two destination bytes.
    for (; 8 * k < n; ++k) {
        PutBits(dst + k, shift, aligned[k], std::min<std::uint32_t>(8, n - 8 * k));
    }
}

}  // namespace

void RIPAlignBitRow(std::uint8_t* dst, const std::uint8_t* src, std::uint32_t shift, std::uint32_t n) {
    if (n == 0) {
        return;
    }
    shift %= 8;
    const std::uint32_t bytes = (n + 7) / 8;
    // This is the index of the source byte that holds the last bit copied. For shift 3 and n 10 it
    // is 1: byte 0 takes its low bits from src[1], byte 1 is shifted alone, and src[2] is never
    // read.
    const std::uint32_t lastSource = (shift + n - 1) / 8;
    for (std::uint32_t i = 0; i < bytes; ++i) {
        unsigned v = static_cast<unsigned>(src[i]) << shift;
        if (shift != 0 && i + 1 <= lastSource) {
            v |= src[i + 1] >> (8 - shift);
        }
        // The cast drops the bits that the left shift moved above the byte.
        dst[i] = static_cast<std::uint8_t>(v);
    }
    // Only the top n mod 8 bits of the last byte are kept, e.g. mask 0xC0 for n = 10.
    if (const std::uint32_t tail = n % 8) {
        dst[bytes - 1] = static_cast<std::uint8_t>(dst[bytes - 1] & (0xFFu << (8 - tail)));
    }
}

void RIPCopyBitsAtOffset(std::uint8_t* dst, std::uint32_t dstBit, const std::uint8_t* src,
                         std::uint32_t srcBit, std::uint32_t n) {
    // Whole bytes of the source offset are folded into src, so srcBit stays in 0..7.
    src += srcBit / 8;
    srcBit %= 8;
    if (srcBit == 0) {
        WriteAligned(dst, dstBit, src, n);
        return;
    }
    // An unaligned source is aligned into a stack buffer a chunk at a time.
    constexpr std::uint32_t kBits = 2048;
    std::uint8_t aligned[kBits / 8];
    // Chunks are 2048 bits, a multiple of 8, so src + done / 8 keeps the same bit offset in every
    // pass. The stack buffer holds exactly one chunk.
    for (std::uint32_t done = 0; done < n;) {
        const std::uint32_t k = std::min(kBits, n - done);
        RIPAlignBitRow(aligned, src + done / 8, srcBit, k);
        WriteAligned(dst, dstBit + done, aligned, k);
        done += k;
    }
}

void RIPSetBitRun(std::uint8_t* row, std::uint32_t x, std::uint32_t n, std::uint32_t value) {
    if (n == 0) {
        return;
    }
    const bool set = value != 0;
    std::uint8_t* p = row + x / 8;
    const std::uint32_t bit = x % 8;
    // This handles a run inside one byte. For example, bit 3 and n 2 give (0xFF >> 6) << 3 = 0x18.
    if (bit + n <= 8) {
        Apply(p, ((0xFFu >> (8 - n)) << (8 - bit - n)) & 0xFFu, set);
        return;
    }
    // Otherwise the partial head byte is done first. For example, x 5 and n 20 give 3 bits with
    // mask 0x07, then 2 whole bytes by memset, then 1 tail bit with 0x80.
    if (bit != 0) {
        Apply(p++, 0xFFu >> bit, set);
        n -= 8 - bit;
    }
    std::memset(p, set ? 0xFF : 0x00, n / 8);
    p += n / 8;
    if (const std::uint32_t tail = n % 8) {
        Apply(p, (0xFFu << (8 - tail)) & 0xFFu, set);
    }
}

void RIPByteMaskToBitsOr(std::uint8_t* row, std::uint32_t x, const std::uint8_t* mask, std::uint32_t n,
                         std::uint32_t value) {
    const bool set = value != 0;
    // Only x mod 8 is used, so row must point at the byte holding the first pixel. The bit walks
    // right and wraps to the top bit of the next byte after bit 7.
    unsigned bit = 0x80u >> (x % 8);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (mask[i] != 0) {
            Apply(row, bit, set);
        }
        bit >>= 1;
        if (bit == 0) {
            bit = 0x80u;
            ++row;
        }
    }
}

void RIPByteMaskToBitsAnd2(std::uint8_t* row, std::uint32_t x, const std::uint8_t* mask1,
                           const std::uint8_t* mask2, std::uint32_t n, std::uint32_t value) {
    const bool set = value != 0;
    unsigned bit = 0x80u >> (x % 8);
    for (std::uint32_t i = 0; i < n; ++i) {
        // This uses the same walk as RIPByteMaskToBitsOr; a pixel changes only where both mask
        // bytes are non-zero.
        if (mask1[i] != 0 && mask2[i] != 0) {
            Apply(row, bit, set);
        }
        bit >>= 1;
        if (bit == 0) {
            bit = 0x80u;
            ++row;
        }
    }
}

}  // namespace raster

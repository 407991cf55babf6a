// Kernels that rewrite packed palette indices through small tables. Packed
// destinations keep every bit of a touched byte outside the pixels written.
#include "kernels/bit_rows.h"
#include "raster/nibble_rows.h"
#include "row_kernels.h"

namespace raster::convert {
namespace {

// Source nibble position of pixel i: the block's bit offset 4 starts on the low nibble.
std::uint32_t SrcNibble(const RIPRowBlock& b, std::uint32_t i) {
    // Any srcBit below 4 counts as nibble 0, so pixel 2 reads nibble 2 when srcBit is 0 and nibble
    // 3 when srcBit is 4.
    return (b.srcBit >= 4 ? 1u : 0u) + i;
}
std::uint32_t DstNibble(const RIPRowBlock& b, std::uint32_t i) {
    // Same rule as SrcNibble, applied to the destination's bit offset: with dstBit 4, pixel 0 is
    // written to nibble 1.
    return (b.dstBit >= 4 ? 1u : 0u) + i;
}

// Writes each pixel's value, read from the source by `read`, with `write`.
template <class Read, class Write>
int Remap(RIPRasterState* state, const RIPRowBlock& b, Read read, Write write) {
    // The width is converted once and shared by every row the visitor hands over.
    const auto width = static_cast<std::uint32_t>(b.width);
    // The row index that ForEachRow passes first is ignored here, and its return value becomes the
    // kernel's result.
    return ForEachRow(state, b, [&](std::int32_t, std::uint8_t* d, const std::uint8_t* s) {
        for (std::uint32_t i = 0; i < width; ++i) {
            // Each pixel is read and written independently, so the reader and writer only need to
            // agree on the pixel index, not on byte layout.
            write(d, i, read(s, i));
        }
    });
}

auto ReadNibbleOf(const RIPRowBlock& b) {
    // The reader keeps a reference to the block, so it must not outlive the RIPRowBlock it was
    // made from.
    return [&b](const std::uint8_t* s, std::uint32_t i) { return GetNibble(s, SrcNibble(b, i)); };
}
std::uint32_t ReadByte(const std::uint8_t* s, std::uint32_t i) {
    return s[i];
}

auto WriteBitOf(const RIPRowBlock& b) {
    // Only zero versus nonzero matters for a 1-bit destination: a table entry of 5 writes a 1 bit,
    // as 1 does.
    return
        [&b](std::uint8_t* d, std::uint32_t i, std::uint32_t v) { PutBit(d, b.dstBit + i, v != 0 ? 1 : 0); };
}
auto WriteNibbleOf(const RIPRowBlock& b) {
    return [&b](std::uint8_t* d, std::uint32_t i, std::uint32_t v) { PutNibble(d, DstNibble(b, i), v); };
}
void WriteByte(std::uint8_t* d, std::uint32_t i, std::uint32_t v) {
    // Only the low 8 bits of the value are kept.
    d[i] = static_cast<std::uint8_t>(v);
}
void WriteSample(std::uint8_t* d, std::uint32_t i, std::uint32_t v) {
    // The same byte goes into both bytes of the 16-bit sample, so 0x7F becomes 0x7F7F whichever
    // byte order the sample uses.
    d[2 * i] = d[2 * i + 1] = static_cast<std::uint8_t>(v);
}

}  // namespace

int RIPRemapRow1To1(RIPRasterState* state, const RIPRowBlock& b, std::uint8_t value0, std::uint8_t value1) {
    // A bilevel destination only distinguishes zero from nonzero, so just the polarity of each
    // mapped value is kept.
    const bool set0 = value0 != 0, set1 = value1 != 0;
    const auto width = static_cast<std::uint32_t>(b.width);
    return ForEachRow(state, b, [&](std::int32_t, std::uint8_t* d, const std::uint8_t* s) {
        // Both source values map to the same bit, so every pixel gets that bit and the source is
        // never read.
        if (set0 == set1) {
            RIPSetBitRun(d, b.dstBit, width, set1 ? 1 : 0);
        } else if (set1) {
            // value0 clear and value1 set is the identity mapping, so the bits are copied
            // unchanged.
            RIPCopyBitsAtOffset(d, b.dstBit, s, b.srcBit, width);
        } else {
            // The remaining case, value0 set and value1 clear, inverts each bit one pixel at a
            // time.
            for (std::uint32_t i = 0; i < width; ++i) PutBit(d, b.dstBit + i, GetBit(s, b.srcBit + i) ^ 1u);
        }
    });
}

int RIPRemapRow1To4(RIPRasterState* state, const RIPRowBlock& b, std::uint8_t value0, std::uint8_t value1) {
    // Indexed by the source bit: a 0 bit yields value0 and a 1 bit yields value1.
    const std::uint32_t values[2] = {value0, value1};
    return Remap(
        state, b, [&](const std::uint8_t* s, std::uint32_t i) { return values[GetBit(s, b.srcBit + i)]; },
        WriteNibbleOf(b));
}

int RIPRemapRow1To8(RIPRasterState* state, const RIPRowBlock& b, std::uint8_t value0, std::uint8_t value1) {
    const std::uint32_t values[2] = {value0, value1};
    return Remap(
        state, b, [&](const std::uint8_t* s, std::uint32_t i) { return values[GetBit(s, b.srcBit + i)]; },
        &WriteByte);
}

int RIPRemapRow4To1(RIPRasterState* state, const RIPRowBlock& b, const std::uint8_t table[16]) {
    const auto read = ReadNibbleOf(b);
    return Remap(
        state, b, [&](const std::uint8_t* s, std::uint32_t i) { return table[read(s, i)]; }, WriteBitOf(b));
}

int RIPRemapRow4To8(RIPRasterState* state, const RIPRowBlock& b, const std::uint8_t table[16]) {
    const auto read = ReadNibbleOf(b);
    return Remap(
        state, b, [&](const std::uint8_t* s, std::uint32_t i) { return table[read(s, i)]; }, &WriteByte);
}

int RIPRemapRow4To16(RIPRasterState* state, const RIPRowBlock& b, const std::uint8_t table[16]) {
    const auto read = ReadNibbleOf(b);
    return Remap(
        state, b, [&](const std::uint8_t* s, std::uint32_t i) { return table[read(s, i)]; }, &WriteSample);
}

int RIPRemapRow4To4(RIPRasterState* state, const RIPRowBlock& b, RIPPalette* destinationPalette,
                    const RIPPalette* sourcePalette) {
    // Only the first 16 entries of the 256-entry table are used, because a 4-bit source has only
    // 16 indices.
    std::uint8_t table[256], low[16], high[16];
    // Passing true lets a standard 16-colour destination use the fixed standard lookup instead of
    // a nearest-colour search.
    RIPBuildRemapTable(table, destinationPalette, sourcePalette, true);
    for (int i = 0; i < 16; ++i) {
        // low keeps each mapped index in bits 0–3 and high the same index in bits 4–7, so table[3]
        // = 0x1A gives low 0x0A and high 0xA0.
        low[i] = table[i] & 0x0F;
        high[i] = static_cast<std::uint8_t>(low[i] << 4);
    }
    const auto width = static_cast<std::uint32_t>(b.width);
    return ForEachRow(state, b, [&](std::int32_t, std::uint8_t* d, const std::uint8_t* s) {
        // Each row is remapped in one call, starting from the nibble positions of pixel 0 in the
        // destination and the source.
        RIPRemapNibbleRow(d, DstNibble(b, 0), s, SrcNibble(b, 0), width, low, high);
    });
}

int RIPRemapRow8To1(RIPRasterState* state, const RIPRowBlock& b, const std::uint8_t table[256]) {
    // Any nonzero table entry sets the destination bit.
    return Remap(
        state, b, [&](const std::uint8_t* s, std::uint32_t i) { return table[s[i]]; }, WriteBitOf(b));
}

int RIPRemapRow8To4(RIPRasterState* state, const RIPRowBlock& b, const std::uint8_t table[256]) {
    // The destination nibble comes from DstNibble, so a dstBit of 4 or more shifts every pixel by
    // one nibble.
    return Remap(
        state, b, [&](const std::uint8_t* s, std::uint32_t i) { return table[s[i]]; }, WriteNibbleOf(b));
}

int RIPRemapRow8To8(RIPRasterState* state, const RIPRowBlock& b, const std::uint8_t table[256]) {
    // ReadByte reads the same byte as s[i] in the other 8-bit kernels.
    return Remap(
        state, b, [&](const std::uint8_t* s, std::uint32_t i) { return table[ReadByte(s, i)]; }, &WriteByte);
}

int RIPRemapRow8To16(RIPRasterState* state, const RIPRowBlock& b, const std::uint8_t table[256]) {
    // Each 8-bit index maps to one table byte, which WriteSample stores twice to fill a 16-bit
    // sample.
    return Remap(
        state, b, [&](const std::uint8_t* s, std::uint32_t i) { return table[s[i]]; }, &WriteSample);
}

}  // namespace raster::convert

// SipHash (Aumasson and Bernstein), with the process's key drawn from
// getrandom(2); where that fails, from the clock, the process id and an
// address, which still differ from run to run.
#include "platform/seeded_hash.h"

#include <sys/random.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace platform {
namespace {

// Callers pass b only from 13 to 32, so neither shift is by 0 or 64.
inline std::uint64_t Rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

// The four 64-bit words of the SipHash state; Round performs one SipRound on them.
struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void Round() {
        v0 += v1; v1 = Rotl(v1, 13); v1 ^= v0; v0 = Rotl(v0, 32);
        v2 += v3; v3 = Rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = Rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = Rotl(v1, 17); v1 ^= v2; v2 = Rotl(v2, 32);
    }
};

inline std::uint64_t LoadLittle64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

template <int CompressionRounds, int FinalRounds>
std::uint64_t Sip(const void* data, std::size_t size, const HashSeed& seed) noexcept {
    // k0 is folded into v0 and v2, and k1 into v1 and v3.
    SipState s{seed.k0 ^ 0x736f6d6570736575ULL, seed.k1 ^ 0x646f72616e646f6dULL,
               seed.k0 ^ 0x6c7967656e657261ULL, seed.k1 ^ 0x7465646279746573ULL};
    const auto* p = static_cast<const unsigned char*>(data);
    // Rounds down to whole 8-byte blocks. For size 11, whole is 8 and three bytes remain.
    const std::size_t whole = size & ~std::size_t{7};
    for (std::size_t i = 0; i < whole; i += 8) {
        const std::uint64_t m = LoadLittle64(p + i);
        s.v3 ^= m;
        for (int r = 0; r < CompressionRounds; ++r) s.Round();
        s.v0 ^= m;
    }
    // The final block carries the size mod 256 in its top byte, with the leftover bytes
    // little-endian below it. For size 11 the top byte is 11, and bytes 8 to 10 fill the low three
    // bytes.
    std::uint64_t last = static_cast<std::uint64_t>(size & 0xff) << 56;
    for (std::size_t i = whole; i < size; ++i) last |= static_cast<std::uint64_t>(p[i]) << (8 * (i - whole));
    s.v3 ^= last;
    for (int r = 0; r < CompressionRounds; ++r) s.Round();
    s.v0 ^= last;
    s.v2 ^= 0xff;
    for (int r = 0; r < FinalRounds; ++r) s.Round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace

HashSeed DrawHashSeed() noexcept {
    HashSeed seed;
    unsigned char bytes[16];
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked, so this loops. An error, including no entropy
    // yet under GRND_NONBLOCK, stops the loop and the seed falls back to the clocks.
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, GRND_NONBLOCK);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got == sizeof bytes) {
        std::memcpy(&seed.k0, bytes, 8);
        std::memcpy(&seed.k1, bytes + 8, 8);
        return seed;
    }
    // In the fallback, the monotonic and wall clocks, the process id and a stack address supply
    // values that differ between runs.
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const HashSeed mix{0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL};
    const std::uint64_t material[3] = {now, wall ^ static_cast<std::uint64_t>(::getpid()),
                                       static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&seed))};
    // Hashing with a fixed key spreads that material across all bits. k1 hashes k0 and folds in
    // the clock again, so the two halves differ.
    seed.k0 = Sip<2, 4>(material, sizeof material, mix);
    seed.k1 = Sip<2, 4>(&seed.k0, sizeof seed.k0, mix) ^ now;
    return seed;
}

const HashSeed& ProcessHashSeed() noexcept {
    // A function-local static is initialised once, even with concurrent first callers, so every
    // caller in the process gets the same key.
    static const HashSeed seed = DrawHashSeed();
    return seed;
}

std::uint64_t SeededHash(const void* data, std::size_t size, const HashSeed& seed) noexcept {
    // Uses one compression and three finalisation rounds, which is cheaper than SipHash24 below
    // with its standard two and four.
    return Sip<1, 3>(data, size, seed);
}

std::uint64_t SeededHash(const void* data, std::size_t size) noexcept {
    return Sip<1, 3>(data, size, ProcessHashSeed());
}

std::uint64_t SipHash24(const void* data, std::size_t size, const HashSeed& seed) noexcept {
    return Sip<2, 4>(data, size, seed);
}

}  // namespace platform

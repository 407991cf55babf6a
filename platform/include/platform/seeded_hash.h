// A keyed hash for tables that a document's text fills.
//
// A table keyed by names from a document must not let the document choose
// names that fall into one bucket: with a hash of fixed seed such names are
// found by brute force in seconds, and every lookup then walks all of them.
// This hash (SipHash-1-3) takes a 128-bit key drawn once per process from
// the system's random source, so names that collide in one run are spread in
// the next. Nothing built from a table may depend on its order: the hash
// differs from run to run, the output must not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct HashSeed {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

// A seed from the system's random source, and the process's seed, drawn so
// at its first use.
HashSeed DrawHashSeed() noexcept;
const HashSeed& ProcessHashSeed() noexcept;

// SipHash-1-3 of the bytes under the given seed (for tests that need a
// seed of their own) and under the process's seed.
std::uint64_t SeededHash(const void* data, std::size_t size, const HashSeed& seed) noexcept;
std::uint64_t SeededHash(const void* data, std::size_t size) noexcept;

// SipHash-2-4, the reference form, so that the shared rounds can be checked
// against the published test vectors.
std::uint64_t SipHash24(const void* data, std::size_t size, const HashSeed& seed) noexcept;

inline std::uint64_t SeededHash(std::string_view text) noexcept {
    return SeededHash(text.data(), text.size());
}

// The hash functor for unordered containers keyed by text; transparent, so
// that a std::string table is searched with a string_view without a copy.
struct SeededTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return static_cast<std::size_t>(SeededHash(text.data(), text.size()));
    }
    std::size_t operator()(const std::string& text) const noexcept { return (*this)(std::string_view(text)); }
    std::size_t operator()(const char* text) const noexcept { return (*this)(std::string_view(text)); }
    std::size_t operator()(std::u16string_view text) const noexcept {
        return static_cast<std::size_t>(SeededHash(text.data(), text.size() * sizeof(char16_t)));
    }
    std::size_t operator()(const std::u16string& text) const noexcept {
        return (*this)(std::u16string_view(text));
    }
};

}  // namespace platform

// The import's string: its wide copy and the white-space collapse of text
// elements.
#include "svgimport/wstring.h"

#include <bit>
#include <memory>

#include "platform/utf8.h"
#include "svgimport/byte_runs.h"
#include "svgimport/values.h"

namespace SVG {
namespace {

// The character at text[i] and the bytes it takes: a well-formed UTF-8
// sequence, else one byte read as ISO-8859-1.
size_t CharacterAt(std::string_view text, size_t i, char32_t* code) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t n = lead < 0x80 ? 1 : platform::Utf8SequenceLength(text, i);
    if (n <= 1) {
        *code = lead;
        return 1;
    }
    // The lead byte's payload bits, then six from each continuation byte.
    char32_t value = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    *code = value;
    return n;
}

// Bytes below 0x80 as the units of the same value, eight at a time.
void WidenAscii(const char* from, size_t n, char16_t* to) {
    size_t k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; k + 8 <= n; k += 8) {
            const uint64_t word = detail::WordAt(from + k);
            for (int b = 0; b < 8; ++b) to[k + b] = static_cast<char16_t>((word >> (8 * b)) & 0xFF);
        }
    }
    for (; k < n; ++k) to[k] = static_cast<unsigned char>(from[k]);
}

}  // namespace

std::u16string WideOf(std::string_view text) {
    // A unit a byte at most: a sequence of four bytes makes two. Written
    // into a buffer that is not filled first (the string's own fill goes a
    // unit at a time), then copied whole.
    const std::unique_ptr<char16_t[]> buffer = std::make_unique_for_overwrite<char16_t[]>(text.size());
    char16_t* const wide = buffer.get();
    size_t out = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t ascii = detail::AsciiRun(text.data() + i, text.size() - i);
        WidenAscii(text.data() + i, ascii, wide + out);
        out += ascii;
        i += ascii;
        if (i == text.size()) break;
        char32_t code = 0;
        i += CharacterAt(text, i, &code);
        if (code < 0x10000) {
            wide[out++] = static_cast<char16_t>(code);
        } else {
            code -= 0x10000;
            wide[out++] = static_cast<char16_t>(0xD800 + (code >> 10));
            wide[out++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
    }
    return std::u16string(wide, out);
}

std::vector<uint8_t> WideUnitsByByte(std::string_view text) {
    std::vector<uint8_t> units(text.size(), 0);
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const size_t n = CharacterAt(text, i, &code);
        units[i] = code < 0x10000 ? 1 : 2;
        i += n;
    }
    return units;
}

std::string Utf8Of(std::string_view text) {
    return platform::Utf8OrLatin1(text);
}

const uint16_t* WString::Wide() const {
    if (narrow_.empty()) return nullptr;
    if (!wide_) wide_ = WideOf(narrow_);
    return reinterpret_cast<const uint16_t*>(wide_->c_str());
}

size_t WString::WideLength() const {
    return Wide() != nullptr ? wide_->size() : 0;
}

void WString::Assign(const WString& other) {
    if (&other == this) return;
    narrow_ = other.narrow_;
    wide_ = other.wide_;
}

void WString::Assign(std::string_view text) {
    // A text measured and then drawn is given again: its wide copy stands.
    if (wide_ && text == narrow_) return;
    narrow_.assign(text);
    wide_.reset();
}

void WString::CollapseWhitespace() {
    std::string out;
    out.reserve(narrow_.size());
    bool pendingBlank = false;
    for (const char c : narrow_) {
        if (IsWhiteSpace(c)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out.push_back(' ');
        pendingBlank = false;
        out.push_back(c);
    }
    narrow_ = std::move(out);
    wide_.reset();
}

}  // namespace SVG

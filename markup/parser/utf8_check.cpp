// UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing past
// U+10FFFF, no stray or missing continuation bytes. Markup is mostly
// printable ASCII, whose runs are passed over a word at a time.
#include "markup/parser/utf8_check.h"

#include <cstdio>
#include <cstring>

namespace markup::detail {
namespace {

std::string ByteText(unsigned char b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

// Eight bytes at a time, where all of them are: a byte from 0x80 up sets
// its top bit, and so does one below 0x20 once 0x20 is taken from it (a
// borrow it passes on can only mark the bytes above it as well).
std::uint32_t PastPlainAscii(const unsigned char* bytes, std::uint32_t i, std::uint32_t count) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
    constexpr std::uint64_t kTops = 0x8080808080808080ull;
    while (count - i >= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (((word | (word - kSpaces)) & kTops) != 0) break;
        i += 8;
    }
    return i;
}

}  // namespace

void Utf8Check::Fail(std::string text) {
    faulty_ = true;
    faultBreaks_ = breaks_;
    faultText_ = std::move(text);
}

void Utf8Check::Forbid(std::uint32_t code) {
    if (forbidden_) return;
    forbidden_ = true;
    forbiddenBreaks_ = breaks_;
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    forbiddenText_ = text;
}

bool Utf8Check::Check(const unsigned char* bytes, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count && !faulty_; ++i) {
        if (pending_ == 0) {
            i = PastPlainAscii(bytes, i, count);
            if (i == count) break;
        }
        const unsigned char b = bytes[i];
        if (pending_ > 0) {
            if (b < low_ || b > high_) {
                Fail("byte " + ByteText(b) + " where a character's continuation was due");
                break;
            }
            --pending_;
            low_ = 0x80;
            high_ = 0xBF;
            code_ = (code_ << 6) | (b & 0x3F);
            if (pending_ == 0 && (code_ == 0xFFFE || code_ == 0xFFFF)) Forbid(code_);
            continue;
        }
        if (b < 0x80) {
            if (b < 0x20) {
                if (b == '\n' || b == '\r') {
                    ++breaks_;
                } else if (b != '\t' && b != 0) {
                    Forbid(b);
                }
            }
            continue;
        }
        code_ = b;
        // The lead byte says how many follow, and narrows the first of them.
        if (b >= 0xC2 && b <= 0xDF) {
            pending_ = 1;
            code_ &= 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            pending_ = 2;
            code_ &= 0x0F;
            if (b == 0xE0) low_ = 0xA0;   // no overlong form
            if (b == 0xED) high_ = 0x9F;  // no surrogate
        } else if (b >= 0xF0 && b <= 0xF4) {
            pending_ = 3;
            code_ &= 0x07;
            if (b == 0xF0) low_ = 0x90;   // no overlong form
            if (b == 0xF4) high_ = 0x8F;  // nothing past U+10FFFF
        } else {
            Fail("byte " + ByteText(b) + ", which begins no UTF-8 character");
        }
    }
    return !faulty_;
}

bool Utf8Check::End() {
    if (!faulty_ && pending_ > 0) Fail("the last character is cut off");
    pending_ = 0;
    return !faulty_;
}

}  // namespace markup::detail

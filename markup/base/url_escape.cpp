// URL character classes, escaping and hexadecimal helpers.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "markup/url.h"

namespace markup {

namespace {

// Printable ASCII that may not stand in a URL as it is.
constexpr const char kUnsafe[] = "\"#%<>[]\\^`{}";
// What Escape rewrites beyond control and 8-bit bytes. "}" and "~" stay.
constexpr const char kEscaped[] = " \"#%&;<=>?@[]^`{|";

// NUL is excluded because strchr would otherwise match the set's own terminator.
bool In(const char* set, unsigned char c) {
    return c != 0 && std::strchr(set, c) != nullptr;
}

// Escapes bytes below 32, bytes above 127 and the bytes of kEscaped. DEL (127) is left as it is.
bool Escaped(unsigned char c) {
    return c < 32 || c > 127 || In(kEscaped, c);
}

}  // namespace

// Accepts the range 32 to 127 minus kUnsafe, so a space and DEL both pass.
bool IsURLChar(unsigned char c) {
    return c >= 32 && c < 128 && !In(kUnsafe, c);
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A "%" must be followed by two hex digits within the text, and the escape is skipped as a unit.
// "a%4" fails, while "a%41" passes.
bool IsValidURLText(const String& text) {
    const char* p = text.Text();
    const std::uint32_t n = text.Length();
    for (std::uint32_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '%') {
            if (i + 2 >= n) return false;
            if (!IsHexDigit(p[i + 1]) || !IsHexDigit(p[i + 2])) return false;
            i += 2;
        } else if (!IsURLChar(c)) {
            return false;
        }
    }
    return true;
}

// The text is returned unchanged when it has neither a space nor a backslash. The reserve adds two
// bytes per space. For example, "a b\c" becomes "a%20b/c".
void URLSpec::PrepareText(String& text) {
    if (text.Find(' ') < 0 && text.Find('\\') < 0) return;
    const char* p = text.Text();
    String out;
    ReserveRoom(out, text.Length() + 2 * std::uint64_t(std::count(p, p + text.Length(), ' ')));
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        if (p[i] == ' ') {
            out += "%20";
        } else {
            out += p[i] == '\\' ? '/' : p[i];
        }
    }
    text = out;
}

// A first pass counts the escaped bytes, so the output is reserved once, at two extra bytes for
// each. A backslash is not escaped but becomes "/". For example, "a b" becomes "a%20b".
void URLSpec::Escape(String& text) {
    const char* p = text.Text();
    const std::uint64_t escaped = static_cast<std::uint64_t>(
        std::count_if(p, p + text.Length(), [](char c) { return Escaped(static_cast<unsigned char>(c)); }));
    String out;
    ReserveRoom(out, text.Length() + 2 * escaped);
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (Escaped(c)) {
            EncodeEscape(c, out);
        } else {
            out += c == '\\' ? '/' : static_cast<char>(c);
        }
    }
    text = out;
}

void URLSpec::Unescape(String& text) {
    if (text.Find('%') < 0) return;
    const char* p = text.Text();
    const std::uint32_t n = text.Length();
    String out;
    // Decoding only shortens the text, so n bytes are always enough.
    ReserveRoom(out, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Only a complete escape is decoded: a "%" near the end must not read
        // past the text, and "%zz" must not turn into a NUL byte.
        if (p[i] == '%' && i + 2 < n && IsHexDigit(p[i + 1]) && IsHexDigit(p[i + 2])) {
            out += static_cast<char>(DecodeEscape(p + i));
            i += 2;
        } else {
            out += p[i];
        }
    }
    text = out;
}

void EncodeEscape(unsigned char c, String& out) {
    out += '%';
    out += HexDigitChar(c >> 4);
    out += HexDigitChar(c & 15u);
}

// Answers 0 for anything that does not start with "%". Callers check that both following
// characters are hex digits.
unsigned char DecodeEscape(const char* text) {
    if (!text || text[0] != '%' || !text[1]) return 0;
    return static_cast<unsigned char>(URLSpec::HexDigit(text[1]) * 16 + URLSpec::HexDigit(text[2]));
}

// A character that is not a hex digit counts as 0.
std::uint32_t URLSpec::HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    return 0;
}

// Characters that are not hex digits count as 0. Past eight digits only the low 32 bits remain, by
// unsigned wrap. For example, "1F" gives 31.
std::uint32_t URLSpec::HexValue(const char* text) {
    std::uint32_t value = 0;
    for (const char* p = text ? text : ""; *p; ++p) value = value * 16 + HexDigit(*p);
    return value;
}

// Uses upper-case letters. Values above 15 give NUL.
char HexDigitChar(std::uint32_t value) {
    if (value > 15) return 0;
    return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

// A 32-bit value needs at most eight digits, and zero still gives "0". Zeros pad the front up to
// minDigits: 0x1F with 4 digits gives "001F".
String HexText(std::uint32_t value, std::uint32_t minDigits) {
    char digits[8];
    std::uint32_t n = 0;
    do {
        digits[n++] = HexDigitChar(value & 15u);
        value >>= 4;
    } while (value);
    String out;
    for (std::uint32_t i = n; i < minDigits; ++i) out += '0';
    while (n) out += digits[--n];
    return out;
}

}  // namespace markup

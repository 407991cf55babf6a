// Character references: their codes and their text.
#include "character_reference.h"

#include <cstdint>

#include "platform/utf8.h"

namespace markup::detail {

// Example: "#x1F" gives base 16 and digits from index 2, so the code is 31. "#", "#x" and any name
// with a non-digit answer -1.
long CharacterCode(std::string_view name) {
    if (name.size() < 2 || name[0] != '#') return -1;
    std::size_t at = 1;
    int base = 10;
    if (name[1] == 'x' || name[1] == 'X') {
        base = 16;
        ++at;
    }
    if (at >= name.size()) return -1;
    long code = 0;
    for (std::size_t i = at; i < name.size(); ++i) {
        const char c = name[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return -1;
        // Past U+10FFFF the code stops growing, but the remaining digits are still checked. The
        // largest result, 0x10FFFF * 16 + 15, fits any long.
        if (code <= 0x10FFFF) code = code * base + digit;
    }
    return code;
}

bool IsXmlCharacter(long code) {
    // Negative codes fall in this branch as well and are refused.
    if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
    return code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
}

bool AppendCharacter(long code, bool xml, std::string& out) {
    if (code < 1) return false;
    if (xml && !IsXmlCharacter(code)) return false;
    // HTML text takes one byte per code up to 255, so 233 becomes the single byte 233. XML text
    // writes only ASCII as one byte and the rest as UTF-8, so 233 there becomes two bytes.
    if (!xml || code < 0x80) {
        if (code > 255) return false;
        out += static_cast<char>(code);
        return true;
    }
    platform::AppendUtf8(out, static_cast<std::uint32_t>(code));  // an XML character: at most U+10FFFF
    return true;
}

}  // namespace markup::detail

// The characters of CSS names beyond ASCII, as UTF-8.
#include "css_name_characters.h"

#include <algorithm>

#include "platform/utf8.h"

namespace markup::style::detail {

std::size_t NonAsciiNameLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0xA0) return 0;
    if (const std::size_t length = platform::Utf8SequenceLength(text, at)) {
        // 0xC2 0x80 to 0x9F are U+0080 to U+009F.
        return lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0 ? 0 : length;
    }
    return lead == 0xC2 ? 0 : 1;
}

void AppendEscapedCharacter(std::uint32_t code, std::string& out) {
    // A zero code, as in the escape "\0", is replaced by U+FFFD just like a surrogate or an
    // out-of-range code.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
    platform::AppendUtf8(out, code);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::size_t ReadEscape(std::string_view text, std::size_t at, std::string& out) {
    // From here on, at points just past the backslash.
    ++at;  // the backslash
    // A backslash that ends the text is appended as itself and consumes the rest of the text.
    if (at >= text.size()) {
        out += '\\';
        return text.size();
    }
    if (HexValue(text[at]) >= 0) {
        std::uint32_t code = 0;
        // At most six digits are read. For "\41 b", the code is 0x41, "A" is appended, one blank
        // is skipped, and the position of 'b' is returned.
        for (int n = 0; n < 6 && at < text.size() && HexValue(text[at]) >= 0; ++n) {
            code = code * 16 + static_cast<std::uint32_t>(HexValue(text[at++]));
        }
        AppendEscapedCharacter(code, out);
        // CR LF counts as one blank, so both of its bytes are consumed.
        if (text.substr(at, 2) == "\r\n") return at + 2;
        const bool blank = at < text.size() && std::string_view(" \t\r\n\f").find(text[at]) != std::string_view::npos;
        return blank ? at + 1 : at;
    }
    // An escaped line break appends nothing.
    if (text[at] == '\r' || text[at] == '\n' || text[at] == '\f') return at + (text.substr(at, 2) == "\r\n" ? 2 : 1);
    // The max with 1 makes a byte that starts no well-formed sequence still advance by one, so the
    // caller always moves forward.
    const std::size_t n = std::max<std::size_t>(1, platform::Utf8SequenceLength(text, at));
    out.append(text.substr(at, n));
    return at + n;
}

std::string CSSUnescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // ReadEscape always returns a position past the backslash, so this loop terminates.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t backslash = text.find('\\', at);
        if (backslash == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, backslash - at));
        at = ReadEscape(text, backslash, out);
    }
    return out;
}

}  // namespace markup::style::detail

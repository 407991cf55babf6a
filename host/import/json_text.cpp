// JSON text pieces for the drawing description the import side writes.
#include "json_text.h"

#include <charconv>
#include <cmath>

#include "../utf8.h"

namespace host::import {

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char kHex[] = "0123456789ABCDEF";
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    // Each byte is taken as the code point of the same value (0 to 255) and handed to AppendUtf8.
    for (const char c : latin1) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string Utf16ToUtf8(const uint16_t* text, size_t count, size_t* replaced) {
    std::string out;
    if (replaced != nullptr) *replaced = 0;
    // A null text gives an empty string and zero replacements, whatever count says.
    for (size_t i = 0; text != nullptr && i < count; ++i) {
        uint32_t code = text[i];
        // A high half followed by a low half joins into one code point, and the pre-increment
        // consumes the low half. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // A pair: one character beyond the first 65,536.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // A low half on its own, or a high half that is last or not followed by a low half,
            // becomes U+FFFD.
            code = 0xFFFD;
            if (replaced != nullptr) ++*replaced;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::string JsonNumber(double value) {
    std::string out;
    AppendJsonNumber(out, value);
    return out;
}

void AppendJsonNumber(std::string& out, double value) {
    // No "-0".
    if (!std::isfinite(value) || value == 0) {
        // Negative zero compares equal to 0, so it is caught here. NaN and the infinities, which
        // JSON cannot write, also become 0.
        out += '0';
        return;
    }
    char buffer[64];
    // With no format or precision given, to_chars writes the shortest text that parses back to the
    // same double.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        out += '0';
        return;
    }
    out.append(buffer, end);
}

size_t WideLength(const uint16_t* text, size_t limit) {
    // Stops at the first zero code or at limit, and returns 0 at once for a null text, so no more
    // than limit codes are ever read.
    size_t n = 0;
    while (text != nullptr && n < limit && text[n] != 0) ++n;
    return n;
}

}  // namespace host::import

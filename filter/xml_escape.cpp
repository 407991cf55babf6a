/*
 * Decides which codes XML can carry and escapes host text for where it goes: single characters as
 * document text, 8-bit attribute values, CSS in CDATA sections, and file paths as URI references.
 * The character, attribute and CDATA escapes write an uncarriable code as the replacement
 * character, in the form their context reads.
 */
#include "xml_escape.h"

#include "c_format.h"

namespace svgf {

bool XmlCarries(uint32_t code) {
    if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    // Codes above U+10FFFF are no characters at all.
    return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

void AppendXmlCharacter(std::string& out, uint32_t code) {
    switch (code) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += "&quot;";
            return;
        case '\'':
            out += "&apos;";
            return;
        default:
            break;
    }
    if (!XmlCarries(code)) code = kReplacementCharacter;
    if (code > 0xFF || code < 0x20) {
        AppendC(out, "&#%u;", static_cast<unsigned>(code));
        return;
    }
    out += static_cast<char>(static_cast<unsigned char>(code));
}

std::string EscapeXmlAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Bytes from 0x80 up pass unchanged, and the apostrophe needs no entity inside double quotes.
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        switch (byte) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (byte < 0x20) {
                    // A control byte such as 1 becomes "&#65533;"; tab stays "&#9;".
                    AppendC(out, "&#%u;", static_cast<unsigned>(XmlCarries(byte) ? byte : kReplacementCharacter));
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string EscapeCdata(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends after "]]", and the next
        // starts with ">". Then i skips the rest of the three bytes.
        if (text.compare(i, 3, "]]>") == 0) {
            out += "]]]]><![CDATA[>";
            i += 2;
        } else if (!XmlCarries(byte)) {
            // The trailing space ends the CSS escape, so a following hex digit is not read into
            // it.
            out += "\\FFFD ";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EscapeUriPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kKept = "/-._~!$&'()*+,;=@";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            kKept.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            // Each other byte is written as two upper-case hex digits: a space becomes "%20".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace svgf

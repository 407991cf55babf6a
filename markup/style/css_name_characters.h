// The characters of CSS names in the engine's texts, which are UTF-8 (an
// XML document's) or ISO-8859-1 (an HTML document's), read as the scanner
// reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace markup::style::detail {

// The bytes of the name character beyond ASCII (CSS 2.1: U+00A0 and up) at
// text[at]: a well-formed sequence of such a character, or a byte from 0xA0
// that begins none (0xC2 aside), which an 8-bit text means as itself; 0
// where none starts, as at the bytes 0x80 to 0x9F and at U+0080 to U+009F.
std::size_t NonAsciiNameLength(std::string_view text, std::size_t at);

// Appends the character of a numeric escape as UTF-8; 0, a surrogate or a
// code past U+10FFFF as U+FFFD, as CSS reads them.
void AppendEscapedCharacter(std::uint32_t code, std::string& out);

// The value of a hexadecimal digit, -1 for any other character.
int HexValue(char c);

// Appends what the escape whose backslash is at text[at] stands for
// (CSS 2.1, 4.1.3) and answers the position after it: up to six
// hexadecimal digits and one blank or line break after them (CR LF as one)
// are the character of that code; a line break (CR LF as one) is nothing,
// a string's continued line; any other character is itself, all its bytes.
// A backslash at the end stays.
std::size_t ReadEscape(std::string_view text, std::size_t at, std::string& out);

// The text with each escape read as ReadEscape reads it.
std::string CSSUnescaped(std::string_view text);

}  // namespace markup::style::detail

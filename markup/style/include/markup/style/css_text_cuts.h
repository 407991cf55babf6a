// Where a long CSS text may be cut into pieces that the scanner reads one
// after another with the tokens it would make of the whole text, so that a
// style sheet never holds the tokens of its whole text at once.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/string.h"

namespace markup::style {

class CSSTokenizer;

// Offsets just after a "}" that closes a top-level block, outside strings,
// comments and url() forms, each at least `minPiece` bytes after the one
// before (and the text's start). None for a text with an at-rule, an
// escape, a "<" (comment markers) or an end character; none after a
// construct whose end is in doubt.
std::vector<std::uint32_t> CSSTextCuts(std::string_view text, std::uint32_t minPiece);

// The same found by the scanner itself, for the texts CSSTextCuts leaves
// whole: offsets just after a "}" token that closes a top-level block (a
// "@media" block whose rules apply counts as one), each at least
// `minPiece` bytes after the one before. None just before "@import",
// which a text's start reads apart, and none after an end character
// inside the text.
std::vector<std::uint32_t> CSSScannedCuts(const String& text, std::uint32_t minPiece, CSSTokenizer& scanner);

// The cuts of a text to read it in pieces: CSSTextCuts' where its quick
// reading follows the scanner, else the scanner's own.
std::vector<std::uint32_t> CSSPieceCuts(const String& text, std::uint32_t minPiece, CSSTokenizer& scanner);

// The declarations of the text's rule blocks that end more than `most`
// bytes after their block's "{" (a comment, a comment marker or a run of
// blanks counting as one byte, the few a style sheet keeps of it), as
// stretches of start and end offsets:
// from after the "{" or ";" before the first to the last one's ";", the
// block's "}" or the text's end. The scanner reads the text and makes no
// tokens.
std::vector<std::pair<std::uint32_t, std::uint32_t>> CSSLongDeclarations(const String& text, std::uint32_t most,
                                                                          CSSTokenizer& scanner);

// What of the text's rules lies past `most` bytes, found in one reading:
// the declarations as CSSLongDeclarations finds them, and the selectors of
// each group whose prelude (from the end of the statement before to its
// block's "{") is longer, measured alike: from the last top-level ","
// within `most` bytes of the prelude's start, or else from that start, to
// the "{". A group's tokens are held while its rule is read, some 50 bytes
// each.
struct CSSLongRuleParts {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> declarations;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> selectors;
};
CSSLongRuleParts CSSLongParts(const String& text, std::uint32_t most, CSSTokenizer& scanner);

}  // namespace markup::style

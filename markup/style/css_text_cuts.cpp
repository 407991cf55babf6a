// Cut points of a CSS text: the scanner's strings, comments and url() forms
// are followed as it reads them, so a cut never falls inside a token; where
// that quick reading cannot follow, the scanner's own tokens give the cuts.
#include "markup/style/css_text_cuts.h"

#include <cstring>

#include "markup/style/css_token.h"
#include "markup/style/css_tokenizer.h"

namespace markup::style {

namespace {

// What the quick reading does not follow: at-rules put the scanner into a
// state of its own; escapes, comment markers and end characters reach into
// tokens this reading does not follow.
constexpr std::string_view kUnfollowed("@\\<\x04", 4);

// Whether the text holds any of them: one memchr each, which passes over
// a long text many times faster than find_first_of, a test per byte.
bool HasUnfollowed(std::string_view text) {
    for (const char c : kUnfollowed) {
        if (!text.empty() && std::memchr(text.data(), c, text.size())) return true;
    }
    return false;
}

bool IsLetter(char c, char lower) {
    return c == lower || c == lower - 'a' + 'A';
}

}  // namespace

std::vector<std::uint32_t> CSSTextCuts(std::string_view text, std::uint32_t minPiece) {
    std::vector<std::uint32_t> cuts;
    if (HasUnfollowed(text)) return cuts;
    const std::size_t n = text.size();
    std::size_t last = 0;
    // The next "*/" and "-->" at or after where they were last looked
    // for, each looked for again only once passed: a sheet of many comments
    // and no "-->" would otherwise search to its end for each of them.
    std::size_t star = 0, arrow = 0;
    const auto next = [&](std::size_t& found, std::string_view what, std::size_t from) {
        if (found != std::string_view::npos && found < from) found = text.find(what, from);
        return found;
    };
    int depth = 0;
    // Open () and [] pairs: a "}" inside one closes no block.
    int pairs = 0;
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            // A string runs to the next quote of its kind, across lines;
            // without one the quote is a character of its own.
            const std::size_t close = text.find(c, i + 1);
            i = close == std::string_view::npos ? i + 1 : close + 1;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            // A comment ends at "*/" or "-->"; without either it runs to
            // the end of the text.
            const std::size_t close = next(star, "*/", i + 2), closeArrow = next(arrow, "-->", i + 2);
            if (close == std::string_view::npos && closeArrow == std::string_view::npos) return cuts;
            i = close < closeArrow ? close + 2 : closeArrow + 3;
            continue;
        }
        if (IsLetter(c, 'u') && i + 2 < n && IsLetter(text[i + 1], 'r') && IsLetter(text[i + 2], 'l')) {
            std::size_t at = i + 3;
            while (at < n && (text[at] == ' ' || text[at] == '\t')) ++at;
            if (at < n && text[at] == '(') {
                // The form ends at ")", or unterminated at a line or block
                // end. After a character no name or number continues over,
                // a token starts at "url", so this is the form; elsewhere
                // "url" may end a longer name, and a quote or comment
                // opener inside would be read otherwise: stop cutting.
                const bool certain = i == 0 || std::string_view(" \t\r\n:,;{}()").find(text[i - 1]) !=
                                                   std::string_view::npos;
                std::size_t end = at + 1;
                while (end < n && std::string_view(")\r\n{}").find(text[end]) == std::string_view::npos) {
                    if (!certain && (text[end] == '"' || text[end] == '\'' ||
                                     (text[end] == '/' && end + 1 < n && text[end + 1] == '*'))) {
                        return cuts;
                    }
                    ++end;
                }
                i = end < n && text[end] == ')' ? end + 1 : end;
                continue;
            }
        }
        if (c == '(' || c == '[') ++pairs;
        if ((c == ')' || c == ']') && pairs > 0) --pairs;
        if (c == '{' && pairs == 0) ++depth;
        if (c == '}' && pairs == 0 && depth > 0 && --depth == 0 && i + 1 - last >= minPiece && i + 1 < n) {
            last = i + 1;
            cuts.push_back(static_cast<std::uint32_t>(last));
        }
        ++i;
    }
    return cuts;
}

std::vector<std::uint32_t> CSSScannedCuts(const String& text, std::uint32_t minPiece, CSSTokenizer& scanner) {
    std::vector<std::uint32_t> cuts;
    const std::uint32_t n = text.Length();
    std::uint32_t at = 0;
    std::uint32_t last = 0;
    std::uint32_t pending = 0;  // a cut kept unless "@import" follows it
    int depth = 0;
    int pairs = 0;  // open () and [] pairs, as CSSTextCuts counts them
    bool stopped = false;
    // The scan runs to the text's end, which leaves the scanner in its
    // first state for the next text.
    scanner.Scan(text, [&](int type, const char* token, std::uint32_t length) {
        if (pending != 0 && type != kCSSImportRule) cuts.push_back(pending);
        pending = 0;
        at += length;
        if (stopped) return;
        const char single = type == kCSSOther && length == 1 ? token[0] : '\0';
        if (single == '(' || single == '[') ++pairs;
        if ((single == ')' || single == ']') && pairs > 0) --pairs;
        if (type == kCSSEnd) {
            stopped = true;
        } else if (pairs > 0) {
            // Inside a pair no block opens or closes.
        } else if (type == kCSSBlockOpen || type == kCSSMediaOpen) {
            ++depth;
        } else if (type == kCSSBlockClose && depth > 0 && --depth == 0 && at - last >= minPiece && at < n) {
            pending = at;
            last = at;
        }
    });
    return cuts;
}

std::vector<std::uint32_t> CSSPieceCuts(const String& text, std::uint32_t minPiece, CSSTokenizer& scanner) {
    const std::string_view whole(text.Text(), text.Length());
    if (!HasUnfollowed(whole)) return CSSTextCuts(whole, minPiece);
    return CSSScannedCuts(text, minPiece, scanner);
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> CSSLongDeclarations(const String& text, std::uint32_t most,
                                                                          CSSTokenizer& scanner) {
    return CSSLongParts(text, most, scanner).declarations;
}

CSSLongRuleParts CSSLongParts(const String& text, std::uint32_t most, CSSTokenizer& scanner) {
    constexpr std::uint32_t kNoComma = 0xFFFFFFFFu;
    CSSLongRuleParts parts;
    auto& found = parts.declarations;
    // Offsets in the text, where the parts are cut, and beside them, to
    // compare with `most`, what the reader holds of the text before them:
    // its bytes, one for each comment or run of blanks (a token of a few
    // bytes, its text as the reader keeps it, however long it is written).
    std::uint32_t at = 0;
    std::uint32_t held = 0;
    int before = 0;           // the type of the scanner's result before
    std::uint32_t block = 0;  // what is held where the block being read starts
    std::uint32_t start = 0;  // the offset of the declaration being read
    int depth = 0;            // of {} pairs, 1 inside a rule's block
    int pairs = 0;            // open () and [] pairs inside it, or in the prelude
    bool stopped = false;
    std::uint32_t prelude = 0;           // where the prelude being read starts
    std::uint32_t preludeHeld = 0;       // what is held there
    std::uint32_t lastComma = kNoComma;  // its last top-level "," within `most`
    const auto newPrelude = [&] {
        prelude = at;
        preludeHeld = held;
        lastComma = kNoComma;
        pairs = 0;
    };
    // Declarations in a row that go are one stretch, their ";" with them.
    const auto end = [&](std::uint32_t offset, std::uint32_t heldThere) {
        if (heldThere - block <= most) return;
        if (!found.empty() && found.back().second + 1 == start) {
            found.back().second = offset;
        } else {
            found.emplace_back(start, offset);
        }
    };
    // As the declaration parser reads a block: a ";" inside a pair ends
    // no declaration, and a "}" inside one closes the pair.
    scanner.Scan(text, [&](int type, const char* token, std::uint32_t length) {
        const std::uint32_t offset = at;
        const std::uint32_t heldThere = held;
        at += length;
        const auto kind = static_cast<std::uint32_t>(type);
        if (!IsBlankTokenType(kind)) {
            held += length;
        } else if (!ContinuesToken(static_cast<std::uint32_t>(before), kind)) {
            ++held;
        }
        before = type;
        if (stopped) return;
        if (type == kCSSEnd) {
            if (depth > 0) end(offset, heldThere);
            stopped = true;
            return;
        }
        const char single = type == kCSSOther && length == 1 ? token[0] : '\0';
        if (depth == 0) {
            if (type == kCSSBlockOpen) {
                if (heldThere - preludeHeld > most)
                    parts.selectors.emplace_back(lastComma != kNoComma ? lastComma : prelude, offset);
                depth = 1;
                pairs = 0;
                block = held;
                start = at;
            } else if (type == kCSSSemicolon || type == kCSSBlockClose || type == kCSSMediaOpen) {
                newPrelude();
            } else if (type == kCSSComma && pairs == 0 && heldThere - preludeHeld <= most) {
                lastComma = offset;
            } else if (single == '(' || single == '[') {
                ++pairs;
            } else if ((single == ')' || single == ']') && pairs > 0) {
                --pairs;
            }
            return;
        }
        if (single == '(' || single == '[') ++pairs;
        if ((single == ')' || single == ']') && pairs > 0) --pairs;
        if (type == kCSSBlockOpen) ++depth;
        if (type == kCSSBlockClose) {
            if (pairs > 0) {
                --pairs;
            } else if (--depth == 0) {
                end(offset, heldThere);
                newPrelude();
            }
        }
        if (type == kCSSSemicolon && depth == 1 && pairs == 0) {
            end(offset, heldThere);
            start = at;
        }
    });
    return parts;
}

}  // namespace markup::style

// Bidirectional classes and Arabic joining types, as far as placing a
// text's runs needs them.
#include "text_direction.h"

#include <algorithm>
#include <iterator>

namespace SVG::detail {

namespace {

struct Range {
    char32_t first, last;
};

// Tables must be sorted by first with no overlaps: upper_bound finds the first range starting
// above c, so only the range before it can hold c. For c = 0x0625 in kRightJoining it lands on
// {0x0627, 0x0627}, and {0x0622, 0x0625} holds c. A c below every first leaves at == begin, which
// gives false.
bool In(const Range* begin, const Range* end, char32_t c) {
    const Range* at = std::upper_bound(begin, end, c, [](char32_t v, const Range& r) { return v < r.first; });
    return at != begin && c <= (at - 1)->last;
}

// The blocks of the right-to-left scripts.
constexpr Range kRightToLeft[] = {{0x0590, 0x08FF}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFF},
                                  {0x10800, 0x10FFF}, {0x1E800, 0x1EFFF}};

// Combining marks and the characters of no direction of their own among
// the common blocks: spaces, digits, punctuation and symbols.
constexpr Range kNeutral[] = {{0x0000, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x00BF}, {0x00D7, 0x00D7},
                              {0x00F7, 0x00F7}, {0x02B9, 0x036F}, {0x0600, 0x061B}, {0x064B, 0x066D},
                              {0x0670, 0x0670}, {0x06D6, 0x06ED}, {0x06F0, 0x06F9}, {0x2000, 0x2BFF},
                              {0x3000, 0x3003}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFF00, 0xFF20}};

// Arabic-block letters that join only the letter before them.
constexpr Range kRightJoining[] = {{0x0622, 0x0625}, {0x0627, 0x0627}, {0x0629, 0x0629}, {0x062F, 0x0632},
                                   {0x0648, 0x0648}, {0x0671, 0x0673}, {0x0675, 0x0677}, {0x0688, 0x0699},
                                   {0x06C0, 0x06C0}, {0x06C3, 0x06CB}, {0x06CD, 0x06CD}, {0x06CF, 0x06CF},
                                   {0x06D2, 0x06D3}, {0x06D5, 0x06D5}, {0x06EE, 0x06EF}, {0x0759, 0x075B},
                                   {0x076B, 0x076C}, {0x0771, 0x0771}, {0x0773, 0x0774}, {0x0778, 0x0779}};
// Letters that join on both sides, and the tatweel (join-causing).
constexpr Range kDualJoining[] = {{0x0620, 0x0620}, {0x0626, 0x0626}, {0x0628, 0x0628}, {0x062A, 0x062E},
                                  {0x0633, 0x063F}, {0x0640, 0x0647}, {0x0649, 0x064A}, {0x066E, 0x066F},
                                  {0x0678, 0x0687}, {0x069A, 0x06BF}, {0x06C1, 0x06C2}, {0x06CC, 0x06CC},
                                  {0x06CE, 0x06CE}, {0x06D0, 0x06D1}, {0x06FA, 0x06FC}, {0x06FF, 0x06FF},
                                  {0x0750, 0x0758}, {0x075C, 0x076A}, {0x076D, 0x0770}, {0x0772, 0x0772},
                                  {0x0775, 0x0777}, {0x077A, 0x077F}};

}  // namespace

Direction DirectionOf(char32_t c) {
    // Digits are tested first because every digit range also lies inside a kNeutral range (for
    // example 0x0660–0x0669 inside {0x064B, 0x066D}). Neutral is tested before right-to-left
    // because 0x0600–0x061B sits inside the 0x0590–0x08FF block.
    if ((c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9))
        return Direction::kNumber;
    if (In(std::begin(kNeutral), std::end(kNeutral), c)) return Direction::kNeutral;
    if (In(std::begin(kRightToLeft), std::end(kRightToLeft), c)) return Direction::kRightToLeft;
    return Direction::kLeftToRight;
}

char32_t DecodeAt(std::string_view text, size_t at, size_t* next) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Precondition: at < text.size(), because the lead byte is read unchecked.
    const unsigned char lead = byte(at);
    // A stray continuation byte (0x80–0xBF) gets length 1, like ASCII.
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead's payload bits. For "é" (0xC3 0xA9): length 2 gives mask 0x1F, so c
    // = 0x03, and the loop makes (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    size_t i = at + 1;
    for (; i < at + length && i < text.size() && (byte(i) & 0xC0) == 0x80; ++i) c = (c << 6) | (byte(i) & 0x3F);
    // A sequence cut short by the end of the text or by a non-continuation byte yields the lead
    // byte alone and moves on one byte.
    if (i != at + length) {
        *next = at + 1;
        return lead;
    }
    *next = i;
    return c;
}

Direction FirstDirection(std::string_view text) {
    // A number is returned only when no left or right character occurs anywhere in the text.
    Direction weak = Direction::kNeutral;
    for (size_t at = 0; at < text.size();) {
        // DecodeAt writes the next position into at, so each pass moves forward at least one byte.
        const Direction d = DirectionOf(DecodeAt(text, at, &at));
        if (d == Direction::kLeftToRight || d == Direction::kRightToLeft) return d;
        if (d == Direction::kNumber) weak = d;
    }
    return weak;
}

bool JoinsFollowing(char32_t c) {
    // No character before the Arabic block joins.
    if (c < 0x0600) return false;
    // Besides the dual-joining table, only 0x200D joins the character after it.
    return In(std::begin(kDualJoining), std::end(kDualJoining), c) || c == 0x200D;
}

bool JoinsPreceding(char32_t c) {
    if (c < 0x0600) return false;
    // Every character that joins the following one also joins the preceding one; right-joining
    // letters join only the preceding one.
    return JoinsFollowing(c) || In(std::begin(kRightJoining), std::end(kRightJoining), c);
}

bool JoinAcross(std::string_view before, std::string_view after) {
    // The last character of `before` that is not a mark, looked for from
    // its end.
    char32_t last = 0;
    for (size_t end = before.size(); end > 0 && last == 0;) {
        size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(before[start]) & 0xC0) == 0x80 && end - start < 4) --start;
        size_t next = 0;
        // Cutting at end keeps the decode from reading the bytes of characters already passed.
        const char32_t c = DecodeAt(before.substr(0, end), start, &next);
        // Characters JoinTransparent accepts are skipped, so the search moves one character
        // further back.
        if (!JoinTransparent(c)) last = c;
        end = start;
    }
    char32_t first = 0;
    for (size_t at = 0; at < after.size() && first == 0;) {
        const char32_t c = DecodeAt(after, at, &at);
        if (!JoinTransparent(c)) first = c;
    }
    // An empty side, or one made only of transparent characters, leaves 0 and gives false.
    return last != 0 && first != 0 && JoinsFollowing(last) && JoinsPreceding(first);
}

}  // namespace SVG::detail

// Escapes read as the characters they stand for (CSS 2.1, 4.1.3), in the
// UTF-8 of the engine's texts.
#include <gtest/gtest.h>

#include <string>

#include "css_name_characters.h"

namespace {

using markup::style::detail::CSSUnescaped;
using markup::style::detail::ReadEscape;

struct Escaped {
    const char* written;
    const char* read;
};

class Unescaping : public ::testing::TestWithParam<Escaped> {};

TEST_P(Unescaping, GivesTheCharacters) {
    EXPECT_EQ(CSSUnescaped(GetParam().written), GetParam().read) << GetParam().written;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Unescaping,
    ::testing::Values(Escaped{"'Noto Sans'", "'Noto Sans'"},
                      // Up to six digits; one blank, tab or line break (CR LF as one) after them goes.
                      Escaped{"\\5FAE\\8F6F \\96C5\\9ED1",
                              "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91"},
                      Escaped{"\\41  B\\42\r\nC\\0000431", "A BBCC1"},
                      Escaped{"\\1F600x", "\xF0\x9F\x98\x80x"},
                      // No character: U+FFFD.
                      Escaped{"\\0 \\D800 \\110000", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                      // Any other character is itself, all its bytes; a line break after a
                      // backslash is nothing; a backslash at the end stays.
                      Escaped{"\\'a\\\xD0\x94\\\xC2\x85", "'a\xD0\x94\xC2\x85"},
                      Escaped{"a\\\nb\\\r\nc", "abc"}, Escaped{"a\\", "a\\"}, Escaped{"\\\xE6", "\xE6"}));

// One escape read from its backslash ends where the next character starts.
TEST(Unescaping, OneEscapeEndsAfterItsOwnBytes) {
    struct One {
        const char* written;
        const char* read;
        std::size_t end;
    };
    for (const One& one : {One{"\\41\r\nB", "A", 5}, One{"\\41\n\nB", "A", 4},
                           One{"\\10FFFF0", "\xF4\x8F\xBF\xBF", 7}, One{"\\\r\nB", "", 3}, One{"\\\fB", "", 2},
                           One{"\\\xD0\x94" "B", "\xD0\x94", 3}, One{"\\", "\\", 1}}) {
        std::string out;
        EXPECT_EQ(ReadEscape(one.written, 0, out), one.end) << one.written;
        EXPECT_EQ(out, one.read) << one.written;
    }
}

}  // namespace

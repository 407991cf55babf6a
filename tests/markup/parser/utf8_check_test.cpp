// The UTF-8 check of the tokenizer's input finds the first fault and the
// first character XML does not allow wherever they stand in a long run of
// ASCII, which it passes over a word at a time, and whatever pieces the
// input comes in.
#include "markup/parser/utf8_check.h"

#include <gtest/gtest.h>

#include <string>

namespace markup::detail {
namespace {

struct Found {
    bool faulty;
    std::uint32_t faultBreaks;
    std::string faultText;
    bool forbidden;
    std::uint32_t forbiddenBreaks;
    std::string forbiddenText;
};

Found CheckInPieces(const std::string& input, std::size_t piece) {
    Utf8Check check;
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const std::string part = input.substr(at, piece);
        check.Check(reinterpret_cast<const unsigned char*>(part.data()), static_cast<std::uint32_t>(part.size()));
    }
    check.End();
    return {check.Faulty(),         check.FaultBreaks(),     check.FaultText(),
            check.ForbiddenFound(), check.ForbiddenBreaks(), check.ForbiddenText()};
}

TEST(Utf8Check, FindsEachFaultAnywhereInALongAsciiRun) {
    const struct {
        const char* what;
        std::string bad;
        bool faulty;  // else only forbidden
        const char* text;
    } cases[] = {
        {"a byte that begins no character", "\xFF", true, "byte 0xFF, which begins no UTF-8 character"},
        {"a continuation byte alone", "\x80", true, "byte 0x80, which begins no UTF-8 character"},
        {"a lead byte without its continuation", "\xC3(", true, "byte 0x28 where a character's continuation was due"},
        {"a control character", "\x01", false, "U+0001"},
        {"the last control character", "\x1F", false, "U+001F"},
        {"U+FFFE", "\xEF\xBF\xBE", false, "U+FFFE"},
    };
    const std::string line = "<rect x=\"1\" y=\"2\" width=\"30\" height=\"40\"/>\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t offset = 0; offset < 17; ++offset) {
            // Three lines, then the fault at every place of a word, after
            // valid characters beyond ASCII, then more text.
            const std::string input = line + line + "\xC3\xA9t\xC3\xA9\n" + std::string(offset, 'a') + c.bad +
                                      std::string(40, 'b') + "\n" + line;
            for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
                const Found found = CheckInPieces(input, piece);
                EXPECT_EQ(found.faulty, c.faulty) << offset << " " << piece;
                EXPECT_EQ(c.faulty ? found.faultBreaks : found.forbiddenBreaks, 3u) << offset << " " << piece;
                EXPECT_EQ(c.faulty ? found.faultText : found.forbiddenText, c.text) << offset << " " << piece;
            }
        }
    }
    // Valid text of every length has neither.
    for (std::size_t length = 0; length < 40; ++length) {
        const Found found = CheckInPieces(std::string(length, 'x') + "\xE2\x82\xAC\t\r\n" + std::string(length, '~'), 4096);
        EXPECT_FALSE(found.faulty || found.forbidden) << length;
    }
}

}  // namespace
}  // namespace markup::detail

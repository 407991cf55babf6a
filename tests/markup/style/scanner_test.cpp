// The CSS scanner against the cases of scanner.txt, and what the tokenizer
// keeps from one text to the next.
#include <gtest/gtest.h>

#include "markup/style/css_tokenizer.h"
#include "style_fixtures.h"

namespace {

using markup::Vector;
using markup::style::CSSToken;
using markup::style::CSSTokenizer;
using namespace style_test;

TEST(CSSScanner, TokensOfEachCase) {
    testsupport::RunSections("markup/style/scanner.txt", [](const std::string& data) {
        CSSTokenizer tokenizer;
        Vector<CSSToken> tokens;
        EXPECT_TRUE(tokenizer.Tokenize(Text(data), 7, tokens));
        std::string out;
        const std::uint32_t count = tokens.Count();
        EXPECT_GT(count, 0u);
        for (std::uint32_t i = 0; i + 1 < count; ++i) out += TokenLine(*tokens.At(i)) + "\n";
        const CSSToken* last = tokens.At(count - 1);
        EXPECT_EQ(last->Type(), markup::style::kCSSEnd) << data;
        EXPECT_EQ(Str(last->Text()), "\x04");
        for (std::uint32_t i = 0; i < count; ++i) {
            EXPECT_EQ(tokens.At(i)->Origin(), 7);
            EXPECT_FALSE(tokens.At(i)->Consumed());
        }
        return out;
    });
}

// A text that stops inside a comment, a skipped at-rule or after a name
// leaves the next text of the same tokenizer unaffected.
TEST(CSSScanner, EveryTextStartsInTheInitialState) {
    CSSTokenizer tokenizer;
    for (const char* first : {"/* open", "@media { a {", "<!-- x", "a"}) {
        Vector<CSSToken> tokens;
        tokenizer.Tokenize(first, 0, tokens);
        Vector<CSSToken> next;
        tokenizer.Tokenize(".b{}", 0, next);
        ASSERT_EQ(next.Count(), 4u) << first;
        EXPECT_EQ(next.At(0)->Type(), markup::style::kCSSClass) << first;
        EXPECT_EQ(next.At(3)->Type(), markup::style::kCSSEnd) << first;
    }
}

// NUL bytes scan as any other byte outside the scanner's sets does (here
// the 1 byte), inside and outside long tokens, and each token keeps them.
TEST(CSSScanner, NulBytesScanAsOtherControlBytesAndAreKept) {
    const std::string nuls(300, '\0');
    for (const std::string& text :
         {"/*" + nuls + "*/", "a{b:\"" + nuls + "\"}", "url(" + nuls + ")", "url(" + nuls, "@x " + nuls + ";a",
          "<!--" + nuls + "-->", "a" + nuls + "b", "@media " + nuls + "{a{}}", std::string("\\\0x", 4)}) {
        std::string ones = text;
        for (char& c : ones) c = c == '\0' ? '\1' : c;
        CSSTokenizer tokenizer;
        Vector<CSSToken> withNuls;
        Vector<CSSToken> withOnes;
        tokenizer.Tokenize(Text(text), 0, withNuls);
        tokenizer.Tokenize(Text(ones), 0, withOnes);
        ASSERT_EQ(withNuls.Count(), withOnes.Count()) << ones;
        std::string joined;
        for (std::uint32_t i = 0; i < withNuls.Count(); ++i) {
            EXPECT_EQ(withNuls.At(i)->Type(), withOnes.At(i)->Type()) << ones;
            joined += Str(withNuls.At(i)->Text());
        }
        EXPECT_EQ(joined, text + "\x04");
    }
}

// A comment, a comment between markers or a run of blanks of megabytes is
// one token, as a short one is, scanned through a buffer of the size a
// short text needs. Kept short, its text is a few bytes that scan to the
// same tokens.
TEST(CSSScanner, LongRunsAreOneTokenWithoutAGrowingBuffer) {
    const std::string run(1 << 20, 'x');
    const std::string cases[] = {"a/*" + run + "*/b",
                                 "a/*" + run,
                                 "a<!--" + run + "-->b",
                                 "a<!--" + run + "*//*" + run + "*/b",
                                 "a" + std::string(run.size(), ' ') + "b",
                                 "a\n" + std::string(run.size(), '\t') + "\r\n" + std::string(run.size(), ' ') + "b",
                                 "a/*" + std::string(run.size(), '*') + "*/b"};
    for (const std::string& text : cases) {
        const std::string where = text.substr(0, 6);
        CSSTokenizer tokenizer;
        Vector<CSSToken> whole, kept, again;
        tokenizer.Tokenize(Text(text), 0, whole);
        EXPECT_LT(tokenizer.BufferBytes(), std::size_t{1} << 16) << where;
        tokenizer.Tokenize(Text(text), 0, kept, CSSTokenizer::RunText::kShort);
        ASSERT_EQ(whole.Count(), kept.Count()) << where;
        ASSERT_LE(whole.Count(), 6u) << where;
        std::string joined, shortText;
        for (std::uint32_t i = 0; i < whole.Count(); ++i) {
            EXPECT_EQ(whole.At(i)->Type(), kept.At(i)->Type()) << where;
            EXPECT_LE(kept.At(i)->Text().Length(), 4u) << where;
            joined += Str(whole.At(i)->Text());
            shortText += Str(kept.At(i)->Text());
        }
        EXPECT_EQ(joined, text + "\x04") << where;
        shortText.pop_back();  // the end character
        tokenizer.Tokenize(Text(shortText), 0, again);
        ASSERT_EQ(again.Count(), whole.Count()) << where;
        for (std::uint32_t i = 0; i < whole.Count(); ++i) EXPECT_EQ(again.At(i)->Type(), whole.At(i)->Type()) << where;
    }
}

// A long string, name, url or skipped at-rule is one match, held whole in
// a buffer grown to its size; the next text starts from a buffer of the
// usual size again and scans as it would have.
TEST(CSSScanner, TheNextTextDropsABufferGrownForALongToken) {
    const std::string run(1 << 20, 'x');
    const std::string cases[] = {"a{b:\"" + run + "\"}", "a" + run, "url(" + run + ")",
                                 "@font-face{src:" + run + "}"};
    for (const std::string& text : cases) {
        const std::string where = text.substr(0, 6);
        CSSTokenizer tokenizer;
        Vector<CSSToken> tokens, next;
        tokenizer.Tokenize(Text(text), 0, tokens);
        EXPECT_GT(tokenizer.BufferBytes(), run.size()) << where;
        tokenizer.Tokenize(".b{}", 0, next);
        EXPECT_LT(tokenizer.BufferBytes(), std::size_t{1} << 16) << where;
        ASSERT_EQ(next.Count(), 4u) << where;
        EXPECT_EQ(next.At(0)->Type(), markup::style::kCSSClass) << where;
        EXPECT_EQ(Str(next.At(0)->Text()), ".b") << where;
        EXPECT_EQ(next.At(3)->Type(), markup::style::kCSSEnd) << where;
    }
}

}  // namespace

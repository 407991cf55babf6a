// The document's encoding: declared encodings and byte-order marks become
// UTF-8 text, in whatever pieces the stream gives them; character
// references name characters in the document's text.
#include <gtest/gtest.h>

#include <string>

#include "markup/parser/input_decoder.h"
#include "token_fixtures.h"

namespace markup {
namespace {

using markup_test::FreshRegistry;
using markup_test::TokenizerRig;

// The text of every text token of a document.
std::string TextOf(const std::string& bytes, bool xml, std::uint32_t piece) {
    auto dictionary = markup_test::BuildOpenDictionary();
    TokenizerRig rig(bytes, dictionary.get(), xml, piece);
    std::string text;
    while (Token* token = rig.Next()) {
        if (token->typeId == kKindText) text.append(token->text.Text(), token->text.Length());
    }
    return text;
}

std::string Utf16(const std::u16string& text, bool little) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

struct DecodingCase {
    const char* name;
    std::string bytes;
    bool xml;
    std::string text;  // UTF-8
};

class DecodingTest : public testing::TestWithParam<DecodingCase> {};

TEST_P(DecodingTest, GivesUtf8InAnyPieces) {
    FreshRegistry registry;
    const DecodingCase& c = GetParam();
    // Pieces of one and three bytes cut characters and the declaration.
    for (const std::uint32_t piece : {1u << 20, 1u, 3u}) {
        EXPECT_EQ(TextOf(c.bytes, c.xml, piece), c.text) << "pieces of " << piece;
    }
}

const std::string kDeclared = "<?xml version=\"1.0\" encoding=";

INSTANTIATE_TEST_SUITE_P(
    Documents, DecodingTest,
    testing::Values(
        DecodingCase{"undeclared_is_utf8", "<t>caf\xC3\xA9 \xE2\x80\x9C</t>", true, "caf\xC3\xA9 \xE2\x80\x9C"},
        DecodingCase{"utf8_mark_dropped", "\xEF\xBB\xBF<t>\xC3\xA9</t>", true, "\xC3\xA9"},
        DecodingCase{"latin1", kDeclared + "\"iso-8859-1\"?><t>caf\xE9</t>", true, "caf\xC3\xA9"},
        DecodingCase{"windows_1252", kDeclared + "'Windows-1252' ?><t>\x93" "a\x94 \x96 \x80</t>", true,
                     "\xE2\x80\x9C" "a\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC"},
        DecodingCase{"iso_8859_2", kDeclared + "\"ISO-8859-2\"?><t>\xB1\xE6</t>", true, "\xC4\x85\xC4\x87"},
        DecodingCase{"windows_1251", kDeclared + "\"windows-1251\"?><t>\xCF\xF0\xE8</t>", true,
                     "\xD0\x9F\xD1\x80\xD0\xB8"},
        DecodingCase{"utf16_le_mark", "\xFF\xFE" + Utf16(u"<t>\u201Cx\u00E9</t>", true), true,
                     "\xE2\x80\x9Cx\xC3\xA9"},
        DecodingCase{"utf16_be_mark", "\xFE\xFF" + Utf16(u"<t>\u201Cx\u00E9</t>", false), true,
                     "\xE2\x80\x9Cx\xC3\xA9"},
        DecodingCase{"utf16_le_declared", Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><t>\u0416</t>", true),
                     true, "\xD0\x96"},
        DecodingCase{"utf16_surrogate_pair", "\xFF\xFE" + Utf16(u"<t>\U0001F600</t>", true), true,
                     "\xF0\x9F\x98\x80"},
        // Bytes the encoding does not define, and an unknown name.
        DecodingCase{"undefined_byte", kDeclared + "\"windows-1252\"?><t>a\x81z</t>", true, "a\xEF\xBF\xBDz"},
        DecodingCase{"unknown_encoding", kDeclared + "\"no-such-code\"?><t>\xE9</t>", true, "\xE9"},
        DecodingCase{"utf16_named_in_8bit_text", kDeclared + "\"utf-16\"?><t>\xC3\xA9</t>", true, "\xC3\xA9"},
        // Character references: UTF-8 in XML, up to 255 in HTML.
        DecodingCase{"references_xml", "<t>&#8220;&#x20AC;&#233;&#x1F600;&#65;</t>", true,
                     "\xE2\x80\x9C\xE2\x82\xAC\xC3\xA9\xF0\x9F\x98\x80" "A"},
        DecodingCase{"references_beyond_unicode_stay", "<t>&#x110000;&#xD800;&#0;</t>", true,
                     "&#x110000;&#xD800;&#0;"},
        DecodingCase{"references_html", "<p>&#233;&#8220;</p>", false, "\xE9&#8220;"}),
    [](const testing::TestParamInfo<DecodingCase>& info) { return std::string(info.param.name); });

TEST(SniffEncoding, NamesWhatTheFirstBytesSay) {
    EXPECT_EQ(detail::SniffEncoding("<?xml version='1.0' encoding = \"KOI8-R\"?>"), "koi8-r");
    EXPECT_EQ(detail::SniffEncoding("<?xml version='1.0'?><t encoding='koi8-r'/>"), "");
    EXPECT_EQ(detail::SniffEncoding("<?xmlfoo encoding='koi8-r'?>"), "");
    EXPECT_EQ(detail::SniffEncoding("<?xml version='1.0' encoding='UTF-8'?>"), "");
    EXPECT_EQ(detail::SniffEncoding(std::string("<\0?\0", 4)), "UTF-16LE");
    EXPECT_EQ(detail::SniffEncoding(std::string("\0<\0?", 4)), "UTF-16BE");
    // Without a mark or a declaration, sixteen-bit text shows by its zero
    // high bytes; eight-bit text has none.
    EXPECT_EQ(detail::SniffEncoding(std::string("<\0s\0v\0", 6)), "UTF-16LE");
    EXPECT_EQ(detail::SniffEncoding(std::string("\0\n\0<", 4)), "UTF-16BE");
    EXPECT_EQ(detail::SniffEncoding("<svg>"), "");
    EXPECT_EQ(detail::SniffEncoding(std::string("<\0", 2)), "");
}

}  // namespace
}  // namespace markup

namespace markup {
namespace {

using markup_test::TokenizerRig;

constexpr std::uint32_t kNone = ~0u;

// An XML document's bytes are UTF-8 as RFC 3629 has it: the first fault is
// one diagnostic with its line (counted from 0) and what was wrong, in
// whatever pieces the stream gives the bytes; other markup may come in any
// 8-bit text.
TEST(NotUtf8, IsOneDiagnosticAtItsFirstFault) {
    markup_test::FreshRegistry registry;
    const struct {
        std::string bytes;
        bool xml;
        std::uint32_t line;  // of the fault; kNone: none
        const char* fault;
    } cases[] = {
        {"<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>", true, kNone, ""},
        {"<a>\n\nx\xFFy\xFE</a>", true, 2, "byte 0xFF, which begins no UTF-8 character"},
        {"<a>\xC0\xAF</a>", true, 0, "byte 0xC0"},                        // overlong "/"
        {"<a>\xE0\x80\xAF</a>", true, 0, "byte 0x80 where"},              // overlong, three bytes
        {"<a>\n\xED\xA0\x80</a>", true, 1, "byte 0xA0 where"},            // a surrogate
        {"<a>\xF4\x90\x80\x80</a>", true, 0, "byte 0x90 where"},          // past U+10FFFF
        {"<a>\xC3</a>", true, 0, "byte 0x3C where"},                      // a continuation missing
        {"<a>x</a>\n\xE2\x82", true, 1, "the last character is cut off"},
        {"<a>\xFF</a>", false, kNone, ""},                                // HTML: any 8-bit text
    };
    for (const auto& c : cases) {
        for (const std::uint32_t piece : {1u << 20, 1u, 2u}) {
            SCOPED_TRACE(c.bytes + " in pieces of " + std::to_string(piece));
            auto dictionary = markup_test::BuildOpenDictionary();
            TokenizerRig rig(c.bytes, dictionary.get(), c.xml, piece);
            while (rig.Next() != nullptr) {
            }
            const ErrorSpec* found = nullptr;
            int count = 0;
            for (std::uint32_t i = 0; i < rig.errors.Count(); ++i) {
                if (rig.errors.At(i)->code == kDiag_NotUtf8) {
                    found = rig.errors.At(i);
                    ++count;
                }
            }
            if (c.line == kNone) {
                EXPECT_EQ(found, nullptr);
                continue;
            }
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(count, 1);
            EXPECT_EQ(found->line, c.line);
            EXPECT_NE(std::string(found->value.Text(), found->value.Length()).find(c.fault), std::string::npos)
                << found->value.Text();
        }
    }
}

}  // namespace
}  // namespace markup

// URLSpec: parsing into parts, composing back, escapes, and the resolution
// of relative URLs and paths; what a link names.
#include "markup/url.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

#include "markup/decimal.h"
#include "markup/link_target.h"

namespace markup {
namespace {

// Copies exactly Length() bytes from Text(), so texts with embedded NUL bytes or no terminator
// still compare correctly with std::string expectations.
std::string Str(const String& s) {
    return std::string(s.Text(), s.Length());
}

// Test names show only the letters and digits of a row's text.
std::string Label(const char* text) {
    std::string label;
    for (const char* p = text; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) label += *p;
    }
    // The row with empty text would otherwise print as nothing, so it is shown as "empty".
    return label.empty() ? "empty" : label;
}

// One expected result of Parse: absent parts are empty strings, port -1 means none was given, and
// valid is what Parse returns.
struct ParseRow {
    const char* text;
    std::int32_t kind;
    const char* scheme;
    const char* user;
    const char* password;
    const char* host;
    std::int32_t port;
    const char* path;
    const char* parameters;
    const char* query;
    const char* fragment;
    bool valid;
    // A composed text is given where the parse rewrites the text: backslashes turned into slashes,
    // a drive path given a leading "/", a scheme lowered, spaces escaped, a port clamped, or an
    // empty host given as localhost.
    const char* composed;  // null: composes back to the text itself
};

// Rows with valid false ("a<b", "%4G") still expect every part to be filled, so Parse splits the
// text even when it reports it invalid.
const ParseRow kParseRows[] = {
    {"http://user:pw@www.example.com:8080/dir/page.htm;type=a?x=1&y=2#top", kSchemeHttp, "http:", "user",
     "pw", "www.example.com", 8080, "/dir/page.htm", "type=a", "x=1&y=2", "top", true, nullptr},
    {"C:\\dir\\sub\\file.htm", kSchemeNone, "", "", "", "", -1, "/C:/dir/sub/file.htm", "", "", "", true,
     "/C:/dir/sub/file.htm"},
    {"file:///C:/dir/file.htm", kSchemeFile, "file:", "", "", "", -1, "/C:/dir/file.htm", "", "", "", true,
     nullptr},
    {"file://D:/site/a.htm", kSchemeFile, "file:", "", "", "", -1, "/D:/site/a.htm", "", "", "", true,
     "file:///D:/site/a.htm"},
    {"news:comp.lang <x>#y", kSchemeOther, "news:", "", "", "", -1, "comp.lang%20<x>#y", "", "", "", true,
     "news:comp.lang%20<x>#y"},
    {"http://host/a<b", kSchemeHttp, "http:", "", "", "host", -1, "/a<b", "", "", "", false, nullptr},
    {"/home/user/My Docs/a.svg", kSchemeNone, "", "", "", "", -1, "/home/user/My%20Docs/a.svg", "", "", "",
     true, "/home/user/My%20Docs/a.svg"},
    {"../images/x.png?v=2", kSchemeNone, "", "", "", "", -1, "../images/x.png", "", "v=2", "", true, nullptr},
    {"images/x.png", kSchemeNone, "", "", "", "", -1, "images/x.png", "", "", "", true, nullptr},
    {"mailto:someone@example.com", kSchemeMailto, "mailto:", "", "", "", -1, "someone@example.com", "", "",
     "", true, nullptr},
    {"HTTP://Example.COM", kSchemeHttp, "HTTP:", "", "", "Example.COM", -1, "", "", "", "", true,
     "http://Example.COM"},
    {"ftp://anon@ftp.example.org/pub/", kSchemeFtp, "ftp:", "anon", "", "ftp.example.org", -1, "/pub/", "",
     "", "", true, nullptr},
    {"\\\\server\\share\\f.htm", kSchemeNone, "", "", "", "server", -1, "/share/f.htm", "", "", "", true,
     "//server/share/f.htm"},
    {"http://h:99999999999/", kSchemeHttp, "http:", "", "", "h", 2147483647, "/", "", "", "", true,
     "http://h:2147483647/"},
    {"http://:81/x", kSchemeHttp, "http:", "", "", "", 81, "/x", "", "", "", true, "http://localhost:81/x"},
    {"http://h/%4G", kSchemeHttp, "http:", "", "", "h", -1, "/%4G", "", "", "", false, nullptr},
    {"", kSchemeNone, "", "", "", "", -1, "", "", "", "", true, nullptr},
};

// Found by argument-dependent lookup, so googletest prints a failing row by its label rather than
// dumping the raw struct bytes.
void PrintTo(const ParseRow& row, std::ostream* os) {
    *os << Label(row.text);
}

class URLParseTest : public testing::TestWithParam<ParseRow> {};

TEST_P(URLParseTest, SplitsIntoPartsAndComposesBack) {
    const ParseRow& row = GetParam();
    URLSpec url;
    // Parse's result is checked first, and the accessors after it, because they are expected to
    // hold the parts whether or not the text was valid.
    EXPECT_EQ(url.Parse(row.text), row.valid);
    EXPECT_EQ(url.Kind(), row.kind);
    EXPECT_EQ(Str(url.SchemeTextRef()), row.scheme);
    EXPECT_EQ(Str(url.UserRef()), row.user);
    EXPECT_EQ(Str(url.PasswordRef()), row.password);
    EXPECT_EQ(Str(url.HostRef()), row.host);
    EXPECT_EQ(url.Port(), row.port);
    EXPECT_EQ(Str(url.PathRef()), row.path);
    EXPECT_EQ(Str(url.ParametersRef()), row.parameters);
    EXPECT_EQ(Str(url.QueryRef()), row.query);
    EXPECT_EQ(Str(url.FragmentRef()), row.fragment);
    // A null composed field means the composed text must equal the input byte for byte.
    EXPECT_EQ(Str(url.FullText()), row.composed ? row.composed : row.text);

    URLSpec again;
    again.Parse(url.FullText());
    EXPECT_EQ(Str(again.FullText()), Str(url.FullText()));
    // The copy constructor must carry over both the composed text and the validity flag.
    URLSpec copy(url);
    EXPECT_EQ(Str(copy.FullText()), Str(url.FullText()));
    EXPECT_EQ(copy.IsValid(), url.IsValid());
}

INSTANTIATE_TEST_SUITE_P(Table, URLParseTest, testing::ValuesIn(kParseRows));

TEST(URLSpecTest, QuestionsAskedOfAURL) {
    URLSpec url;
    url.Parse("http://LocalHost/dir/file.htm");
    EXPECT_TRUE(url.HasScheme());
    // The host "LocalHost" counts as local, so the host comparison ignores case.
    EXPECT_TRUE(url.IsLocal());
    EXPECT_FALSE(url.IsRootRelative());
    // FileName is the text after the last slash of the path, so it is empty when the path ends in
    // "/".
    EXPECT_EQ(Str(url.FileName()), "file.htm");
    EXPECT_EQ(Str(url.PathCopy()), "/dir/file.htm");

    url.Parse("http://www.example.com/dir/");
    EXPECT_TRUE(url.IsRemote());
    EXPECT_EQ(Str(url.FileName()), "");

    url.Parse("/root/relative.css");
    EXPECT_TRUE(url.IsRelative());
    EXPECT_TRUE(url.IsRootRelative());
    EXPECT_TRUE(url.IsLocal());

    url.Parse("noslash");
    // With no slash at all the whole relative text is the file name.
    EXPECT_EQ(Str(url.FileName()), "noslash");
    EXPECT_FALSE(url.IsRootRelative());

    // Reset gives an invalid spec with port -1 and an empty path, while Parse("") reports valid,
    // so the two empty states differ in IsValid.
    url.Reset();
    EXPECT_EQ(url.Port(), -1);
    EXPECT_FALSE(url.IsValid());
    EXPECT_EQ(Str(url.PathRef()), "");
}

TEST(URLSpecTest, SchemeTextsAndKinds) {
    // For a known kind the given text is ignored and the kind's own text is returned.
    EXPECT_EQ(Str(URLSpec::SchemeText(kSchemeMailto, "")), "mailto:");
    EXPECT_EQ(Str(URLSpec::SchemeText(kSchemeFtp, "")), "ftp:");
    // kSchemeNone yields an empty text even when a text is passed in; only kSchemeOther takes the
    // caller's text.
    EXPECT_EQ(Str(URLSpec::SchemeText(kSchemeNone, "x:")), "");
    EXPECT_EQ(Str(URLSpec::SchemeText(kSchemeOther, "gopher:")), "gopher:");
    // SchemeKind matches without case; "https:" is not one of the known kinds and maps to
    // kSchemeOther.
    EXPECT_EQ(URLSpec::SchemeKind("FILE:"), kSchemeFile);
    EXPECT_EQ(URLSpec::SchemeKind("Http:"), kSchemeHttp);
    EXPECT_EQ(URLSpec::SchemeKind(""), kSchemeNone);
    EXPECT_EQ(URLSpec::SchemeKind("https:"), kSchemeOther);
}

TEST(URLEscapeTest, CharacterClasses) {
    // Reference set: control bytes below 32, every byte from 128 up, and the listed punctuation
    // are not URL characters; every other byte is.
    for (unsigned c = 0; c < 256; ++c) {
        const bool unsafe = c < 32 || c >= 128 ||
                            std::string("\"#%<>[]\\^`{}").find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(IsURLChar(static_cast<unsigned char>(c)), !unsafe) << c;
    }
    // Space and '|' pass IsURLChar even though Escape below rewrites both.
    EXPECT_TRUE(IsURLChar(' '));
    EXPECT_TRUE(IsURLChar('|'));
    // Every '%' must be followed by two hex digits, so "a%4" and "%G1" fail; a backslash makes the
    // text invalid, and the empty text is valid.
    EXPECT_TRUE(IsValidURLText(""));
    EXPECT_TRUE(IsValidURLText("a%41b"));
    EXPECT_FALSE(IsValidURLText("a%4"));
    EXPECT_FALSE(IsValidURLText("%G1"));
    EXPECT_FALSE(IsValidURLText("a\\b"));
}

TEST(URLEscapeTest, EscapeRewritesUnsafeBytes) {
    String s;
    // The length is given explicitly because the text contains the byte 0x01 and runs to 24 bytes.
    s.Append("\xE9 \"#%&;<=>?@[]^`{|}~\\a\x01\x7F", 24);
    URLSpec::Escape(s);
    // Escaped bytes use uppercase hex (0xE9 becomes "%E9"), the backslash becomes "/", and 0x01 is
    // escaped while 0x7F stays raw; Escape's set is not the same as IsURLChar's.
    EXPECT_EQ(Str(s), "%E9%20%22%23%25%26%3B%3C%3D%3E%3F%40%5B%5D%5E%60%7B%7C}~/a%01\x7F");
}

TEST(URLEscapeTest, UnescapeDecodesOnlyCompleteEscapes) {
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"%41%2f%7e", "A/~"}, {"100%", "100%"}, {"%4", "%4"}, {"x%zzy", "x%zzy"}, {"%%41", "%A"}, {"", ""},
    };
    for (const Row& row : rows) {
        String s(row.in);
        URLSpec::Unescape(s);
        EXPECT_EQ(Str(s), row.out) << row.in;
    }
    String text("a b\\c");
    // PrepareText escapes the space and turns the backslash into '/'.
    URLSpec::PrepareText(text);
    EXPECT_EQ(Str(text), "a%20b/c");
}

TEST(URLEscapeTest, HexHelpers) {
    // The width is a minimum: 255 at width 4 is zero-padded, 0 at width 0 still gives one digit,
    // and 0xDEADBEEF at width 2 gives all eight uppercase digits.
    EXPECT_EQ(Str(HexText(255, 4)), "00FF");
    EXPECT_EQ(Str(HexText(0, 0)), "0");
    EXPECT_EQ(Str(HexText(0xDEADBEEF, 2)), "DEADBEEF");
    // 'Z' counts as digit 0 here, in line with HexDigit('g') giving 0, so "1aZ" reads 1*256 +
    // 10*16 + 0 = 0x1A0.
    EXPECT_EQ(URLSpec::HexValue("1aZ"), 0x1A0u);
    EXPECT_EQ(URLSpec::HexDigit('f'), 15u);
    EXPECT_EQ(URLSpec::HexDigit('g'), 0u);
    EXPECT_EQ(HexDigitChar(11), 'B');
    // A value outside 0..15 gives the NUL character rather than a digit.
    EXPECT_EQ(HexDigitChar(16), 0);
    EXPECT_EQ(DecodeEscape("%e9"), 0xE9);
    String out("x");
    // Appends "%" and two uppercase hex digits after the existing text, so 0x0A gives "x%0A".
    EncodeEscape(0x0A, out);
    EXPECT_EQ(Str(out), "x%0A");
    EXPECT_TRUE(IsHexDigit('a'));
    EXPECT_FALSE(IsHexDigit('G'));
}

TEST(URLResolveTest, SplitSegmentsKeepsSeparators) {
    Vector<String> segments;
    // Every segment keeps its trailing separator and the last one gets one added, so ".." comes
    // back as "../"; the empty segment between the two slashes after "http:" comes back as "/".
    SplitSegments("http://host/a/..", '/', segments);
    ASSERT_EQ(segments.Count(), 5u);
    EXPECT_EQ(Str(*segments.At(0)), "http:/");
    EXPECT_EQ(Str(*segments.At(1)), "/");
    EXPECT_EQ(Str(*segments.At(2)), "host/");
    EXPECT_EQ(Str(*segments.At(3)), "a/");
    EXPECT_EQ(Str(*segments.At(4)), "../");
}

// The base is rewritten in place and is a folder ending in the separator: "." segments and empty
// ones from "//" are dropped, and each ".." removes one base folder.
TEST(URLResolveTest, JoinPathTable) {
    struct Row {
        const char* relative;
        const char* base;
        char separator;
        bool ok;
        const char* result;
    };
    const Row rows[] = {
        {"./a/./b", "/r/", '/', true, "/r/a/b"},
        {"..", "/r/s/", '/', true, "/r/"},
        {"a//b", "/r/", '/', true, "/r/a/b"},
        {"a\\..\\b.htm", "C:\\x\\", '\\', true, "C:\\x\\b.htm"},
        {"../..", "x/", '/', false, ""},
        {"", "/r/", '/', true, "/r/"},
        {"../f", "", '/', false, ""},
    };
    for (const Row& row : rows) {
        String base(row.base);
        // An empty relative leaves the base unchanged, and any ".." against an empty base fails.
        EXPECT_EQ(JoinPath(row.relative, base, row.separator), row.ok) << row.relative;
        EXPECT_EQ(Str(base), row.result) << row.relative;
    }
}

TEST(URLResolveTest, ResolveRelativeKeepsTheTailAndFailsPastTheBase) {
    String base("http://host/a/b/");
    EXPECT_TRUE(ResolveRelative("../other/file.htm#frag", base));
    // The fragment is carried through unchanged after the path is resolved.
    EXPECT_EQ(Str(base), "http://host/a/other/file.htm#frag");

    String query("http://host/a/");
    EXPECT_TRUE(ResolveRelative("q.cgi?x=../y;z", query));
    // The ".." inside the query is not resolved: the text from '?' on is kept as written, and so
    // is the ';' after it.
    EXPECT_EQ(Str(query), "http://host/a/q.cgi?x=../y;z");

    String shallow("http://host/");
    // More ".." segments than the base folders can take make the call fail, and the base is left
    // empty rather than partly resolved.
    EXPECT_FALSE(ResolveRelative("../../../../x.htm", shallow));
    EXPECT_EQ(Str(shallow), "");
}

TEST(URLResolveTest, MakeAbsoluteAgainstABase) {
    // The base folder URL that every row is resolved against.
    URLSpec base;
    base.Parse("http://www.example.com/docs/guide/");
    struct Row {
        const char* url;
        bool ok;
        const char* result;
    };
    const Row rows[] = {
        {"ftp://other/x", true, "ftp://other/x"},
        {"/style/main.css", true, "http://www.example.com/style/main.css"},
        {"../img/a.png#top", true, "http://www.example.com/docs/img/a.png#top"},
        {"page.htm", true, "http://www.example.com/docs/guide/page.htm"},
        {"../../../../../../x", false, ""},
        {"bad<url", false, "bad<url"},
    };
    for (const Row& row : rows) {
        String url(row.url);
        EXPECT_EQ(MakeAbsolute(url, base), row.ok) << row.url;
        EXPECT_EQ(Str(url), row.result) << row.url;
    }

    URLSpec local;
    local.Parse("/home/user/docs/");
    String css("../style/a.css");
    // Against a base with no scheme the relative URL is joined to the plain path and no scheme is
    // added.
    EXPECT_TRUE(MakeAbsolute(css, local));
    EXPECT_EQ(Str(css), "/home/user/style/a.css");
    String root("/etc/x.css");
    EXPECT_TRUE(MakeAbsolute(root, local));
    // A root-relative path against that scheme-less local base is made into a file: URL with an
    // empty host.
    EXPECT_EQ(Str(root), "file:///etc/x.css");

    URLSpec other;
    other.Parse("svn://repo/trunk/");
    String rooted("/tags/x");
    EXPECT_TRUE(MakeAbsolute(rooted, other));
    // The base's host "repo" is not carried over: the root-relative path gets the scheme and an
    // empty host.
    EXPECT_EQ(Str(rooted), "svn:///tags/x");
}

// What a link names: a path without a scheme (a drive letter is none), a
// local file by a file: URL (or a "//" reference) of no host or
// "localhost" and an absolute path (escapes undone, query and fragment
// left out), something remote by any other scheme or host, a data: URI's
// own text, and no file by a relative or empty file: path or a NUL,
// written or escaped, in any path. Blanks and control characters around a
// link are no part of it.
TEST(LinkTargetTest, SchemesHostsAndPaths) {
    const struct {
        const char* link;
        LinkKind kind;
        const char* path;
    } rows[] = {
        {"parts.svg", LinkKind::kPath, ""},
        {"c:\\d\\a.css", LinkKind::kPath, ""},
        {"../x:y/a.css", LinkKind::kPath, ""},
        {"1http://h/a.css", LinkKind::kPath, ""},
        {"http://h/a.css", LinkKind::kRemote, ""},
        {"svn+ssh://h/a.css", LinkKind::kRemote, ""},
        {"data:text/css,a{}", LinkKind::kData, ""},
        {"DATA:image/svg+xml,<svg/>", LinkKind::kData, ""},
        {"//h/d/a.css", LinkKind::kRemote, ""},
        {"//localhost/d/a.css", LinkKind::kLocalFile, "/d/a.css"},
        {"///d/a.css", LinkKind::kLocalFile, "/d/a.css"},
        {" \t http://h/a.css\n", LinkKind::kRemote, ""},
        {"\x01//h/a.css ", LinkKind::kRemote, ""},
        {"g%00.css", LinkKind::kNoFile, ""},
        {"d/g%00/a.css?q", LinkKind::kNoFile, ""},
        {"g.css?%00", LinkKind::kPath, ""},
        {"g%0.css", LinkKind::kPath, ""},
        {"file://h/d/a.css", LinkKind::kRemote, ""},
        {"file:///d/a%20b.css", LinkKind::kLocalFile, "/d/a b.css"},
        {"FILE://LOCALHOST/d/a.css?x#y", LinkKind::kLocalFile, "/d/a.css"},
        {"file:/d/a.css", LinkKind::kLocalFile, "/d/a.css"},
        {"file:/d/%2e%2E/a%.css", LinkKind::kLocalFile, "/d/../a%.css"},
        {"file:a.css", LinkKind::kNoFile, ""},
        {"file://localhost", LinkKind::kNoFile, ""},
        {"file:", LinkKind::kNoFile, ""},
        {"file:///d/%00a.css", LinkKind::kNoFile, ""},
    };
    // The string_view is given an explicit length so that the raw NUL reaches ClassifyLink;
    // without it the text would end at the NUL.
    EXPECT_EQ(ClassifyLink(std::string_view("file:///d/\0a.css", 16)).kind, LinkKind::kNoFile);
    EXPECT_EQ(ClassifyLink(std::string_view("g\0.css", 6)).kind, LinkKind::kNoFile);
    for (const auto& row : rows) {
        const LinkTarget target = ClassifyLink(row.link);
        EXPECT_EQ(target.kind, row.kind) << row.link;
        EXPECT_EQ(target.path, row.path) << row.link;
    }
}

// The file a reader of linked files opens: the path as written without the
// blanks around it, a local file: URL's path, nothing for any other link.
TEST(LinkTargetTest, LinkedLocalPaths) {
    // A plain path keeps its spaces and comes back without the surrounding blanks.
    EXPECT_EQ(platform::LinkedLocalPath(" \t../d/a b.css\n"), "../d/a b.css");
    // A local file: URL comes back with its escapes undone.
    EXPECT_EQ(platform::LinkedLocalPath(" file:///d/a%20b.css "), "/d/a b.css");
    EXPECT_EQ(platform::LinkedLocalPath("http://h/a.css"), "");
    // A link that ClassifyLink treats as no file gives the empty path, just as a remote link does.
    EXPECT_EQ(platform::LinkedLocalPath(" g%00.css"), "");
}

// A long link is shown cut, and never inside a character: the message
// stays UTF-8.
TEST(LinkTargetTest, ShownLinksAreCutBetweenCharacters) {
    // The link is 9 + 54 = 63 ASCII bytes followed by three two-byte é characters.
    const std::string link = "http://h/" + std::string(54, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
    // The shown text keeps the 63 ASCII bytes and none of the é bytes, then adds "...", so no
    // multibyte character is split.
    EXPECT_EQ(platform::ShownLink(link), "http://h/" + std::string(54, 'a') + "...");
    EXPECT_EQ(platform::ShownLink("http://h/a.css"), "http://h/a.css");
}

TEST(DecimalTest, HeldToThe32BitRange) {
    EXPECT_EQ(ParseDecimal32("8080"), 8080);
    // Leading blanks are skipped, a sign is taken, and reading stops at the first non-digit.
    EXPECT_EQ(ParseDecimal32("  -42xyz"), -42);
    EXPECT_EQ(ParseDecimal32("+7"), 7);
    EXPECT_EQ(ParseDecimal32("2147483647"), 2147483647);
    // Values past the 32-bit range saturate at INT32_MAX or INT32_MIN rather than wrapping;
    // "4294967296" would wrap to 0 under 32-bit arithmetic.
    EXPECT_EQ(ParseDecimal32("2147483648"), 2147483647);
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int.
    EXPECT_EQ(ParseDecimal32("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(ParseDecimal32("-99999999999999999999"), -2147483647 - 1);
    EXPECT_EQ(ParseDecimal32("4294967296"), 2147483647);
    EXPECT_EQ(ParseDecimal32(""), 0);
    EXPECT_EQ(ParseDecimal32("x1"), 0);
    // Empty text, a text with no leading digit, and a null pointer all give 0.
    EXPECT_EQ(ParseDecimal32(nullptr), 0);
}

}  // namespace
}  // namespace markup

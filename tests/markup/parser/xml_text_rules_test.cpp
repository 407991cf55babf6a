// An XML document's line ends read as LF (XML 1.0, 2.11), and the tabs and
// line ends written in an attribute value as spaces, while those written as
// character references stay themselves (3.3.3); an instruction ends at
// "?>" (2.6), a comment at its first "-->" (2.5).
#include <gtest/gtest.h>

#include <string>

#include "file_parse.h"
#include "parse_fixtures.h"

namespace markup_test {
namespace {

// Each case is a document parsed as a file, with texts its dump must contain and texts it must not
// contain.
struct Case {
    const char* what;
    std::string document;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

TEST(XmlTextRules, LineEndsAndAttributeSpaces) {
    // Expected texts spell a line end in a value as backslash-n, so a written "\\n" is a line end
    // inside a value. A text that starts with a real newline is a record at the start of a dump
    // line, such as the line number, range and context reported for a parse message.
    const Case cases[] = {
        {"CR LF and a lone CR in text and a style sheet",
         "<svg>\r\n<style>\r\nrect {\r fill: red }\r\n</style><text xml:space=\"preserve\">a\r\nb\rc\r</text></svg>\r",
         {"text=\"\\nrect {\\n fill: red }\\n\"", "text=\"a\\nb\\nc\\n\""},
         {"\\r"}},
        {"line numbers (from 0 here) count a CR LF once",
         "<svg>\r\n\r\r\n<text>&nope;</text></svg>",
         {"\n25 3-3 "},
         {}},
        {"tabs and line ends in values are spaces; references to them stay",
         "<svg d=\"M 0\t0\r\nL\n1 1\" points=\"1&#9;2&#10;3&#13;4\" a='x>y' b=\"&#x20;\"/>",
         {"name=\"d\" value=\"M 0 0 L 1 1\"", "name=\"points\" value=\"1\\t2\\n3\\r4\"",
          "name=\"a\" value=\"x>y\"", "name=\"b\" value=\" \""},
         {}},
        {"an instruction ends at \"?>\", in content and in the internal subset",
         "<!DOCTYPE svg [<?pi it's > here?><!ENTITY w \"40\">]><svg width=\"&w;\"><text>A<?p x > y?>B<?q?>C</text></svg>",
         {"name=\"width\" value=\"40\"", "text=\"<?p x > y?>\"", "text=\"B\"", "text=\"C\""},
         {"y?>B", "\n45 "}},
        {"a comment ends at its first \"-->\"; a \"--\" in it is told",
         "<svg><!-- x <!-- y --><rect/><!-- a -- b --><g/><!-- z ---><circle/></svg>",
         {"\n    element 187 name=\"rect\"", "\n    element 188 name=\"g\"", "\n    element 189 name=\"circle\"",
          "\n50 0-0 context=\"<!-- x <!-- y -->\"", "\n50 0-0 context=\"<!-- a -- b -->\"",
          "\n50 0-0 context=\"<!-- z --->\""},
         {"\n45 "}},
        {"comments of single hyphens, or none, are well-formed",
         "<svg><!----><!-- a - b -><!- --><rect/></svg>",
         {"element 187 name=\"rect\""},
         {"\n50 ", "\n45 "}},
        {"a declaration without its \"?\" still ends at \">\"",
         "<?xml version=\"1.0\"><svg><rect/></svg>",
         {"element 186 name=\"svg\"", "element 187 name=\"rect\""},
         {}},
    };
    for (const Case& c : cases) {
        // Tags each failure with the case's description, since every case shares one test.
        SCOPED_TRACE(c.what);
        // The leading newline lets an expected text that begins with "\n" match a record at the
        // very start of the dump.
        const std::string dump = "\n" + ParseFileDump(c.document);
        // On a miss, the failure message prints the wanted text and the whole dump.
        for (const std::string& text : c.present) EXPECT_NE(dump.find(text), std::string::npos) << text << dump;
        for (const std::string& text : c.absent) EXPECT_EQ(dump.find(text), std::string::npos) << text << dump;
    }
}

// A CR whose LF comes in the next read still makes one line end.
TEST(XmlTextRules, CrLfSplitBetweenReads) {
    // Ten paddings put the CR and its LF at ten consecutive offsets, so the pair is checked at
    // each of them.
    for (std::size_t pad = 4090; pad < 4100; ++pad) {
        const std::string text(pad, 'x');
        const std::string dump = ParseFileDump("<svg><text xml:space=\"preserve\">" + text + "\r\nb</text></svg>");
        // Exactly one escaped line end between the padding and "b" shows the CR and LF were read
        // as a single LF.
        EXPECT_NE(dump.find(text + "\\nb\""), std::string::npos) << pad;
    }
}

}  // namespace
}  // namespace markup_test

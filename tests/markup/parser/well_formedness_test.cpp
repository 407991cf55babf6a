// What XML 1.0 rejects and the parser repairs: each fault of a document's
// form is recorded with the line it lies on, the document is still built,
// and svgfilter parse prints the diagnostic with its words.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "markup/parser/dom/dom_document.h"
#include "markup/parser/parse_diagnostics.h"
#include "markup/parser/xml_parser.h"
#include "markup/tree_dump.h"
#include "parse_fixtures.h"
#include "platform/messages.h"
#include "temp_dir.h"

namespace markup_test {
namespace {

// The dump text and the copied error entries of one parse. An empty value, with no tree text and
// no errors, stands for a parse that gave no document.
struct Parsed {
    std::string tree;
    std::vector<markup::ErrorSpec> errors;
    // The fault of form on the earliest line (lines from 1), or null.
    const markup::ErrorSpec* FirstFault() const {
        // Strict "<" keeps the entry met first in list order when two faults of form share a line.
        // The pointer returned points into errors, so it is valid only while this Parsed lives and
        // errors is unchanged.
        const markup::ErrorSpec* first = nullptr;
        for (const markup::ErrorSpec& entry : errors) {
            // Entries that are not faults of form are passed over, so a file with only other
            // diagnostics gives null.
            if (markup::IsWellFormednessFault(entry.code) && (!first || entry.line < first->line)) first = &entry;
        }
        return first;
    }
    // Tests for any entry with this code, whether or not it is a fault of form.
    bool Holds(std::uint32_t code) const {
        for (const markup::ErrorSpec& entry : errors) {
            if (entry.code == code) return true;
        }
        return false;
    }
};

// Parses one file through the parser's public entry point, as the tool does, and returns what the
// tests compare.
Parsed ParseFile(const std::string& path) {
    // The sink records the parser's messages for the length of this call; the assertions read only
    // the diagnostics list.
    platform::RecordingMessageSink messages;
    platform::ScopedMessageSink scope(&messages);
    markup::WXMLParser_WepImp parser;
    // The dictionary directory is fixed at build time, so every case parses against the same
    // dictionaries.
    parser.Init(SVGFILTER_DICTIONARY_DIR);
    const markup::WDOMHandle document = parser.Parse(path.c_str(), nullptr);
    Parsed parsed;
    auto* imp = dynamic_cast<markup::WDOMDocument_WepImp*>(document.Get());
    // If the document is not this implementation, the result stays empty. The test's "kept" check
    // then fails on the empty tree text, and FirstFault gives null, which the ASSERT catches.
    if (!imp) return parsed;
    parsed.tree = markup::DumpTree(*imp->GetTree());
    // A tree whose option is not a ParseDiagnostics yields no entries at all.
    if (auto* d = dynamic_cast<const markup::ParseDiagnostics*>(imp->GetTree()->Option())) {
        for (std::uint32_t i = 0; i < d->errors.Count(); ++i) {
            // Null slots in the list are skipped. Each entry is copied because the document
            // handle, and the tree it owns, go out of scope when this function returns.
            if (d->errors.At(i)) parsed.errors.push_back(*d->errors.At(i));
        }
    }
    return parsed;
}

// svgfilter parse's standard output and error, and its exit status.
int RunParseTool(const std::string& file, const std::string& outFile) {
    // The launcher prefix comes first and the tool path and file are wrapped in double quotes. A
    // path that itself holds a double quote would split the command. Standard output and error
    // both go to outFile, so one read sees everything the tool printed.
    const std::string command = std::string(SVGFILTER_TOOL_LAUNCHER) + "\"" + SVGFILTER_TOOL + "\" parse \"" + file +
                                "\" >\"" + outFile + "\" 2>&1";
    const int status = std::system(command.c_str());
    // This gives the tool's own exit code when it exited normally, and -1 when it ended some other
    // way, such as on a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">\n";

// One malformed document and what the test expects of it.
struct Fault {
    const char* what;
    std::string document;
    // The code of the first fault of form, which is the one on the earliest line.
    std::uint32_t code;
    std::uint32_t line;  // from 1
    // What the tree still holds: the document is repaired, not refused.
    const char* kept;
};

// Every case runs in two ways: through ParseFile in process, then through the tool on the same
// file.
TEST(WellFormedness, EachFaultIsToldAtItsLineAndTheDocumentKept) {
    // More attributes than a tag searches through before it hashes them.
    std::string many;
    // This gives a0 to a39, forty attributes. The repeated a7 then matches the eighth of them,
    // past any short linear search.
    for (int i = 0; i < 40; ++i) many += " a" + std::to_string(i) + "=\"1\"";
    // Attributes of a tag opened on line 2, one a line down to line 17.
    std::string lines;
    for (int i = 3; i <= 17; ++i) lines += "\na" + std::to_string(i) + "=\"1\"";
    const Fault faults[] = {
        {"an attribute given twice among many", kRoot + "<rect" + many + " a7=\"2\" width=\"5\"/>\n</svg>",
         markup::kDiag_DuplicateAttribute, 2, "name=\"rect\""},
        {"an attribute given twice (after one a namesake lent its id)",
         kRoot + "<rect width=\"5\" width=\"6\" height=\"5\"/>\n</svg>", markup::kDiag_DuplicateAttribute, 2,
         "name=\"rect\""},
        {"a value without quotes", kRoot + "<rect width=5 height=\"5\"/>\n</svg>", markup::kDiag_UnquotedValue, 2,
         "name=\"width\" value=\"5\""},
        {"an attribute without a value", kRoot + "<rect width height=\"5\"/>\n</svg>",
         markup::kDiag_ValuelessAttribute, 2, "name=\"height\" value=\"5\""},
        {"an attribute without a value before \"/>\"", kRoot + "<rect height=\"5\" width/>\n</svg>",
         markup::kDiag_ValuelessAttribute, 2, "name=\"height\" value=\"5\""},
        {"an attribute without a value at the end of a tag", kRoot + "<g visible>\n</g>\n</svg>",
         markup::kDiag_ValuelessAtTagEnd, 2, "name=\"g\""},
        {"\"<\" in a value", kRoot + "<rect id=\"a<b\" width=\"5\"/>\n</svg>", markup::kDiag_LessThanInValue, 2,
         "value=\"a<b\""},
        {"an element after the root", kRoot + "<rect width=\"5\"/>\n</svg>\n<rect/>\n",
         markup::kDiag_OutsideRoot, 4, "name=\"rect\""},
        {"text after the root", kRoot + "<rect width=\"5\"/>\n</svg>\njunk\n", markup::kDiag_OutsideRoot, 4,
         "name=\"rect\""},
        {"text before the root", "junk\n" + kRoot + "</svg>\n", markup::kDiag_OutsideRoot, 1, "name=\"svg\""},
        {"a control character", kRoot + "<text>a\x01" "b</text>\n</svg>", markup::kDiag_ForbiddenCharacter, 2,
         "text=\"a\\x01b\""},
        {"the last control character, in a value", kRoot + "<rect\nid=\"a\x1F" "b\"/>\n</svg>",
         markup::kDiag_ForbiddenCharacter, 3, "value=\"a\\x1Fb\""},
        {"U+FFFF", kRoot + "<text>a\xEF\xBF\xBF" "b</text>\n</svg>", markup::kDiag_ForbiddenCharacter, 2,
         "name=\"text\""},
        {"an XML declaration after an element", kRoot + "<?xml version=\"1.0\"?>\n<rect/>\n</svg>",
         markup::kDiag_LateXmlDeclaration, 2, "name=\"rect\""},
        {"an XML declaration after a space", " <?xml version=\"1.0\"?>\n" + kRoot + "</svg>",
         markup::kDiag_LateXmlDeclaration, 1, "name=\"svg\""},
        {"two DOCTYPEs", "<!DOCTYPE svg>\n<!DOCTYPE svg>\n" + kRoot + "<rect/>\n</svg>",
         markup::kDiag_SecondDoctype, 2, "name=\"rect\""},
        {"an element name that begins with a digit", kRoot + "<1rect width=\"5\"/>\n</svg>",
         markup::kDiag_NoElementName, 2, "name=\"width\""},
        {"\"&#0;\" in text", kRoot + "<text>a&#0;b</text>\n</svg>", markup::kDiag_CharacterTooWide, 2,
         "text=\"a&#0;b\""},
        {"\"&#xD800;\" in text", kRoot + "<text>a&#xD800;b</text>\n</svg>", markup::kDiag_CharacterTooWide, 2,
         "text=\"a&#xD800;b\""},
        {"\"&#1;\" in a value", kRoot + "<rect id=\"a&#1;\"/>\n</svg>", markup::kDiag_CharacterTooWide, 2,
         "value=\"a&#1;\""},
        {"\"&#x1F;\" in a value", kRoot + "<rect id=\"a&#x1F;\"/>\n</svg>", markup::kDiag_CharacterTooWide, 2,
         "value=\"a&#x1F;\""},
        {"an \"&\" that begins no reference in a value", kRoot + "<a href=\"http://example.com/?a=1&b=2\"/>\n</svg>",
         markup::kDiag_UnknownEntity, 2, "value=\"http://example.com/?a=1&b=2\""},
        {"an \"&\" before a declaration in a value", kRoot + "<rect\nstyle=\"fill:red;&stroke:blue\"/>\n</svg>",
         markup::kDiag_UnknownEntity, 3, "value=\"fill:red;&stroke:blue\""},
        {"an undefined entity in a value", kRoot + "<rect title=\"a &nope; b\"/>\n</svg>",
         markup::kDiag_UnknownEntity, 2, "value=\"a &nope; b\""},
        {"a character reference to no character in a value", kRoot + "<rect title=\"&#xZZ;\"/>\n</svg>",
         markup::kDiag_UnknownEntity, 2, "value=\"&#xZZ;\""},
        {"\"&#0;\" after an undefined entity in a value", kRoot + "<rect title=\"&nope;&#0;\"/>\n</svg>",
         markup::kDiag_CharacterTooWide, 2, "value=\"&nope;&#0;\""},
        {"\"&#0;\" inside a reference to no character in a value", kRoot + "<rect title=\"&#1&#0;\"/>\n</svg>",
         markup::kDiag_CharacterTooWide, 2, "value=\"&#1&#0;\""},
        {"a bare \"&\" many lines into a tag", kRoot + "<rect width=\"5\"" + lines + "\nclass=\"a & b\"/>\n</svg>",
         markup::kDiag_UnknownEntity, 18, "value=\"a & b\""},
        {"\"&#0;\" on a later line of a value", kRoot + "<rect\nid=\"a\nb\n&#0;\"/>\n</svg>",
         markup::kDiag_CharacterTooWide, 5, "name=\"rect\""},
        {"\"<\" many lines into a tag", kRoot + "<rect width=\"5\"" + lines + "\nid=\"a<b\"/>\n</svg>",
         markup::kDiag_LessThanInValue, 18, "value=\"a<b\""},
        {"an attribute given twice many lines into a tag",
         kRoot + "<rect width=\"5\"" + lines + "\nwidth=\"6\"/>\n</svg>", markup::kDiag_DuplicateAttribute, 18,
         "name=\"rect\""},
        {"an attribute without a value many lines into a tag",
         kRoot + "<rect width=\"5\"" + lines + "\nvisible height=\"5\"/>\n</svg>",
         markup::kDiag_ValuelessAttribute, 18, "name=\"rect\""},
        {"an element left open, told where it opened", kRoot + "<g>\n<rect width=\"5\"/>\n</svg>",
         markup::kDiag_ClosedImplicitly, 2, "name=\"g\""},
        {"elements open at the end of the input", kRoot + "<g>\n<rect width=\"5\"/>\n",
         markup::kDiag_ClosedImplicitly, 1, "name=\"rect\""},
        {"\"a < b\" in text", kRoot + "<text>a < b</text>\n</svg>", markup::kDiag_NoElementName, 2,
         "name=\"text\""},
        {"\"]]>\" in text, told on its own line", kRoot + "<text>a\nb ]]> c</text>\n</svg>",
         markup::kDiag_CDataEndInText, 3, "]]> c"},
        {"\"]]>\" after a reference", kRoot + "<text>&amp;]]></text>\n</svg>", markup::kDiag_CDataEndInText, 2,
         "name=\"text\""},
        {"an element prefix nothing declares", kRoot + "<g>\n<p:rect width=\"5\"/>\n</g>\n</svg>",
         markup::kDiag_UndeclaredPrefix, 3, "text=\"p:rect"},
        {"an attribute prefix nothing declares", kRoot + "<rect p:width=\"5\" height=\"5\"/>\n</svg>",
         markup::kDiag_UndeclaredPrefix, 2, "name=\"height\""},
        {"a prefix used past the element that declared it",
         kRoot + "<g xmlns:p=\"urn:p\"><p:rect/></g>\n<p:rect/>\n</svg>", markup::kDiag_UndeclaredPrefix, 3,
         "text=\"p:rect"},
        {"a prefix its sibling declared", kRoot + "<g xmlns:p=\"urn:p\"/>\n<g p:a=\"1\"/>\n</svg>",
         markup::kDiag_UndeclaredPrefix, 3, "name=\"p:a\""},
        {"a declaration of no prefix", kRoot + "<g xmlns:=\"urn:p\">\n</g>\n</svg>", markup::kDiag_EmptyNamespace, 2,
         "name=\"g\""},
        {"a prefix declared with no namespace", kRoot + "<g>\n<g xmlns:p=\"\"/>\n</g>\n</svg>",
         markup::kDiag_EmptyNamespace, 3, "name=\"g\""},
    };
    // All cases share one directory and write the same file name into it, one after the other.
    TempDir dir;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        const std::string file = dir.Write("doc.svg", fault.document);
        const Parsed parsed = ParseFile(file);
        // The tree is checked first, so a case that drops content fails here even when the fault
        // is reported.
        EXPECT_NE(parsed.tree.find(fault.kept), std::string::npos) << parsed.tree;
        const markup::ErrorSpec* first = parsed.FirstFault();
        // An ASSERT inside the loop returns from the whole test, so a case without a fault leaves
        // the later cases unchecked.
        ASSERT_NE(first, nullptr) << parsed.tree;
        EXPECT_EQ(first->code, fault.code);
        // Stored lines count from zero, while the table counts from one. The "&#0;" on a later
        // line of a value, for example, is stored as 4 and expected as 5.
        EXPECT_EQ(first->line + 1, fault.line);
        // "<" before a space in text is no attribute without a value.
        EXPECT_FALSE(parsed.Holds(markup::kDiag_ValuelessAtTagEnd) && fault.code == markup::kDiag_NoElementName);

        // The tool prints it with its lines from 1 and its words.
        ASSERT_EQ(RunParseTool(file, dir.Path() + "/out"), 0);
        const std::string out = ReadAll(dir.Path() + "/out");
        // The leading newline means the diagnostic line is not the first line of the output. For
        // the first case the needle is "\n", then the code of a duplicate attribute, then " 2-".
        const std::string line = "\n" + std::to_string(fault.code) + " " + std::to_string(fault.line) + "-";
        const std::size_t at = out.find(line);
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_NE(out.compare(at + line.size(), std::string::npos, "diagnostic"), 0) << out;
        // This is searched across the whole output, not only the matched line.
        EXPECT_EQ(out.find("(diagnostic "), std::string::npos) << out;
    }
}

// A well-formed document with every part of the prolog, references,
// sections, defaults and names beyond ASCII is told of nothing.
TEST(WellFormedness, AWellFormedDocumentHasNoFault) {
    // It opens with the UTF-8 byte order mark, then a declaration, a processing instruction whose
    // pseudo-attribute value holds "<" and that ends in a bare word, a comment, and an internal
    // subset that defines an entity and a default for rect's fill.
    const std::string document =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<?xml-stylesheet href=\"a<b.css\" type=\"text/css\" alternate?>\n"
        "<!-- a comment -->\n"
        "<!DOCTYPE svg [\n<!ENTITY e \"&#9;x\">\n<!ATTLIST rect fill CDATA \"red\">\n]>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:x=\"urn:x\" width=\"10\" height=\"10\">\n"
        "<rect x:a=\"1\" _b='2' c=\"&lt;&e;&#x10FFFF;&#13;\" d=\"]]>\"/>\n"
        "<text>a &lt; b &amp; &#233; &#x1F600;\t<![CDATA[ <raw> & ]]></text><\xC3\xA9l\xC3\xA9ment/>\n"
        "<text xml:space=\"preserve\">]]&gt; ]]&#62; ]] > ]]</text>\n"
        "<p:g p:a=\"1\" xmlns:p=\"urn:p\"><p:g><x:r xmlns:x=\"urn:y\"/></p:g></p:g><x:g xmlns=\"\"/>\n"
        "<:n/><_m/>\n"
        "</svg>\n<!-- after -->\n<?pi after?>\n";
    TempDir dir;
    const Parsed parsed = ParseFile(dir.Write("doc.svg", document));
    // Diagnostics other than faults of form may appear. Only faults of form fail the test, and
    // each is printed with its line counted from one.
    for (const markup::ErrorSpec& entry : parsed.errors) {
        EXPECT_FALSE(markup::IsWellFormednessFault(entry.code))
            << entry.code << " on line " << entry.line + 1 << ": " << entry.context.Text();
    }
    // The ATTLIST default is applied to the rect that gives no fill of its own.
    EXPECT_NE(parsed.tree.find("name=\"fill\" value=\"red\""), std::string::npos) << parsed.tree;
}

// A document full of other diagnostics still records its first fault of
// form, past the list's bound, and a tag told of for something else still
// records its fault.
TEST(WellFormedness, TheFirstFaultIsRecordedPastTheBound) {
    // Element e is the first to name attribute a. The loop below then makes each f element name it
    // again.
    std::string document = kRoot + "<e a=\"1\"/>\n";
    // Each element borrows the attribute another element named first: one
    // diagnostic each, more than the list holds.
    for (int i = 0; i < 60; ++i) document += "<f" + std::to_string(i) + " a=\"1\"/>\n";
    document += "<rect width=\"1\" width=\"2\"/>\n<rect height=3/>\n</svg>";
    TempDir dir;
    const Parsed parsed = ParseFile(dir.Write("doc.svg", document));
    // The sixty borrowed attributes fill the list. Exactly one entry goes past kMaxErrors, and
    // that is the first fault of form.
    ASSERT_EQ(parsed.errors.size(), markup::ParseErrorHandler::kMaxErrors + 1);
    const markup::ErrorSpec* first = parsed.FirstFault();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->code, markup::kDiag_DuplicateAttribute);
    EXPECT_EQ(first->line + 1, 63u);
    EXPECT_FALSE(parsed.Holds(markup::kDiag_UnquotedValue));
}

}  // namespace
}  // namespace markup_test

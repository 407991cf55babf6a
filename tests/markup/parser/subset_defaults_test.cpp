// Attribute defaults of the internal subset: an element that omits a
// declared attribute gets its default or fixed value, normalized as a
// written value is, and one that gives it keeps its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_parse.h"

namespace markup_test {
namespace {

// One parse input with the substrings its dump must and must not contain, checked by plain
// substring search, so their order in the dump is not checked.
struct Case {
    const char* what;
    const char* document;
    // Each must occur somewhere in the dump.
    std::vector<const char*> present;
    // None may occur anywhere in the dump.
    std::vector<const char*> absent;
};

// Absent strings ending in a line break and "      @" check that no further attribute line
// follows. For example, the first case's absent pattern ensures the rect that omits fill gets fill
// alone, without stroke or id.
const Case kCases[] = {
    {"defaults and fixed values for the elements that omit them",
     "<!DOCTYPE svg [<!ATTLIST rect fill CDATA \"red\" stroke CDATA #IMPLIED id ID #REQUIRED>"
     "<!ATTLIST circle fill CDATA #FIXED 'blue'>]>"
     "<svg><rect/><rect fill=\"green\"/><circle/></svg>",
     {"element 187 name=\"rect\" text=\"rect/\" empty\n      @0x00000001 name=\"fill\" value=\"red\"",
      "name=\"fill\" value=\"green\"", "name=\"fill\" value=\"blue\""},
     {"name=\"stroke\"", "name=\"id\"", "value=\"red\"\n      @"}},
    {"the first declaration binds; names are matched as written",
     "<!DOCTYPE svg [<!ATTLIST rect fill CDATA \"red\"><!ATTLIST rect fill CDATA \"blue\" x CDATA '1'>]>"
     "<svg><rect/><s:rect/><RECT/></svg>",
     {"name=\"fill\" value=\"red\"", "name=\"x\" value=\"1\""},
     {"value=\"blue\"", "s:rect/\" empty\n      @", "RECT/\" empty\n      @"}},
    {"values normalized: references expanded, tokens' spaces collapsed",
     "<!DOCTYPE svg [<!ENTITY c \"navy\"><!ATTLIST text class NMTOKENS \"  a\tb  \" "
     "fill CDATA \"&c;\" d CDATA \"1&#10;2\t3\" space (default|preserve) 'preserve'>]><svg><text/></svg>",
     {"name=\"class\" value=\"a b\"", "name=\"fill\" value=\"navy\"", "name=\"d\" value=\"1\\n2 3\"",
      "name=\"space\" value=\"preserve\""},
     {}},
    {"declared through a parameter entity, and a broken declaration keeps what came before",
     "<!DOCTYPE svg [<!ENTITY % lists \"<!ATTLIST g opacity CDATA '0.5'>\">%lists;"
     "<!ATTLIST g fill CDATA 'red' stroke CDATA oops>]><svg><g/></svg>",
     {"name=\"opacity\" value=\"0.5\"", "name=\"fill\" value=\"red\""},
     {"name=\"stroke\""}},
};

TEST(SubsetDefaults, GivenToElementsThatOmitThem) {
    for (const Case& c : kCases) {
        // All cases run in one test, so the trace labels each failure with the case's description.
        SCOPED_TRACE(c.what);
        // The leading newline lets patterns that begin with a line break match the dump's first
        // line too.
        const std::string dump = "\n" + ParseFileDump(c.document);
        // A failure prints the pattern and the whole dump, so the mismatch can be read without
        // rerunning.
        for (const char* text : c.present) EXPECT_NE(dump.find(text), std::string::npos) << text << dump;
        for (const char* text : c.absent) EXPECT_EQ(dump.find(text), std::string::npos) << text << dump;
    }
}

}  // namespace
}  // namespace markup_test

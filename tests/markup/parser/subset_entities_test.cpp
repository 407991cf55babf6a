// Entities a document declares in its DOCTYPE's internal subset expand in
// content and attribute values, the five predefined ones always do, and
// expansion is bounded (1 MB a document, 32 levels) with one diagnostic and
// the reference kept as written; its attribute defaults are given.
#include "markup/parser/subset_entities.h"

#include <gtest/gtest.h>

#include <string>

#include "file_parse.h"

namespace markup_test {
namespace {

using namespace markup;
using detail::SubsetEntities;

struct Case {
    const char* what;
    const char* document;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

const char kLaughs[] =
    "<!DOCTYPE svg [<!ENTITY a \"lol\">"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
    "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
    "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
    "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\"><!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">"
    "<!ENTITY j \"&i;&i;&i;&i;&i;&i;&i;&i;&i;&i;\">]>";

const Case kCases[] = {
    {"declared entities in attributes and text",
     "<!DOCTYPE svg [<!ENTITY ns_svg \"http://www.w3.org/2000/svg\"> <!ENTITY st 'fill:red'>]>"
     "<svg xmlns=\"&ns_svg;\" style=\"&st;\"><text>a&st;b</text></svg>",
     {"name=\"xmlns\" value=\"http://www.w3.org/2000/svg\"", "name=\"style\" value=\"fill:red\"", "fill:redb"},
     {"\n25 ", "\n44 "}},
    {"a replacement naming others, and character references in it",
     "<!DOCTYPE svg [<!ENTITY a \"1\"><!ENTITY b \"&a;&#59;&a;\">]><svg id=\"&b;\"/>",
     {"value=\"1;1\""},
     {}},
    {"another document type name still finds the root",
     "<!DOCTYPE drawing [<!ENTITY w \"10\">]><svg width=\"&w;\"><rect/></svg>",
     {"element 186 name=\"svg\"", "name=\"width\" value=\"10\"", "name=\"rect\""},
     {}},
    {"the predefined five in attributes, and character references",
     "<svg a=\"&lt;&gt;&amp;&quot;&apos;\" d=\"M&#32;10 10\" fill=\"&#35;ff0000\"/>",
     {"name=\"a\" value=\"<>&\\\"'\"", "name=\"d\" value=\"M 10 10\"", "name=\"fill\" value=\"#ff0000\""},
     {}},
    {"a malformed reference ends where its name or number does: the references after it expand",
     "<!DOCTYPE svg [<!ENTITY e \"&#1 &#60;&&#x;\">]><svg class=\"&#1 &lt;b\" id=\"&amp&#65;&&#&e;\"/>",
     {"name=\"class\" value=\"&#1 <b\"", "name=\"id\" value=\"&ampA&&#&#1 <&&#x;\"", "\n25 "},
     {}},
    {"character references beyond 255 in attributes are their UTF-8",
     "<svg id=\"&#8220;&#x20AC;&#233;\" class=\"&#x110000;\"/>",
     {"name=\"id\" value=\"\\xE2\\x80\\x9C\\xE2\\x82\\xAC\\xC3\\xA9\"", "name=\"class\" value=\"&#x110000;\""},
     {}},
    {"the first declaration binds; parameter and external entities expand nothing",
     "<!DOCTYPE svg [<!ENTITY x \"one\"><!ENTITY x \"two\"><!ENTITY % p \"no\"><!ENTITY e SYSTEM \"/etc/passwd\">]>"
     "<svg id=\"&x;\" class=\"&p;&e;\"/>",
     {"name=\"id\" value=\"one\"", "name=\"class\" value=\"&p;&e;\""},
     {"root:"}},
    {"parameter entities between declarations bring theirs in; outside, unknown and circular ones nothing",
     "<!DOCTYPE svg [<!ENTITY % decls \"<!ENTITY w '60'>\"> %decls; <!ENTITY % inner \"<!ENTITY h '7'>\">"
     "<!ENTITY % outer \"&#37;inner;\">%outer;<!ENTITY % loop \"&#37;loop;\">%loop;"
     "<!ENTITY % ext SYSTEM \"x.ent\">%ext;%nope;<!ENTITY % decls \"<!ENTITY z '0'>\">%decls;]>"
     "<svg width=\"&w;\" height=\"&h;\" id=\"&z;\"/>",
     {"name=\"width\" value=\"60\"", "name=\"height\" value=\"7\"", "name=\"id\" value=\"&z;\""},
     {}},
    {"a cycle closed by a later document type's declaration stops too",
     "<!DOCTYPE [<!ENTITY a\"&b;\"]>&a;<!DOCTYPE [<!ENTITY b\"&a;\"]>&a;",
     {"\n44 "},
     {}},
    {"a reference cycle stops at the depth bound",
     "<!DOCTYPE svg [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><svg id=\"&a;\"><text>&a;</text></svg>",
     {"name=\"id\" value=\"&a;\"", "text=\"&a;\"", "\n44 "},
     {}},
    {"markup in a replacement is content, nested through other entities",
     "<!DOCTYPE svg [<!ENTITY c \"<circle r='1'/>\"><!ENTITY two \"&c;<g id='g'>&c;</g>\">]><svg>a&two;b</svg>",
     {"run 160 name=\"#text\" text=\"a\"", "\n    element 187 name=\"circle\"",
      "\n    element 188 name=\"g\"", "\n      element 187 name=\"circle\"", "text=\"b\""},
     {"text=\"&c;", "\n48 ", "\n44 "}},
    {"an entity without markup that names one with markup",
     "<!DOCTYPE svg [<!ENTITY r \"<rect/>\"><!ENTITY t \"x&r;y\">]><svg>&t;</svg>",
     {"text=\"x\"", "\n    element 187 name=\"rect\"", "text=\"y\""},
     {"&lt;rect"}},
    {"character references become markup at declaration, escaped ones stay characters",
     "<!DOCTYPE svg [<!ENTITY m \"&#60;rect/&#62;\"><!ENTITY e \"a &#38;#60; &#38;amp; b\">]><svg>&m;<text>&e;</text></svg>",
     {"element 187 name=\"rect\"", "text=\"a < & b\""},
     {}},
    {"an entity whose markup does not end in it stays text, said once",
     "<!DOCTYPE svg [<!ENTITY open \"<g>\"><!ENTITY cut \"<rect \">]><svg>&open;<rect/></g>&cut;&open;</svg>",
     {"text=\"<g>\"", "\n48 ", "text=\"<rect <g>\""},
     {"element 188 name=\"g\"", "\n48 0-0 \n48 "}},
};

// Attribute defaults of the subset: an element that omits a declared
// attribute gets its default or fixed value, normalized as a written value
// is, and one that gives it keeps its own.
const Case kDefaultCases[] = {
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

void ExpectDumps(const Case& c) {
    SCOPED_TRACE(c.what);
    const std::string dump = "\n" + ParseFileDump(c.document);
    for (const char* text : c.present) EXPECT_NE(dump.find(text), std::string::npos) << text << dump;
    for (const char* text : c.absent) EXPECT_EQ(dump.find(text), std::string::npos) << text << dump;
}

TEST(SubsetEntitiesParse, ExpandAsDeclared) {
    for (const Case& c : kCases) ExpectDumps(c);
}

TEST(SubsetDefaults, GivenToElementsThatOmitThem) {
    for (const Case& c : kDefaultCases) ExpectDumps(c);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// A default is copied into every element that omits it, which amplifies as
// an entity does: its bytes count against the same budget, the elements
// past it take none (told once), and the entities after it stay as
// written. Small defaults on many elements are all given.
TEST(SubsetDefaults, CountAgainstTheExpansionBudget) {
    std::string rects;
    for (int i = 0; i < 10000; ++i) rects += "<rect/>";
    const std::string big(60000, 'd');
    const std::string dump = ParseFileDump("<!DOCTYPE svg [<!ENTITY e \"entity\"><!ATTLIST rect data-d CDATA \"" +
                                           big + "\">]><svg>" + rects + "<text>&e;</text></svg>");
    EXPECT_EQ(Count(dump, "name=\"data-d\" value=\"" + big + "\""),
              SubsetEntities::kMaxExpandedBytes / (big.size() + SubsetEntities::kReferenceCost));
    EXPECT_EQ(Count(dump, "name=\"data-d\""), Count(dump, "name=\"data-d\" value=\"" + big + "\""));
    EXPECT_EQ(Count(dump, "\n61 "), 1u);
    EXPECT_NE(dump.find("text=\"&e;\""), std::string::npos);
    EXPECT_LT(dump.size(), 2 * SubsetEntities::kMaxExpandedBytes);

    const std::string small = ParseFileDump("<!DOCTYPE svg [<!ATTLIST rect fill CDATA \"red\">]><svg>" + rects + "</svg>");
    EXPECT_EQ(Count(small, "name=\"fill\" value=\"red\""), 10000u);
    EXPECT_EQ(small.find("\n61 "), std::string::npos);
}

TEST(SubsetEntitiesParse, BillionLaughsStopAtTheBudgetAtOnce) {
    const std::string dump =
        ParseFileDump(std::string(kLaughs) + "<svg id=\"&j;\"><text>&j;&j;&j;</text><text>&d;</text></svg>");
    // Kept as written, said once, and the tree stays the document's size.
    EXPECT_NE(dump.find("name=\"id\" value=\"&j;\""), std::string::npos);
    EXPECT_NE(dump.find("\n44 "), std::string::npos);
    EXPECT_EQ(dump.find("\n44 ", dump.find("\n44 ") + 1), std::string::npos);
    EXPECT_LT(dump.size(), 8000u);
}

// Entities that name only others, or empty ones, expand to little through
// very many uses: the uses are counted too, a use is charged whole before
// anything of it is expanded, and one past the budget spends the rest.
TEST(SubsetEntities, UsesThatExpandToNothingStillCost) {
    std::string subset = "<!ENTITY e0 \"\">";
    for (int level = 1; level <= 30; ++level) {
        subset += "<!ENTITY e" + std::to_string(level) + " \"";
        for (int k = 0; k < 10; ++k) subset += "&e" + std::to_string(level - 1) + ";";
        subset += "\">";
    }
    SubsetEntities entities;
    entities.Declare(subset);
    std::string out;
    EXPECT_EQ(entities.Expand("e30", out), SubsetEntities::Result::kOverLimit);
    EXPECT_EQ(entities.Spent(), SubsetEntities::kMaxExpandedBytes);
    EXPECT_EQ(entities.Expand("e5", out), SubsetEntities::Result::kOverLimit);  // the budget is spent
    EXPECT_TRUE(out.empty());
    // 10^4 uses of the empty one fit the budget, and expand to nothing; each
    // of the 11111 uses down the levels costs a reference.
    entities.Clear();
    EXPECT_EQ(entities.Spent(), 0u);
    entities.Declare(subset);
    EXPECT_EQ(entities.Expand("e4", out), SubsetEntities::Result::kExpanded);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(entities.Spent(), 11111 * SubsetEntities::kReferenceCost);
}

// A long chain is refused at the depth bound, used from the top or from
// inside, and a shorter one from the same declarations still expands.
TEST(SubsetEntities, DepthCountsFromTheUse) {
    std::string subset = "<!ENTITY c0 \"x\">";
    for (int level = 1; level <= 40; ++level) {
        subset += "<!ENTITY c" + std::to_string(level) + " \"&c" + std::to_string(level - 1) + ";\">";
    }
    SubsetEntities entities;
    entities.Declare(subset);
    std::string out;
    EXPECT_EQ(entities.Expand("c40", out), SubsetEntities::Result::kOverLimit);
    EXPECT_EQ(entities.Expand("c31", out), SubsetEntities::Result::kExpanded);  // 32 levels
    EXPECT_EQ(out, "x");
    EXPECT_EQ(entities.Expand("c32", out), SubsetEntities::Result::kOverLimit);
    std::string text = "&c3;&c35;&amp;";
    EXPECT_EQ(entities.ExpandText(text), SubsetEntities::Result::kOverLimit);
    EXPECT_EQ(text, "x&c35;&");
}

// A name declared after a use (a further document type) counts from then
// on: the use before kept the reference as written, a use after expands
// it, and a cycle it closes is refused rather than followed.
TEST(SubsetEntities, LaterDeclarationsCountFromThen) {
    SubsetEntities entities;
    entities.Declare("<!ENTITY a \"[&b;]\"><!ENTITY c \"&d;\">");
    std::string out;
    EXPECT_EQ(entities.Expand("a", out), SubsetEntities::Result::kExpanded);
    EXPECT_EQ(entities.Expand("c", out), SubsetEntities::Result::kExpanded);
    EXPECT_EQ(out, "[&b;]&d;");
    entities.Declare("<!ENTITY b \"x\"><!ENTITY d \"&c;\">");
    out.clear();
    EXPECT_EQ(entities.Expand("a", out), SubsetEntities::Result::kExpanded);
    EXPECT_EQ(out, "[x]");
    EXPECT_EQ(entities.Expand("c", out), SubsetEntities::Result::kOverLimit);
    EXPECT_EQ(out, "[x]");
}

TEST(SubsetEntities, TheBudgetCountsEveryUse) {
    SubsetEntities entities;
    entities.Declare("<!ENTITY k \"" + std::string(1000, 'k') + "\">");
    std::string out;
    std::size_t uses = 0;
    while (entities.Expand("k", out) == SubsetEntities::Result::kExpanded) ++uses;
    // Each use costs its bytes and the reference itself.
    EXPECT_EQ(uses, SubsetEntities::kMaxExpandedBytes / (1000 + SubsetEntities::kReferenceCost));
    EXPECT_EQ(out.size(), uses * 1000);
    // A new document has its budget back.
    entities.Clear();
    entities.Declare("<!ENTITY k \"k\">");
    out.clear();
    EXPECT_EQ(entities.Expand("k", out), SubsetEntities::Result::kExpanded);
    EXPECT_EQ(out, "k");
}

}  // namespace
}  // namespace markup_test

namespace markup_test {
namespace {

using markup::detail::SubsetEntities;

// Markup entities are bounded as text ones are: the whole use is paid for
// once (the uses inside it with it), a use past the budget or the depth
// bound stays as written with one diagnostic, and a cycle is never read.
TEST(SubsetEntitiesParse, IncludedMarkupKeepsTheBounds) {
    std::string laughs = "<!DOCTYPE svg [<!ENTITY a \"<rect/>\">";
    for (char level = 'b'; level <= 'h'; ++level) {
        laughs += std::string("<!ENTITY ") + level + " \"<g>";
        for (int k = 0; k < 10; ++k) laughs += std::string("&") + static_cast<char>(level - 1) + ";";
        laughs += "</g>\">";
    }
    const std::string budget = ParseFileDump(laughs + "]><svg>&h;&c;</svg>");
    // A use past the budget spends the rest of it: the small one after it
    // stays as written too.
    EXPECT_NE(budget.find("text=\"&h;&c;\""), std::string::npos);
    EXPECT_NE(budget.find("\n44 "), std::string::npos);
    EXPECT_EQ(budget.find("name=\"rect\""), std::string::npos);
    EXPECT_LT(budget.size(), 8000u);

    std::string chain = "<!DOCTYPE svg [<!ENTITY c0 \"<rect/>\">";
    for (int level = 1; level <= 40; ++level)
        chain += "<!ENTITY c" + std::to_string(level) + " \"<g>&c" + std::to_string(level - 1) + ";</g>\">";
    const std::string deep = ParseFileDump(chain + "]><svg>&c40;&c3;</svg>");
    EXPECT_NE(deep.find("text=\"&c40;\""), std::string::npos);
    EXPECT_NE(deep.find("\n44 "), std::string::npos);
    EXPECT_NE(deep.find("\n          element 188 name=\"rect\""), std::string::npos);  // c3: 3 groups deep

    const std::string cycle =
        ParseFileDump("<!DOCTYPE svg [<!ENTITY a \"<g>&b;</g>\"><!ENTITY b \"<g>&a;</g>\">]><svg>&a;</svg>");
    EXPECT_NE(cycle.find("text=\"&a;\""), std::string::npos);
    EXPECT_EQ(cycle.find("name=\"g\""), std::string::npos);
}

TEST(SubsetEntities, TellsMarkupAndBalance) {
    SubsetEntities entities;
    entities.Declare(
        "<!ENTITY plain \"text\"><!ENTITY tag \"<a x='>'/>\"><!ENTITY via \"&tag;\">"
        "<!ENTITY nested \"<a><b/><!-- </a> --><![CDATA[<]]><?pi <?></a>\"><!ENTITY crossed \"<a><b></a></b>\">"
        "<!ENTITY open \"<a>\"><!ENTITY close \"</a>\"><!ENTITY comment \"<!-- x\"><!ENTITY doctype \"<!DOCTYPE x>\">");
    EXPECT_FALSE(entities.HoldsMarkup("plain"));
    EXPECT_TRUE(entities.HoldsMarkup("tag"));
    EXPECT_TRUE(entities.HoldsMarkup("via"));
    for (const char* name : {"plain", "tag", "via", "nested"}) EXPECT_TRUE(entities.Balanced(name)) << name;
    for (const char* name : {"crossed", "open", "close", "comment", "doctype"})
        EXPECT_FALSE(entities.Balanced(name)) << name;
}

}  // namespace
}  // namespace markup_test

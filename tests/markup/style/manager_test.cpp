// The CSS manager over trees built in code: element descriptions through
// the document's dictionary, style element texts into the sheet, and a
// stand-in for the parser's document handlers feeding it in document order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "markup/doc_tree.h"
#include "markup/faults.h"
#include "markup/parser/dictionary.h"
#include "markup/parser/tokenizer.h"
#include "markup/style/css_manager.h"
#include "style_fixtures.h"
#include "token_fixtures.h"
#include "tree_fixtures.h"

namespace {

using markup::AttrElement;
using markup::Node;
using markup::Vector;
using markup_test::E;
using markup_test::Owned;
using markup_test::T;
using markup_test::WithAttribute;
using namespace markup::style;
using namespace style_test;

enum : std::uint32_t { kSvg = 186, kStyle = 187, kRect = 188, kG = 189, kCircle = 190 };
enum : std::uint32_t { kId = 1, kClass = 2, kStyleAttribute = 3, kOtherClass = 40 };

// "class" has two definitions: g takes the second, rect and svg the first;
// circle takes no attributes.
std::unique_ptr<markup::Dictionary> SvgLikeDictionary() {
    return SmallDictionary({{kSvg, "svg", {kId, kClass}},
                            {kStyle, "style", {}},
                            {kRect, "rect", {kId, kClass, kStyleAttribute}},
                            {kG, "g", {kId, kOtherClass}},
                            {kCircle, "circle", {}}},
                           {{kId, "id"}, {kClass, "class"}, {kStyleAttribute, "style"}, {kOtherClass, "class"}});
}

class ManagerTest : public ::testing::Test {
  protected:
    ManagerTest() { tree.SetDictionary(dictionary.get()); }

    std::string Descriptions(Node* node) {
        Vector<CSSSimpleSelectorDesc> out;
        manager.BuildSelectorDescs(node, out);
        std::string text;
        for (std::uint32_t i = 0; i < out.Count(); ++i) {
            const CSSSimpleSelectorDesc& d = *out.At(i);
            text += "[" + Str(d.Name()) + "|" + Str(d.Class()) + "|" + Str(d.Id()) + "]";
        }
        return text;
    }

    std::string RuleTexts() {
        std::string text;
        for (std::uint32_t i = 0; i < manager.StyleSheet().Rules().Count(); ++i) {
            text += Str(manager.StyleSheet().Rules().At(i)->Text()) + ";";
        }
        return text;
    }

    std::unique_ptr<markup::Dictionary> dictionary = SvgLikeDictionary();
    CSSManager manager{Css()};
    markup_test::TestFactory factory;
    markup::DocTree tree{&factory, &manager};
};

TEST_F(ManagerTest, TheTreeAttachesItself) {
    EXPECT_EQ(manager.Document(), &tree);
    manager.SetDocument(nullptr);
    EXPECT_EQ(manager.Document(), nullptr);
}

struct DescriptionCase {
    std::uint32_t type;
    std::uint32_t attribute;  // 0 for none
    const char* value;
    const char* descriptions;
};

class ElementDescriptions : public ManagerTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(ElementDescriptions, OfAnElement) {
    const DescriptionCase& c = GetParam();
    Owned<AttrElement> element(E(c.type));
    WithAttribute(element.get(), kId, "x1");
    if (c.attribute) WithAttribute(element.get(), c.attribute, c.value);
    EXPECT_EQ(Descriptions(element.get()), c.descriptions) << c.type << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ElementDescriptions,
    ::testing::Values(DescriptionCase{kRect, 0, "", "[rect||#x1]"},
                      DescriptionCase{kRect, kClass, "a", "[rect|.a|#x1]"},
                      DescriptionCase{kRect, kClass, "a b", "[rect|.b|#x1][rect|.a|#x1]"},  // last word first
                      DescriptionCase{kRect, kClass, ".a", "[rect|.a|#x1]"},
                      DescriptionCase{kRect, kClass, "a  b", "[rect|.b|#x1][rect|.|#x1][rect|.a|#x1]"},
                      DescriptionCase{kRect, kClass, "", "[rect||#x1]"},
                      DescriptionCase{kG, kOtherClass, "k", "[g|.k|#x1]"},  // the definition g takes
                      DescriptionCase{kG, kClass, "k", "[g||#x1]"},        // one g does not take
                      DescriptionCase{kCircle, kClass, "k", "[circle||]"},  // circle takes no attributes
                      DescriptionCase{999, kClass, "k", "[||]"}));          // no definition, no name

TEST_F(ManagerTest, OnlyElementsWithAttributesAreDescribed) {
    Owned<Node> run(T(160, "text"));
    EXPECT_EQ(Descriptions(run.get()), "");
    EXPECT_EQ(Descriptions(nullptr), "");
    // Without a document there is no dictionary to name anything.
    manager.SetDocument(nullptr);
    Owned<AttrElement> rect(E(kRect));
    EXPECT_EQ(Descriptions(rect.get()), "[||]");
}

// Records the texts that reach the sheet.
class RecordingManager : public CSSManager {
  public:
    RecordingManager() : CSSManager(Css()) {}
    void AddStyleText(const markup::String& text, std::uint8_t origin) override {
        texts.push_back(Str(text) + "@" + std::to_string(origin));
        CSSManager::AddStyleText(text, origin);
    }
    std::vector<std::string> texts;
};

// The runs are one sheet: a rule may span them (an entity reference
// splits a style element's text into runs). A comment, an instruction and
// an element inside are no part of it: an empty one's name, which its
// text field holds, would have broken the rule after it.
TEST(CSSManager, TheTextRunsAreAddedAsOneText) {
    RecordingManager manager;
    Owned<AttrElement> style(E(kStyle, {T(160, "a { fill: #f00 }"), T(165, "<!-- b { fill: #f00 } -->"),
                                        E(200, {T(160, "c { fill: #f00 }")}), T(160, "d {"), markup_test::Named(200, "g"),
                                        T(markup::kKindDeclaration, "pi"), T(166, " fill: #f00 "), T(167, "}")}));
    manager.SetContext(style.get(), nullptr);
    manager.CollectStyleElements();
    EXPECT_EQ(manager.texts, (std::vector<std::string>{"a { fill: #f00 }d { fill: #f00 }@0"}));
    EXPECT_EQ(manager.StyleSheet().Rules().Count(), 2u);
}

// A document's style texts take at most kMostStyleTextBytes in all: one
// that would pass them is left out whole (unread), and one that still
// fits after it is taken.
TEST_F(ManagerTest, StyleTextsPastTheDocumentsBoundAreLeftOut) {
    manager.AddStyleText("a{fill:red}", 0);
    EXPECT_FALSE(manager.StyleTextsCut());
    markup::String large;
    const auto bound = static_cast<std::uint32_t>(CSSManager::kMostStyleTextBytes);
    large.Append(std::string(bound, 'b').c_str(), bound);
    manager.AddStyleText(large, 0);
    EXPECT_TRUE(manager.StyleTextsCut());
    manager.AddStyleText("c{fill:blue}", 0);
    EXPECT_EQ(RuleTexts(), "a;c;");
}

// A linked file's sheet, parsed once and shared by the documents that link
// it, cascades among a document's own style texts as one sheet of all the
// texts in their order would: importance, then specificity, then the later
// text. A second document that links the file gets it without its text.
TEST_F(ManagerTest, ASharedSheetCascadesInItsPlaceAmongTheDocumentsTexts) {
    tree.AppendChild(E(kSvg, {WithAttribute(WithAttribute(E(kRect), kId, "r"), kClass, "c")}));
    Node* rect = tree.Root()->FirstChild();
    const char* texts[] = {"rect{fill:#000001;stroke:#000002} .c{stroke-width:1}",
                           "rect{fill:#000003} #r{stroke:#000004} .c{fill:#000005 !important}",
                           "rect{fill:#000006;stroke:#000007} .c{fill:#000008;stroke-width:2}"};
    // One sheet of the three texts.
    CSSManager whole(Css());
    whole.SetDocument(&tree);
    for (const char* text : texts) whole.AddStyleText(Text(text), 0);
    // The middle text a linked file's, shared with another document.
    const platform::FileIdentity file{7, 11};
    manager.AddStyleText(Text(texts[0]), 0);
    manager.AddSheetText(file, Text(texts[1]));
    manager.AddStyleText(Text(texts[2]), 0);
    CSSManager other(Css());
    other.ShareStyleTexts(manager.SharedTexts());
    EXPECT_TRUE(other.AddKnownSheet(file));
    EXPECT_FALSE(other.AddKnownSheet(platform::FileIdentity{7, 12}));

    const auto values = [&](const CSSManager& from) {
        std::vector<CSSAppliedDeclaration> out;
        from.CollectMatchingValues(rect, out);
        std::string text;
        for (const CSSAppliedDeclaration& d : out) text += std::string(d.value->Text()) + " ";
        return text;
    };
    const auto declarations = [&](const CSSManager& from) {
        Vector<CSSDeclaration> out;
        from.CollectMatchingDeclarations(rect, out);
        std::string text;
        for (std::uint32_t i = 0; i < out.Count(); ++i) text += Str(out.At(i)->Value()->Text()) + " ";
        return text;
    };
    EXPECT_EQ(values(manager), values(whole));
    EXPECT_EQ(values(manager), "#000001 #000002 #000003 #000006 #000007 1 #000008 2 #000004 #000005 ");
    EXPECT_EQ(declarations(manager), declarations(whole));
}

// Links to one file repeated between style texts: the document keeps at
// most kMostSheets sheets, and cascades as one sheet of all the texts.
TEST_F(ManagerTest, LinksRepeatedBetweenStyleTextsKeepTheSheetsFew) {
    tree.AppendChild(E(kSvg, {WithAttribute(E(kRect), kClass, "c")}));
    Node* rect = tree.Root()->FirstChild();
    const platform::FileIdentity file{7, 11};
    const markup::String linked = Text("rect{fill:#000001} .c{stroke:#000002}");
    CSSManager whole(Css());
    whole.SetDocument(&tree);
    for (int i = 0; i < 500; ++i) {
        const markup::String own = Text(("rect{stroke-width:" + std::to_string(i) + "} .c{fill:#0000" +
                                 (i % 2 ? std::string("03") : std::string("04")) + "}")
                                    .c_str());
        if (!manager.AddKnownSheet(file)) manager.AddSheetText(file, linked);
        whole.AddStyleText(linked, 0);
        manager.AddStyleText(own, 0);
        whole.AddStyleText(own, 0);
    }
    // Two sheets a round would be 1,001.
    EXPECT_LE(manager.SheetCount(), std::size_t{64});
    std::vector<CSSAppliedDeclaration> got, expected;
    manager.CollectMatchingValues(rect, got);
    whole.CollectMatchingValues(rect, expected);
    std::string gotText, expectedText;
    for (const CSSAppliedDeclaration& d : got) gotText += std::string(d.value->Text()) + " ";
    for (const CSSAppliedDeclaration& d : expected) expectedText += std::string(d.value->Text()) + " ";
    EXPECT_EQ(gotText, expectedText);
    EXPECT_NE(gotText.find("499"), std::string::npos) << gotText;
}

TEST(CSSManager, AStyleElementWithoutChildrenAddsNothing) {
    RecordingManager manager;
    manager.CollectStyleElements();  // no style element yet
    Owned<AttrElement> style(E(kStyle));
    style->SetText(nullptr, "style");
    manager.SetContext(style.get(), nullptr);
    manager.CollectStyleElements();
    EXPECT_TRUE(manager.texts.empty());
}

TEST(CSSManager, ATerminalThatIsNoDocElementRaises) {
    RecordingManager manager;
    Owned<AttrElement> style(E(kStyle, {T(160, "a { fill: #f00 }")}));
    style->AppendChild(new Node);
    manager.SetContext(style.get(), nullptr);
    EXPECT_THROW(manager.CollectStyleElements(), markup::InvalidArgumentFault);
}

// What the parser's document handlers do after a parse: a "style" element
// gives the manager its context when it starts and has its text collected
// when it ends; a linked sheet (type 87) arrives as one text.
void FeedLikeDocumentHandlers(markup::DocTree& tree, markup::CSSBaseManager& manager,
                              const std::function<markup::String(Node*)>& linkedSheet,
                              std::uint32_t styleType = kStyle) {
    std::function<void(Node*)> walk = [&](Node* node) {
        const auto* element = dynamic_cast<const markup::DocElement*>(node);
        const std::uint32_t type = element ? element->TypeId() : 0;
        if (type == styleType) manager.SetContext(node, &tree);
        if (type == markup::kKindDeclaration) manager.AddStyleText(linkedSheet(node), 0);
        for (Node* child = node->FirstChild(); child; child = child->NextSibling()) walk(child);
        if (type == styleType) manager.CollectStyleElements();
    };
    walk(tree.Root());
}

// The value texts of the declarations that apply to the node, in their
// sorted order.
std::string AppliedValues(const CSSManager& manager, Node* node) {
    Vector<CSSSimpleSelectorDesc> descriptions;
    manager.BuildSelectorDescs(node, descriptions);
    Vector<CSSDeclaration> declarations;
    manager.StyleSheet().CollectDeclarations(descriptions, declarations);
    std::string applied;
    for (std::uint32_t i = 0; i < declarations.Count(); ++i) {
        applied += Str(declarations.At(i)->Value()->Attribute()->Text()) + " ";
    }
    return applied;
}

TEST_F(ManagerTest, StyleElementsAndLinkedSheetsArriveInDocumentOrder) {
    AttrElement* rect = WithAttribute(E(kRect), kClass, "b a");
    tree.AppendChild(E(kSvg, {E(kStyle, {T(160, "rect { fill: #000001 } .a { fill: #000002 }")}), rect,
                              E(kG, {E(kStyle, {T(160, ".b { fill: #000003 }")})}),
                              T(markup::kKindDeclaration, "xml-stylesheet href=\"linked.css\"")}));
    FeedLikeDocumentHandlers(tree, manager, [](Node*) { return markup::String(".a { stroke: #000004 }"); });
    EXPECT_EQ(RuleTexts(), "rect;.a;.b;.a;");

    // The type rule matches the rect too, below the class rules; both class
    // words match.
    EXPECT_EQ(AppliedValues(manager, rect), "#000001 #000002 #000003 #000004 ");
}

// A style element's sheet is its own text: an element inside it is no part
// of it, and a style element inside is a sheet of its own. The sheets come
// in the order their elements begin, each read once, whether the end of a
// style element holding another is told or only the innermost's; a deep
// nest reads each text once.
TEST(CSSManager, StyleElementsInsideEachOtherAreSheetsOfTheirOwn) {
    Owned<AttrElement> outer(E(kStyle, {T(160, "a{}"), E(kStyle, {T(160, "b{}"), E(kStyle, {T(160, "c{}")})}),
                                        E(200, {T(160, "d{}")}), T(160, "e{}"), E(kStyle, {T(160, "f{}")})}));
    for (const bool everyEnd : {true, false}) {
        RecordingManager manager;
        Node* context = nullptr;
        std::function<void(Node*)> walk = [&](Node* node) {
            const auto* element = dynamic_cast<const markup::DocElement*>(node);
            const bool style = element && element->TypeId() == kStyle;
            if (style) manager.SetContext(context = node, nullptr);
            for (Node* child = node->FirstChild(); child; child = child->NextSibling()) walk(child);
            if (style && (everyEnd || node == context)) {
                context = nullptr;
                manager.CollectStyleElements();
            }
        };
        walk(outer.get());
        EXPECT_EQ(manager.texts, (std::vector<std::string>{"a{}e{}@0", "b{}@0", "c{}@0", "f{}@0"})) << everyEnd;
    }

    RecordingManager deep;
    constexpr int kDepth = 20000;
    Owned<AttrElement> top(E(kStyle, {T(160, "x{fill:red}")}));
    Node* at = top.get();
    for (int i = 1; i < kDepth; ++i) {
        AttrElement* inner = E(kStyle, {T(160, "x{fill:red}")});
        at->AppendChild(inner);
        at = inner;
    }
    for (Node* node = top.get(); node; node = node->LastChild()) {
        if (node->FirstChild()) deep.SetContext(node, nullptr);
    }
    for (int i = 0; i < kDepth; ++i) deep.CollectStyleElements();
    EXPECT_EQ(deep.texts.size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(deep.StyleSheet().Rules().Count(), static_cast<std::uint32_t>(kDepth));
}

// Places a well-formed document's tokens under a document node as the tree
// builder does: each node below the innermost open element, an element open
// until its end tag.
Node* BuildTree(markup::Tokenizer& tokenizer, markup::DocTree& tree) {
    tree.AppendChild(E(markup::kKindDocument));
    std::vector<Node*> open{tree.Root()};
    for (markup::Token* token = tokenizer.NextToken(); token; token = tokenizer.NextToken()) {
        if (dynamic_cast<markup::InitialToken*>(token)) continue;
        if (token->IsEndTag()) {
            while (open.size() > 1) {
                const auto* element = dynamic_cast<const markup::DocElement*>(open.back());
                open.pop_back();
                if (element && element->TypeId() == token->typeId) break;
            }
            continue;
        }
        Node* node = token->TakeNode();
        if (!node) continue;
        tree.SetCurrent(open.back());
        tree.AppendChild(node);
        const std::uint32_t type = token->typeId;
        const bool leaf = type == markup::kKindDeclaration ||
                          (type >= markup::kKindPlaceholder && type <= markup::kKindDocument);
        if (!leaf) open.push_back(node);
    }
    return tree.Root();
}

// The value of a pseudo-attribute of an instruction, by its written name.
std::string PseudoAttribute(Node* node, const char* name, const markup::DictionaryBase* dictionary) {
    const auto* element = dynamic_cast<const AttrElement*>(node);
    if (!element) return {};
    for (std::uint32_t i = 0; i < element->Attributes().Count(); ++i) {
        const markup::Attribute& attribute = *element->AttributeAt(i);
        if (Str(attribute.GetName(dictionary)) == name) return Str(attribute.value);
    }
    return {};
}

// An SVG text parsed into a tree that reports to a recording manager.
struct ParsedSvg {
    explicit ParsedSvg(const char* text) : dictionary(markup_test::BuildOpenDictionary()), stream(text) {
        tree.SetDictionary(dictionary.get());
        markup::ErrorList errors;
        markup::Tokenizer tokenizer;
        tokenizer.SetErrors(&errors);
        tokenizer.Begin(&stream, nullptr, &tree, "doc.svg", 1);
        BuildTree(tokenizer, tree);
        tokenizer.Reset();
    }
    std::unique_ptr<markup::Dictionary> dictionary;
    markup_test::MemoryInStream stream;
    markup::XMLElementFactory factory;
    RecordingManager manager;
    markup::DocTree tree{&factory, &manager};
};

TEST(CSSManager, StyleElementsAndTheLinkedSheetOfAParsedSvgArriveInDocumentOrder) {
    ParsedSvg parsed(
        "<?xml-stylesheet href=\"linked.css\" type=\"text/css\"?>"
        "<svg><style>rect { fill: #000001 }\n.a { fill: #000002 }</style>"
        "<rect class=\"b a\"></rect>"
        "<g><style>.b { fill: #000003 }<!-- .a { fill: #000009 } -->.b { stroke: #000004 }</style></g></svg>");
    const auto& dictionary = parsed.dictionary;
    RecordingManager& manager = parsed.manager;
    markup::DocTree& tree = parsed.tree;

    std::uint32_t style = 0;
    ASSERT_EQ(dictionary->ElementIdByName("style", style), markup::kDict_Ok);
    std::vector<std::string> links;
    FeedLikeDocumentHandlers(
        tree, manager,
        [&](Node* node) {
            links.push_back(PseudoAttribute(node, "href", dictionary.get()));
            return markup::String(".a { stroke: #000005 }");
        },
        style);
    EXPECT_EQ(links, std::vector<std::string>{"linked.css"});
    // The sheet first, then each style element's text runs joined; the
    // comment between the last two runs is passed over.
    EXPECT_EQ(manager.texts, (std::vector<std::string>{".a { stroke: #000005 }@0",
                                                       "rect { fill: #000001 }\n.a { fill: #000002 }@0",
                                                       ".b { fill: #000003 }.b { stroke: #000004 }@0"}));

    // The rect as parsed: its name and class words through the learned
    // dictionary.
    Node* rect = tree.Root()->FirstChild()->NextSibling()->FirstChild()->NextSibling();
    EXPECT_EQ(AppliedValues(manager, rect), "#000001 #000005 #000002 #000003 #000004 ");
}

// The texts the style elements of a document give the sheet, in order.
std::vector<std::string> StyleElementTexts(const char* document) {
    ParsedSvg parsed(document);
    std::uint32_t style = 0;
    EXPECT_EQ(parsed.dictionary->ElementIdByName("style", style), markup::kDict_Ok);
    FeedLikeDocumentHandlers(
        parsed.tree, parsed.manager, [](Node*) { return markup::String(); }, style);
    return parsed.manager.texts;
}

// A style element's media attribute is a media query list: an element for
// other media gives the sheet nothing.
TEST(CSSManager, StyleElementsForOtherMediaAddNothing) {
    EXPECT_EQ(StyleElementTexts(
                  "<svg><style media=\"print\">a{}</style><style media=\"print, Screen\">b{}</style>"
                  "<style media=\"\">c{}</style><style media=\"screen and (min-width: 9px)\">d{}</style>"
                  "<style media=\"all\">e{}</style></svg>"),
              (std::vector<std::string>{"b{}@0", "c{}@0", "e{}@0"}));
}

// A style element in another style language than CSS gives the sheet
// nothing; its type is compared without case and parameters, and an empty
// one stands for CSS.
TEST(CSSManager, StyleElementsOfOtherLanguagesAddNothing) {
    EXPECT_EQ(
        StyleElementTexts("<svg><style type=\"text/foo\">a{}</style><style type=\"text/css\">b{}</style>"
                          "<style type=\" TEXT/CSS ; charset=utf-8\">c{}</style><style type=\"\">d{}</style>"
                          "<style type=\"text/cssx\">e{}</style></svg>"),
        (std::vector<std::string>{"b{}@0", "c{}@0", "d{}@0"}));
}

// What a test makes the document look through is paid to the matching
// budget too: the attributes of an element with many before the one asked
// for, the comments between an element and its previous element sibling,
// the bytes and words of a long class list. Each try of the sheet's one
// rule costs hundreds or thousands, not one.
TEST(CSSManager, MatchingPaysForWhatTheDocumentMakesItRead) {
    struct Case {
        const char* name;
        std::string document;
        const char* rule;
        double costOfATry;
    };
    std::string attributes, comments, classes;
    for (int i = 0; i < 400; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
    for (int i = 0; i < 3200; ++i) comments += "<!---->";
    for (int i = 0; i < 3200; ++i) classes += "x ";
    // Tested by name, each attribute of the group costs one.
    const Case cases[] = {Case{"attributes", "<svg><g" + attributes + "><rect/></g></svg>", "[nope] rect",
                               406},
                          // One a 4 nodes passed over.
                          Case{"comments", "<svg><g/>" + comments + "<rect/></svg>", "svg + rect", 802},
                          // The group's 3,201 words read once for the
                          // ancestors' index and filter: two a key, one a 16
                          // bytes and 4 words split, one a 64 bytes copied;
                          // and compared by the test, one a 16.
                          Case{"classes", "<svg><g class=\"" + classes + "y\"><rect/></g></svg>",
                               ".y .y rect", 7930}};
    constexpr int kTries = 10;
    for (const Case& c : cases) {
        ParsedSvg parsed(c.document.c_str());
        parsed.manager.AddStyleText(Text(std::string(c.rule) + "{fill:red}"), 0);
        Node* rect = parsed.tree.Root()->FirstChild();
        while (rect && rect->FirstChild()) rect = rect->LastChild();
        ASSERT_TRUE(rect);
        std::vector<CSSAppliedDeclaration> values;
        for (int k = 0; k < kTries; ++k) {
            parsed.manager.CollectMatchingValues(rect, values);
            EXPECT_TRUE(values.empty());
        }
        const double spent = static_cast<double>(parsed.manager.StyleSheet().MatchesSpent());
        EXPECT_GT(spent, kTries * c.costOfATry * 0.95) << c.name;
        EXPECT_LT(spent, kTries * c.costOfATry * 1.05) << c.name;
    }
}

TEST_F(ManagerTest, ADocumentWithoutStyleElementsLeavesTheSheetEmpty) {
    tree.AppendChild(E(kSvg, {E(kRect), E(kG)}));
    FeedLikeDocumentHandlers(tree, manager, [](Node*) { return markup::String(); });
    EXPECT_EQ(manager.StyleSheet().Rules().Count(), 0u);
    EXPECT_EQ(manager.StyleSheet().Tokens().Count(), 0u);
}

}  // namespace

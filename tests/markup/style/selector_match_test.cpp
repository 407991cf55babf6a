// Selectors against a small tree: which elements each selects, as CSS
// defines its simple selectors, combinators and pseudo-classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "markup/small_blocks.h"
#include "markup/style/css_selector_match.h"
#include "markup/style/css_style_sheet.h"
#include "style_fixtures.h"

namespace {

using namespace markup::style;

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    int parent = -1;
    int previous = -1;
};

// <svg id=s>
//   <g id=g class="labels">
//     <text id=t1 class="big"/> <rect id=r1 class="dot" lang="en-US" href="a.svg"/>
//     <rect id=r2 class="big dot" lang="en"/>
//   </g>
//   <g id=h><circle id=c/><text id=t2 class="Big"/></g>
// </svg>
class Tree : public SelectorElements {
  public:
    explicit Tree(bool keepCase = false) : keepCase_(keepCase) {
        Add("svg", {{"id", "s"}}, -1);
        Add("g", {{"id", "g"}, {"class", "labels"}}, 0);
        Add("text", {{"id", "t1"}, {"class", "big"}}, 1);
        Add("rect", {{"id", "r1"}, {"class", "dot"}, {"lang", "en-US"}, {"href", "a.svg"}}, 1);
        Add("rect", {{"id", "r2"}, {"class", " big\tdot "}, {"lang", "en"}}, 1);
        Add("g", {{"id", "h"}}, 0);
        Add("circle", {{"id", "c"}}, 5);
        Add("text", {{"id", "t2"}, {"class", "Big"}}, 5);
    }
    Handle Parent(Handle h) const override { return At(elements_[Index(h)].parent); }
    Handle PreviousSibling(Handle h) const override { return At(elements_[Index(h)].previous); }
    std::string_view Name(Handle h) const override { return elements_[Index(h)].name; }
    bool NamesKeepCase() const override { return keepCase_; }
    bool Attribute(Handle h, std::string_view name, std::string& value) const override {
        const auto& attributes = elements_[Index(h)].attributes;
        const auto hit = attributes.find(std::string(name));
        if (hit == attributes.end()) return false;
        value = hit->second;
        return true;
    }

    std::size_t Count() const { return elements_.size(); }
    Handle At(std::size_t i) const { return &elements_[i]; }

    std::string Selected(const char* text) const {
        ParsedSelector selector;
        if (!ParseSelector(text, selector)) return "invalid";
        std::string out;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            if (!MatchesSelector(selector, *this, &elements_[i])) continue;
            if (!out.empty()) out += ' ';
            out += elements_[i].attributes.at("id");
        }
        return out;
    }

  private:
    void Add(const char* name, std::map<std::string, std::string> attributes, int parent) {
        int previous = -1;
        for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i) {
            if (elements_[i].parent == parent) {
                previous = i;
                break;
            }
        }
        elements_.push_back({name, std::move(attributes), parent, previous});
    }
    Handle At(int i) const { return i < 0 ? nullptr : &elements_[static_cast<std::size_t>(i)]; }
    std::size_t Index(Handle h) const { return static_cast<const Element*>(h) - elements_.data(); }

    std::vector<Element> elements_;
    bool keepCase_;
};

struct Case {
    const char* selector;
    const char* selected;
};

class Selecting : public ::testing::TestWithParam<Case> {};

TEST_P(Selecting, TheElementsOfTheTree) {
    static const Tree tree;
    EXPECT_EQ(tree.Selected(GetParam().selector), GetParam().selected) << GetParam().selector;
}

const Case kCases[] = {
        // Simple selectors.
        Case{"rect", "r1 r2"}, Case{"RECT", "r1 r2"}, Case{"nosuchelement", ""}, Case{"*", "s g t1 r1 r2 h c t2"},
        Case{".big", "t1 r2"}, Case{".big.dot", "r2"}, Case{".dot.big", "r2"}, Case{".Big", "t2"},
        Case{"rect.big.dot#r2", "r2"}, Case{"#r1", "r1"}, Case{"#R1", ""}, Case{"text#r1", ""},
        Case{"*.labels", "g"},
        // Attributes.
        Case{"[lang]", "r1 r2"}, Case{"[lang=en]", "r2"}, Case{"[lang='en-US']", "r1"},
        Case{"[lang|=en]", "r1 r2"}, Case{"[class~=dot]", "r1 r2"}, Case{"[class~=do]", ""},
        Case{"[href^=a]", "r1"}, Case{"[href$=\".svg\"]", "r1"}, Case{"[href*=\".\"]", "r1"},
        Case{"[href^='']", ""},
        // Combinators.
        Case{"g rect", "r1 r2"}, Case{"svg rect", "r1 r2"}, Case{"svg > rect", ""}, Case{"g > rect", "r1 r2"},
        Case{"g.labels text", "t1"}, Case{"svg g text", "t1 t2"}, Case{"text + rect", "r1"},
        Case{"text ~ rect", "r1 r2"}, Case{"circle + text", "t2"}, Case{"rect + text", ""},
        Case{"g + g > :first-child", "c"}, Case{"svg>g+g text", "t2"}, Case{"svg g g", ""},
        Case{"* > *", "g t1 r1 r2 h c t2"},
        // Pseudo-classes: two evaluated, the rest never match.
        Case{":first-child", "s g t1 c"}, Case{"rect:first-child", ""}, Case{":root", "s"},
        Case{"svg:root > g", "g h"}, Case{"rect:hover", ""}, Case{"a:link", ""}, Case{"text::before", ""},
        Case{":not(rect)", ""}, Case{"text:first-line", ""},
        // Not selectors at all.
        Case{"", "invalid"}, Case{"rect..a", "invalid"}, Case{"g >", "invalid"}, Case{"> g", "invalid"},
        Case{"[lang", "invalid"}, Case{"[lang=]", "invalid"}, Case{"#", "invalid"}, Case{"rect&", "invalid"},
        // A backslash at the end or before a line break escapes nothing.
        Case{"\\", "invalid"}, Case{".\\", "invalid"}, Case{"#r1\\", "invalid"}, Case{".big\\\n", "invalid"},
        // Pseudo-classes and pseudo-elements of no level of CSS, or written
        // with arguments they take none of (or without those they need).
        Case{"rect::nosuch", "invalid"}, Case{"rect:nosuch", "invalid"}, Case{"rect::hover", "invalid"},
        Case{"rect:hover()", "invalid"}, Case{"rect:lang", "invalid"}, Case{"rect:before(1)", "invalid"},
        Case{"rect:lang(en)", ""}, Case{"rect:nth-child(2n+1)", ""}, Case{"rect::after", ""},
        // Selectors the sheet files under a key an ancestor needs.
        Case{"#g rect", "r1 r2"}, Case{"#s > #g > .dot", "r1 r2"}, Case{".labels :first-child", "t1"},
        Case{"svg .labels > rect.big", "r2"}, Case{"#h text", "t2"}, Case{"g.labels + g text", "t2"},
        Case{"#g + g > *", "c t2"}, Case{"#h ~ g circle", ""}, Case{".labels.dot rect", ""}};

INSTANTIATE_TEST_SUITE_P(Table, Selecting, ::testing::ValuesIn(kCases));

// A sheet of every valid selector above, asked element by element through
// its index (keys, ancestor keys, filters), selects what the matcher
// selects, each rule once.
TEST(Selecting, TheSheetsIndexAgreesWithTheMatcher) {
    const Tree tree;
    CSSStyleSheet sheet(style_test::Css());
    std::string css;
    for (const Case& c : kCases) {
        if (std::string(c.selected) != "invalid") css += std::string(c.selector) + " { fill: red }\n";
    }
    sheet.AddText(style_test::Text(css), 0);
    for (std::size_t e = 0; e < tree.Count(); ++e) {
        std::string expected, collected;
        for (std::uint32_t r = 0; r < sheet.Rules().Count(); ++r) {
            const CSSCompoundSelector& rule = *sheet.Rules().At(r);
            for (std::uint32_t g = 0; g < rule.SelectorCount(); ++g) {
                if (MatchesSelector(*rule.SelectorAt(g)->Parsed(), tree, tree.At(e))) {
                    expected += style_test::Str(rule.SelectorAt(g)->Text()) + "; ";
                }
            }
        }
        markup::Vector<CSSDeclaration> out;
        sheet.CollectMatching(tree, tree.At(e), out);
        // Back into sheet order: the cascade's order puts specificity first.
        std::vector<std::pair<const CSSCompoundSelector*, std::uint32_t>> found;
        for (std::uint32_t i = 0; i < out.Count(); ++i) {
            const CSSContextualSelector* selector = out.At(i)->Selector();
            std::uint32_t r = 0;
            while (sheet.Rules().At(r) != selector->Rule()) ++r;
            std::uint32_t g = 0;
            while (selector->Rule()->SelectorAt(g)->Parsed() != selector->Parsed()) ++g;
            found.emplace_back(selector->Rule(), r * 1000 + g);
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        for (const auto& [rule, at] : found) collected += style_test::Str(rule->SelectorAt(at % 1000)->Text()) + "; ";
        EXPECT_EQ(collected, expected) << "element " << e;
    }
}

// In a document whose names keep their case (XML's), a type selector
// matches only the name as written, through the sheet's index too.
TEST(Selecting, TypesWithTheirCaseWhereTheDocumentKeepsIt) {
    const Tree tree(true);
    EXPECT_EQ(tree.Selected("rect"), "r1 r2");
    EXPECT_EQ(tree.Selected("RECT"), "");
    EXPECT_EQ(tree.Selected("g > Rect"), "");
    EXPECT_EQ(tree.Selected("svg G text"), "");
    CSSStyleSheet sheet(style_test::Css());
    sheet.AddText(style_test::Text("RECT { fill: red } Rect.dot { fill: red } rect { fill: blue }"), 0);
    markup::Vector<CSSDeclaration> out;
    sheet.CollectMatching(tree, tree.At(std::size_t{3}), out);
    ASSERT_EQ(out.Count(), 1u);
    EXPECT_EQ(style_test::Str(out.At(0)->Selector()->Rule()->SelectorAt(0)->Text()), "rect");
}

// The values the cascade applies are those of CollectMatching's
// declarations, in their order, the values of one declaration under one
// mark: a rule two of whose selectors match gives its declarations twice,
// under the same marks, as its objects give the same properties twice.
// Collecting them makes none of the rules' objects.
TEST(Selecting, TheCascadesValuesAreTheDeclarationsValues) {
    const Tree tree;
    CSSStyleSheet sheet(style_test::Css());
    sheet.AddText(
        style_test::Text("rect { fill: red; stroke-dasharray: 1 2 3 }\n"
                         ".big, .dot { stroke-dasharray: 4 5 !important; stroke: none }\n"
                         "#r1 { font-family: 'A b', serif; fill: url(#p) } g > * { opacity: inherit }"),
        0);
    const std::size_t blocks = markup::SmallBlocksInUse();
    std::vector<std::vector<CSSAppliedDeclaration>> values(tree.Count());
    for (std::size_t e = 0; e < tree.Count(); ++e) sheet.CollectMatchingValues(tree, tree.At(e), values[e]);
    EXPECT_EQ(markup::SmallBlocksInUse(), blocks);
    EXPECT_EQ(values[4].size(), 1u + 3 + 2 * 3 + 1);  // r2: both selectors of ".big, .dot"
    for (std::size_t e = 0; e < tree.Count(); ++e) {
        markup::Vector<CSSDeclaration> out;
        sheet.CollectMatching(tree, tree.At(e), out);
        ASSERT_EQ(values[e].size(), out.Count()) << "element " << e;
        for (std::uint32_t i = 0; i < out.Count(); ++i) {
            const CSSValue& expected = *out.At(i)->Value();
            const CSSAppliedValue& value = *values[e][i].value;
            EXPECT_EQ(value.propertyId, expected.Attribute()->PropertyId());
            EXPECT_EQ(value.Text(), style_test::Str(expected.Attribute()->Text()));
            EXPECT_EQ(value.Important(), expected.Important());
            if (i == 0) continue;
            EXPECT_EQ(values[e][i].declaration == values[e][i - 1].declaration,
                      out.At(i)->Property() == out.At(i - 1)->Property())
                << "element " << e << ", value " << i;
        }
    }
}

// Matching spends a budget: each selector tried against an element costs
// one and each value of a matching one kMatchesPerValue more. An element's
// own grant pays first (kMatchesPerElement, and kMatchesPerCandidate for
// each selector the index offers it, at most kMostMatchesPerElement), so
// that an element whose matching stays within it is styled however many
// came before and however short the sheet; what one does past it is drawn
// from the sheet's allowance. Once that cannot pay, nothing matches any
// more, whatever is granted later, and the sheet tells.
TEST(Selecting, EachElementIsGrantedItsCandidatesAndThenTheAllowancePays) {
    const Tree tree;
    // A rect is offered one rule of two values; a circle a hundred of eight
    // values, which cost more than the hundred candidates grant.
    std::string text = "rect { fill: red; stroke: blue }";
    constexpr std::uint64_t kRules = 100, kValues = 8;
    for (std::uint64_t i = 0; i < kRules; ++i) {
        text += " circle { fill: red; stroke: blue; stroke-width: 2; opacity: .5; fill-opacity: .5;"
                " stroke-opacity: .5; stroke-linecap: round; stroke-linejoin: bevel }";
    }
    constexpr std::uint64_t aCircle = kRules * (1 + kValues * CSSStyleSheet::kMatchesPerValue);
    constexpr std::uint64_t circleGrant =
        CSSStyleSheet::kMatchesPerElement + kRules * CSSStyleSheet::kMatchesPerCandidate;
    static_assert(circleGrant < aCircle && circleGrant < CSSStyleSheet::kMostMatchesPerElement);
    constexpr std::uint64_t drawn = aCircle - circleGrant;
    // The allowance pays for three circles and half of a fourth.
    CSSStyleSheet sheet(style_test::Css(), 3 * drawn + drawn / 2);
    sheet.AddText(style_test::Text(text), 0);
    const auto rect = tree.At(std::size_t{3}), circle = tree.At(std::size_t{6});
    std::vector<CSSAppliedDeclaration> values;
    for (int k = 0; k < 10000; ++k) {
        sheet.CollectMatchingValues(tree, rect, values);
        ASSERT_EQ(values.size(), 2u) << k;
    }
    for (int k = 0; k < 3; ++k) {
        sheet.CollectMatchingValues(tree, circle, values);
        ASSERT_EQ(values.size(), kRules * kValues) << k;
    }
    EXPECT_FALSE(sheet.MatchesCut());
    EXPECT_EQ(sheet.MatchesSpent(), 10000 * (1 + 2 * CSSStyleSheet::kMatchesPerValue) + 3 * aCircle);
    // The fourth keeps the matches its grant and the rest paid for.
    sheet.CollectMatchingValues(tree, circle, values);
    constexpr std::uint64_t aMatch = 1 + kValues * CSSStyleSheet::kMatchesPerValue;
    EXPECT_EQ(values.size(), (circleGrant + drawn / 2) / aMatch * kValues);
    EXPECT_TRUE(sheet.MatchesCut());
    sheet.AllowMatches(1000000);
    sheet.CollectMatchingValues(tree, rect, values);
    EXPECT_TRUE(values.empty());
    markup::Vector<CSSDeclaration> out;
    sheet.CollectMatching(tree, rect, out);
    EXPECT_EQ(out.Count(), 0u);
}

// A selector tried against an element pays for every compound it tests,
// on the element and on its ancestors, and for every step up, so that the
// budget bounds the time matching takes: "[a] g g rect" tried on a rect
// under ten groups tests eleven compounds (rect, two g, [a] on each of the
// eight groups above) and steps up eleven times (the last finds no parent).
// Before that the sheet reads the groups for the filter of what the
// ancestors have (the rule needs a g among them): eight for each, one for
// the root's missing parent and two for each of their ten keys.
TEST(Selecting, MatchingPaysForEachCompoundTested) {
    class Nest : public SelectorElements {
      public:
        // 1 to 10: g, each inside the one before; 11: rect.
        Handle Parent(Handle h) const override {
            const auto depth = reinterpret_cast<std::uintptr_t>(h);
            return depth > 1 ? reinterpret_cast<Handle>(depth - 1) : nullptr;
        }
        Handle PreviousSibling(Handle) const override { return nullptr; }
        std::string_view Name(Handle h) const override {
            return reinterpret_cast<std::uintptr_t>(h) == 11 ? "rect" : "g";
        }
        bool Attribute(Handle, std::string_view, std::string&) const override { return false; }
    } nest;
    const auto rect = reinterpret_cast<SelectorElements::Handle>(std::uintptr_t{11});
    const std::string text = "[a] g g rect { fill: red }";
    CSSStyleSheet sheet(style_test::Css(), 0);
    sheet.AddText(style_test::Text(text), 0);
    constexpr std::uint64_t kTry = 22 + 10 * 8 + 1 + 10 * 2;
    std::vector<CSSAppliedDeclaration> values;
    for (std::uint64_t k = 0; k < 10; ++k) {
        sheet.CollectMatchingValues(nest, rect, values);
        EXPECT_TRUE(values.empty());
    }
    EXPECT_EQ(sheet.MatchesSpent(), 10 * kTry);
}

// Ancestors that share a class or an id find the rule filed under it once.
TEST(Selecting, NestedAncestorsWithOneKeyGiveTheRuleOnce) {
    class Nest : public SelectorElements {
      public:
        // 1 to 3: g class="a" id="n", each inside the one before; 4: rect.
        Handle Parent(Handle h) const override {
            const auto depth = reinterpret_cast<std::uintptr_t>(h);
            return depth > 1 ? reinterpret_cast<Handle>(depth - 1) : nullptr;
        }
        Handle PreviousSibling(Handle) const override { return nullptr; }
        std::string_view Name(Handle h) const override { return reinterpret_cast<std::uintptr_t>(h) == 4 ? "rect" : "g"; }
        bool Attribute(Handle h, std::string_view name, std::string& value) const override {
            if (reinterpret_cast<std::uintptr_t>(h) == 4) return false;
            value = name == "class" ? "a" : "n";
            return name == "class" || name == "id";
        }
    } nest;
    CSSStyleSheet sheet(style_test::Css());
    sheet.AddText(style_test::Text(".a rect { fill: red } #n rect { stroke: blue } .a .a .a rect { opacity: 0.5 }"), 0);
    markup::Vector<CSSDeclaration> out;
    sheet.CollectMatching(nest, reinterpret_cast<SelectorElements::Handle>(std::uintptr_t{4}), out);
    std::string texts;
    for (std::uint32_t i = 0; i < out.Count(); ++i) texts += style_test::Str(out.At(i)->Selector()->Text()) + "; ";
    EXPECT_EQ(texts, ".a rect; .a .a .a rect; #n rect; ");
}

// A long descendant chain that fails everywhere gives up after one pass
// over the ancestors instead of trying each combination of them.
TEST(Selecting, ADescendantChainThatCannotMatchEndsQuickly) {
    class Chain : public SelectorElements {
      public:
        Handle Parent(Handle h) const override {
            const auto depth = reinterpret_cast<std::uintptr_t>(h);
            return depth > 1 ? reinterpret_cast<Handle>(depth - 1) : nullptr;
        }
        Handle PreviousSibling(Handle) const override { return nullptr; }
        std::string_view Name(Handle) const override { return "g"; }
        bool Attribute(Handle, std::string_view, std::string&) const override { return false; }
    } chain;
    std::string text = "x";
    for (int i = 0; i < 40; ++i) text += " g";
    ParsedSelector selector;
    ASSERT_TRUE(ParseSelector(text, selector));
    const auto bottom = reinterpret_cast<SelectorElements::Handle>(std::uintptr_t{2000});
    EXPECT_FALSE(MatchesSelector(selector, chain, bottom));
    // One compound tested on each element of the chain (the 40 "g" down
    // from the bottom, "x" on each one above them) and one step up from
    // each.
    MatchWork work;
    EXPECT_FALSE(MatchesSelector(selector, chain, bottom, work));
    EXPECT_EQ(UINT64_MAX - work.left, 4000u);
    EXPECT_FALSE(work.exhausted);
}

// The work of a match counts each compound tested against an element (a
// compound of several conditions one for each condition it tests) and each
// step to a parent or an earlier sibling.
TEST(Selecting, MatchingCountsEachCompoundTested) {
    struct Work {
        const char* selector;
        std::size_t element;
        bool matches;
        std::uint64_t work;
    };
    const Tree tree;
    // Elements: 0 svg, 1 g, 2 t1, 3 r1, 4 r2, 5 h, 6 c, 7 t2.
    for (const Work& w : {Work{"rect", 3, true, 1}, Work{"circle", 3, false, 1}, Work{"*", 3, true, 1},
                          Work{"rect.big.dot", 4, true, 3}, Work{"rect.big.dot", 3, false, 2},
                          Work{"svg g rect", 3, true, 5}, Work{"svg g g rect", 3, false, 6},
                          Work{"text ~ rect", 4, true, 5}, Work{"circle ~ rect", 4, false, 6},
                          Work{"g > text", 7, true, 3}, Work{"svg > * > text", 7, true, 5}}) {
        ParsedSelector selector;
        ASSERT_TRUE(ParseSelector(w.selector, selector)) << w.selector;
        MatchWork work;
        EXPECT_EQ(MatchesSelector(selector, tree, tree.At(w.element), work), w.matches) << w.selector;
        EXPECT_EQ(UINT64_MAX - work.left, w.work) << w.selector;
    }
}

// A class test pays for the words it compares, a unit for every 16 of a
// list its element's chain split once (and the split a unit for every 16
// bytes and 4 words), a unit for every 4 words and 16 bytes of a sibling's
// list, which is read again for each test.
TEST(Selecting, AClassTestPaysForTheWordsItCompares) {
    class Row : public SelectorElements {
      public:
        // 1: g with the classes c0 to c63; 2: rect, its next sibling.
        Handle Parent(Handle) const override { return nullptr; }
        Handle PreviousSibling(Handle h) const override {
            const bool second = reinterpret_cast<std::uintptr_t>(h) == 2;
            return second ? reinterpret_cast<Handle>(std::uintptr_t{1}) : nullptr;
        }
        std::string_view Name(Handle h) const override {
            return reinterpret_cast<std::uintptr_t>(h) == 2 ? "rect" : "g";
        }
        bool Attribute(Handle h, std::string_view name, std::string& value) const override {
            if (reinterpret_cast<std::uintptr_t>(h) != 1 || name != "class") return false;
            value.clear();
            for (int i = 0; i < 64; ++i) value += (i ? " c" : "c") + std::to_string(i);
            return true;
        }
    } row;
    // The list: 64 words in 245 bytes.
    struct Work {
        const char* selector;
        std::uintptr_t element;
        std::uint64_t work;
    };
    for (const Work& w : {Work{".c0", 1, 1 + 15 + 16}, Work{".c63", 1, 1 + 15 + 16 + 4},
                          Work{".c0 + rect", 2, 3}, Work{".c63 + rect", 2, 3 + 15 + 16}}) {
        ParsedSelector selector;
        ASSERT_TRUE(ParseSelector(w.selector, selector)) << w.selector;
        MatchWork work;
        const auto element = reinterpret_cast<SelectorElements::Handle>(w.element);
        EXPECT_TRUE(MatchesSelector(selector, row, element, work)) << w.selector;
        EXPECT_EQ(UINT64_MAX - work.left, w.work) << w.selector;
    }
}

// Each try of an earlier sibling may try every sibling before it again:
// "circle ~ rect ~ ... ~ rect" among 200 rects tests more combinations than
// any time allows. The work given bounds it: the match stops unmatched
// once it is spent, and says so.
TEST(Selecting, AMatchStopsWhereItsWorkIsSpent) {
    class Row : public SelectorElements {
      public:
        // 1 to 200: rects, each the next sibling of the one before.
        Handle Parent(Handle) const override { return nullptr; }
        Handle PreviousSibling(Handle h) const override {
            const auto at = reinterpret_cast<std::uintptr_t>(h);
            return at > 1 ? reinterpret_cast<Handle>(at - 1) : nullptr;
        }
        std::string_view Name(Handle) const override { return "rect"; }
        bool Attribute(Handle, std::string_view, std::string&) const override { return false; }
    } row;
    std::string text = "circle";
    for (int i = 0; i < 12; ++i) text += " ~ rect";
    ParsedSelector selector;
    ASSERT_TRUE(ParseSelector(text, selector));
    const auto at = [](std::uintptr_t i) { return reinterpret_cast<SelectorElements::Handle>(i); };
    MatchWork work;
    work.left = 100000;
    EXPECT_FALSE(MatchesSelector(selector, row, at(200), work));
    EXPECT_TRUE(work.exhausted);
    EXPECT_EQ(work.left, 0u);
    // Given enough, the same selector is decided on a short row.
    MatchWork enough;
    enough.left = 100000;
    EXPECT_FALSE(MatchesSelector(selector, row, at(14), enough));
    EXPECT_FALSE(enough.exhausted);
}

TEST(Selecting, GroupsSplitAtTopLevelCommasOnly) {
    std::vector<ParsedSelector> group;
    ASSERT_TRUE(ParseSelectorGroup("a, [title='x, y'] ,b:not(c, d)", group));
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[1].text, "[title=\"x, y\"]");
    EXPECT_FALSE(ParseSelectorGroup("a, , b", group));
    EXPECT_TRUE(group.empty());
    EXPECT_FALSE(ParseSelectorGroup("a, b..c", group));
}

TEST(Selecting, TheIndexKeyIsTheLastStepsIdThenClassThenType) {
    struct Key {
        const char* selector;
        SelectorKeyKind kind;
        const char* key;
    };
    for (const Key& k : {Key{"g rect.a#b", SelectorKeyKind::kId, "b"}, Key{"#x Rect.a", SelectorKeyKind::kClass, "a"},
                         Key{".x > RECT", SelectorKeyKind::kType, "rect"},
                         Key{"rect [a]", SelectorKeyKind::kUniversal, ""},
                         Key{"[class~=b]", SelectorKeyKind::kClass, "b"}, Key{"[id=r]", SelectorKeyKind::kId, "r"},
                         Key{"[class~='a b']", SelectorKeyKind::kUniversal, ""}}) {
        ParsedSelector selector;
        ASSERT_TRUE(ParseSelector(k.selector, selector));
        EXPECT_EQ(selector.keyKind, k.kind) << k.selector;
        EXPECT_EQ(selector.key, k.key) << k.selector;
    }
}

// Names beyond ASCII are the UTF-8 characters they are, escapes too; a
// byte that begins no character is one of ISO-8859-1 from 0xA0 (0xC2
// aside) and no name character below it, nor are U+0080 to U+009F. One
// line break after an escape's digits goes (CR LF as one), and a string's
// backslash before one continues the line.
TEST(Selecting, NamesBeyondAsciiAreTheirCharacters) {
    struct Name {
        const char* selector;
        const char* key;  // nullptr: no selector
    };
    for (const Name& n : {Name{".\xD0\x94", "\xD0\x94"},
                          Name{"#\xC4\x80", "\xC4\x80"},
                          Name{".\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
                          Name{"rect.\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC_1",
                               "\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xBC_1"},
                          Name{".\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                          Name{".caf\xE9", "caf\xE9"},
                          Name{".\\414", "\xD0\x94"},
                          Name{".\\65e5\\672c\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
                          Name{".\\65e5 \\672c", "\xE6\x97\xA5\xE6\x9C\xAC"},
                          Name{"#\\1F600", "\xF0\x9F\x98\x80"},
                          Name{".\\E9", "\xC3\xA9"},
                          Name{".\\\xD0\x94", "\xD0\x94"},
                          Name{".\\\xC2\x85", "\xC2\x85"},
                          Name{".\\0", "\xEF\xBF\xBD"},
                          Name{".\\D800", "\xEF\xBF\xBD"},
                          Name{".\\110000", "\xEF\xBF\xBD"},
                          Name{"#\\41\r\nB", "AB"},
                          Name{"[id='\\41\r\nB']", "AB"},
                          Name{"[id='a\\\r\nb\\\rc\\\fd']", "abcd"},
                          Name{".a\x94", nullptr},
                          Name{".a\xC2\x85", nullptr},
                          Name{".\xE6\x97", nullptr},
                          Name{".\x94", nullptr},
                          Name{".\xC2", nullptr}}) {
        ParsedSelector selector;
        if (n.key == nullptr) {
            EXPECT_FALSE(ParseSelector(n.selector, selector)) << n.selector;
            continue;
        }
        ASSERT_TRUE(ParseSelector(n.selector, selector)) << n.selector;
        EXPECT_EQ(selector.key, n.key) << n.selector;
    }
}

}  // namespace

// The scale benchmark's documents. Each grows in one dimension only, so that
// the time and memory per tenfold show how that dimension costs.
#include "scale_inputs.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "flat_picture.h"
#include "ordinary_styles.h"

namespace bench {
namespace {

const char kHead[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "width=\"1000\" height=\"1000\">\n";

std::string N(long long i) {
    return std::to_string(i);
}

// Elements with attribute names of their own, as drawing programs write
// their namespaced extras.
std::string DistinctAttributes(long long n) {
    std::string s = kHead;
    for (long long i = 0; i < n; ++i) s += "<g a" + N(i) + "=\"1\"/>\n";
    return s + "</svg>\n";
}

std::string OneElementAttributes(long long n) {
    std::string s = std::string(kHead) + "<g";
    for (long long i = 0; i < n; ++i) s += " a" + N(i) + "=\"1\"";
    return s + "/>\n</svg>\n";
}

// A plain drawing of n shapes of four kinds.
std::string Elements(long long n) {
    std::string s = kHead;
    for (long long i = 0; i < n; ++i) {
        const std::string x = N(i % 990), y = N((i / 990) % 990);
        switch (i % 4) {
            case 0:
                s += "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"10\" height=\"10\" fill=\"#3366cc\"/>\n";
                break;
            case 1:
                s += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"5\" style=\"fill:#c63;stroke:black\"/>\n";
                break;
            case 2:
                s += "<path d=\"M" + x + " " + y + " l10 0 l0 10 z\" fill=\"red\"/>\n";
                break;
            default:
                s += "<g transform=\"translate(1 1)\"><line x2=\"" + x + "\" y2=\"" + y + "\" stroke=\"blue\"/></g>\n";
        }
    }
    return s + "</svg>\n";
}

std::string StyleBlanks(long long n) {
    return std::string(kHead) + "<style>" + std::string(static_cast<size_t>(n), ' ') +
           "rect{fill:red}</style><rect width=\"5\" height=\"5\"/></svg>\n";
}

std::string LongClassName(long long n) {
    const std::string name(static_cast<size_t>(n), 'c');
    return std::string(kHead) + "<style>." + name + "{fill:red}</style><rect class=\"" + name +
           "\" width=\"5\" height=\"5\"/></svg>\n";
}

// A sheet cut into n pieces by comments, each its own text node.
std::string StyleCutByComments(long long n) {
    std::string s = std::string(kHead) + "<style>";
    for (long long i = 0; i < n; ++i) s += "rect<!---->";
    return s + "{fill:red}</style><rect width=\"5\" height=\"5\"/></svg>\n";
}

std::string UnclosedUrls(long long n) {
    std::string s = std::string(kHead) + "<style>";
    for (long long i = 0; i < n; ++i) s += "a{fill:url(#g\n";
    return s + "</style><rect width=\"5\" height=\"5\"/></svg>\n";
}

std::string Declarations(long long n) {
    std::string s = std::string(kHead) + "<rect width=\"5\" height=\"5\" style=\"";
    for (long long i = 0; i < n; ++i) s += "fill:#" + std::string(i % 2 ? "f00" : "0f0") + ";";
    return s + "\"/></svg>\n";
}

std::string Selectors(long long n) {
    std::string s = std::string(kHead) + "<style>";
    for (long long i = 0; i < n; ++i) s += (i ? ",.c" : ".c") + N(i);
    return s + "{fill:red}</style><rect class=\"c1\" width=\"5\" height=\"5\"/></svg>\n";
}

std::string DashValues(long long n) {
    std::string s = std::string(kHead) + "<line x2=\"900\" stroke=\"black\" stroke-dasharray=\"";
    for (long long i = 0; i < n; ++i) s += (i ? ",1" : "1");
    return s + "\"/></svg>\n";
}

// n lines 190 wide, each dashed finer than half its width: every one's
// dashes would be traced into a region of their own.
std::string FineDashes(long long n, const char* dash) {
    std::string s = kHead;
    for (long long i = 0; i < n; ++i) {
        const std::string x = N(i / 1000 % 5 * 200), y = N(i % 1000);
        s += "<line x1=\"" + x + "\" y1=\"" + y + "\" x2=\"" + N(i / 1000 % 5 * 200 + 190) + "\" y2=\"" + y +
             "\" stroke=\"black\" stroke-dasharray=\"" + dash + " " + dash + "\"/>\n";
    }
    return s + "</svg>\n";
}

std::string FinestDashes(long long n) {
    return FineDashes(n, "0.0001");
}

std::string FineDashes(long long n) {
    return FineDashes(n, "0.02");
}

// n lines of 200 to 1,600 px in every direction, dashed `dash` as charts
// dash them, `width` wide: the dashes are a pixel or more apart, and each
// line's are traced and drawn, so that the description grows with n (some
// 30 KB a line dashed 2 2 on a width of 4).
std::string OrdinaryDashedLines(long long n, const char* dash, const char* width) {
    std::string s =
        std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\">\n") +
        "<g fill=\"none\" stroke=\"black\" stroke-width=\"" + width + "\" stroke-dasharray=\"" + dash +
        "\">\n";
    for (long long i = 0; i < n; ++i) {
        const double length = 200 + static_cast<double>(i * 389 % 1401);
        const double angle = static_cast<double>(i) * 2.399963;  // the golden angle: every direction
        const long long x = i * 7919 % 2000, y = i * 104729 % 2000;
        s += "<line x1=\"" + N(x) + "\" y1=\"" + N(y) + "\" x2=\"" +
             N(x + std::llround(length * std::cos(angle))) + "\" y2=\"" +
             N(y + std::llround(length * std::sin(angle))) + "\"/>\n";
    }
    return s + "</g>\n</svg>\n";
}

std::string OrdinaryDashedLines(long long n) {
    return OrdinaryDashedLines(n, "2 2", "4");
}

std::string OrdinaryDotsAPixelApart(long long n) {
    return OrdinaryDashedLines(n, "0.5 0.5", "1");
}

// 20,000 lines of dashes 0.1 long (a tone, not dashes one can see), after
// n empty groups: what is traced of the dashes does not grow with n.
std::string FineDashesAfterGroups(long long) {
    return FineDashes(20000, "0.1");
}

std::string EmptyGroupsBeforeFineDashes(long long n) {
    std::string s = FineDashesAfterGroups(n);
    std::string groups;
    for (long long i = 0; i < n; ++i) groups += "<g/>";
    return s.insert(sizeof kHead - 1, groups + "\n");
}

std::string GradientReferences(long long n) {
    std::string s = std::string(kHead) +
                    "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/>"
                    "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient>\n";
    for (long long i = 0; i < n; ++i) {
        s += "<rect x=\"" + N(i % 990) + "\" width=\"5\" height=\"5\" style=\"fill:url(#g)\"/>\n";
    }
    return s + "</svg>\n";
}

// A pattern of n tiles over one rectangle.
std::string PatternTiles(long long n) {
    long long side = 1;
    while (side * side < n) ++side;
    const std::string tile = std::to_string(1000.0 / static_cast<double>(side));
    return std::string(kHead) + "<pattern id=\"p\" width=\"" + tile + "\" height=\"" + tile +
           "\" patternUnits=\"userSpaceOnUse\"><rect width=\"" + tile + "\" height=\"" + tile +
           "\" fill=\"red\"/></pattern><rect width=\"1000\" height=\"1000\" fill=\"url(#p)\"/></svg>\n";
}

// Definitions of `rect` (with its attributes) as level l0 and levels of
// `copies` `use` copies of the level below, and a `use` of the top one: at
// least n rectangles drawn.
std::string UseLevels(const std::string& rect, int copies, long long n) {
    std::string s = "<defs><rect id=\"l0\" " + rect + "/>\n";
    int levels = 0;
    for (long long k = 1; k < n; k *= copies) ++levels;
    for (int level = 1; level <= levels; ++level) {
        s += "<g id=\"l" + N(level) + "\">";
        for (int i = 0; i < copies; ++i) s += "<use xlink:href=\"#l" + N(level - 1) + "\" x=\"" + N(i) + "\"/>";
        s += "</g>\n";
    }
    return s + "</defs><use xlink:href=\"#l" + N(levels) + "\"/>";
}

// Levels of ten `use` copies of the level below: n rectangles drawn.
std::string NestedUses(long long n) {
    return std::string(kHead) + UseLevels("width=\"1\" height=\"1\"", 10, n) + "</svg>\n";
}

// n references to one internal-subset entity of 100 bytes.
std::string EntityUses(long long n) {
    std::string s = "<!DOCTYPE svg [<!ENTITY e \"" + std::string(100, 'e') + "\">]>\n" + kHead + "<text>";
    for (long long i = 0; i < n; ++i) s += "&e;";
    return s + "</text></svg>\n";
}

// A run of n "&" (or "&#") in one attribute value: each begins no
// reference, which the reader tells without a search to the end of the
// value.
std::string AmpersandsInValue(const std::string& unit, long long n) {
    std::string run;
    run.reserve(static_cast<size_t>(n));
    while (static_cast<long long>(run.size()) < n) run += unit;
    return std::string(kHead) + "<rect width=\"5\" height=\"5\" class=\"" + run + "\"/></svg>\n";
}
std::string AmpersandsInValue(long long n) {
    return AmpersandsInValue("&", n);
}
std::string CharacterReferenceStartsInValue(long long n) {
    return AmpersandsInValue("&#", n);
}

// The same run as the text of an internal entity, used twice in a value.
std::string AmpersandsInEntity(long long n) {
    return "<!DOCTYPE svg [<!ENTITY e \"" + std::string(static_cast<size_t>(n), '&') + "\">]>\n" + kHead +
           "<rect width=\"5\" height=\"5\" class=\"&e;&e;\"/></svg>\n";
}

// Style elements nested n deep around one rule, written plain, with a prefix
// bound to SVG's namespace or with one of another namespace.
std::string NestedStyles(const std::string& prefix, const std::string& declaration, long long n) {
    std::string open = "<" + prefix + "style>", close = "</" + prefix + "style>";
    std::string s =
        "<svg xmlns=\"http://www.w3.org/2000/svg\"" + declaration + " width=\"100\" height=\"100\">\n";
    s.reserve(static_cast<size_t>(n) * (open.size() + close.size()) + 200);
    for (long long i = 0; i < n; ++i) s += open;
    s += "rect{fill:red}";
    for (long long i = 0; i < n; ++i) s += close;
    return s + "\n<rect width=\"5\" height=\"5\"/></svg>\n";
}
std::string NestedStyles(long long n) {
    return NestedStyles("", "", n);
}
std::string NestedSvgPrefixedStyles(long long n) {
    return NestedStyles("s:", " xmlns:s=\"http://www.w3.org/2000/svg\"", n);
}
std::string NestedOtherNamespaceStyles(long long n) {
    return NestedStyles("o:", " xmlns:o=\"urn:other\"", n);
}

// Style elements nested n deep around a sheet cut into n pieces by comments:
// the innermost one's text is walked and collected once.
std::string NestedStylesAroundPieces(long long n) {
    std::string s = std::string(kHead);
    for (long long i = 0; i < n; ++i) s += "<style>";
    s += "rect{fill:red}";
    for (long long i = 0; i < n; ++i) s += "<!---->x";
    for (long long i = 0; i < n; ++i) s += "</style>";
    return s + "<rect width=\"5\" height=\"5\"/></svg>\n";
}

// n groups, each declaring a prefix of its own, and n style elements
// prefixed to SVG's namespace, declared at the root, at the bottom.
std::string PrefixedStylesBelowDeclarations(long long n) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:s=\"http://www.w3.org/2000/svg\" "
                    "width=\"100\" height=\"100\">\n";
    for (long long i = 0; i < n; ++i) s += "<g xmlns:p" + N(i) + "=\"urn:x" + N(i) + "\">";
    for (long long i = 0; i < n; ++i) s += "<s:style>rect{fill:red}</s:style>";
    s += "<rect width=\"5\" height=\"5\"/>";
    for (long long i = 0; i < n; ++i) s += "</g>";
    return s + "</svg>\n";
}

// Groups nested n deep, and inside them n end tags that match none.
std::string StrayEndTagsDeepIn(long long n) {
    std::string s = kHead;
    for (long long i = 0; i < n; ++i) s += "<g>";
    for (long long i = 0; i < n; ++i) s += "</x>";
    for (long long i = 0; i < n; ++i) s += "</g>";
    return s + "</svg>\n";
}

// An internal subset that gives n elements one attribute name each, and
// 10n elements that write it, every type in turn.
std::string OneAttributeNameOfManyElements(long long n) {
    std::string s = "<!DOCTYPE drawing [<!ELEMENT svg ANY>";
    for (long long i = 0; i < n; ++i)
        s += "<!ELEMENT e" + N(i) + " EMPTY><!ATTLIST e" + N(i) + " c CDATA #IMPLIED>";
    s += "]>\n" + std::string(kHead);
    for (long long i = 0; i < 10 * n; ++i) s += "<e" + N(i % n) + " c=\"1\"/>";
    return s + "</svg>\n";
}

// A linked sheet named by a path of n segments.
std::string LinkedSheetPathSegments(long long n) {
    std::string path;
    for (long long i = 0; i < n; ++i) path += "a/";
    return "<?xml-stylesheet href=\"" + path + "x.css\" type=\"text/css\"?>\n" + kHead +
           "<rect width=\"5\" height=\"5\"/></svg>\n";
}

// Distinct rules as drawing programs and chart libraries write them: class,
// id, descendant, child and pseudo-class selectors, colours in every form,
// lengths, lists and shorthands, several declarations a rule.
std::string DenseRule(long long i) {
    const std::string n = N(i);
    switch (i % 6) {
        case 0:
            return ".c" + n + "{fill:#1a2b3c;stroke:#000;stroke-width:2px;opacity:.5}\n";
        case 1:
            return "#id" + n +
                   " rect{fill:none;stroke:rgb(12,34,56);stroke-dasharray:4 2 1;stroke-linecap:round}\n";
        case 2:
            return "g.a" + n + " > path.b" + n + "{font:italic bold 12px/1.2 serif;fill-opacity:0.8}\n";
        case 3:
            return ".st" + n +
                   "{font-family:'Helvetica Neue',Arial,sans-serif;font-size:11px;fill:#333333}\n";
        case 4:
            return "text.t" + n + ":first-child,.u" + n +
                   "{text-anchor:middle;font-weight:700;stroke:#fff !important}\n";
        default:
            return ".hc-series-" + n +
                   " .hc-point{stroke-width:1;stroke:#ffffff;fill-opacity:.75;visibility:visible}\n";
    }
}

// A few elements, one for each kind of rule: the first six rules.
const char kDenseRuleUsers[] =
    "<rect class=\"c0\" width=\"5\" height=\"5\"/><g id=\"id1\"><rect width=\"5\" height=\"5\"/></g>"
    "<g class=\"a2\"><path class=\"b2\" d=\"M0 0h5v5z\"/></g><text class=\"st3\" y=\"20\">x</text>"
    "<text class=\"t4\" y=\"40\">y</text><g class=\"hc-series-5\"><rect class=\"hc-point\" width=\"5\" "
    "height=\"5\"/></g></svg>\n";

std::string DenseSheet(const std::string& css) {
    return std::string(kHead) + "<style>" + css + "</style>" + kDenseRuleUsers;
}

// n bytes of such rules (to the end of the rule that reaches n).
std::string DenseRules(long long n) {
    std::string css;
    css.reserve(static_cast<size_t>(n) + 200);
    for (long long i = 0; static_cast<long long>(css.size()) < n; ++i) css += DenseRule(i);
    return DenseSheet(css);
}

// The same drawing with only the rules its elements use, so that what the
// styles draw (fonts, say) costs the same on both sides.
std::string DenseRulesUsed(long long) {
    std::string css;
    for (long long i = 0; i < 6; ++i) css += DenseRule(i);
    return DenseSheet(css);
}

// An element (in a group where the rule needs one) that the rule matches.
std::string DenseRuleUser(long long i) {
    const std::string n = N(i);
    const std::string box =
        " x=\"" + N(i % 990) + "\" y=\"" + N((i / 990) % 990) + "\" width=\"5\" height=\"5\"/>";
    switch (i % 6) {
        case 0:
            return "<rect class=\"c" + n + "\"" + box + "\n";
        case 1:
            return "<g id=\"id" + n + "\"><rect" + box + "</g>\n";
        case 2:
            return "<g class=\"a" + n + "\"><path class=\"b" + n + "\" d=\"M0 0h5v5z\"/></g>\n";
        case 3:
            return "<rect class=\"st" + n + "\"" + box + "\n";
        case 4:
            return "<rect class=\"u" + n + "\"" + box + "\n";
        default:
            return "<g class=\"hc-series-" + n + "\"><rect class=\"hc-point\"" + box + "</g>\n";
    }
}

// n bytes of dense rules (to the end of the rule that reaches n), each
// matched by an element of its own, as in drawings whose every class is
// used; the base has the same elements and only the first six rules.
std::string DenseRulesMatched(long long n, bool all) {
    std::string css, users;
    long long bytes = 0;
    for (long long i = 0; bytes < n; ++i) {
        const std::string rule = DenseRule(i);
        bytes += static_cast<long long>(rule.size());
        if (all || i < 6) css += rule;
        users += DenseRuleUser(i);
    }
    return std::string(kHead) + "<style>" + css + "</style>" + users + "</svg>\n";
}

std::string DenseRulesAllMatched(long long n) {
    return DenseRulesMatched(n, true);
}

std::string DenseRulesAllMatchedBase(long long n) {
    return DenseRulesMatched(n, false);
}

// Rules of 20-part descendant selectors against 2,000 rectangles in 19
// nested groups: each selector walks the groups for each of its parts
// before it fails at the root, so matching spends the budget (which pays
// for each part tested) and stops there.
std::string LongDescendantSelectors(long long n) {
    constexpr int kDepth = 19;
    std::string selector;
    for (int d = 0; d + 1 < kDepth; ++d) selector += "g.layer" + N(d) + " ";
    selector += "svg rect";
    std::string s = std::string(kHead) + "<style>";
    s.reserve(static_cast<size_t>(n) + 200000);
    for (long long i = 0, bytes = 0; bytes < n; ++i) {
        const std::string rule = selector + "{stroke-width:" + N(i % 10) + "}\n";
        bytes += static_cast<long long>(rule.size());
        s += rule;
    }
    s += "</style>";
    for (int d = 0; d < kDepth; ++d) s += "<g class=\"layer" + N(d) + "\">";
    for (int i = 0; i < 2000; ++i) s += "<rect x=\"" + N(i % 990) + "\" y=\"1\" width=\"5\" height=\"5\"/>\n";
    for (int d = 0; d < kDepth; ++d) s += "</g>";
    return s + "</svg>\n";
}

// n bytes of rules (to the end of the rule that reaches n), each the
// selector and a declaration of its own.
std::string RulesOf(const std::string& selector, long long n) {
    std::string css;
    css.reserve(static_cast<size_t>(n) + 200);
    for (long long i = 0; static_cast<long long>(css.size()) < n; ++i)
        css += selector + "{stroke-width:" + N(i % 10) + "}\n";
    return css;
}

// Rules of 20 compounds (classes, an attribute, :first-child, ">") against
// 2,000 rectangles in 18 nested groups of 50 classes each: every test of a
// class compares it with the group's 50 before it finds it last, and each
// try climbs the groups to fail at the root.
std::string CompoundsOnLongClassLists(long long n) {
    constexpr int kDepth = 18;
    std::string selector;
    for (int d = 0; d + 2 < 20; ++d) selector += ".k49 > ";
    selector += "[id]:first-child > .k49";
    std::string classes;
    for (int k = 0; k < 50; ++k) classes += (k ? " k" : "k") + N(k);
    std::string s = std::string(kHead) + "<style>" + RulesOf(selector, n) + "</style>";
    for (int d = 0; d < kDepth; ++d) s += "<g id=\"g" + N(d) + "\" class=\"" + classes + "\">";
    for (int i = 0; i < 2000; ++i)
        s += "<rect class=\"k49\" x=\"" + N(i % 990) + "\" width=\"5\" height=\"5\"/>\n";
    for (int d = 0; d < kDepth; ++d) s += "</g>";
    return s + "</svg>\n";
}

// Short rules, a class alone or an id and a class, one for each of 2,000
// rectangles and the rest for none: a sheet whose rules are mostly their
// keys, where what a rule is kept as weighs most against its bytes.
std::string ShortRules(long long n) {
    std::string s = std::string(kHead) + "<style>";
    s.reserve(static_cast<size_t>(n) + 200000);
    for (long long i = 0, bytes = 0; bytes < n; ++i) {
        const std::string rule =
            i % 2 ? "#i" + N(i) + ",.c" + N(i) + "{stroke:blue}\n" : ".c" + N(i) + "{fill:red}\n";
        bytes += static_cast<long long>(rule.size());
        s += rule;
    }
    s += "</style>";
    for (int i = 0; i < 2000; ++i)
        s += "<rect class=\"c" + N(i) + "\" x=\"" + N(i % 990) + "\" width=\"5\" height=\"5\"/>\n";
    return s + "</svg>\n";
}

// Rules of 20 attribute conditions against 2,000 rectangles in 18 nested
// groups of 21 attributes each, the one tested last, a list of 50 words
// whose last one it asks for.
std::string AttributeConditions(long long n) {
    constexpr int kDepth = 18;
    std::string selector;
    for (int d = 0; d + 1 < 20; ++d) selector += "[d~=w49] > ";
    selector += "rect[d~=w49]";
    std::string attributes, words;
    for (int a = 0; a < 20; ++a) attributes += " a" + N(a) + "=\"1\"";
    for (int w = 0; w < 50; ++w) words += (w ? " w" : "w") + N(w);
    attributes += " d=\"" + words + "\"";
    std::string s = std::string(kHead) + "<style>" + RulesOf(selector, n) + "</style>";
    for (int d = 0; d < kDepth; ++d) s += "<g" + attributes + ">";
    for (int i = 0; i < 2000; ++i)
        s += "<rect" + attributes + " x=\"" + N(i % 990) + "\" width=\"5\" height=\"5\"/>\n";
    for (int d = 0; d < kDepth; ++d) s += "</g>";
    return s + "</svg>\n";
}

// Rules of 20 sibling compounds against 2,000 sibling rectangles, the
// first of them a first child: each "~" may try every earlier sibling
// for each compound to its left.
std::string SiblingCompounds(long long n) {
    std::string selector = "circle";
    for (int d = 0; d < 9; ++d) selector += " ~ rect + rect";
    selector += ":first-child ~ rect";
    std::string s = std::string(kHead) + "<style>" + RulesOf(selector, n) + "</style><g>";
    for (int i = 0; i < 2000; ++i) s += "<rect x=\"" + N(i % 990) + "\" width=\"5\" height=\"5\"/>\n";
    return s + "</g></svg>\n";
}

// Many children read together: spans of one text, stops of one gradient,
// shapes of one clip path.
std::string TextSpans(long long n) {
    std::string s = std::string(kHead) + "<text x=\"1\" y=\"10\">";
    for (long long i = 0; i < n; ++i) s += "<tspan>a</tspan>";
    return s + "</text></svg>\n";
}

// One text of n characters its font lacks (Chinese in DejaVu Sans), each
// looked for among the installed faces: some 20,000 different ones in turn.
std::string CharactersTheFontLacks(long long n) {
    std::string s = std::string(kHead) + "<text x=\"1\" y=\"10\" font-family=\"DejaVu Sans\">";
    for (long long i = 0; i < n; ++i) s += "&#" + N(0x4E00 + (i * 7919) % 20902) + ";";
    return s + "</text></svg>\n";
}

std::string GradientStops(long long n) {
    std::string s = std::string(kHead) + "<linearGradient id=\"g\">";
    for (long long i = 0; i < n; ++i)
        s += "<stop offset=\"" + N(i % 100) + "%\" stop-color=\"#" + N(100000 + i % 800000) + "\"/>";
    return s + "</linearGradient><rect width=\"100\" height=\"100\" fill=\"url(#g)\"/></svg>\n";
}

std::string ClipShapes(long long n) {
    std::string s = std::string(kHead) + "<clipPath id=\"c\">";
    for (long long i = 0; i < n; ++i) s += "<rect x=\"" + N(i % 990) + "\" width=\"1\" height=\"1\"/>";
    return s + "</clipPath><rect width=\"1000\" height=\"1000\" clip-path=\"url(#c)\"/></svg>\n";
}

// One picture of 16 million pixels (an embedded PNG of some 22 KB) shown n
// times through `use`: it is decoded once, however often it is shown.
std::string PictureUses(long long n) {
    static const std::string uri = FlatPngDataUri(4096, 4096);
    std::string s = std::string(kHead) + "<defs><image id=\"p\" width=\"9\" height=\"9\" xlink:href=\"" + uri +
                    "\"/></defs>\n";
    for (long long i = 0; i < n; ++i)
        s += "<use xlink:href=\"#p\" x=\"" + N(i % 990) + "\" y=\"" + N((i / 990) % 990) + "\"/>\n";
    return s + "</svg>\n";
}

// Drawings of n shapes in groups under sheets of ordinary rules
// (ordinary_styles.h): every rule's work is what the document needs.
std::string OrdinaryCharts2000(long long n) {
    return OrdinaryStyledDrawing(StyleMix::kCharts, 2000, n);
}
std::string OrdinaryCharts10000(long long n) {
    return OrdinaryStyledDrawing(StyleMix::kCharts, 10000, n);
}
std::string OrdinaryStructure2000(long long n) {
    return OrdinaryStyledDrawing(StyleMix::kStructure, 2000, n);
}
std::string OrdinaryStructure10000(long long n) {
    return OrdinaryStyledDrawing(StyleMix::kStructure, 10000, n);
}

// Short rules under classes that 2,000 rectangles name, a thousand each:
// each is offered a thousandth of the sheet's rules for each class, every
// one of which matches, its values read from rules all over the sheet.
std::string RulesUnderEachElementsClasses(long long n) {
    std::string classes;
    for (int k = 0; k < 1000; ++k) classes += (k ? " k" : "k") + N(k);
    std::string s = std::string(kHead) + "<style>";
    s.reserve(static_cast<size_t>(n) + 14000000);
    for (long long i = 0, bytes = 0; bytes < n; ++i) {
        const std::string rule = ".k" + N(i % 1000) + "{fill:red}\n";
        bytes += static_cast<long long>(rule.size());
        s += rule;
    }
    s += "</style>";
    for (int i = 0; i < 2000; ++i)
        s += "<rect class=\"" + classes + "\" x=\"" + N(i % 990) + "\" width=\"5\" height=\"5\"/>\n";
    return s + "</svg>\n";
}

// One rule, as many times as n bytes hold, that each of 2,000 rectangles
// matches.
std::string RulesEveryElementMatches(long long n) {
    std::string s = std::string(kHead) + "<style>" + RulesOf("rect", n) + "</style>";
    for (int i = 0; i < 2000; ++i) s += "<rect x=\"" + N(i % 990) + "\" width=\"5\" height=\"5\"/>\n";
    return s + "</svg>\n";
}

// Rules of an attribute test that no element passes, tried on every one.
std::string AttributeRulesNoneMatches(long long n) {
    std::string s = std::string(kHead) + "<style>" + RulesOf("[nope]", n) + "</style>";
    for (int i = 0; i < 2000; ++i) s += "<rect x=\"" + N(i % 990) + "\" width=\"5\" height=\"5\"/>\n";
    return s + "</svg>\n";
}

// Sibling rules against 2,000 rectangles with 50 comments between each
// and the next, which each step back looks through.
std::string SiblingsAcrossComments(long long n) {
    std::string comments;
    for (int c = 0; c < 50; ++c) comments += "<!---->";
    std::string s = std::string(kHead) + "<style>" + RulesOf("rect + rect", n) + "</style><g>";
    for (int i = 0; i < 2000; ++i) s += "<rect width=\"5\" height=\"5\"/>" + comments + "\n";
    return s + "</g></svg>\n";
}

// Class names whose hash under libstdc++'s std::hash (folded to 32 bits,
// as a table of that hash takes it) agrees in the low 15 bits: found by
// brute force, as anyone can, some 32,768 tries a name (20 s of processor
// time for 10^5 names). Kept for the run.
const std::vector<std::string>& CollidingNames(long long n) {
    const auto bucket = [](std::string_view name) {
        const std::size_t hash = std::hash<std::string_view>()(name);
        return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32)) & 0x7FFF;
    };
    static const std::uint32_t wanted = bucket("n0");
    static std::vector<std::string> names;
    static std::string next = "n0";
    while (names.size() < static_cast<size_t>(n)) {
        if (bucket(next) == wanted) names.push_back(next);
        // The number after "n" counted up in place.
        std::size_t at = next.size();
        while (at > 1 && next[at - 1] == '9') next[--at] = '0';
        if (at == 1) {
            next.insert(next.begin() + 1, '1');
        } else {
            ++next[at - 1];
        }
    }
    return names;
}

// Names as long as those.
std::vector<std::string> OrdinaryNames(long long n) {
    std::vector<std::string> names;
    for (long long i = 0; i < n; ++i) names.push_back("c" + N(1000000000 + i));
    return names;
}

// A rule for each of n class names, and 200 rectangles each naming one of
// them 1,000 times: each name of a class list is looked up in the index.
std::string NamesLookedUp(const std::vector<std::string>& names, long long n) {
    std::string s = std::string(kHead) + "<style>";
    for (long long i = 0; i < n; ++i) s += "." + names[static_cast<size_t>(i)] + "{fill:red}\n";
    s += "</style>";
    for (long long r = 0; r < 200; ++r) {
        const std::string& name = names[static_cast<size_t>(r * 97 % n)];
        std::string classes = name;
        for (int k = 1; k < 1000; ++k) classes += " " + name;
        s += "<rect class=\"" + classes + "\" width=\"5\" height=\"5\"/>\n";
    }
    return s + "</svg>\n";
}

// Rules of n class names, filed as the sheet is read, and one rectangle.
std::string NamesFiled(const std::vector<std::string>& names, long long n) {
    std::string s = std::string(kHead) + "<style>";
    for (long long i = 0; i < n; ++i) s += "." + names[static_cast<size_t>(i)] + "{fill:red}\n";
    return s + "</style><rect width=\"5\" height=\"5\"/></svg>\n";
}

std::string CollidingNamesLookedUp(long long n) {
    return NamesLookedUp(CollidingNames(n), n);
}
std::string OrdinaryNamesLookedUp(long long n) {
    return NamesLookedUp(OrdinaryNames(n), n);
}
std::string CollidingNamesFiled(long long n) {
    return NamesFiled(CollidingNames(n), n);
}
std::string OrdinaryNamesFiled(long long n) {
    return NamesFiled(OrdinaryNames(n), n);
}

// A family name of letters only (a CSS identifier), five letters long:
// the list's number and the name's place in it, so that no two lists share
// a name.
std::string LetterName(long long list, long long place) {
    std::string name(5, 'a');
    for (int i = 1; i >= 0; --i, list /= 26) name[static_cast<size_t>(i)] = static_cast<char>('a' + list % 26);
    for (int i = 4; i >= 2; --i, place /= 26) name[static_cast<size_t>(i)] = static_cast<char>('a' + place % 26);
    return name;
}

// A font-family list of 9,000 names no face has (some 53 KB), as a rule's
// declaration.
std::string NineThousandFamilies(long long list) {
    std::string families = "font-family:";
    for (long long i = 0; i < 9000; ++i) families += (i ? "," : "") + LetterName(list, i);
    return families;
}

// n texts under one rule of such a list.
std::string TextsUnderALongFamilyList(long long n) {
    std::string s = std::string(kHead) + "<style>text{" + NineThousandFamilies(0) + "}</style>\n";
    for (long long i = 0; i < n; ++i)
        s += "<text x=\"" + N(i % 990) + "\" y=\"" + N(10 + i / 990 % 990) + "\">Text " + N(i) + "</text>\n";
    return s + "</svg>\n";
}

// One text under such a list, shown through n `use`.
std::string UsesUnderALongFamilyList(long long n) {
    std::string s = std::string(kHead) + "<style>text{" + NineThousandFamilies(0) +
                    "}</style>\n<defs><text id=\"t\" y=\"10\">Shown</text></defs>\n";
    for (long long i = 0; i < n; ++i)
        s += "<use xlink:href=\"#t\" x=\"" + N(i % 990) + "\" y=\"" + N(i / 990 % 990) + "\"/>\n";
    return s + "</svg>\n";
}

// n bytes of rules of such lists, each of names of its own, over 500 texts
// that take them in turn.
std::string SheetOfLongFamilyLists(long long n) {
    std::string css;
    long long rules = 0;
    for (long long bytes = 0; bytes < n; ++rules) {
        const std::string rule = ".c" + N(rules) + "{" + NineThousandFamilies(rules) + "}\n";
        bytes += static_cast<long long>(rule.size());
        css += rule;
    }
    std::string s = std::string(kHead) + "<style>" + css + "</style>\n";
    for (long long i = 0; i < 500; ++i)
        s += "<text class=\"c" + N(i % rules) + "\" x=\"" + N(i % 990) + "\" y=\"" + N(10 + i) + "\">Text " + N(i) +
             "</text>\n";
    return s + "</svg>\n";
}

// n texts, the i-th naming the 50 families from the i-th of n names: each
// name is looked up in 50 lists, each list its own.
std::string FamiliesLookedUp(const std::vector<std::string>& names, long long n) {
    std::string s = kHead;
    for (long long i = 0; i < n; ++i) {
        std::string families;
        for (long long k = 0; k < 50; ++k) families += (k ? "," : "") + names[static_cast<size_t>((i + k) % n)];
        s += "<text font-family=\"" + families + "\" x=\"" + N(i % 990) + "\" y=\"" + N(10 + i / 990 % 990) +
             "\">t</text>\n";
    }
    return s + "</svg>\n";
}

// n rectangles that one rule gives an image-like url() (a cursor, as SVG
// allows; the file is not there): each element's value is resolved against
// the document's base, which is looked for once.
std::string CursorUrls(long long n) {
    std::string s = std::string(kHead) + "<style>rect{cursor:url(c.png),auto}</style>\n";
    for (long long i = 0; i < n; ++i)
        s += "<rect x=\"" + N(i % 990) + "\" y=\"" + N((i / 990) % 990) + "\" width=\"5\" height=\"5\"/>\n";
    return s + "</svg>\n";
}

// n shapes under a sheet shared with web pages, whose icon rules give
// background images.
std::string BackgroundImageUrls(long long n) {
    std::string s = std::string(kHead) + "<style>";
    for (int k = 0; k < 50; ++k)
        s += ".icon-" + N(k) + "{background-image:url(icons/i" + N(k) + ".png);background-repeat:no-repeat}\n";
    s += "</style>\n";
    for (long long i = 0; i < n; ++i) {
        s += "<rect class=\"icon-" + N(i % 50) + "\" x=\"" + N(i % 990) + "\" y=\"" + N((i / 990) % 990) +
             "\" width=\"5\" height=\"5\"/>\n";
    }
    return s + "</svg>\n";
}

std::string CollidingFamiliesLookedUp(long long n) {
    return FamiliesLookedUp(CollidingNames(n), n);
}
std::string OrdinaryFamiliesLookedUp(long long n) {
    return FamiliesLookedUp(OrdinaryNames(n), n);
}

// 1,000 texts in a family of an n-byte name no face has (the style engine
// asks for its first 31 bytes; the host takes it whole).
std::string LongFamilyName(long long n) {
    std::string s = std::string(kHead) + "<style>text{font-family:'" + std::string(static_cast<size_t>(n), 'f') +
                    "'}</style>\n";
    for (long long i = 0; i < 1000; ++i)
        s += "<text x=\"" + N(i % 990) + "\" y=\"" + N(10 + i / 990) + "\">Text " + N(i) + "</text>\n";
    return s + "</svg>\n";
}

// 3,000 rules that rectangles are offered (each an attribute test).
std::string RectRules() {
    std::string s = "<style>";
    for (int i = 0; i < 3000; ++i) s += "rect[k=\"" + N(i) + "\"]{fill:#" + N(100000 + i * 97 % 800000) + "}\n";
    return s + "</style>\n";
}

// One rectangle, which a sheet of 3,000 rules styles, drawn through levels
// of four `use` copies (n instances, a power of 4), and n empty groups,
// which raise the drawn-again budget to let them all be drawn: matched
// once, styled once.
std::string UsesUnderRules(long long n) {
    std::string s = std::string(kHead) + RectRules() + UseLevels("k=\"2999\" width=\"1\" height=\"1\"", 4, n) + "\n";
    for (long long i = 0; i < n; ++i) s += "<g/>";
    return s + "</svg>\n";
}

// A marker of two shapes that the sheet styles, at each of n vertices, and
// n empty groups, which raise the drawn-again budget to let them all be
// drawn.
std::string MarkersUnderRules(long long n) {
    std::string s = std::string(kHead) + RectRules() +
                    "<marker id=\"m\" markerWidth=\"4\" markerHeight=\"4\"><rect k=\"2999\" width=\"2\" "
                    "height=\"2\"/><rect k=\"1\" width=\"1\" height=\"1\"/></marker>"
                    "<polyline fill=\"none\" stroke=\"black\" marker-mid=\"url(#m)\" points=\"";
    for (long long i = 0; i < n; ++i) s += N(i % 990) + "," + N(i / 990 % 990) + " ";
    s += "\"/>\n";
    for (long long i = 0; i < n; ++i) s += "<g/>";
    return s + "</svg>\n";
}

// A clip path of two shapes that the sheet styles, used by n circles, each
// in a space of its own, for which its content is built again.
std::string ClipPathsUnderRules(long long n) {
    std::string s = std::string(kHead) + RectRules() +
                    "<clipPath id=\"c\"><rect k=\"2999\" width=\"3\" height=\"3\"/><rect k=\"1\" x=\"4\" "
                    "width=\"1\" height=\"1\"/></clipPath>\n";
    for (long long i = 0; i < n; ++i)
        s += "<circle r=\"4\" clip-path=\"url(#c)\" transform=\"translate(" + N(i % 990) + " " + N(i / 990 % 990) +
             ")\"/>\n";
    return s + "</svg>\n";
}

// Style elements nested n deep, each with a rule of its own: each text is
// read once, a sheet of its own.
std::string NestedStylesEachWithText(long long n) {
    std::string s = std::string(kHead);
    for (long long i = 0; i < n; ++i) s += "<style>.c" + N(i % 1000) + "{fill:red}";
    for (long long i = 0; i < n; ++i) s += "</style>";
    return s + "<rect class=\"c1\" width=\"5\" height=\"5\"/></svg>\n";
}

}  // namespace

const std::vector<ScaleInput>& ScaleInputs() {
    static const std::vector<ScaleInput> inputs = {
        {"elements", "elements", Elements},
        {"distinct attribute names", "elements", DistinctAttributes},
        {"attributes on one element", "attributes", OneElementAttributes},
        {"blanks in a style sheet", "bytes of CSS", StyleBlanks},
        {"one long class name", "bytes of CSS", LongClassName},
        {"style text cut by comments", "pieces", StyleCutByComments},
        {"unclosed url(", "rules", UnclosedUrls},
        {"declarations in one style", "declarations", Declarations},
        {"selector group members", "selectors", Selectors},
        {"stroke-dasharray values", "values", DashValues},
        {"lines of dashes 0.0001 long", "lines", FinestDashes},
        {"lines of dashes 0.02 long", "lines", FineDashes},
        {"lines of 200-1,600 px dashed 2 2, 4 wide", "lines", OrdinaryDashedLines},
        {"lines of 200-1,600 px dashed 0.5 0.5, 1 wide", "lines", OrdinaryDotsAPixelApart},
        {"empty groups before 20,000 lines of dashes 0.1 long", "groups", EmptyGroupsBeforeFineDashes,
         FineDashesAfterGroups},
        {"url(#id) references", "references", GradientReferences},
        {"pattern tiles", "tiles", PatternTiles},
        {"elements drawn through use", "instances", NestedUses},
        {"entity references", "references", EntityUses},
        {"\"&\" in one attribute value", "bytes", AmpersandsInValue},
        {"\"&#\" in one attribute value", "bytes", CharacterReferenceStartsInValue},
        {"\"&\" in an entity used twice in a value", "bytes", AmpersandsInEntity},
        {"nested style elements", "levels", NestedStyles},
        {"nested svg:style elements", "levels", NestedSvgPrefixedStyles},
        {"nested style elements of another namespace", "levels", NestedOtherNamespaceStyles},
        {"nested style elements around a sheet in pieces", "levels and pieces", NestedStylesAroundPieces},
        {"prefixed style elements below declaring groups", "groups and styles",
         PrefixedStylesBelowDeclarations},
        {"stray end tags deep in", "levels and tags", StrayEndTagsDeepIn},
        {"one attribute name of many DTD elements", "elements declared", OneAttributeNameOfManyElements},
        {"linked sheet path segments", "segments", LinkedSheetPathSegments},
        {"dense rules", "bytes of CSS", DenseRules, DenseRulesUsed},
        {"dense rules, all matched", "bytes of CSS", DenseRulesAllMatched, DenseRulesAllMatchedBase},
        {"short rules", "bytes of CSS", ShortRules},
        {"20-part descendant selectors", "bytes of CSS", LongDescendantSelectors},
        {"20 compounds on groups of 50 classes", "bytes of CSS", CompoundsOnLongClassLists},
        {"20 attribute conditions", "bytes of CSS", AttributeConditions},
        {"20 sibling compounds", "bytes of CSS", SiblingCompounds},
        {"short rules under each element's 1,000 classes", "bytes of CSS", RulesUnderEachElementsClasses},
        {"rules every element matches", "bytes of CSS", RulesEveryElementMatches},
        {"attribute rules no element matches", "bytes of CSS", AttributeRulesNoneMatches},
        {"sibling rules across comments", "bytes of CSS", SiblingsAcrossComments},
        {"ordinary rules, 2,000 of charts", "elements", OrdinaryCharts2000},
        {"ordinary rules, 10,000 of charts", "elements", OrdinaryCharts10000},
        {"ordinary rules, 2,000 of structure", "elements", OrdinaryStructure2000},
        {"ordinary rules, 10,000 of structure", "elements", OrdinaryStructure10000},
        {"class names colliding in a fixed hash, looked up", "names", CollidingNamesLookedUp},
        {"ordinary class names, looked up", "names", OrdinaryNamesLookedUp},
        {"class names colliding in a fixed hash, filed", "names", CollidingNamesFiled},
        {"ordinary class names, filed", "names", OrdinaryNamesFiled},
        {"spans in one text", "spans", TextSpans},
        {"characters its font lacks in one text", "characters", CharactersTheFontLacks},
        {"stops in one gradient", "stops", GradientStops},
        {"shapes in one clip path", "shapes", ClipShapes},
        {"one picture shown through use", "instances", PictureUses},
        {"texts under one list of 9,000 families", "texts", TextsUnderALongFamilyList},
        {"one text under 9,000 families through use", "instances", UsesUnderALongFamilyList},
        {"500 texts under lists of 9,000 families", "bytes of CSS", SheetOfLongFamilyLists},
        {"family names colliding in a fixed hash, 50 a text", "names", CollidingFamiliesLookedUp},
        {"ordinary family names, 50 a text", "names", OrdinaryFamiliesLookedUp},
        {"one long family name over 1,000 texts", "bytes of its name", LongFamilyName},
        {"cursor url() of every rect", "rects", CursorUrls},
        {"background-image url() of icon rules", "shapes", BackgroundImageUrls},
        {"a rect under 3,000 rules drawn through use", "instances", UsesUnderRules},
        {"marker content under 3,000 rules", "vertices", MarkersUnderRules},
        {"clip-path content under 3,000 rules", "users", ClipPathsUnderRules},
        {"style elements nested, each with its text", "style elements", NestedStylesEachWithText},
    };
    return inputs;
}

}  // namespace bench

// Ordinary sheets and the drawings they style (see ordinary_styles.h).
//
// Names come from spaces that grow with the sheet, so that a sheet of
// thousands of rules files them under hundreds of classes: classes "cN"
// (a quarter as many as rules), group classes "gN" (a twentieth), ids
// "eN" of every seventh shape, "kN" for a data-kind attribute, eight
// layers. A pseudo-random sequence of fixed seed picks them.
#include "ordinary_styles.h"

#include <cstdint>
#include <string>

namespace bench {
namespace {

// Deterministic pick sequence: every call to Below advances the one state, so the sheet and
// drawing depend on the exact order of calls, and an added or moved call shifts every later pick.
class Picks {
  public:
    // The seed is scaled before use, so seeds 1, 2 and 3 start from widely separated states.
    explicit Picks(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // A number below n.
    long long Below(long long n) {
        // 64-bit multiply-add that wraps on overflow, which unsigned arithmetic defines.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the top 31 bits and reduces them modulo n, giving 0 to n-1; n must be positive,
        // since zero would divide by zero.
        return static_cast<long long>((state_ >> 33) % static_cast<std::uint64_t>(n));
    }

  private:
    std::uint64_t state_;
};

std::string N(long long i) {
    return std::to_string(i);
}

const char* const kShapes[] = {"circle", "rect", "path"};

// A quarter of the rules, at least 50: 1000 rules give 250 classes, 100 rules give 50.
long long Classes(long long rules) {
    return rules / 4 > 50 ? rules / 4 : 50;
}
// A twentieth of the rules, at least 10: 1000 rules give 50, 100 give 10.
long long Groups(long long rules) {
    return rules / 20 > 10 ? rules / 20 : 10;
}
constexpr long long kKinds = 20;
constexpr long long kLayers = 8;
constexpr long long kSeries = 50;

std::string Declarations(Picks& pick) {
    static const char* const kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                           "rgb(140,86,75)", "#e377c2", "#7f7f7f", "steelblue", "#bcbd22"};
    // Three to five declarations a rule.
    const int count = 3 + static_cast<int>(pick.Below(3));
    std::string s = "{";
    // Properties go (start + 3d) mod 10; since 3 and 10 share no factor, the up to five
    // declarations of a rule never repeat a property: start 8 gives 8, 1, 4, 7, 0.
    int start = static_cast<int>(pick.Below(10));
    for (int d = 0; d < count; ++d) {
        // A colour is drawn for every declaration, even one that does not use it, so each
        // declaration uses the same draws before its own.
        const std::string colour = kColours[pick.Below(10)];
        switch ((start + d * 3) % 10) {
            case 0: s += "fill:" + colour; break;
            case 1: s += "stroke:" + colour; break;
            case 2: s += "stroke-width:" + N(1 + pick.Below(4)) + "px"; break;
            // Values ".2" to ".9".
            case 3: s += "opacity:." + N(2 + pick.Below(8)); break;
            case 4: s += "fill-opacity:0." + N(1 + pick.Below(9)); break;
            case 5: s += "stroke-dasharray:" + N(2 + pick.Below(5)) + " 2"; break;
            case 6: s += "stroke-linecap:round"; break;
            case 7: s += "stroke-linejoin:bevel"; break;
            case 8: s += "stroke-opacity:." + N(3 + pick.Below(7)); break;
            default: s += "visibility:visible"; break;
        }
        // Only the last declaration closes the rule, so each rule is one line.
        s += d + 1 < count ? ";" : "}\n";
    }
    return s;
}

std::string ChartSelector(Picks& pick, long long rules) {
    // The class, group, shape and kind are all drawn before the branch, so every selector takes
    // these four draws whichever form it becomes.
    const std::string c = "c" + N(pick.Below(Classes(rules)));
    const std::string g = "g" + N(pick.Below(Groups(rules)));
    const std::string shape = kShapes[pick.Below(3)];
    const long long kind = pick.Below(100);
    // The kind, 0 to 99, picks forms by share: 30% a lone class, 15% shape and class, 12% a class
    // under a group, and so on.
    if (kind < 30) return "." + c;
    if (kind < 45) return shape + "." + c;
    if (kind < 57) return "." + g + " ." + c;
    if (kind < 65) return "g." + g + " > " + shape;
    // Ids range over five times the rules; a shape carries "eN" only when its index is a multiple
    // of seven below the element count.
    if (kind < 71) return "#e" + N(pick.Below(rules * 5));
    if (kind < 77) return shape + "[data-kind=\"k" + N(pick.Below(kKinds)) + "\"]";
    if (kind < 81) return "[data-kind=\"k" + N(pick.Below(kKinds)) + "\"]";
    if (kind < 87) return "." + c + ":hover";
    if (kind < 92) return ".layer" + N(pick.Below(kLayers)) + " " + shape;
    // Half a bare type, half a type under any group.
    if (kind < 96) return pick.Below(2) ? shape : "g " + shape;
    return "." + g + " > ." + c + ":first-child";
}

// Seven draws come before the form is chosen, as in ChartSelector.
std::string StructureSelector(Picks& pick, long long rules) {
    const std::string c = "c" + N(pick.Below(Classes(rules)));
    const std::string c2 = "c" + N(pick.Below(Classes(rules)));
    const std::string g = "g" + N(pick.Below(Groups(rules)));
    const std::string s = "s" + N(pick.Below(kSeries));
    const std::string layer = "layer" + N(pick.Below(kLayers));
    const std::string shape = kShapes[pick.Below(3)];
    const std::string other = kShapes[pick.Below(3)];
    switch (pick.Below(12)) {
        case 0: return "." + layer + " ." + s + " " + shape;
        case 1: return "." + s + " > g > " + shape + ":first-child";
        // Only the structure drawing gives layers "lN" ids, one per hundred groups.
        case 2: return "#l" + N(pick.Below(rules / 10 + 10)) + " ." + g + " " + shape;
        // "+" needs the shape right after `other`; "~" on the next line accepts any earlier
        // sibling.
        case 3: return other + " + " + shape + "." + c;
        case 4: return other + " ~ " + shape + "." + c;
        case 5: return "g." + g + " > :first-child";
        case 6: return "." + layer + " g[data-kind=\"k" + N(pick.Below(kKinds)) + "\"] > ." + c;
        case 7: return "svg > g > g > g > " + shape + "." + c;
        case 8: return "." + c + "." + c2;
        case 9: return shape + "[data-kind=\"k" + N(pick.Below(kKinds)) + "\"] ." + c;
        case 10: return "." + s + " ." + g + " > ." + c + ":hover";
        default: return "g > ." + c + " + ." + c2;
    }
}

// One to five selectors, most rules one or two.
std::string Rule(StyleMix mix, Picks& pick, long long rules) {
    // Ten slots: 40% one selector, 30% two, 10% each three, four and five.
    static const int kSelectors[] = {1, 1, 1, 1, 2, 2, 2, 3, 4, 5};
    const int selectors = kSelectors[pick.Below(10)];
    std::string s;
    for (int i = 0; i < selectors; ++i) {
        if (i) s += ", ";
        s += mix == StyleMix::kCharts ? ChartSelector(pick, rules) : StructureSelector(pick, rules);
    }
    return s + Declarations(pick);
}

// One shape of the drawing: its kind and classes, every seventh with an id
// and every third with a data-kind.
std::string Shape(Picks& pick, long long i, long long rules) {
    // Position from the index: i = 2000 gives x 20, y 2.
    const std::string x = N(i % 990), y = N((i / 990) % 990);
    std::string classes = "c" + N(pick.Below(Classes(rules)));
    // One to three classes; the same class may repeat.
    for (long long k = pick.Below(3); k > 0; --k) classes += " c" + N(pick.Below(Classes(rules)));
    std::string extra = " class=\"" + classes + "\"";
    // Id by index, not by draw, so the sheet's "#eN" selectors can aim at it.
    if (i % 7 == 0) extra += " id=\"e" + N(i) + "\"";
    // The kind is drawn only for every third shape, so that shape's later draws shift.
    if (i % 3 == 0) extra += " data-kind=\"k" + N(pick.Below(kKinds)) + "\"";
    switch (pick.Below(3)) {
        case 0: return "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"5\"" + extra + "/>\n";
        case 1: return "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"8\" height=\"6\"" + extra + "/>\n";
        default: return "<path d=\"M" + x + " " + y + "h8v8h-8z\"" + extra + "/>\n";
    }
}

}  // namespace

std::string OrdinarySheet(StyleMix mix, long long rules) {
    // Seed by mix only: the sheet depends on mix and rule count alone.
    Picks pick(mix == StyleMix::kCharts ? 1 : 2);
    std::string css;
    for (long long r = 0; r < rules; ++r) css += Rule(mix, pick, rules);
    return css;
}

std::string OrdinaryStyledDrawing(StyleMix mix, long long rules, long long elements) {
    std::string s =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">\n<style>\n" +
        OrdinarySheet(mix, rules) + "</style>\n";
    // A seed of its own, so the shapes do not disturb the sheet's sequence and vice versa.
    Picks pick(3);
    // Groups of ten rounded up: 25 elements give 3 groups, the last holding 5; 0 elements give an
    // empty drawing with its sheet.
    const long long groups = (elements + 9) / 10;
    for (long long k = 0; k < groups; ++k) {
        // Every third group gets data-kind k(k mod 20); group classes cycle through Groups(rules).
        const std::string kind = k % 3 == 0 ? " data-kind=\"k" + N(k % kKinds) + "\"" : std::string();
        const std::string group = "<g class=\"g" + N(k % Groups(rules)) + "\"" + kind + ">\n";
        if (mix == StyleMix::kCharts) {
            // Groups of ten in eight layers, a layer a hundred groups.
            if (k % 100 == 0) s += "<g class=\"layer" + N((k / 100) % kLayers) + "\">\n";
            s += group;
        } else {
            // Layers of ten series of ten groups.
            if (k % 100 == 0)
                s += "<g class=\"layer" + N((k / 100) % kLayers) + "\" id=\"l" + N(k / 100) + "\">\n";
            // A series opens every ten groups, inside its layer.
            if (k % 10 == 0) s += "<g class=\"s" + N((k / 10) % kSeries) + "\">\n";
            s += group;
        }
        // Shapes 10k to 10k+9, cut at the element count.
        for (long long i = k * 10; i < k * 10 + 10 && i < elements; ++i) s += Shape(pick, i, rules);
        s += "</g>\n";
        // Closes the series after its tenth group or the final one, before the layer closes.
        if (mix == StyleMix::kStructure && (k % 10 == 9 || k + 1 == groups)) s += "</g>\n";
        // With 25 structure groups: k = 9 and 19 close series, k = 24 closes the last series and
        // then the layer.
        if (k % 100 == 99 || k + 1 == groups) s += "</g>\n";
    }
    return s + "</svg>\n";
}

}  // namespace bench

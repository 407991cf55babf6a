// Drawings styled by sheets of ordinary rules, as chart libraries and
// drawing programs write them: thousands of rules of a few compounds each
// over shapes in groups, most of the shapes matched by several rules. The
// same arguments give the same bytes.
#ifndef BENCH_ORDINARY_STYLES_H
#define BENCH_ORDINARY_STYLES_H

#include <string>

namespace bench {

enum class StyleMix {
    // Class, type, id, descendant, child, attribute and :hover selectors,
    // one to five a rule, three to five declarations, over groups of ten
    // circles, rects and paths.
    kCharts,
    // Selectors of two to four compounds (descendant, child and sibling
    // combinators, :first-child, attribute tests, ids of ancestors) over
    // groups of ten nested three deep.
    kStructure,
};

// A sheet of `rules` rules of the mix and a drawing of `elements` shapes
// whose classes, ids and attributes are the sheet's.
std::string OrdinaryStyledDrawing(StyleMix mix, long long rules, long long elements);
// The sheet alone.
std::string OrdinarySheet(StyleMix mix, long long rules);

}  // namespace bench

#endif  // BENCH_ORDINARY_STYLES_H

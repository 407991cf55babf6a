// Which characters go with the one before them as one piece of text: a
// letter's combining marks (and an alef after a lam, whose ligature is
// Arabic's rule). The import lays such a cluster out as one, and the
// export never writes its characters apart.
#ifndef SVGIMPORT_CLUSTERS_H
#define SVGIMPORT_CLUSTERS_H

namespace SVG {

// Whether the character is a combining mark.
bool IsCombiningMark(char32_t c);
// Whether `c` goes with the character before it as one: a combining mark
// with its letter, an alef with the lam before it (their ligature is
// Arabic's rule, not a font's choice). Spacing never parts them.
bool Inseparable(char32_t previous, char32_t c);
// Whether joining passes over the character: the Arabic marks between
// two letters.
bool JoinTransparent(char32_t c);

}  // namespace SVG

#endif  // SVGIMPORT_CLUSTERS_H

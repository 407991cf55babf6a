// Ids of the groups that hold the host's layers. A layer's name is the
// host's text: it may repeat, hold blanks, start with a digit or take the
// form of the ids the export numbers itself ("id3", "FontID0"). Every id in
// the document must be an XML name that no other element takes, or a
// reference would find the wrong element or none.
#ifndef SVGFILTER_LAYER_IDS_H
#define SVGFILTER_LAYER_IDS_H

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/seeded_hash.h"

namespace svgf {

// Whether the ISO-8859-1 text is an XML name without a colon (so that a
// namespace-aware reader takes it as an id too).
bool IsXmlName(std::string_view text);

// Whether the text has the form of an id the export numbers itself: "id" or
// "FontID" followed by digits only.
bool IsNumberedId(std::string_view text);

class LayerIds {
  public:
    // The id of a layer named `name`: the name itself when it is an XML name
    // that is neither numbered nor taken by an earlier layer; otherwise the
    // name with each byte that cannot stand in a name made "_" (and "_" put
    // in front of a digit, "-" or "." that would start it), followed by
    // "_2", "_3"... up to the first that is free. Empty for an empty name
    // (no id).
    std::string IdFor(std::string_view name);

  private:
    // Keyed by the drawing's layer names: seeded.
    std::unordered_set<std::string, platform::SeededTextHash, std::equal_to<>> taken_;
    std::unordered_map<std::string, unsigned long, platform::SeededTextHash, std::equal_to<>>
        nextSuffix_;  // by the id made of the name
};

}  // namespace svgf

#endif  // SVGFILTER_LAYER_IDS_H

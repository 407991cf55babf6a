// The faces the font back end reports for each family name an import asks
// for, kept for the import.
//
// The style engine walks an element's font-family list name by name until
// one has an installed face, and does so again for every element and every
// `use` instance the list applies to: without this each name of a list of
// thousands asked fontconfig again each time. Each name is asked once, by
// its first 31 bytes as the request carries it.
//
// Asking for the face fontconfig puts in place of a family not installed
// costs a search of the whole configuration, however many families a
// document names: past kMostSearched distinct names, a name is asked for
// its own faces only (an installed family is found as before; a family of
// the same metrics bound in its place is not), which no ordinary document
// comes near, and its answer is not kept. The keys are the document's
// text: the table hashes them with the process's seed.
#ifndef SVGFILTER_FAMILY_FACES_CACHE_H
#define SVGFILTER_FAMILY_FACES_CACHE_H

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/font_backend.h"
#include "platform/seeded_hash.h"

namespace svgf::detail {

class FamilyFacesCache {
  public:
    // Names asked for with their stand-ins, each kept: some 2 MB at most,
    // and a second or so of fontconfig's searches.
    static constexpr std::size_t kMostSearched = std::size_t{1} << 14;

    // What `inner` reports for the filter's family, asked for once.
    void Enumerate(platform::FontBackend& inner, const platform::LogFont& filter,
                   const std::function<bool(const platform::FaceInfo&)>& report);

    // Whether a name past kMostSearched was asked for its own faces only.
    bool SearchesCut() const { return searchesCut_; }
    std::size_t Kept() const { return kept_.size(); }

  private:
    std::unordered_map<std::string, std::vector<platform::FaceInfo>, platform::SeededTextHash, std::equal_to<>>
        kept_;
    bool searchesCut_ = false;
};

}  // namespace svgf::detail

#endif  // SVGFILTER_FAMILY_FACES_CACHE_H

// Characters that texts drawn as curves could not show, as no installed
// font draws them: gathered over an export by the family each text named,
// and told once a family, naming its first few characters in the order
// met. What is kept does not grow with the texts: a few characters a
// family, and whether there were others.
#ifndef HOST_UNDRAWN_CHARACTERS_H
#define HOST_UNDRAWN_CHARACTERS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/warning_list.h"
#include "platform/seeded_hash.h"

namespace host {

class UndrawnCharacters {
  public:
    void Add(const std::string& family, std::u32string_view characters);
    void Add(const UndrawnCharacters& other);
    bool empty() const { return families_.empty(); }

    // One warning a family: `no installed font draws U+2603, U+4E2D in
    // "DejaVu Sans": the text's curves leave them out`, naming at most
    // kNamed characters ("and others" past them), for the first
    // kNamedFamilies families; one more counts the families past them.
    void TellIn(WarningList& warnings) const;

    static constexpr size_t kNamed = 16;
    static constexpr size_t kNamedFamilies = 16;

  private:
    struct Family {
        std::string name;
        std::u32string named;  // the first kNamed, in the order met
        bool others = false;   // any beyond them
    };
    Family& Named(const std::string& family);
    static void Note(Family& family, char32_t character);

    std::vector<Family> families_;  // in the order met
    // Keyed by the documents' family names: seeded.
    std::unordered_map<std::string, size_t, platform::SeededTextHash, std::equal_to<>> index_;
};

}  // namespace host

#endif  // HOST_UNDRAWN_CHARACTERS_H

// The family names the installed fonts carry, as fontconfig lists them.
//
// Asking fontconfig whether a font carries a family walks every installed
// font, and asking which face it puts in a family's place runs the whole
// configuration and then ranks every font: a document's family lists name
// many families no font has, each asked for in turn. Every answer a match
// can give is a face of an installed family, so a request none of whose
// families is one of these needs no match: this set, made once, tells so
// from the names alone.
//
// For builds with fontconfig only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/seeded_hash.h"

struct _FcConfig;

namespace platform {

class InstalledFamilies {
  public:
    // Lists the configuration's fonts once.
    explicit InstalledFamilies(_FcConfig* config);

    // Whether an installed font may carry the family: false only where
    // none carries it under any name it has, compared as fontconfig lists
    // fonts by family (without regard to case or blanks). A name that is
    // not UTF-8, which fontconfig compares byte by byte around its blanks,
    // may always be carried.
    bool MayCarry(std::string_view family) const;

    // The key a name is compared by; empty for a name that is not UTF-8.
    static std::string Folded(std::string_view family);

  private:
    std::unordered_set<std::string, SeededTextHash, std::equal_to<>> folded_;
};

}  // namespace platform

// Which faces fontconfig gives for a family as that family itself.
//
// fontconfig answers every request with some face. A face counts as the
// family asked for when it carries that family's name, or the name of a
// family the configuration lists in its place ahead of the generic
// families: the metric aliases (30-metric-aliases.conf binds Liberation
// Sans to Arial with binding "same", and Arial, weakly, to Helvetica, so
// that Helvetica falls to Liberation Sans where neither Helvetica nor Nimbus
// Sans is installed) name faces of the same metrics, which programs that ask
// fontconfig draw the family with. A binding does not tell them from the
// generic fallback (binding "same" copies the weak binding of a weak alias,
// as the fallback is weak); their place does: the preferences of the
// generic family a family falls to (sans-serif, serif, monospace, cursive,
// fantasy) are spliced into its list after its own aliases, as fontconfig
// lists them for the generic family alone. Faces from there on do not count.
#pragma once

#include <string>
#include <vector>

struct _FcConfig;
struct _FcPattern;

namespace platform {

class InstalledFamilies;

class FamilyStandIns {
  public:
    // Lists each generic family's preferences under `config` once; the
    // configuration must outlive this.
    explicit FamilyStandIns(_FcConfig* config);

    // Whether `match`, fontconfig's best face for `request` (a request for
    // one family, after the configuration's substitutions), is one of the
    // family asked, of a family bound as strongly in its place, or of a
    // family listed for it before any generic family's preferences begin.
    // `onlyWeakly`, where given, tells a face that stands for the family
    // only as such a weak alias. Family names are compared without case.
    bool FaceStandsForFamily(_FcPattern* request, _FcPattern* match, bool* onlyWeakly = nullptr) const;

    // Whether any face could stand for the family of `request` (as above):
    // whether a family it lists strongly, or ahead of the generic
    // preferences, may be carried by an installed font. Where none is, no
    // face fontconfig gives stands for it, and no match need be made.
    bool MayHaveStandIn(_FcPattern* request, const InstalledFamilies& installed) const;

  private:
    // Where the generic fallback begins among `listed`, a request's
    // families: at the first generic family's own name, or before, where
    // its preferences stand as the generic family alone lists them; past
    // the end when neither is there.
    size_t GenericStart(const std::vector<std::string>& listed) const;

    std::vector<std::string> genericNames_;
    // Each generic family's substituted families, up to and with its own
    // name.
    std::vector<std::vector<std::string>> generics_;
};

}  // namespace platform

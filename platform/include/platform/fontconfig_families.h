// Which faces fontconfig gives for a family as that family itself.
//
// fontconfig answers every request with some face. A face counts as the
// family asked for when it carries that family's name, or the name of a
// family the configuration binds in its place as strongly as the family
// asked: the metric aliases (binding "same", as 30-metric-aliases.conf
// declares Liberation Sans for Arial and Nimbus Sans for Helvetica) name
// faces of the same metrics, which programs that ask fontconfig draw the
// family with. The weak fallbacks a family no face carries gets (the
// generic families' faces) do not count.
#pragma once

struct _FcPattern;

namespace platform {

// Whether `match`, fontconfig's best face for `request` (a request for one
// family, after the configuration's substitutions), is one of the family
// asked or of a family bound as strongly in its place. Family names are
// compared without case. Only where the build has fontconfig.
bool FaceStandsForFamily(_FcPattern* request, _FcPattern* match);

}  // namespace platform

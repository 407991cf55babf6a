// The stand-in host's shaped runs, keyed by the documents' text, hash with
// the process's keyed hash (keyed_tables.h).
#include "../../host/media/text_shaper.h"
#include "keyed_tables.h"

KEYED_TABLE_MEMBER(ShapedRuns, &host::media::detail::Shaper::kept_);

namespace {

using namespace keyed_tables;

static_assert(HashesKeyed<MemberType<ShapedRuns>>);

}  // namespace

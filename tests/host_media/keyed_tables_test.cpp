// The stand-in host's shaped runs, keyed by the documents' text, hash with
// the process's keyed hash (keyed_tables.h).
#include "../../host/media/text_shaper.h"
#include "keyed_tables.h"

namespace keyed_tables {

struct ShapedRuns {
    friend constexpr auto MemberOf(ShapedRuns);
};

}  // namespace keyed_tables

template struct keyed_tables::Expose<keyed_tables::ShapedRuns, &host::media::detail::Shaper::kept_>;

namespace {

using namespace keyed_tables;

static_assert(HashesKeyed<MemberType<ShapedRuns>>);

}  // namespace

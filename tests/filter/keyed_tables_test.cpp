// The export's and the tool's tables keyed by a drawing's texts hash with
// the process's keyed hash (keyed_tables.h): the layer ids taken and their
// next suffixes, and the warnings told once each.
#include <gtest/gtest.h>

#include "host/warning_list.h"
#include "keyed_tables.h"
#include "layer_ids.h"

KEYED_TABLE_MEMBER(LayerIdsTaken, &svgf::LayerIds::taken_);
KEYED_TABLE_MEMBER(LayerIdSuffixes, &svgf::LayerIds::nextSuffix_);
KEYED_TABLE_MEMBER(WarningIndex, &host::WarningList::index_);

namespace {

using namespace keyed_tables;

static_assert(HashesKeyed<MemberType<LayerIdsTaken>>);
static_assert(HashesKeyed<MemberType<LayerIdSuffixes>>);
static_assert(HashesKeyed<MemberType<WarningIndex>>);

// The keyed hash is the process's: its hasher gives SipHash under the
// process's seed.
TEST(KeyedTables, TheTextHashIsTheProcessKeyedHash) {
    const platform::SeededTextHash hash;
    EXPECT_EQ(hash("layer-1"), static_cast<std::size_t>(platform::SeededHash("layer-1", 7, platform::ProcessHashSeed())));
    EXPECT_EQ(hash(std::u16string_view(u"ab")),
              static_cast<std::size_t>(platform::SeededHash(u"ab", 4, platform::ProcessHashSeed())));
}

}  // namespace

// The markup engine's tables keyed by a document's texts hash with the
// process's keyed hash (keyed_tables.h): the element and attribute names of
// a dictionary, the names, entities, defaults and namespace declarations of
// the name tables (NameMap, NameSet), the cascade's texts of style and
// presentation attributes and its presentation names, and the index of ids
// that "#id" references look up. (The selector index files its keys by a
// keyed hash of its own, which its own test holds.)
#include <gtest/gtest.h>

#include "keyed_tables.h"
#include "markup/attribute_index.h"
#include "markup/name_table.h"
#include "markup/parser/dictionary.h"
#include "markup/style/css_declaration_memo.h"
#include "markup/style/css_manager.h"

KEYED_TABLE_MEMBER(ElementNames, &markup::CrossReference<markup::ElementDef>::byName_);
KEYED_TABLE_MEMBER(AttributeNames, &markup::CrossReference<markup::HTMLAttributeDef>::byName_);
KEYED_TABLE_MEMBER(DeclarationTexts, &markup::style::detail::DeclarationMemo::kept_);
KEYED_TABLE_MEMBER(IdIndex, &markup::AttributeIndex::first_);

namespace {

using namespace keyed_tables;

static_assert(HashesKeyed<MemberType<ElementNames>, markup::NameHash>);
static_assert(HashesKeyed<MemberType<AttributeNames>, markup::NameHash>);
static_assert(HashesKeyed<markup::NameMap<int>, markup::NameHash>);
static_assert(HashesKeyed<markup::NameSet, markup::NameHash>);
static_assert(HashesKeyed<std::remove_extent_t<MemberType<DeclarationTexts>>>);
static_assert(HashesKeyed<decltype(markup::style::PresentationNames::places)>);
static_assert(HashesKeyed<MemberType<IdIndex>>);

// The name tables' hash is the process's keyed one, or the seed given.
TEST(KeyedTables, TheNameHashIsTheProcessKeyedHash) {
    const markup::NameHash hash;
    EXPECT_EQ(hash("xlink:href"), static_cast<std::size_t>(platform::SeededHash("xlink:href", 10)));
    const platform::HashSeed seed{1, 2};
    EXPECT_EQ(markup::NameHash(seed)("xlink:href"),
              static_cast<std::size_t>(platform::SeededHash("xlink:href", 10, seed)));
}

}  // namespace

// Checks, at compile time, that the tables a document's text fills hash
// with the process's keyed hash, whatever their access: a table put back
// on std::hash would let a document choose names that all fall into one
// bucket. A table member is named through an explicit instantiation,
// which C++ lets name private members ([temp.spec.general]/6), under a
// tag of the test's own, at namespace scope:
//
//   KEYED_TABLE_MEMBER(LayerNames, &svgf::LayerIds::taken_);
//   static_assert(keyed_tables::HashesKeyed<keyed_tables::MemberType<keyed_tables::LayerNames>>);
#ifndef TESTS_SUPPORT_KEYED_TABLES_H
#define TESTS_SUPPORT_KEYED_TABLES_H

#include <type_traits>

#include "platform/seeded_hash.h"

namespace keyed_tables {

template <class Tag, auto Member>
struct Expose {
    friend constexpr auto MemberOf(Tag) { return Member; }
};

template <class Pointer>
struct Pointee;
template <class Class, class Type>
struct Pointee<Type Class::*> {
    using type = Type;
};

// The type of the member a tag exposes.
template <class Tag>
using MemberType = typename Pointee<decltype(MemberOf(Tag{}))>::type;

// Whether a table hashes its keys with the process's keyed hash, or with
// another that the caller names as keyed (markup's NameHash).
template <class Table, class Keyed = platform::SeededTextHash>
inline constexpr bool HashesKeyed =
    std::is_same_v<typename Table::hasher, platform::SeededTextHash> || std::is_same_v<typename Table::hasher, Keyed>;

}  // namespace keyed_tables

#define KEYED_TABLE_MEMBER(Tag, member)                  \
    namespace keyed_tables {                             \
    struct Tag {                                         \
        friend constexpr auto MemberOf(Tag);             \
    };                                                   \
    }                                                    \
    template struct keyed_tables::Expose<keyed_tables::Tag, member>

#endif  // TESTS_SUPPORT_KEYED_TABLES_H

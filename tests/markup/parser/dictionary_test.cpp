// Dictionary look-ups and editing: names with and without case, groups,
// allowed children, attribute checks, new ids and the open-dictionary insert.
#include "markup/parser/dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html_dictionary.h"
#include "sample_dictionary.h"

namespace markup {
namespace {

using namespace markup_test;

// Copies a dictionary String into a std::string so that EXPECT_EQ can compare it with literals and
// print it when a check fails.
std::string Str(const String& s) {
    return s.Text();
}

// Builds an IdList from a brace list in the order given, for the inclusion and exclusion columns
// of the child table; an empty brace list gives an empty list.
IdList Ids(std::initializer_list<std::uint32_t> ids) {
    IdList list;
    for (std::uint32_t id : ids) list.Add(id);
    return list;
}

TEST(DictionaryTest, ElementNamesFollowTheCaseMode) {
    auto d = BuildSampleDictionary();
    // id is an out-parameter that each look-up overwrites.
    std::uint32_t id = 0;
    EXPECT_EQ(d->ElementIdByName("BODY", id), kDict_Ok);
    EXPECT_EQ(id, kBody);
    EXPECT_EQ(d->ElementIdByName("body", id), kDict_Ok);
    // Before this call "BODY" and "body" both find kBody; afterwards only the spelling "body"
    // matches. Entity names are matched exactly even in the default mode, so "&LT;" is not found.
    d->SetCaseSensitive(true);
    EXPECT_EQ(d->ElementIdByName("BODY", id), kDict_NotFound);
    EXPECT_EQ(d->ElementIdByName("body", id), kDict_Ok);

    EXPECT_EQ(d->ElementHasModel("html"), kDict_Unknown);  // 1: has a model
    EXPECT_EQ(d->ElementHasModel("nothing"), kDict_NotFound);
    // Clearing the model of the element at position 0 turns its ElementHasModel answer from
    // kDict_Unknown to kDict_Ok; asking by its Id() ties the check to whichever element sits
    // there.
    d->Elements().At(0)->SetModel(nullptr, *d);
    EXPECT_EQ(d->ElementHasModel(d->Elements().At(0)->Id()), kDict_Ok);

    String name;
    EXPECT_TRUE(d->ElementNameById(kPara, name));
    EXPECT_EQ(Str(name), "p");
    // Id 99 is not defined, so the name look-up returns false.
    EXPECT_FALSE(d->ElementNameById(99, name));
    EXPECT_TRUE(d->AttributeNameById(kAlign, name));
    EXPECT_EQ(Str(name), "align");
    String text;
    EXPECT_TRUE(d->FindEntityText("&lt;", text));
    EXPECT_EQ(Str(text), "<");
    EXPECT_FALSE(d->FindEntityText("&LT;", text));
}

// EMPTY and a definition that allows nothing report no content; ANY and
// extra children without a model do take content.
TEST(DictionaryTest, ContentKindAndEmptinessAgree) {
    markup_test::HtmlDictionaryBuilder b;
    // Element 4 has an empty definition but one extra child (element 1), which is what separates
    // it from element 3.
    b.Element(1, "empty", "EMPTY").Element(2, "any", "ANY").Element(3, "bare", "");
    b.Element(4, "extras", "").ExtraChildren({1}).Element(5, "model", "(empty)*");
    const auto d = b.Build();
    struct Case {
        std::uint32_t id;
        DictStatus kind;
        bool empty;
    };
    for (const Case& c : {Case{1, kDict_Ok, true}, Case{2, kDict_Unknown, false}, Case{3, kDict_Ok, true},
                          Case{4, kDict_Ok, false}, Case{5, kDict_Unknown, false}}) {
        EXPECT_EQ(d->ElementHasModel(c.id), c.kind) << c.id;
        // Seeding empty with the opposite of the expected answer shows that ElementIsEmpty writes
        // it rather than leaving it unchanged.
        bool empty = !c.empty;
        EXPECT_TRUE(d->ElementIsEmpty(c.id, empty)) << c.id;
        EXPECT_EQ(empty, c.empty) << c.id;
    }
    bool empty = false;
    // Id 6 was never built, so ElementIsEmpty reports failure instead of an answer.
    EXPECT_FALSE(d->ElementIsEmpty(6, empty));
}

TEST(DictionaryTest, GroupsAnswerByClass) {
    auto d = BuildSampleDictionary();
    // Class 1 holds every id below H2 (14), defined or not, and every defined element.
    EXPECT_TRUE(d->GroupContains(2, ElementGroup::kAllElements));
    EXPECT_FALSE(d->GroupContains(14, ElementGroup::kAllElements));
    // Class 5 holds kBold and kTextElementId but not kPara; an unknown class contains nothing.
    EXPECT_TRUE(d->GroupContains(kBold, 5));
    EXPECT_FALSE(d->GroupContains(kPara, 5));
    EXPECT_FALSE(d->GroupContains(kBold, 99));

    std::uint32_t id = 0;
    // Members are indexed from 0. In class 5, index 1 is the text element and index 2 is past its
    // two members (kDict_OutOfRange); an unknown class gives kDict_Missing at any index.
    EXPECT_EQ(d->GroupMember(id, 5, 1), kDict_Ok);
    EXPECT_EQ(id, kTextElementId);
    EXPECT_EQ(d->GroupMember(id, 5, 2), kDict_OutOfRange);
    EXPECT_EQ(d->GroupMember(id, 99, 0), kDict_Missing);
    EXPECT_EQ(d->GroupMember(id, ElementGroup::kAllElements, 0), kDict_Ok);
    EXPECT_EQ(id, kBold);  // "b" is first by name
    // Class 1 lists four members, fewer than the ids GroupContains accepts, so an id can belong to
    // a class without being listed in it.
    EXPECT_EQ(d->GroupSize(ElementGroup::kAllElements), 4u);
    EXPECT_EQ(d->GroupSize(5), 2u);
    EXPECT_EQ(d->GroupSize(99), 0u);

    const ElementGroup* group = nullptr;
    // On a missing class the out pointer stays null, so callers must check the status before using
    // it.
    EXPECT_EQ(d->Editor()->GroupByClass(group, 99), kDict_Missing);
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(d->Editor()->GroupByClass(group, ElementGroup::kAnywhere), kDict_Ok);
    EXPECT_EQ(Str(group->Name()), "anywhere");
}

TEST(DictionaryTest, ChildrenAllowedByTheModelInclusionsAndExclusions) {
    auto d = BuildSampleDictionary();
    // Dereferenced without a check because the sample dictionary defines kBody.
    const ElementDef& body = *d->FindElement(kBody);
    struct Case {
        std::uint32_t child;
        IdList inclusions;
        IdList exclusions;
        bool allowed;
    };
    const Case cases[] = {
        {kPara, {}, {}, true},
        {kPara, {}, Ids({kPara}), false},            // allowed but excluded
        {kPara, Ids({kPara}), Ids({kPara}), false},  // inclusion does not undo it
        {kHtml, {}, {}, false},
        {kHtml, Ids({kHtml}), {}, true},  // not allowed but included
        {kBold, {}, {}, true},            // the extra child
    };
    for (const Case& c : cases) {
        // An exclusion beats both the model and any inclusion, while an inclusion admits a child
        // the model lacks; kBold is accepted only as body's extra child.
        EXPECT_EQ(d->AllowsChild(body, c.child, c.inclusions, c.exclusions), c.allowed) << c.child;
    }
}

TEST(DictionaryTest, AttributeChecksAndValueCodes) {
    auto d = BuildSampleDictionary();
    const AttributeTypeGroup* group = nullptr;
    // kAlign and kColour have a type group; kWidth and kClass exist but are the wrong kind; id 99
    // and the extra argument 1 both give kDict_Unknown.
    EXPECT_EQ(d->AttributeGroup(kAlign, group), kDict_Ok);
    EXPECT_EQ(d->AttributeGroup(kColour, group), kDict_Ok);  // group formatted
    EXPECT_EQ(d->AttributeGroup(kWidth, group), kDict_WrongKind);
    EXPECT_EQ(d->AttributeGroup(kClass, group), kDict_WrongKind);
    EXPECT_EQ(d->AttributeGroup(99, group), kDict_Unknown);
    EXPECT_EQ(d->AttributeGroup(kAlign, group, 1), kDict_Unknown);

    struct Case {
        std::uint32_t id;
        const char* value;
        bool accepted;
        DictStatus result;
    };
    const Case cases[] = {
        {kAlign, "RIGHT", true, kDict_Ok},     {kAlign, "up", false, kDict_NotFound},
        {kDigits, "123", true, kDict_Ok},      {kDigits, "12a", false, kDict_NotFound},
        {kClass, "anything", true, kDict_Ok},  {99, "x", false, kDict_Unknown},
        {kColour, "red, RED", true, kDict_Ok},
    };
    for (const Case& c : cases) {
        // kDict_Reserved8 and unique = true are sentinels: each case must overwrite result and
        // clear unique.
        DictStatus result = kDict_Reserved8;
        bool unique = true;
        // In the default mode values ignore case ("RIGHT" passes), digit values reject "12a",
        // kClass takes any text and kColour takes the list "red, RED".
        EXPECT_EQ(d->CheckAttribute(result, c.id, c.value, unique), c.accepted) << c.value;
        EXPECT_EQ(result, c.result) << c.value;
        EXPECT_FALSE(unique);
    }

    // A case-sensitive dictionary accepts any value of a known attribute.
    d->SetCaseSensitive(true);
    DictStatus result = kDict_Reserved8;
    bool unique = true;
    EXPECT_TRUE(d->CheckAttribute(result, kAlign, "up", unique));
    EXPECT_EQ(result, kDict_Ok);
    d->SetCaseSensitive(false);

    // Declared type 6 leaves the sibling walk to the caller.
    const_cast<HTMLAttributeDef*>(d->FindAttribute(kAlign))->SetDeclaredType(kDeclaredUnique);
    // unique may have been cleared by the earlier call, so true here comes from this call.
    EXPECT_TRUE(d->CheckAttribute(result, kAlign, "left", unique));
    EXPECT_TRUE(unique);

    // A known value gets a nonzero code whatever its case, while an unknown value or an attribute
    // without listed values gets 0. TypedAttributeValue gives a listed value's number ("right" is
    // 2), a numeric attribute's parsed number, and 0 for unparsable text or an unknown attribute.
    EXPECT_EQ(d->AttributeValueCode(kAlign, "Center"), 39u);
    EXPECT_EQ(d->AttributeValueCode(kAlign, "up"), 0u);
    EXPECT_EQ(d->AttributeValueCode(kWidth, "left"), 0u);
    EXPECT_EQ(d->TypedAttributeValue(kAlign, "right"), 2);
    EXPECT_EQ(d->TypedAttributeValue(kWidth, "42"), 42);
    EXPECT_EQ(d->TypedAttributeValue(kWidth, "abc"), 0);
    EXPECT_EQ(d->TypedAttributeValue(99, "1"), 0);
}

// An attribute name many elements define (as a DTD gives each its own
// "class") is found on an element by the shorter of the two lists, the
// name's definitions or the element's attributes, with one answer: the
// first definition in name order that the element takes.
TEST(DictionaryTest, AnAttributeOfManyNamesakesIsFoundOnItsElement) {
    Dictionary d;
    // Exact matching keeps "class" from matching any other spelling.
    d.SetCaseSensitive(true);
    constexpr std::uint32_t kNamesakes = 40;
    const auto attribute = [&d](std::uint32_t id, const char* name) {
        auto a = std::make_unique<HTMLAttributeDef>();
        a->SetId(id);
        a->SetName(name);
        d.Attributes().Insert(std::move(a));
    };
    // Each element is named "e" plus its id and takes the listed attributes plus every id in
    // [from, to).
    const auto element = [&d](std::uint32_t id, std::initializer_list<std::uint32_t> ids, std::uint32_t from = 0,
                              std::uint32_t to = 0) {
        auto e = std::make_unique<ElementDef>();
        e->SetId(id);
        e->SetName(("e" + std::to_string(id)).c_str());
        for (std::uint32_t a : ids) e->AddAttribute(a);
        for (std::uint32_t a = from; a < to; ++a) e->AddAttribute(a);
        d.Elements().Insert(std::move(e));
    };
    // Ids 100 to 139 are all named "class"; ids 200 to 299 are a0 to a99, none of them "class".
    for (std::uint32_t i = 0; i < kNamesakes; ++i) attribute(100 + i, "class");  // one a element
    for (std::uint32_t i = 0; i < 100; ++i) attribute(200 + i, ("a" + std::to_string(i)).c_str());
    element(1, {117});                      // fewer attributes than namesakes
    element(2, {200, 201});                 // none of them a "class"
    element(3, {}, 200, 300);               // more attributes than namesakes, none a "class"
    element(4, {133}, 200, 300);            // more, one a "class"
    element(5, {125, 108, 131});            // three of the namesakes: the first in name order
    struct Case {
        std::uint32_t element;
        DictStatus status;
        std::uint32_t id;
    } const cases[] = {
        {1, kDict_Ok, 117}, {2, kDict_NoMatch, 0}, {3, kDict_NoMatch, 0},
        {4, kDict_Ok, 133}, {5, kDict_Ok, 108}, {9, kDict_NoMatch, 0},  // 9: no such element
    };
    // For every element, including the missing 9, first comes back as 100, the first "class"
    // definition; id is compared only when the status is kDict_Ok.
    for (const Case& c : cases) {
        std::uint32_t id = 0;
        std::uint32_t first = 0;
        EXPECT_EQ(d.FindAttributeForElement("class", c.element, id, first), c.status) << c.element;
        if (c.status == kDict_Ok) {
            EXPECT_EQ(id, c.id) << c.element;
        }
        EXPECT_EQ(first, 100u) << c.element;
    }
    std::uint32_t id = 0;
    std::uint32_t first = 0;
    // A name with no definitions gives kDict_NotFound, unlike kDict_NoMatch for a known name the
    // element does not take.
    EXPECT_EQ(d.FindAttributeForElement("style", 1, id, first), kDict_NotFound);
}

TEST(DictionaryTest, NewIdsStartAboveTheHeaderAndSkipThoseInUse) {
    Dictionary d;
    // The editor is created before any SetHeader call, and its answers change with each later
    // call, so it reads the current header every time.
    DictionaryEditor& editor = d.CreateEditor();
    d.SetHeader(1, 10);
    EXPECT_EQ(editor.NewElementId(), 186u);
    for (std::uint32_t id : {186u, 187u, 189u}) {
        auto e = std::make_unique<ElementDef>();
        e->SetId(id);
        d.Elements().Insert(std::move(e));
    }
    // With 186 and 187 taken, the lowest free id above the start, 188, is chosen even though 189
    // is also in use.
    EXPECT_EQ(editor.NewElementId(), 188u);
    d.SetHeader(1, 300);
    // A start of 300 lies above every id in use, so the next id is start + 1.
    EXPECT_EQ(editor.NewElementId(), 301u);
    d.SetHeader(1, 0xFFFFFFFFu);
    EXPECT_EQ(editor.NewElementId(), 0u);  // no id left above the start

    // Header field 2 sets the attribute start: with start 4 and id 5 in use, the next attribute id
    // is 6.
    d.SetHeader(2, 4);
    auto a = std::make_unique<HTMLAttributeDef>();
    a->SetId(5);
    d.Attributes().Insert(std::move(a));
    EXPECT_EQ(editor.NewAttributeId(), 6u);
}

TEST(DictionaryTest, AddingEntitiesThroughTheEditorMarksItModified) {
    Dictionary d;
    DictionaryEditor& editor = d.CreateEditor();
    // A fresh editor is unmodified; the first successful AddEntity sets the flag.
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(editor.AddEntity("&amp;", "&"), kDict_Ok);
    EXPECT_TRUE(editor.Modified());
    // A second entity with the same name is refused with kDict_Duplicate.
    EXPECT_EQ(editor.AddEntity("&amp;", "and"), kDict_Duplicate);
    const ValueDef* value = nullptr;
    // Id 3 names no value in this dictionary, so the out pointer is left null.
    EXPECT_EQ(editor.ValueById(value, 3), kDict_Missing);
    EXPECT_EQ(value, nullptr);
}

}  // namespace
}  // namespace markup

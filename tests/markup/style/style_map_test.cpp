// The style mapper over trees built in code: the record cache, inheritance
// and the HTML presentation (lists, border shading, control sizes) under
// the fixed font back end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "markup/doc_tree.h"
#include "markup/style/graphics_imp.h"
#include "markup/style/style_map.h"
#include "markup/style/visual_doc.h"
#include "platform/font_backend.h"
#include "platform/system_info.h"
#include "style_fixtures.h"
#include "tree_fixtures.h"

namespace {

using markup::AttrElement;
using markup::Node;
using markup::style::kKeywordCircle;
using markup::style::kKeywordDisc;
using markup::style::kPropBorderBottomColor;
using markup::style::kPropBorderLeftColor;
using markup::style::kPropBorderRightColor;
using markup::style::kPropBorderTopColor;
using markup::style::kPropFloat;
using markup::style::kPropFontWeight;
using markup::style::kPropHeight;
using markup::style::kPropListStyleType;
using markup::style::kPropMarginTop;
using markup::style::kPropPaddingLeft;
using markup::style::kPropPaddingTop;
using markup::style::kPropWidth;
using markup::style::StyleMapImp;
using markup::style::StyleProperties;
using markup_test::E;
using markup_test::T;
using style_test::Str;

// VisualSettings whose StyleMode answers the public mode field; the tests shown never change it,
// so the mapper always sees mode 0.
class ModeSettings : public markup::style::VisualSettings {
  public:
    std::uint32_t StyleMode() const override { return mode; }
    std::uint32_t mode = 0;
};

// Adds the attribute and then sets its valueCode, which is where the list tests put the type code
// that picks the numbering. Returns the node so calls can be nested, as in With(E(...), ...).
AttrElement* With(AttrElement* node, std::uint32_t id, const char* value, std::uint32_t code = 0) {
    markup_test::WithAttribute(node, id, value);
    node->FindAttribute(id, false)->valueCode = code;
    return node;
}

// A document node (173) holding a body (25); the tree owns the nodes.
class StyleMapTest : public testing::Test {
  protected:
    // Members are built in declaration order, so backend_ exists before graphics_ takes it and
    // settings_ before container_ stores its address; reordering the fields would hand over
    // unbuilt objects.
    StyleMapTest() : graphics_(backend_), tree_(nullptr, nullptr), container_(&settings_) {
        document_ = E(173, {body_ = E(25)});
        tree_.AppendChild(document_);
    }

    StyleMapImp& Mapper() {
        // The mapper is built lazily, so a test can add nodes before the first request. A test
        // that resets mapper_ gets a fresh one on the next call. mapper_ is declared last, so it
        // is destroyed before tree_ and its destructor runs while the nodes still exist.
        if (!mapper_) mapper_ = std::make_unique<StyleMapImp>(&tree_, nullptr, &container_);
        return *mapper_;
    }
    StyleProperties* Style(Node* node) {
        StyleProperties* style = nullptr;
        // GetStyle's result reports whether the lookup ran, not whether a record exists: a
        // whitespace text still returns true with a null record.
        EXPECT_TRUE(Mapper().GetStyle(node, style));
        return style;
    }
    std::string Marker(Node* node) {
        StyleProperties* style = Style(node);
        markup::String text;
        // "-" marks a missing record, so it is never confused with an empty marker such as the ""
        // of a bulleted item.
        return style ? Str(style->GetSecondString(text)) : "-";
    }
    // Formats as "width/unit x height/unit", for example "13/1 x 13/1" for a check box.
    std::string Size(Node* node) {
        StyleProperties* style = Style(node);
        std::int32_t wu = 0, hu = 0;
        const std::int32_t w = style->GetIntLength(kPropWidth, wu);
        const std::int32_t h = style->GetIntLength(kPropHeight, hu);
        return std::to_string(w) + "/" + std::to_string(wu) + " x " + std::to_string(h) + "/" + std::to_string(hu);
    }

    platform::FixedFontBackend backend_;
    markup::style::GraphicsImp graphics_;
    markup::DocTree tree_;
    ModeSettings settings_;
    markup::style::VisualContainer container_;
    AttrElement* document_;
    AttrElement* body_;
    std::unique_ptr<StyleMapImp> mapper_;
};

TEST_F(StyleMapTest, RecordsAreCachedAndTextSharesItsParents) {
    AttrElement* paragraph = E(80, {T(160, "text"), T(163, " "), E(159, {T(160, "wrapped")})});
    body_->AppendChild(paragraph);
    StyleProperties* style = Style(paragraph);
    ASSERT_NE(style, nullptr);
    // The same pointer both times shows the record is stored on the node's Extra and reused, not
    // rebuilt.
    EXPECT_EQ(Style(paragraph), style) << "the second request answers the cached record";
    EXPECT_EQ(paragraph->Extra(), style);
    EXPECT_EQ(Style(paragraph->FirstChild()), style);
    EXPECT_EQ(Style(paragraph->ChildAt(2)->FirstChild()), style) << "through a wrapper";
    EXPECT_EQ(Style(paragraph->ChildAt(1)), nullptr) << "whitespace before markup has none";
    EXPECT_EQ(paragraph->FirstChild()->IsFree(), false);

    // The non-null value 1 is never dereferenced; it only shows that a failed lookup overwrites
    // the out parameter with nullptr.
    StyleProperties* none = reinterpret_cast<StyleProperties*>(1);
    EXPECT_FALSE(Mapper().GetStyle(nullptr, none));
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(Style(document_), nullptr) << "the document node inherits nothing and is safe";

    // Clearing at body_ drops the records of body_ and everything under it, while the document
    // node above keeps its own.
    Mapper().ClearCache(body_);
    EXPECT_EQ(paragraph->Extra(), nullptr);
    EXPECT_NE(document_->Extra(), nullptr) << "only the subtree";
}

TEST_F(StyleMapTest, AnotherEnginesObjectIsLeftAlone) {
    int live = 0;
    AttrElement* foreign = E(80, {E(81)});
    foreign->SetExtra(std::make_unique<markup_test::CountedExtra>(live));
    body_->AppendChild(foreign);
    // A node whose Extra holds another object gets no record, and its object is not replaced: live
    // stays 1.
    EXPECT_EQ(Style(foreign), nullptr);
    EXPECT_EQ(live, 1);
    EXPECT_NE(Style(foreign->FirstChild()), nullptr) << "its child inherits nothing from it";
    // Destroying the mapper must leave the foreign Extra in place. The next Mapper() call would
    // build a new mapper.
    mapper_.reset();
    EXPECT_EQ(live, 1) << "the mapper's destructor clears only its own records";
    foreign->SetExtra(nullptr);  // while the count it decrements still lives
    EXPECT_EQ(live, 0);
}

TEST_F(StyleMapTest, DeepTreesAreStyledWithoutDeepRecursion) {
    Node* last = body_;
    // A chain 100000 deep under body_: a walk that recursed once per level could run out of stack
    // here.
    for (int i = 0; i < 100000; ++i) {
        Node* next = E(80);
        last->AppendChild(next);
        last = next;
    }
    EXPECT_NE(Style(last), nullptr);
    // The child of body_ sits 99999 levels above last and still holds a record, so styling the
    // deepest node stores records for its ancestors as well.
    EXPECT_NE(static_cast<AttrElement*>(body_->FirstChild())->Extra(), nullptr);
}

// While content is drawn again element by element, a record let go stays
// for the next copy, up to kMostKeptRecords of them, until the outermost
// such span ends; outside one, or in one of content read into a geometry,
// it goes at once.
TEST_F(StyleMapTest, RecordsLetGoWhileDrawnAgainStayUntilTheOutermostEnds) {
    constexpr std::size_t kMost = StyleMapImp::kMostKeptRecords;
    std::vector<AttrElement*> shapes;
    // Ten more shapes than kMostKeptRecords, so the cap is actually reached and the extra ten must
    // be let go.
    for (std::size_t i = 0; i < kMost + 10; ++i) {
        shapes.push_back(E(80));
        body_->AppendChild(shapes.back());
    }
    const auto held = [&] {
        std::size_t count = 0;
        for (AttrElement* shape : shapes) count += shape->Extra() != nullptr;
        return count;
    };
    const auto drawAll = [&] {
        for (AttrElement* shape : shapes) {
            StyleProperties* style = Style(shape);
            ASSERT_NE(style, nullptr);
            Mapper().ReleaseStyle(shape);
        }
    };
    // With no span open, ReleaseStyle drops each record at once, so none are left.
    drawAll();
    EXPECT_EQ(held(), 0u);
    // A span begun with false keeps nothing either.
    Mapper().BeginDrawingAgain(false);
    drawAll();
    EXPECT_EQ(held(), 0u);
    // Nested inside the false span, a span begun with true keeps released records, but only the
    // first kMost of them.
    Mapper().BeginDrawingAgain(true);
    drawAll();
    EXPECT_EQ(held(), kMost);
    StyleProperties* kept = static_cast<StyleProperties*>(shapes[0]->Extra());
    // A second pass inside the span reuses the kept records instead of making new ones.
    drawAll();
    EXPECT_EQ(shapes[0]->Extra(), kept) << "the same record, not made anew";
    Mapper().EndDrawingAgain(true);
    EXPECT_EQ(held(), kMost) << "an outer span is still open";
    // ClearCache still removes a kept record, taking the count from kMost down to kMost - 1.
    Mapper().ClearCache(shapes[1]);
    EXPECT_EQ(held(), kMost - 1);
    // Closing the outermost span frees every record still kept.
    Mapper().EndDrawingAgain(false);
    EXPECT_EQ(held(), 0u);
    Mapper().EndDrawingAgain(true);  // one too many does nothing
    drawAll();
    EXPECT_EQ(held(), 0u);
}

TEST_F(StyleMapTest, InheritanceFollowsTheParentsRecord) {
    AttrElement* bold = E(13, {E(80)});
    body_->AppendChild(bold);
    EXPECT_TRUE(Style(bold)->GetFlag(kPropFontWeight));
    EXPECT_TRUE(Style(bold->FirstChild())->GetFlag(kPropFontWeight)) << "bold is inherited";
    AttrElement* input = E(73);
    bold->AppendChild(input);
    EXPECT_FALSE(Style(input)->GetFlag(kPropFontWeight)) << "inputs are never bold";
}

TEST_F(StyleMapTest, OrderedListsNumberTheirItems) {
    // The list holds four items, and the third sits inside wrapper.
    AttrElement* wrapper = E(181, {E(85)});
    AttrElement* list = E(105, {E(85), E(85), wrapper, E(85)});
    body_->AppendChild(list);
    EXPECT_EQ(Marker(list->ChildAt(0)), "1.");
    EXPECT_EQ(Marker(list->ChildAt(3)), "4.") << "items inside a wrapper count";
    EXPECT_EQ(Marker(wrapper->FirstChild()), "3.");
    // Markers are asked for out of order (4, 3, then 2), so each number comes from the item's
    // place in the list, not from the order of requests.
    EXPECT_EQ(Marker(list->ChildAt(1)), "2.");

    struct Row {
        std::uint32_t typeCode;
        const char* start;
        const char* third;
    };
    // The third item's marker for each type code and start value. With start 4 it is 4 + 2 = 6,
    // shown as "VI."; with 26 it is 28, shown as "ab."; with -2 it is 0.
    const Row rows[] = {{104, nullptr, "iii."}, {105, "4", "VI."}, {7, "26", "ab."},
                        {8, nullptr, "C."},     {6, "-2", "0."}};
    for (const Row& row : rows) {
        // Every list gets the same text "t", so only the valueCode passed through With tells the
        // lists apart.
        AttrElement* typed = With(E(105, {E(85), E(85), E(85)}), 170, "t", row.typeCode);
        if (row.start) With(typed, 159, row.start);
        body_->AppendChild(typed);
        EXPECT_EQ(Marker(typed->ChildAt(2)), row.third) << row.typeCode;
    }
}

TEST_F(StyleMapTest, UnorderedListsStepTheirBulletsAndDoNotNumber) {
    AttrElement* inner = E(153, {E(85)});
    AttrElement* outer = E(153, {E(85, {inner})});
    body_->AppendChild(outer);
    EXPECT_EQ(Style(outer)->GetKeyword(kPropListStyleType), kKeywordDisc);
    EXPECT_EQ(Style(inner)->GetKeyword(kPropListStyleType), kKeywordCircle);
    EXPECT_EQ(Marker(outer->FirstChild()), "");
    EXPECT_EQ(Style(outer->FirstChild())->GetControlKind(), 3u);
    EXPECT_EQ(Style(inner->FirstChild())->GetControlKind(), 2u);
    std::int32_t unit = 0;
    EXPECT_EQ(Style(inner->FirstChild())->GetIntLength(kPropPaddingLeft, unit), 40)
        << "the lists up to the first other element";
    AttrElement* nested = E(153, {E(153, {E(85)})});
    body_->AppendChild(nested);
    // Padding adds 40 for each list level directly nested: one level gives 40, two give 80.
    EXPECT_EQ(Style(nested->FirstChild()->FirstChild())->GetIntLength(kPropPaddingLeft, unit), 80)
        << "two lists deep";
}

// Repeats one byte in all three channels; for example, Grey(211) = 0xD3D3D3.
constexpr std::uint32_t Grey(std::uint32_t v) {
    return v | (v << 8) | (v << 16);
}

TEST_F(StyleMapTest, TablesAndCellsShadeTheBodyBackgroundOppositeWays) {
    // The body colour is set through attribute 14. The table then expects the lighter grey on its
    // left and top edges and the darker grey on its right and bottom edges.
    With(body_, 14, "#808080");
    AttrElement* cell = E(141);
    AttrElement* table = E(139, {E(140, {cell})});
    body_->AppendChild(table);
    StyleProperties* t = Style(table);
    EXPECT_EQ(t->GetWord(kPropBorderLeftColor), Grey(211));
    EXPECT_EQ(t->GetWord(kPropBorderTopColor), Grey(211));
    EXPECT_EQ(t->GetWord(kPropBorderRightColor), Grey(108));
    EXPECT_EQ(t->GetWord(kPropBorderBottomColor), Grey(108));
    StyleProperties* c = Style(cell);
    EXPECT_EQ(c->GetWord(kPropBorderLeftColor), Grey(108)) << "a cell is sunk";
    EXPECT_EQ(c->GetWord(kPropBorderRightColor), Grey(211));
    std::int32_t unit = 0;
    EXPECT_EQ(c->GetIntLength(kPropMarginTop, unit), 2) << "the table's default spacing";
    EXPECT_EQ(c->GetIntLength(kPropPaddingTop, unit), 1) << "the table's default padding";
}

TEST_F(StyleMapTest, WhiteOrNoBodyGivesTheButtonColours) {
    AttrElement* table = E(139);
    body_->AppendChild(table);  // the body takes the window colour, white
    EXPECT_EQ(Style(table)->GetWord(kPropBorderLeftColor),
              platform::SystemColour(platform::kColourButtonFace));
    EXPECT_EQ(Style(table)->GetWord(kPropBorderRightColor),
              platform::SystemColour(platform::kColourButtonShadow));
    AttrElement* loose = E(139);
    document_->AppendChild(loose);  // no body above it
    EXPECT_EQ(Style(loose)->GetWord(kPropBorderLeftColor),
              platform::SystemColour(platform::kColourButtonFace));
    EXPECT_EQ(Style(loose)->GetWord(kPropBorderBottomColor),
              platform::SystemColour(platform::kColourButtonShadow));
    AttrElement* coloured = With(E(139), 17, "#FF0000");
    body_->AppendChild(coloured);
    // The table's own colour, given through attribute 17, replaces the body's as the base of the
    // shading.
    EXPECT_EQ(Style(coloured)->GetWord(kPropBorderLeftColor), 0xA4A4FFu) << "its own border colour, shaded";
    EXPECT_EQ(Style(coloured)->GetWord(kPropBorderRightColor), 0x0000D8u);
}

TEST_F(StyleMapTest, AlignmentReadsLeftAndRight) {
    struct Row {
        const char* value;
        std::uint32_t keyword;
    };
    // "RIGHT" in capitals matches like "right". "center" and "justify" both expect the same
    // keyword, 164.
    for (const Row& row : {Row{"left", 120}, Row{"RIGHT", 202}, Row{"center", 164}, Row{"justify", 164}}) {
        AttrElement* division = With(E(80), 5, row.value);
        body_->AppendChild(division);
        EXPECT_EQ(Style(division)->GetKeyword(kPropFloat), row.keyword) << row.value;
    }
}

// The fixed back end's numbers for the form controls' font (13 pixels: the
// second font-size step) and the frame (border 2 and edge 2, twice).
class ControlSizes : public StyleMapTest {
  protected:
    // Every pair becomes an attribute with valueCode 0. The node is appended to body_, so it
    // inherits from the body like any other child.
    AttrElement* Control(std::uint32_t kind, std::initializer_list<std::pair<std::uint32_t, const char*>> attributes,
                         std::initializer_list<Node*> children = {}) {
        AttrElement* node = E(kind, children);
        for (const auto& [id, value] : attributes) With(node, id, value);
        body_->AppendChild(node);
        return node;
    }
};

TEST_F(ControlSizes, CheckBoxesAndTextFields) {
    EXPECT_EQ(Size(Control(73, {{170, "checkbox"}, {154, "40"}, {183, "90"}})), "13/1 x 13/1");
    EXPECT_EQ(Size(Control(73, {{170, "radio"}})), "13/1 x 13/1");
    const std::string field = Size(Control(73, {}));
    EXPECT_EQ(field, "130/1 x 21/1") << "20 average widths of 6, the frame of 8, and 2";
    EXPECT_EQ(Size(Control(73, {{170, "text"}, {154, "0"}})), field);
    EXPECT_EQ(Size(Control(73, {{170, "password"}, {154, "5"}})), "40/1 x 21/1");
    // 2147483647 is INT32_MAX: the computed width stops there instead of wrapping.
    EXPECT_EQ(Size(Control(73, {{154, "999999999"}})), "2147483647/1 x 21/1") << "saturates, never overflows";
    EXPECT_EQ(Size(Control(143, {{154, "999999999,999999999"}})), "2147483647/1 x 2147483647/1");
}

TEST_F(ControlSizes, TextAreasTakeTheirSizeAttribute) {
    // Width: scroll bar 16 + 6 per column + frame 8; height: 16 + 13 per row + 8.
    EXPECT_EQ(Size(Control(143, {{39, "10"}, {143, "2"}, {154, "40,5"}})), "264/1 x 89/1");
    EXPECT_EQ(Size(Control(143, {{39, "10"}, {143, "2"}, {154, "40"}})), "264/1 x 50/1");
    // An empty first part leaves the width at 16 + 8 = 24, and the height stays at 50.
    EXPECT_EQ(Size(Control(143, {{39, "10"}, {143, "2"}, {154, ",5"}})), "24/1 x 50/1");
    EXPECT_EQ(Size(Control(143, {{39, "10"}, {143, "2"}})), "84/1 x 50/1");
}

TEST_F(ControlSizes, ButtonsImagesAndRules) {
    AttrElement* reset = Control(73, {{170, "reset"}});
    markup::String label;
    // A button without a label still expects "Submit Query", even for the type "reset".
    EXPECT_EQ(Str(Style(reset)->GetSecondString(label)), "Submit Query");
    // 12 bytes of 6 pixels, the frame, and half the label again.
    EXPECT_EQ(Size(reset), "116/1 x 21/1");
    // With the same trace, 72 + 8 + 36 = 116.
    AttrElement* named = Control(73, {{170, "submit"}, {176, "Go"}});
    EXPECT_EQ(Str(Style(named)->GetSecondString(label)), "Go");
    // The percent width keeps its number 50 but reports a different unit code from the plain pixel
    // height "20".
    EXPECT_EQ(Size(Control(72, {{183, "50%"}, {78, "20"}})), "50/2 x 20/1");
    // With no size attributes, every number and unit is 0.
    EXPECT_EQ(Size(Control(72, {})), "0/0 x 0/0");
    EXPECT_EQ(Size(Control(67, {})), "0/0 x 2/1");
    EXPECT_EQ(Size(Control(85, {})), "0/1 x 5/1");
}

TEST_F(ControlSizes, SelectListsMeasureTheirOptions) {
    AttrElement* select = Control(122, {{154, "3"}}, {E(106, {T(160, "one")}), E(106, {T(160, "longer")}), E(106)});
    EXPECT_EQ(Style(select)->GetControlKind(), 18u);
    const std::string size = Size(select);
    // The widest option is "longer": 6 × 6 = 36, so 16 + 36 + 8 = 60. Three rows give 3 × 13 + 8 =
    // 47. The empty third option adds no width.
    EXPECT_EQ(size, "60/1 x 47/1") << "scroll bar 16 + widest option + frame; 3 rows of 13 + frame";
}

}  // namespace

// Pictures of the image cache in style records, without decoder modules:
// non-picture sources answer placeholders, which are counted like pictures,
// and sources that do not load leave nothing held.
#include <gtest/gtest.h>

#include <string>

#include "style_image_fixtures.h"

namespace {

using imageload::Image;
using imageload::ImageHandler;
using markup::style::kPropBackgroundImage;
using markup::style::kPropListStyleImage;
using markup::style::kPropPaddingLeft;
using markup::style::kPropPaddingTop;
using markup::style::StyleProperties;
using style_test::StyledImageTree;

// Hands back the cache's placeholder for a media code with a use the caller now holds; each test
// that takes one gives it back with ReleaseImage so the cache can end empty.
Image* OwnPlaceholder(std::int32_t code) {
    platform::Rect rect{};
    return ImageHandler::Instance().GetPlaceholder(code, nullptr, rect);
}

class StyleImages : public StyledImageTree {};

TEST_F(StyleImages, EachRecordHoldsOneUseOfItsPicture) {
    // Our own use keeps the placeholder cached, so that its count can be
    // read after the records are gone.
    Image* sound = OwnPlaceholder(imageload::kMediaSound);
    // The same source on two rules: the body's background and the bulleted list's list image both
    // resolve to the one sound placeholder.
    Sheet("ul { list-style-image: url(tune.mid) } body { background-image: url(tune.mid) }");
    StyleAll();
    EXPECT_EQ(Style(body_).GetImage(kPropBackgroundImage), sound);
    EXPECT_EQ(Style(body_).GetImage(kPropListStyleImage), nullptr);
    EXPECT_EQ(Style(bulleted_).GetImage(kPropListStyleImage), sound);
    EXPECT_EQ(Style(bulleted_).GetImage(kPropBackgroundImage), nullptr) << "a background is not inherited";
    EXPECT_EQ(Style(Item(bulleted_, 0)).GetImage(kPropListStyleImage), sound)
        << "the item's copy of its list's image";
    EXPECT_EQ(Style(Item(bulleted_, 1)).GetImage(kPropListStyleImage), sound);
    EXPECT_EQ(Style(Item(numbered_, 0)).GetImage(kPropListStyleImage), nullptr);
    // Five uses: the test's own, the body's background, the bulleted list, and each of its two
    // items' inherited copies.
    EXPECT_EQ(sound->useCount, 5u);

    // The bulleted list's kind travels to its items' records; it does not
    // keep them from giving their pictures back.
    EXPECT_EQ(Style(Item(bulleted_, 0)).GetImageKind(), style_test::kBulleted);
    Mapper().ReleaseStyle(Item(bulleted_, 0));
    // Releasing one item's record gives back exactly its use, so 5 becomes 4.
    EXPECT_EQ(sound->useCount, 4u);
    Mapper().ClearCache(document_);
    // Clearing the document's cache drops every remaining record's use, leaving only the test's
    // own.
    EXPECT_EQ(sound->useCount, 1u);
    // Releasing the last use returns a count of zero.
    EXPECT_EQ(ImageHandler::Instance().ReleaseImage(sound), 0u);
}

TEST_F(StyleImages, InheritanceCopiesTakeTheirOwnUse) {
    Image* sound = OwnPlaceholder(imageload::kMediaSound);
    const markup::String tune("tune.mid");
    {
        StyleProperties parent;
        parent.SetImage(kPropListStyleImage, &tune);
        parent.SetImage(kPropBackgroundImage, &tune);
        parent.SetImage(kPropListStyleImage, &tune);  // set again: still one use
        // Three uses: the test's own plus one per property; setting the list image a second time
        // to the same source leaves its count unchanged.
        EXPECT_EQ(sound->useCount, 3u);
        StyleProperties child;
        child.InheritFrom(parent);
        // Inheriting twice must not stack uses: the copy replaces the child's earlier one.
        child.InheritFrom(parent);  // the second copy replaces the first
        EXPECT_EQ(child.GetImage(kPropListStyleImage), sound);
        EXPECT_EQ(child.GetImage(kPropBackgroundImage), nullptr);
        // Only list-style-image is inherited, so the child adds one use (3 to 4) and holds no
        // background.
        EXPECT_EQ(sound->useCount, 4u);
        child.SetImage(kPropListStyleImage, nullptr);
        // Clearing the child's image gives its use back at once, not when the record is destroyed.
        EXPECT_EQ(sound->useCount, 3u);
        // A fresh copy is taken again here so that the scope's end must release both records' uses
        // to return to 1.
        child.InheritFrom(parent);
    }
    EXPECT_EQ(sound->useCount, 1u);
    EXPECT_EQ(ImageHandler::Instance().ReleaseImage(sound), 0u);
}

TEST_F(StyleImages, APictureThatDoesNotLoadLeavesNothingHeld) {
    Sheet("body { background-image: url(missing.png) } ul { list-style-image: url(missing.png) }");
    StyleAll();
    EXPECT_EQ(Style(body_).GetImage(kPropBackgroundImage), nullptr);
    EXPECT_EQ(Style(bulleted_).GetImage(kPropListStyleImage), nullptr);
    markup::style::StyleProperties& item = Style(Item(bulleted_, 0));
    EXPECT_EQ(item.GetImage(kPropListStyleImage), nullptr);
    EXPECT_NE(item.GetControlKind(), 9u) << "an item without its picture shows a marker";
    // A source that fails to load leaves no cached image, not even an empty entry.
    EXPECT_EQ(ImageHandler::Instance().ImageCount(), 0u);
}

TEST_F(StyleImages, AListImageWidensItsItemsIndent) {
    Sheet("ul { list-style-image: url(tune.mid) }");
    platform::Rect bounds{};
    Image* sound = OwnPlaceholder(imageload::kMediaSound);
    bounds = sound->bounds;
    ASSERT_GT(bounds.Height(), 0);
    std::int32_t unit = 0;
    StyleProperties& pictured = Style(Item(bulleted_, 0));
    EXPECT_EQ(pictured.GetControlKind(), 9u);
    // The item's left padding is the plain 40 widened by the picture's width in pixels; a picture
    // 16 pixels wide would give 56.
    EXPECT_EQ(pictured.GetIntLength(kPropPaddingLeft, unit), 40 + Pixels(bounds.Width()));
    // The top padding follows the picture's height less 12, while an unpictured item keeps 0.
    EXPECT_EQ(pictured.GetIntLength(kPropPaddingTop, unit), Pixels(bounds.Height()) - 12);
    StyleProperties& plain = Style(Item(numbered_, 0));
    EXPECT_EQ(plain.GetIntLength(kPropPaddingLeft, unit), 40);
    EXPECT_EQ(plain.GetIntLength(kPropPaddingTop, unit), 0);
    ImageHandler::Instance().ReleaseImage(sound);
}

// Sources of embedded objects and images: the placeholder of the media
// code each source answers, or none.
struct ObjectCase {
    std::uint32_t kind;
    std::uint32_t attribute;  // 0: none
    const char* value;
    bool placeholders;
    std::int32_t code;  // -1: no image
};

class ObjectSources : public StyledImageTree, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(ObjectSources, HoldTheirPlaceholders) {
    const ObjectCase& c = GetParam();
    // Whether the document shows placeholders decides, for some kinds, whether any image is made
    // at all.
    settings_.placeholders = c.placeholders;
    markup::AttrElement* object = markup_test::E(c.kind);
    if (c.attribute != 0) markup_test::WithAttribute(object, c.attribute, c.value);
    body_->AppendChild(object);
    // An object's placeholder is read through the list-style-image slot of its record.
    Image* image = Style(object).GetImage(kPropListStyleImage);
    if (c.code < 0) {
        EXPECT_EQ(image, nullptr);
        return;
    }
    ASSERT_NE(image, nullptr);
    // Placeholders carry no source, unlike loaded pictures; the stamp names the media code they
    // stand for.
    EXPECT_TRUE(image->source.IsEmpty()) << "a placeholder, not a picture";
    EXPECT_EQ(image->stamp, c.code);
    // The record's use is the only one, since the test takes none of its own here.
    EXPECT_EQ(image->useCount, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ObjectSources,
    ::testing::Values(ObjectCase{121, 0, "", true, imageload::kMediaScript},
                      ObjectCase{121, 0, "", false, -1},
                      ObjectCase{168, 0, "", true, imageload::kMediaServerPage},
                      ObjectCase{181, 0, "", false, imageload::kMediaPicture},  // an empty source
                      ObjectCase{72, 64, "tune.mid", false, imageload::kMediaSound},
                      ObjectCase{6, 34, "clip.mov", false, imageload::kMediaMovie},
                      ObjectCase{50, 157, "Applet.class", false, imageload::kMediaApplet}));

}  // namespace

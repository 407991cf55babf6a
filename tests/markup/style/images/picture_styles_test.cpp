// Style records over a picture the test writes beside its document: the
// style sheet's relative URLs find it, the cache loads it once, and its use
// count follows the records until the last one lets it go.
#include <png.h>

#include <string>

#include "picture_files.h"
#include "style_image_fixtures.h"
#include "temp_dir.h"

namespace {

using imageload::Image;
using imageload::ImageHandler;
using markup::style::kPropBackgroundImage;
using markup::style::kPropListStyleImage;
using markup::style::kPropPaddingLeft;
using markup::style::kPropPaddingTop;
using markup::style::StyleProperties;
using style_test::StyledImageTree;

// Writes a 6 by 20 grey PNG into a temporary directory and places the document in that same
// directory, so that the sheet's relative url(dot.png) resolves to the written file.
class PictureStyles : public StyledImageTree {
  protected:
    PictureStyles() {
        picture_ = dir_.Path() + "/dot.png";
        // Writes 20 rows of 6 bytes, each of value 80. These give the width of 6 and height of 20
        // that the tests read back from the loaded picture's bounds.
        imageload::testing::WritePng(picture_, 6, 20, PNG_COLOR_TYPE_GRAY, 8,
                                     std::vector<std::vector<std::uint8_t>>(20, std::vector<std::uint8_t>(6, 80)));
        // The file: URL puts page.htm inside dir_, which is the base that relative URLs are
        // resolved against.
        PlaceDocument("file://" + dir_.Path() + "/page.htm");
    }
    markup_test::TempDir dir_;
    std::string picture_;
};

TEST_F(PictureStyles, BackgroundAndListImagesShareOneLoadedPicture) {
    Sheet("body { background-image: url(dot.png) } ul { list-style-image: url(dot.png) }");
    StyleAll();
    Image* picture = Style(body_).GetImage(kPropBackgroundImage);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(style_test::Str(picture->source), picture_);
    EXPECT_EQ(picture->loaded, 1);
    EXPECT_EQ(picture->bounds.Width(), 6);
    EXPECT_EQ(picture->bounds.Height(), 20);
    // The list and its items get the same Image pointer as the body, and the handler holds one
    // entry, so the file was loaded once.
    EXPECT_EQ(Style(bulleted_).GetImage(kPropListStyleImage), picture);
    EXPECT_EQ(Style(Item(bulleted_, 1)).GetImage(kPropListStyleImage), picture);
    EXPECT_EQ(ImageHandler::Instance().ImageCount(), 1u);
    EXPECT_EQ(picture->useCount, 4u) << "body, list and its two items";

    std::int32_t unit = 0;
    StyleProperties& item = Style(Item(bulleted_, 0));
    // The item's padding follows the picture's size: left is 40 plus its 6-pixel width, and top is
    // its 20-pixel height less 12.
    EXPECT_EQ(item.GetIntLength(kPropPaddingLeft, unit), 40 + Pixels(6));
    EXPECT_EQ(item.GetIntLength(kPropPaddingTop, unit), Pixels(20) - 12);

    // Dropping one record lowers the use count from 4 to 3, and the list's records still hold the
    // picture.
    Mapper().ReleaseStyle(body_);
    EXPECT_EQ(picture->useCount, 3u);
    Mapper().ClearCache(document_);
    EXPECT_EQ(ImageHandler::Instance().ImageCount(), 0u) << "the entry goes with the last record";
}

// A URL naming no file gives a null image on both properties and adds no cache entry.
TEST_F(PictureStyles, AMissingFileBesideTheDocumentLoadsNothing) {
    Sheet("body { background-image: url(gone.png) } ul { list-style-image: url(gone.png) }");
    StyleAll();
    EXPECT_EQ(Style(body_).GetImage(kPropBackgroundImage), nullptr);
    EXPECT_EQ(Style(Item(bulleted_, 0)).GetImage(kPropListStyleImage), nullptr);
    EXPECT_EQ(ImageHandler::Instance().ImageCount(), 0u);
}

}  // namespace

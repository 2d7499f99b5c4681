/*
 * Tests the display list. Children are held by index, and the stage pointer is reached through
 * whichever root a child hangs under. Adding a child detaches it from its old parent, and invalid
 * children are refused. The tests also cover bitmap sizing through scale, how the stage collects
 * visible bitmaps in stage coordinates, conversion between global and local points, and BitmapData
 * pixel storage and size limits.
 */
#include "kit/DisplayObjectContainer.h"

#include "kit/Bitmap.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

namespace {

using kit::Bitmap;
using kit::BitmapData;
using kit::Sprite;
using kit::Stage;

// getChildAt answers nullptr for any index outside the list, -1 included, rather than throwing. A
// nested bitmap reaches the stage through its parent, and removing it clears both its parent and
// its stage.
TEST(DisplayObjectContainer, ChildrenByIndexAndTheirStage) {
    Stage stage(768, 720, 0xFFFFFF);
    EXPECT_EQ(stage.getChildAt(0), nullptr);
    auto root = stage.addChild(std::make_shared<kit::MovieClip>());
    auto bitmap = root->addChild(std::make_shared<Bitmap>());
    EXPECT_EQ(stage.getChildAt(0), root);
    EXPECT_EQ(stage.getChildAt(1), nullptr);
    EXPECT_EQ(stage.getChildAt(-1), nullptr);
    EXPECT_EQ(bitmap->stage(), &stage);
    EXPECT_EQ(stage.stage(), &stage);
    root->removeChild(*bitmap);
    EXPECT_EQ(bitmap->stage(), nullptr);
    EXPECT_EQ(bitmap->parent(), nullptr);
}

// Adding a child that already has a parent takes it out of the old parent's list first, so it
// never sits in two lists.
TEST(DisplayObjectContainer, AddingMovesTheChildFromItsParent) {
    Sprite a;
    auto b = std::make_shared<Sprite>();
    auto child = std::make_shared<Bitmap>();
    a.addChild(child);
    b->addChild(child);
    EXPECT_EQ(a.numChildren(), 0);
    EXPECT_EQ(b->getChildAt(0), child);
    EXPECT_EQ(child->parent(), b.get());
}

// kit::Error is thrown for an ancestor (which would make a cycle), for the container itself, for
// any Stage and for a null pointer.
TEST(DisplayObjectContainer, RefusesCyclesTheStageAndNull) {
    auto outer = std::make_shared<Sprite>();
    auto inner = outer->addChild(std::make_shared<Sprite>());
    EXPECT_THROW(inner->addChild(outer), kit::Error);
    EXPECT_THROW(outer->addChild(outer), kit::Error);
    EXPECT_THROW(outer->addChild(std::make_shared<Stage>(1, 1, 0)), kit::Error);
    EXPECT_THROW(outer->addChild(std::shared_ptr<Bitmap>()), kit::Error);
}

// Setting a size rescales rather than resamples: 256 * 2.5 = 640 and 240 * 2.5 = 600. The width
// then reads back as the scaled size.
TEST(Bitmap, WidthAndHeightScaleThePicture) {
    Bitmap bitmap(std::make_shared<BitmapData>(256, 240, false));
    EXPECT_EQ(bitmap.width(), 256);
    bitmap.setWidth(640);
    bitmap.setHeight(600);
    EXPECT_DOUBLE_EQ(bitmap.scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(bitmap.scaleY(), 2.5);
    EXPECT_DOUBLE_EQ(bitmap.width(), 640);
    EXPECT_DOUBLE_EQ(bitmap.height(), 600);
}

// The stage x adds every placement on the way up: root 10 + bitmap 116 = 126. The width is the
// scaled 768, not the data's 256. The hidden bitmap is left out of the result.
TEST(Stage, CollectsVisibleBitmapsWithTheirStageRectangles) {
    Stage stage(1000, 720, 0);
    auto root = stage.addChild(std::make_shared<Sprite>());
    root->setX(10);
    auto bitmap = root->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(256, 240)));
    bitmap->setWidth(768);
    bitmap->setHeight(720);
    bitmap->setX(116);
    auto hidden = root->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4)));
    hidden->setVisible(false);
    std::vector<kit::StageBitmap> bitmaps;
    stage.collectBitmaps(bitmaps);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].data, bitmap->bitmapData());
    EXPECT_DOUBLE_EQ(bitmaps[0].x, 126);
    EXPECT_DOUBLE_EQ(bitmaps[0].y, 0);
    EXPECT_DOUBLE_EQ(bitmaps[0].width, 768);
    EXPECT_DOUBLE_EQ(bitmaps[0].height, 720);
}

// globalToLocal subtracts x and then divides by scale: (114.5 - 116) / 3 = -0.5 and 300 / 3 = 100.
// localToGlobal multiplies and adds to get back the same point.
TEST(DisplayObject, GlobalToLocalUndoesEveryPlacement) {
    Stage stage(1000, 720, 0);
    auto root = stage.addChild(std::make_shared<Sprite>());
    auto bitmap = root->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(256, 240)));
    bitmap->setScaleX(3);
    bitmap->setScaleY(3);
    bitmap->setX(116);
    const kit::Point p = bitmap->globalToLocal({116 - 1.5, 300});
    EXPECT_DOUBLE_EQ(p.x, -0.5);
    EXPECT_DOUBLE_EQ(p.y, 100);
    const kit::Point back = bitmap->localToGlobal(p);
    EXPECT_DOUBLE_EQ(back.x, 114.5);
    EXPECT_DOUBLE_EQ(back.y, 300);
}

// An opaque BitmapData starts at 0xFFFFFFFF and forces alpha to 0xFF on write, so 0x001A1C2C reads
// back as 0xFF1A1C2C. Outside coordinates read 0 and their writes are dropped. The scan over
// pixels() checks that no dropped write landed elsewhere. A transparent bitmap keeps the alpha it
// is given.
TEST(BitmapData, OpaquePixelsKeepFullAlphaAndWritesOutsideAreIgnored) {
    BitmapData opaque(4, 3, false);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFFFFFFFu);
    opaque.setPixel32(1, 2, 0x001A1C2C);
    EXPECT_EQ(opaque.getPixel32(1, 2), 0xFF1A1C2Cu);
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {1 << 30, 1 << 30}}) {
        opaque.setPixel32(x, y, 0xFF000000);
        EXPECT_EQ(opaque.getPixel32(x, y), 0u);
    }
    for (std::uint32_t pixel : opaque.pixels()) {
        EXPECT_TRUE(pixel == 0xFFFFFFFFu || pixel == 0xFF1A1C2Cu);
    }
    BitmapData transparent(1, 1, true, 0);
    transparent.setPixel32(0, 0, 0x80102030);
    EXPECT_EQ(transparent.getPixel32(0, 0), 0x80102030u);
}

// A side of zero or less, or above MAX_SIDE, is refused. So is MAX_SIDE by MAX_SIDE, so the total
// area has a limit below MAX_SIDE squared.
TEST(BitmapData, RefusesSizesOfNothingOrTooMuch) {
    EXPECT_THROW(BitmapData(0, 10), kit::Error);
    EXPECT_THROW(BitmapData(10, -1), kit::Error);
    EXPECT_THROW(BitmapData(BitmapData::MAX_SIDE + 1, 1), kit::Error);
    EXPECT_THROW(BitmapData(BitmapData::MAX_SIDE, BitmapData::MAX_SIDE), kit::Error);
}

} // namespace

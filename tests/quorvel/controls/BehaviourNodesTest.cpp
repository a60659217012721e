/*
 * Tests nodes that act on themselves or on a neighbour: a rotating node, a sizer that stretches a
 * named target, a clipper that masks with a picture, and a hit test on the pixels of a picture.
 * Motion is checked by stepping frames of fixed length, clipping by reading the recorder's list of
 * drawn entries, and hits by asking for single pixels. The sizer depends on the static screen
 * sizes in Director, so the fixture saves, sets and restores them around each test.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Recorder.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"
#include "quorvel/controls/RotateNode.h"
#include "quorvel/controls/ZelkAutoSizer.h"
#include "quorvel/controls/ZelkSpriteClipper.h"
#include "quorvel/controls/ZelkSpriteShapeTouchDelegate.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"

namespace {

using namespace QuorvelLib;

class BehaviourNodesTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        saved = {Director::s_designWidth,  Director::s_designHeight, Director::s_deviceWidth,
                 Director::s_deviceHeight, Director::s_winWidth,     Director::s_winHeight};
        // Design and frame are 960 wide and the window 1136, so widths grow by 1136 / 960 and the
        // left edge moves out by 88. Heights stay the same.
        Director::s_designWidth = 960;
        Director::s_designHeight = 640;
        Director::s_deviceWidth = 960;
        Director::s_deviceHeight = 640;
        Director::s_winWidth = 1136;
        Director::s_winHeight = 640;
    }
    void TearDown() override {
        Director::s_designWidth = saved[0];
        Director::s_designHeight = saved[1];
        Director::s_deviceWidth = saved[2];
        Director::s_deviceHeight = saved[3];
        Director::s_winWidth = saved[4];
        Director::s_winHeight = saved[5];
        testsupport::EngineFixture::TearDown();
    }
    std::vector<float> saved;
};

// ---- Rotating node ------------------------------------------------------------

TEST_F(BehaviourNodesTest, DoRotationTenTimesLeavesOneRotationAtItsSpeed) {
    engine::Scene* scene = runScene();
    auto* spinner = new RotateNode();
    spinner->autorelease();
    scene->addChild(spinner);
    // The value is the number of seconds for a full turn and not an angle per second: 2 means 180
    // degrees in the one second stepped below.
    spinner->setSecRotation(2.f);
    for (int i = 0; i < 10; ++i) spinner->doRotation();
    // Each call must replace the rotation before it. Ten actions running side by side would turn
    // the node far too fast.
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
    frames.setDt(0.1f);
    frames.step(10);
    EXPECT_NEAR(spinner->getRotation(), 180.f, 0.5f);
}

TEST_F(BehaviourNodesTest, NegativeTurnsTheOtherWayAndZeroShowsNoMotion) {
    engine::Scene* scene = runScene();
    auto* back = new RotateNode();
    back->autorelease();
    scene->addChild(back);
    // The sign gives the direction: at 2 seconds a turn, half a second makes -90 degrees.
    back->setSecRotation(-2.f);
    auto* still = new RotateNode();
    still->autorelease();
    scene->addChild(still);
    still->setSecRotation(0.f);
    frames.setDt(0.1f);
    frames.step(5);
    EXPECT_NEAR(back->getRotation(), -90.f, 0.5f);
    // Whole turns look like no motion, so the angle is reduced modulo 360. The sign is removed
    // first because fmod keeps it.
    EXPECT_NEAR(std::fmod(std::fabs(still->getRotation()), 360.f), 0.f, 1e-3f);
}

// ---- Auto sizer -------------------------------------------------------------------

class SizerScreen : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(SizerScreen)

protected:
    SizerScreen() = default;
};

TEST_F(BehaviourNodesTest, TheSizerStretchesItsTargetOnce) {
    SizerScreen* screen = SizerScreen::create();
    engine::Node* holder = engine::Node::create();
    // The offset of the holder shows that the sizer works in world coordinates and converts the
    // result for the target's own parent.
    holder->setPosition(engine::Vec2(10, 0));
    screen->addChild(holder);
    engine::Node* panel = engine::Node::create();
    // Starts centred so that the change to (0, 0) can be seen. With that anchor the computed
    // position is the lower left corner of the panel.
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    holder->addChild(panel);
    // The sizer knows its target by name alone, so the panel has to be registered with the screen
    // before the sizer runs.
    screen->regeisterControl("panel", panel);
    auto* sizer = new ZelkAutoSizer();
    sizer->autorelease();
    sizer->setTarget("panel");
    // The target gets its area from the sizer's own box: the width 960 becomes 960 * 1136 / 960 =
    // 1136 and the height stays 100.
    sizer->setContentSize(engine::Size(960, 100));
    sizer->setPosition(engine::Vec2(0, 20));
    screen->addChild(sizer);

    // Starts at the screen and reaches the sizer in it, although the screen is not on the stage
    // yet.
    ZelkAutoSizer::dosizer(screen);
    EXPECT_TRUE(sizer->isDone());
    EXPECT_FLOAT_EQ(panel->getContentSize().width, 1136.f);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, 100.f);
    EXPECT_FLOAT_EQ(panel->getPositionX(), -98.f);  // world -88 in the holder's space
    EXPECT_FLOAT_EQ(panel->getPositionY(), 20.f);
    EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2(0, 0));

    // A size the sizer would not choose itself. If it worked a second time, the 1 x 1 would be
    // overwritten.
    panel->setContentSize(engine::Size(1, 1));
    sizer->sizer();
    QuorvelLib::Director::runWithScene(screen);
    frames.step(1);  // entering runs sizer() again, which does nothing
    EXPECT_EQ(panel->getContentSize(), engine::Size(1, 1));
}

TEST_F(BehaviourNodesTest, ASizerWithoutItsTargetChangesNothing) {
    SizerScreen* screen = SizerScreen::create();
    engine::Node* other = engine::Node::create();
    screen->addChild(other);
    screen->regeisterControl("other", other);
    auto* sizer = new ZelkAutoSizer();
    sizer->autorelease();
    // No control has this name. The sizer must then do nothing, and above all not pick another
    // node in place of the target.
    sizer->setTarget("missing");
    sizer->setContentSize(engine::Size(100, 100));
    screen->addChild(sizer);
    ZelkAutoSizer::dosizer(screen);
    EXPECT_EQ(other->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(other->getPosition(), engine::Vec2(0, 0));
}

TEST_F(BehaviourNodesTest, InsideAListCellOnlyTheSizeChanges) {
    SizerScreen* screen = SizerScreen::create();
    ZelkItem* cell = ZelkItem::create();
    screen->addChild(cell);
    engine::Node* panel = engine::Node::create();
    panel->setPosition(engine::Vec2(3, 4));
    cell->addChild(panel);
    cell->regeisterControl("panel", panel);
    // Registered with the cell and the screen alike, so the panel can be found whichever of the
    // two is asked.
    screen->regeisterControl("panel", panel);
    auto* sizer = new ZelkAutoSizer();
    sizer->autorelease();
    sizer->setTarget("panel");
    sizer->setContentSize(engine::Size(480, 10));
    cell->addChild(sizer);
    ZelkAutoSizer::dosizer(screen);
    // 480 * 1136 / 960 = 568. The position stays at (3, 4), as the layout inside a cell is left to
    // the cell.
    EXPECT_FLOAT_EQ(panel->getContentSize().width, 568.f);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(3, 4));
}

// ---- Sprite clipper -----------------------------------------------------------------

TEST_F(BehaviourNodesTest, TheClipperMasksWithItsPictureAndWithoutOneDrawsUnclipped) {
    resources.write("mask.png", testsupport::encodePng(
                                    8, 6, 4, testsupport::solidPixels(8, 6, 4, 1, 1, 1, 255)));
    engine::Scene* scene = runScene();
    ZelkSpriteClipper* clip = ZelkSpriteClipper::create();
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage("mask.png");
    // The frame and the flip are set first because the stencil is built from them in onNodeLoaded.
    clip->setSpriteStencil(engine::SpriteFrame::createWithTexture(tex, engine::Rect(0, 0, 8, 6)));
    clip->setFlipY(true);
    clip->onNodeLoaded(clip, nullptr);
    ASSERT_NE(clip->getStencil(), nullptr);
    EXPECT_EQ(clip->getContentSize(), engine::Size(8, 6));
    // Half of 8 x 6, so the picture is centred in a clipper that took its size.
    EXPECT_EQ(clip->getStencil()->getPosition(), engine::Vec2(4, 3));
    EXPECT_TRUE(static_cast<engine::Sprite*>(clip->getStencil())->isFlipY());
    // Pixels with an alpha at or near zero fall below the threshold and do not count as part of
    // the mask.
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);

    ZelkSpriteClipper* bare = ZelkSpriteClipper::create();
    // With no picture set there is nothing to build, so the stencil stays null and children are
    // drawn as under a plain node.
    bare->onNodeLoaded(bare, nullptr);
    EXPECT_EQ(bare->getStencil(), nullptr);
    engine::Sprite* inside = engine::Sprite::create("mask.png");
    bare->addChild(inside);
    scene->addChild(bare);
    frames.step(1);
    bool drawn = false, stencil = false;
    // The picture must appear among the recorded entries, and no stencil step may have been
    // started for the clipper.
    for (const auto& e : engine::Director::getInstance()->getRecorder()->entries()) {
        if (e.node == inside) drawn = true;
        if (e.kind == engine::RecordKind::StencilBegin && e.node == bare) stencil = true;
    }
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(stencil);
}

// ---- Shape hit test -----------------------------------------------------------------

struct ShapeProbe : ZelkSpriteShapeTouchDelegate {
    engine::Sprite* sprite = nullptr;
    engine::Sprite* regShapeSprite() override { return sprite; }
};

TEST_F(BehaviourNodesTest, ShapeHitTestOnTransparentAndOpaquePngPixels) {
    // 10 x 2: top row opaque in columns 0 and 9, bottom row all transparent.
    std::vector<unsigned char> px(10 * 2 * 4, 0);
    // The alpha byte of a pixel is at (row * 10 + column) * 4 + 3, with row 0 at the top of the
    // picture.
    px[0 * 4 + 3] = 255;
    // An alpha of 1 is nearly invisible but still counts as opaque: the mask separates zero from
    // everything above it.
    px[9 * 4 + 3] = 1;
    // The extension is in capitals, and the file must still be recognised as a PNG.
    resources.write("ui/Shape.PNG", testsupport::encodePng(10, 2, 4, px));
    ShapeProbe probe;
    probe.sprite = engine::Sprite::create("ui/Shape.PNG");
    ASSERT_NE(probe.sprite, nullptr);
    // The result is 1 for a transparent pixel and 0 for an opaque one. Without a mask every pixel
    // asked for here is transparent.
    EXPECT_EQ(probe.getPixelTranspart(0, 1), 1);  // no mask yet
    probe.setUseSpriteShapeTouch(true);
    ASSERT_TRUE(probe.hasMask());
    EXPECT_EQ(probe.getWidth(), 10);
    EXPECT_EQ(probe.getHeight(), 2);
    EXPECT_EQ(probe.getPixelTranspart(0, 1), 0);  // top row, counted from the bottom
    EXPECT_EQ(probe.getPixelTranspart(9, 1), 0);
    EXPECT_EQ(probe.getPixelTranspart(1, 1), 1);
    EXPECT_EQ(probe.getPixelTranspart(0, 0), 1);
    // One point beyond each side of the 10 x 2 picture. They count as transparent and must not be
    // looked up in the mask.
    for (auto p : {std::make_pair(-1, 0), std::make_pair(10, 1), std::make_pair(0, 2),
                   std::make_pair(3, -1)})
        EXPECT_EQ(probe.getPixelTranspart(p.first, p.second), 1);
    // Switching off throws the mask away, so the pixel that was opaque before reads as transparent
    // again.
    probe.setUseSpriteShapeTouch(false);
    EXPECT_FALSE(probe.hasMask());
    EXPECT_EQ(probe.getPixelTranspart(0, 1), 1);
}

TEST_F(BehaviourNodesTest, ShapeHitTestOnAJpegHasNoMask) {
    resources.write("photo.jpg",
                    testsupport::encodeJpeg(4, 4, testsupport::solidPixels(4, 4, 3, 200, 10, 10)));
    ShapeProbe probe;
    probe.sprite = engine::Sprite::create("photo.jpg");
    ASSERT_NE(probe.sprite, nullptr);
    probe.setUseSpriteShapeTouch(true);
    // A JPEG has no alpha channel to build a mask from, so the pixel below reads as transparent
    // although the picture is solid.
    EXPECT_FALSE(probe.hasMask());
    EXPECT_EQ(probe.getPixelTranspart(1, 1), 1);
    ShapeProbe none;
    none.setUseSpriteShapeTouch(true);  // no sprite: no mask, no crash
    EXPECT_FALSE(none.hasMask());
}

TEST(ShapeMaskTest, RowsHoldABitPerPixelInWholeGroupsOfEightBytes) {
    // The three values fit (width / 8 + 1) * 8 with whole-number division: 10 gives 2 * 8 = 16 and
    // 7 gives 1 * 8 = 8. A width that is a multiple of 8 gets one more group, so 16 gives 3 * 8 =
    // 24.
    EXPECT_EQ(ZelkSpriteShapeTouchDelegate::rowBytes(10), 16);
    EXPECT_EQ(ZelkSpriteShapeTouchDelegate::rowBytes(7), 8);
    EXPECT_EQ(ZelkSpriteShapeTouchDelegate::rowBytes(16), 24);
}

}  // namespace

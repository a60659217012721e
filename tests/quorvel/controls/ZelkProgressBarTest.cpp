/*
 * Checks a bar built from three pieces of one picture: two end caps and a thin middle column
 * stretched to fill the length. Setting the length cuts and places the pieces, while setting the
 * picture alone does not, so the tests set the picture first or refresh by hand. Later tests
 * animate the length with an action and read a bar from layout text. Expected numbers derive from
 * a 60 x 20 picture throughout.
 */
#include <gtest/gtest.h>

#include "engine/LayoutReader.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"

using QuorvelLib::LengthTo;
using QuorvelLib::ZelkProgressBar;

namespace {

class ZelkProgressBarTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        texture = new engine::Texture2D();
        texture->initWithData(nullptr, 0, engine::Texture2D::PixelFormat::RGBA8888, 60, 20);
        // The frame's rectangle is deliberately smaller than the texture. The expected pieces
        // still span the full 60 x 20, so the bar cuts from the whole texture and not from this
        // rectangle.
        frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(10, 0, 5, 5));
        frame->retain();
    }
    void TearDown() override {
        // The fixture holds one reference to the frame and one to the texture, and gives both back
        // before the engine goes down.
        frame->release();
        texture->release();
        EngineFixture::TearDown();
    }
    // The bar has no pieces yet when it is returned; they appear with the first setLength or
    // refreshSprites.
    ZelkProgressBar* makeBar() {
        ZelkProgressBar* bar = ZelkProgressBar::create();
        bar->setSpriteFrame(frame);
        return bar;
    }

    engine::Texture2D* texture = nullptr;
    engine::SpriteFrame* frame = nullptr;
};

// The three rectangles are areas of the texture, while rightX is a position inside the bar.
// middleScale is compared only when the middle is visible.
struct PieceCase {
    float length;
    engine::Rect left;
    engine::Rect middle;
    bool middleVisible;
    float middleScale;
    engine::Rect right;
    float rightX;
};

TEST_F(ZelkProgressBarTest, ThreePiecesFollowTheLength) {
    // At length 100 the middle is one column at x 5, scaled to 100 - 4 - 4 = 92, and the right cap
    // is cut at 60 - 4 = 56 and placed at 100 - 4 = 96. At length 6 the caps are 2 too wide
    // together, so each loses 1: they are 3 wide, the right one cut at 57 and placed at 3. At
    // length 0 each loses 4 and nothing is left.
    const PieceCase cases[] = {
        // The 60 x 20 example: caps 4 and 4, length 100.
        {100.f, {0, 0, 4, 20}, {5, 0, 1, 20}, true, 92.f, {56, 0, 4, 20}, 96.f},
        // No room for the middle.
        {8.f, {0, 0, 4, 20}, {5, 0, 1, 20}, false, 0.f, {56, 0, 4, 20}, 4.f},
        // Both caps shrink by half the shortfall.
        {6.f, {0, 0, 3, 20}, {4, 0, 1, 20}, false, 0.f, {57, 0, 3, 20}, 3.f},
        // Nothing shows.
        {0.f, {0, 0, 0, 20}, {1, 0, 1, 20}, false, 0.f, {60, 0, 0, 20}, 0.f},
    };
    for (const PieceCase& c : cases) {
        ZelkProgressBar* bar = makeBar();
        bar->setLength(c.length);
        SCOPED_TRACE(c.length);
        ASSERT_NE(nullptr, bar->getLeftSprite());
        EXPECT_EQ(engine::Size(c.length, 20), bar->getContentSize());
        EXPECT_EQ(c.left, bar->getLeftSprite()->getTextureRect());
        EXPECT_EQ(engine::Vec2(0, 0), bar->getLeftSprite()->getPosition());
        EXPECT_EQ(engine::Vec2(0, 0), bar->getLeftSprite()->getAnchorPoint());
        EXPECT_EQ(c.middle, bar->getMiddleSprite()->getTextureRect());
        // The middle starts where the left cap ends, even when that cap has shrunk.
        EXPECT_EQ(c.left.size.width, bar->getMiddleSprite()->getPositionX());
        EXPECT_EQ(c.middleVisible, bar->getMiddleSprite()->isVisible());
        if (c.middleVisible) {
            EXPECT_EQ(c.middleScale, bar->getMiddleSprite()->getScaleX());
        }
        EXPECT_EQ(c.right, bar->getRightSprite()->getTextureRect());
        EXPECT_EQ(c.rightX, bar->getRightSprite()->getPositionX());
        EXPECT_EQ(3u, bar->getChildrenCount());
    }
}

TEST_F(ZelkProgressBarTest, LaterRefreshesReuseThePiecesAndKeepTheMiddleScaleWhenHidden) {
    ZelkProgressBar* bar = makeBar();
    bar->setLength(50.f);
    engine::Sprite* middle = bar->getMiddleSprite();
    // 50 less the two caps of 4 leaves 42.
    EXPECT_EQ(42.f, middle->getScaleX());
    bar->setLength(5.f);
    EXPECT_EQ(middle, bar->getMiddleSprite());
    EXPECT_FALSE(middle->isVisible());
    // Hiding the middle leaves its scale untouched, so the scale of a hidden piece says nothing
    // about the current length.
    EXPECT_EQ(42.f, middle->getScaleX());
    EXPECT_EQ(3u, bar->getChildrenCount());
}

TEST_F(ZelkProgressBarTest, LengthBeforeTheImageWaitsForTheFirstRefresh) {
    ZelkProgressBar* bar = ZelkProgressBar::create();
    EXPECT_EQ(4, bar->getLeftSize());
    EXPECT_EQ(4, bar->getRightSize());
    EXPECT_EQ(100.f, bar->getLength());
    bar->setLength(30.f);
    // Without a picture the length is merely stored, and no pieces are made.
    EXPECT_EQ(0u, bar->getChildrenCount());
    bar->setSpriteFrame(frame);  // no refresh by itself
    EXPECT_EQ(0u, bar->getChildrenCount());
    bar->setLeftSize(10);
    bar->refreshSprites();
    // The refresh picks up everything set before it: the length of 30, the left cap of 10 and the
    // height of the picture.
    EXPECT_EQ(engine::Size(30, 20), bar->getContentSize());
    EXPECT_EQ(engine::Rect(0, 0, 10, 20), bar->getLeftSprite()->getTextureRect());
}

TEST_F(ZelkProgressBarTest, ColourAndOpacityHaveNoEffect) {
    ZelkProgressBar* bar = makeBar();
    bar->setOpacity(10);
    bar->setColor(engine::Color3B(1, 2, 3));
    // The setters are ignored, and the getters do not echo them: opacity reads 0, not 10, and the
    // colour reads white.
    EXPECT_EQ(0, bar->getOpacity());
    EXPECT_EQ(engine::Color3B(255, 255, 255), bar->getColor());
}

TEST_F(ZelkProgressBarTest, LengthToReaches45AfterHalfASecond) {
    engine::Scene* scene = runScene();
    ZelkProgressBar* bar = makeBar();
    scene->addChild(bar);
    bar->setLength(20.f);
    bar->runAction(LengthTo::create(2.f, 120.f));
    frames.advanceTime(0.5);
    // A quarter of the 2 seconds has passed, so a quarter of the way from 20 to 120 is added: 20 +
    // 25 = 45.
    EXPECT_NEAR(45.f, bar->getLength(), 0.01f);
    // This runs past the end of the action, and the length must stop exactly on the target without
    // overshooting.
    frames.advanceTime(2.0);
    EXPECT_EQ(120.f, bar->getLength());

    // The reverse goes to 0 over the same time; a copy keeps the target.
    LengthTo* back = LengthTo::create(2.f, 120.f)->reverse();
    EXPECT_EQ(2.f, back->getDuration());
    bar->runAction(back);
    frames.advanceTime(2.1);
    EXPECT_EQ(0.f, bar->getLength());
    LengthTo* copy = LengthTo::create(1.f, 70.f)->clone();
    // The action starts from the length the bar has at that moment, here 0 after the reverse.
    bar->runAction(copy);
    frames.advanceTime(1.1);
    EXPECT_EQ(70.f, bar->getLength());
}

TEST_F(ZelkProgressBarTest, LengthToLeavesOtherNodesAlone) {
    engine::Scene* scene = runScene();
    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    plain->runAction(LengthTo::create(0.1f, 50.f));
    frames.advanceTime(0.2);
    // On a node that is no progress bar the action changes nothing, but it still runs out and is
    // removed.
    EXPECT_EQ(0u, plain->getNumberOfRunningActions());
}

TEST_F(ZelkProgressBarTest, TheLoaderReadsItsPropertiesAndTurnsClippingOff) {
    resources.write(
        "res/img/bar.png",
        testsupport::encodePng(60, 20, 4, testsupport::solidPixels(60, 20, 4, 1, 2, 3)));
    // Opacity, color and flip are listed to show that the loader accepts them, since the read must
    // succeed with them present.
    resources.write("res/uis/bar.ccbi", R"({"root": {"class": "Node", "children": [
      {"class": "ZelkProgressBar", "member": "bar", "properties": [
        {"name": "leftPart", "type": "integer", "value": 6},
        {"name": "rightPart", "type": "integer", "value": 5},
        {"name": "displayFrame", "type": "spriteFrame", "value": "img/bar.png"},
        {"name": "length", "type": "float", "value": 50},
        {"name": "opacity", "type": "byte", "value": 9},
        {"name": "color", "type": "color3", "value": [1, 2, 3]},
        {"name": "blendFunc", "type": "blendFunc", "value": [770, 1]},
        {"name": "flip", "type": "flip", "value": [true, false]},
        {"name": "position", "type": "position", "value": [10, 10]}]}]}})");
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::newDefaultLibrary();
    library->registerNodeLoader("ZelkProgressBar", QuorvelLib::ZelkProgressBarLoader::loader());
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    reader->setRootPath("res/");
    engine::Node* root = reader->readNodeGraphFromFile("res/uis/bar.ccbi");
    ASSERT_NE(nullptr, root) << reader->getLastError();
    auto* bar = dynamic_cast<ZelkProgressBar*>(root->getChildren()[0]);
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(6, bar->getLeftSize());
    EXPECT_EQ(5, bar->getRightSize());
    EXPECT_EQ(50.f, bar->getLength());
    EXPECT_FALSE(bar->getWithClip());
    ASSERT_NE(nullptr, bar->getRightSprite());
    // The right cap of 5 is cut at 60 - 5 = 55 and placed at 50 - 5 = 45.
    EXPECT_EQ(engine::Rect(55, 0, 5, 20), bar->getRightSprite()->getTextureRect());
    EXPECT_EQ(45.f, bar->getRightSprite()->getPositionX());
    // The width follows the length property, not the 60 of the picture.
    EXPECT_EQ(engine::Size(50, 20), bar->getContentSize());
    // The qualified call asks for the blend function as SpriteProtocol reports it.
    EXPECT_EQ(770u, bar->SpriteProtocol::getBlendFunc().src);
    EXPECT_EQ(engine::Vec2(10, 10), bar->getPosition());
}

}  // namespace

// The scrolling backdrop and the image preloader.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/controls/ZelkCircleSprite.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "quorvel/scene/Director.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"

namespace {

using QuorvelLib::ZelkCircleSprite;
using QuorvelLib::ZelkPreloadImage;

// Scrolls a 64 x 48 tile over a 480 x 320 design area. The tests step whole frames, then compare
// the offsets and check the recorded draws for gaps.
class CircleSpriteTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The design size is static, so the old values are put back in TearDown for the tests that
        // follow.
        savedW = QuorvelLib::Director::s_designWidth;
        savedH = QuorvelLib::Director::s_designHeight;
        QuorvelLib::Director::s_designWidth = 480;
        QuorvelLib::Director::s_designHeight = 320;
        resources.write("tile.png", testsupport::encodePng(
                                        64, 48, 4, testsupport::solidPixels(64, 48, 4, 9, 9, 9)));
        scene = runScene();
    }
    void TearDown() override {
        QuorvelLib::Director::s_designWidth = savedW;
        QuorvelLib::Director::s_designHeight = savedH;
        EngineFixture::TearDown();
    }
    // Does by hand what a layout read does: properties first, then the loaded step, then the
    // scene. The tile is 64 x 48, so offsets wrap at 64 across and 48 up.
    ZelkCircleSprite* addBackdrop(float stepX, float stepY) {
        ZelkCircleSprite* s = ZelkCircleSprite::create();
        engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage("tile.png");
        s->setTexture(tex);
        s->setTextureRect(engine::Rect(0, 0, 64, 48));
        s->setStepX(stepX);
        s->setStepY(stepY);
        s->onNodeLoaded(s, nullptr);
        scene->addChild(s);
        return s;
    }
    // Every sample point of the design area lies in one of the node's draws.
    static bool coversDesignArea(const engine::Node* node) {
        std::vector<engine::Rect> tiles;
        // Other nodes may draw too, so just the draws of this node count as tiles.
        for (const auto& e : engine::Director::getInstance()->getRecorder()->entries())
            if (e.kind == engine::RecordKind::Draw && e.node == node) tiles.push_back(e.bounds);
        // Samples lie 7 apart starting at 0.5, which gives x values from 0.5 to 476.5 and y values
        // from 0.5 to 315.5. A point on a tile's edge counts as covered.
        for (float x = 0.5f; x < 480; x += 7.f)
            for (float y = 0.5f; y < 320; y += 7.f) {
                bool in = false;
                for (const auto& r : tiles)
                    if (x >= r.getMinX() && x <= r.getMaxX() && y >= r.getMinY() &&
                        y <= r.getMaxY())
                        in = true;
                if (!in) return false;
            }
        return true;
    }

    engine::Scene* scene = nullptr;
    float savedW = 0, savedH = 0;
};

TEST_F(CircleSpriteTest, OffsetCyclesInSixtyFourFramesAndTheAreaStaysCovered) {
    ZelkCircleSprite* s = addBackdrop(-1, 0);
    const engine::Vec2 placed = s->getPosition();
    for (int frame = 1; frame <= 64; ++frame) {
        frames.step();
        SCOPED_TRACE(frame);
        // A step of -1 from 0 wraps at once to 63, then counts down to 1 at frame 63. Frame 64
        // lands on 0 and not on 64, so the offset stays below the tile width.
        EXPECT_FLOAT_EQ(s->getOffsetX(), frame == 64 ? 0.f : 64.f - frame);
        ASSERT_TRUE(coversDesignArea(s));
    }
    // Scrolling changes the offset alone; the node stays where the loaded step placed it.
    EXPECT_EQ(s->getPosition(), placed);
}

TEST_F(CircleSpriteTest, StepsBothWaysWrapWithinOnePicture) {
    struct Case {
        float stepX, stepY;
        int frames;
        float offsetX, offsetY;
    };
    // Each offset is step times frames, brought back into the range from 0 up to the tile size. In
    // the last case y goes to -52, which takes two tile heights to become 44, while x needs one
    // width.
    const std::vector<Case> cases = {
        {2.5f, 0, 30, 11.f, 0},    // 75 wraps past 64 once
        {0, 5, 10, 0, 2.f},        // 50 wraps past 48 once
        {-3, -4, 13, 25.f, 44.f},  // -39 + 64, -52 + 96
    };
    for (const Case& c : cases) {
        ZelkCircleSprite* s = addBackdrop(c.stepX, c.stepY);
        frames.step(c.frames);
        EXPECT_FLOAT_EQ(s->getOffsetX(), c.offsetX);
        EXPECT_FLOAT_EQ(s->getOffsetY(), c.offsetY);
        EXPECT_TRUE(coversDesignArea(s));
        // Each case starts with a new backdrop at offset 0, and the old one leaves the scene so
        // that it no longer draws.
        s->removeFromParent();
    }
}

TEST_F(CircleSpriteTest, StopsMovingOffTheScene) {
    ZelkCircleSprite* s = addBackdrop(-1, 0);
    frames.step(3);
    // The extra reference keeps the sprite alive once its parent lets go, so its offset can still
    // be read; the release at the end pairs with it.
    s->retain();
    s->removeFromParent();
    frames.step(5);
    // Three frames give 64 - 3 = 61. Had the five frames off the scene counted, the offset would
    // be 56.
    EXPECT_FLOAT_EQ(s->getOffsetX(), 61.f);
    s->release();
}

// Tests the static preload queue with three small pictures, clearing it before and after each test
// so that counts start from 0.
class PreloadImageTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ZelkPreloadImage::resetPreloadcount();
        for (const char* name : {"a.png", "b.png", "c.png"})
            resources.write(
                name, testsupport::encodePng(4, 4, 4, testsupport::solidPixels(4, 4, 4, 1, 2, 3)));
    }
    void TearDown() override {
        ZelkPreloadImage::resetPreloadcount();
        EngineFixture::TearDown();
    }
};

TEST_F(PreloadImageTest, LoadsOnePerCallAndCountsADuplicateOnce) {
    ZelkPreloadImage* p = ZelkPreloadImage::sharedZelkPreloadImage();
    p->preloadImage("a.png");
    p->preloadImage("b.png");
    p->preloadImage("a.png");
    p->preloadImage("c.png");
    EXPECT_EQ(ZelkPreloadImage::getPreloadImageCount(), 3);
    EXPECT_EQ(ZelkPreloadImage::getCurrentLoadingIndex(), 3);

    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Asking whether preloading is finished is also what drives it: a call takes one path off the
    // queue and answers false, even when that path was the last. The index therefore reads 2, 1,
    // 0, and the fourth call is the first to answer true.
    for (int call = 1; call <= 3; ++call) {
        EXPECT_FALSE(ZelkPreloadImage::isPreloadingFinished());
        EXPECT_EQ(ZelkPreloadImage::getCurrentLoadingIndex(), 3 - call);
    }
    EXPECT_NE(cache->textureForKey("a.png"), nullptr);
    EXPECT_NE(cache->textureForKey("c.png"), nullptr);
    EXPECT_TRUE(ZelkPreloadImage::isPreloadingFinished());
    EXPECT_EQ(ZelkPreloadImage::getCurrentLoadingIndex(), 0);
    // The image count is the total queued since the reset and does not fall as pictures load,
    // unlike the loading index, which tells how many still wait.
    EXPECT_EQ(ZelkPreloadImage::getPreloadImageCount(), 3);

    ZelkPreloadImage::resetPreloadcount();
    EXPECT_EQ(ZelkPreloadImage::getPreloadImageCount(), 0);
    EXPECT_TRUE(ZelkPreloadImage::isPreloadingFinished());
}

TEST_F(PreloadImageTest, MissingFileStillLeavesTheQueue) {
    ZelkPreloadImage* p = ZelkPreloadImage::sharedZelkPreloadImage();
    p->preloadImage("nothere.png");
    // The first call uses up the missing path and the second finds the queue empty, so a failed
    // load cannot hold up preloading forever.
    EXPECT_FALSE(ZelkPreloadImage::isPreloadingFinished());
    EXPECT_TRUE(ZelkPreloadImage::isPreloadingFinished());
}

TEST_F(PreloadImageTest, LoadingCallBackFinishesTheFirstWaitingPath) {
    ZelkPreloadImage* p = ZelkPreloadImage::sharedZelkPreloadImage();
    p->preloadImage("a.png");
    p->preloadImage("b.png");
    // Setting the flag by hand imitates a load under way. While it is set, asking for the state
    // takes nothing from the queue, so both paths still wait.
    ZelkPreloadImage::isInLoading = true;
    EXPECT_FALSE(ZelkPreloadImage::isPreloadingFinished());
    EXPECT_EQ(ZelkPreloadImage::getCurrentLoadingIndex(), 2);
    // The callback removes the front path and clears the flag even when it is given no texture.
    ZelkPreloadImage::loadingCallBack(nullptr);
    EXPECT_FALSE(ZelkPreloadImage::isInLoading);
    ASSERT_EQ(ZelkPreloadImage::s_preloadImages.size(), 1u);
    EXPECT_EQ(ZelkPreloadImage::s_preloadImages.front(), "b.png");
}

}  // namespace

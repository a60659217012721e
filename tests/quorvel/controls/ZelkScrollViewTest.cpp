// The bounded content view: pulling the content back over the view, and
// touches passing through it.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/controls/ZelkScrollView.h"
#include "support/EngineFixture.h"

namespace {

using QuorvelLib::ZelkScrollView;

// Puts a 200 x 100 view at (40, 60) in the running scene, so it covers x 40 to 240 and y 60 to
// 160. Content positions are relative to the view.
class ScrollViewTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
        view = ZelkScrollView::create();
        view->setContentSize(engine::Size(200, 100));
        view->setPosition(engine::Vec2(40, 60));
        scene->addChild(view);
        frames.step();
    }
    engine::Node* addContent(float w, float h, float x, float y) {
        engine::Node* content = engine::Node::create();
        content->setContentSize(engine::Size(w, h));
        content->setPosition(engine::Vec2(x, y));
        view->addChild(content);
        return content;
    }

    engine::Scene* scene = nullptr;
    ZelkScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, PullsContentBackOverTheView) {
    struct Case {
        const char* name;
        engine::Size size;
        engine::Vec2 at, expected;
    };
    // Content of 400 x 300 covers the view while x is between 200 - 400 = -200 and 0, and y
    // between 100 - 300 = -200 and 0. At x = -230 its right edge is at 170, 30 short of 200, so it
    // moves to -200.
    const std::vector<Case> cases = {
        {"dragged 30 right", {400, 300}, {30, -50}, {0, -50}},
        {"dragged 30 left past its end", {400, 300}, {-230, -50}, {-200, -50}},
        {"dragged up past its bottom", {400, 300}, {-10, 20}, {-10, 0}},
        {"dragged down past its top", {400, 300}, {-10, -250}, {-10, -200}},
        {"inside", {400, 300}, {-100, -100}, {-100, -100}},
        // Narrower and lower than the view: right and top edges win.
        {"small", {100, 50}, {0, 0}, {100, 50}},
        // Above the view, the bottom test alone applies.
        {"small above", {100, 50}, {-70, 80}, {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // checkBound works on the first child, so the content of the previous case has to go
        // before the next is added.
        view->removeAllChildren();
        engine::Node* content = addContent(c.size.width, c.size.height, c.at.x, c.at.y);
        view->checkBound();
        EXPECT_FLOAT_EQ(content->getPosition().x, c.expected.x);
        EXPECT_FLOAT_EQ(content->getPosition().y, c.expected.y);
    }
}

TEST_F(ScrollViewTest, OnlyTheFirstChildCountsAndNoChildIsFine) {
    // The view is still empty here, and the call has to cope with that.
    view->checkBound();
    engine::Node* content = addContent(400, 300, 30, 0);
    engine::Node* second = addContent(10, 10, 500, 500);
    view->checkBound();
    EXPECT_FLOAT_EQ(content->getPosition().x, 0);
    EXPECT_FLOAT_EQ(second->getPosition().x, 500);
}

// Returning true from onTouchBegan claims the touch, and the matching onTouchEnded goes to the
// delegate that claimed it. Separate counters show whether both calls got through.
struct Claimer : engine::TouchDelegate {
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    void onTouchEnded(engine::Touch*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

TEST_F(ScrollViewTest, TouchesReachTheNodesBelow) {
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    EXPECT_TRUE(dispatcher->isTargetedDelegate(view));
    Claimer below;
    dispatcher->addTargetedDelegate(&below, 4096, true);
    // The middle of the view, in view coordinates (y down in a 320 high window).
    touches.tapAt(engine::Vec2(140, 320 - 110));
    // The tap is at (40 + 200 / 2, 60 + 100 / 2) = (140, 110), with y flipped to 210. One call of
    // each kind means the view, itself a registered delegate, did not keep the touch.
    EXPECT_EQ(below.began, 1);
    EXPECT_EQ(below.ended, 1);
    // The dispatcher was given the address of a local object, so it has to be unregistered before
    // the test returns.
    dispatcher->removeDelegate(&below);

    // The extra reference keeps the pointer valid after the view leaves its parent, so it can
    // still be looked up in the dispatcher.
    view->retain();
    view->removeFromParent();
    EXPECT_FALSE(dispatcher->isDelegateRegistered(view));
    view->release();
}

}  // namespace

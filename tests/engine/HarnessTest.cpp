/*
 * Tests the test support itself: stepping frames by hand, sending touches, finding nodes by name
 * path, dumping the tree and recording callbacks. The engine tests start with runScene, then let
 * the fixture's frame and touch drivers act on the running director. What arrives is read from
 * counters, from node pointers or from the recorder, which keeps arguments as text. The recorder's
 * own test needs no engine and so uses no fixture.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TextInputBox.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "support/CallbackRecorder.h"
#include "support/EngineFixture.h"
#include "support/NodeLookup.h"

using namespace engine;
using testsupport::CallbackRecorder;

namespace {

class HarnessTest : public testsupport::EngineFixture {};

class FrameCounter : public Node {
public:
    static FrameCounter* create() {
        auto* n = new FrameCounter();
        n->init();
        n->autorelease();
        return n;
    }
    // Updates are scheduled on entering, so the counter runs once it is part of a running scene.
    // The base call comes first to let the node enter as usual.
    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
    }
    void update(float dt) override {
        ++updates;
        total += dt;
    }
    int updates = 0;
    float total = 0;
};

TEST_F(HarnessTest, FramesStepAtAFixedDtAndMoveTheClock) {
    Scene* scene = runScene();
    FrameCounter* counter = FrameCounter::create();
    scene->addChild(counter);
    double wall = Clock::now();
    double mono = Clock::monotonic();
    frames.step(3);
    EXPECT_EQ(counter->updates, 3);
    // One second at 1/60 is 60 frames, which with the 3 stepped before makes 63. Both clocks have
    // moved by the same 63/60 seconds, within a small tolerance for rounding.
    frames.advanceTime(1.0);
    EXPECT_EQ(counter->updates, 63);
    EXPECT_NEAR(Clock::now() - wall, 63.0 / 60.0, 1e-4);
    EXPECT_NEAR(Clock::monotonic() - mono, 63.0 / 60.0, 1e-4);
    // This moves the clock by an hour without running frames, so the update count stays at 63.
    frames.advanceClock(3600);
    EXPECT_EQ(counter->updates, 63);
    EXPECT_NEAR(Clock::now() - wall, 3600 + 63.0 / 60.0, 1e-4);
}

TEST_F(HarnessTest, WaitForIsBoundedAndStopsWhenThePredicateHolds) {
    runScene();
    unsigned long start = frames.framesStepped();
    int polls = 0;
    // The predicate is asked before each frame. It first holds on the sixth poll, after 5 frames,
    // so the wait ends well short of its limit of 100.
    EXPECT_TRUE(frames.waitFor([&] { return ++polls > 5; }, 100));
    EXPECT_EQ(frames.framesStepped() - start, 5u);
    start = frames.framesStepped();
    // A predicate that never holds uses up the whole limit of 10 frames and the wait returns
    // false.
    EXPECT_FALSE(frames.waitFor([] { return false; }, 10));
    EXPECT_EQ(frames.framesStepped() - start, 10u);
    start = frames.framesStepped();
    // A predicate that holds at once costs no frame.
    EXPECT_TRUE(frames.waitFor([] { return true; }, 10));
    EXPECT_EQ(frames.framesStepped(), start);
}

struct TouchLog : TouchDelegate {
    CallbackRecorder calls;
    bool onTouchBegan(Touch* t) override {
        calls("began", t->getLocationInView().x, t->getLocationInView().y);
        return true;
    }
    void onTouchMoved(Touch* t) override {
        calls("moved", t->getLocationInView().x, t->getLocationInView().y);
    }
    void onTouchEnded(Touch* t) override {
        calls("ended", t->getLocationInView().x, t->getLocationInView().y);
    }
};

TEST_F(HarnessTest, TouchesReachTheDispatcherInViewCoordinates) {
    Scene* scene = runScene();
    Node* button = Node::create();
    button->setName("ok");
    button->setContentSize(Size(40, 20));
    button->setPosition(100, 300);  // bottom left; the window is 480 x 320
    Node* panel = Node::create();
    panel->setName("panel");
    panel->addChild(button);
    scene->addChild(panel);
    // The centre is taken and y is turned over: 100 + 20 gives 120, and 320 - (300 + 10) gives 10,
    // because view coordinates start at the top.
    EXPECT_EQ(testsupport::TouchDriver::viewPointOf(button), Vec2(120, 10));

    TouchLog log;
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&log, 0, true);
    ASSERT_TRUE(touches.tap("panel/ok"));
    EXPECT_EQ(log.calls.names(), (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(log.calls.lastArgs("began"), (std::vector<std::string>{"120", "10"}));
    EXPECT_FALSE(touches.tap("panel/missing"));

    log.calls.clear();
    // Three steps cover (30, 60), so the moves arrive at (10, 20), (20, 40) and (30, 60). The end
    // then repeats the last point.
    touches.drag(Vec2(0, 0), Vec2(30, 60), 3);
    EXPECT_EQ(log.calls.names(),
              (std::vector<std::string>{"began", "moved", "moved", "moved", "ended"}));
    EXPECT_EQ(log.calls.calls()[1].args, (std::vector<std::string>{"10", "20"}));
    EXPECT_EQ(log.calls.lastArgs("ended"), (std::vector<std::string>{"30", "60"}));
    // The log lives on this function's stack, so it is taken out of the dispatcher before it goes
    // away.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(&log);
}

TEST_F(HarnessTest, NamePathsSkipUnnamedContainers) {
    Scene* scene = runScene();
    Node* a = Node::create();
    a->setName("a");
    Node* holder = Node::create();
    Node* c = Node::create();
    c->setName("c");
    Node* otherC = Node::create();
    otherC->setName("c");
    holder->addChild(c);
    a->addChild(holder);
    scene->addChild(a);
    scene->addChild(otherC);
    // The path "a/c" passes through the unnamed holder as if it were not there. A plain "c" gives
    // the scene's own child and not the one below "a", and an empty path gives the starting node.
    struct Case {
        const char* path;
        Node* expected;
    } cases[] = {
        {"a", a}, {"a/c", c}, {"c", otherC}, {"a/x", nullptr}, {"x/c", nullptr}, {"", scene},
    };
    for (const Case& k : cases) EXPECT_EQ(testsupport::findNode(k.path), k.expected) << k.path;
    EXPECT_EQ(testsupport::findNode("c", a), c);
    // A node is found under this path, but it is a plain Node, so the typed lookup gives null.
    EXPECT_EQ(testsupport::findNodeAs<LabelTTF>("a/c"), nullptr);
}

TEST_F(HarnessTest, TreeDumpShowsTypesNamesAndTexts) {
    Scene* scene = runScene();
    LabelTTF* title = LabelTTF::create("Hi", "Arial", 10);
    title->setName("title");
    title->setPosition(5, 6);
    TextInputBox* pwd = TextInputBox::create(Size(50, 10));
    pwd->setName("pwd");
    pwd->setInputFlag(TextInputBox::InputFlag::PASSWORD);
    // The dump must not show a password, so the 7 characters appear as 7 stars.
    pwd->setText("hunter2");
    pwd->setVisible(false);
    pwd->setLocalZOrder(2);
    scene->addChild(title);
    scene->addChild(pwd);
    std::string dump = testsupport::dumpTree();
    // Children are indented by two spaces. The z order and the hidden mark appear for the box that
    // sets them and are left out for the title.
    EXPECT_EQ(dump,
              "Scene pos=(0,0) size=(480,320)\n"
              "  LabelTTF name=title pos=(5,6) size=(10,12) text=\"Hi\"\n"
              "  TextInputBox name=pwd pos=(0,0) size=(50,10) z=2 hidden text=\"*******\"\n");
}

TEST(CallbackRecorderTest, CountsOrderAndArguments) {
    CallbackRecorder rec;
    // The returned callable has the given argument types and records into the same recorder under
    // its fixed name, so its calls and the direct ones share one order and one total.
    auto onScore = rec.callback<int, const std::string&>("score");
    rec("open");
    onScore(3, "goal");
    rec("flag", true, 2.5);
    onScore(4, "own goal");
    EXPECT_EQ(rec.count("score"), 2u);
    EXPECT_EQ(rec.count("close"), 0u);
    EXPECT_EQ(rec.total(), 4u);
    // The last call of a name wins, so 3 and "goal" are no longer given here, though both calls
    // are counted.
    EXPECT_EQ(rec.lastArgs("score"), (std::vector<std::string>{"4", "own goal"}));
    EXPECT_EQ(rec.lastArgs("flag"), (std::vector<std::string>{"true", "2.5"}));
    // Order is all that matters: the "score" call between the two does not break the match.
    EXPECT_TRUE(rec.calledInOrder({"open", "flag"}));
    EXPECT_FALSE(rec.calledInOrder({"flag", "open"}));
    rec.clear();
    EXPECT_TRUE(rec.empty());
}

}  // namespace

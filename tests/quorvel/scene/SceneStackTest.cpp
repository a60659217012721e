// The library's scene stack beside the engine's: links, the return step, the
// transition guard, the touch switch around stack changes and the pop-to-type
// family.
#include <functional>

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/TransitionScene.h"

using QuorvelLib::Director;
using scenetest::OtherScene;
using scenetest::ProbeScene;

namespace {

class SceneStackTest : public scenetest::SceneFixture {};

TEST_F(SceneStackTest, PushLinksScreensAndPopReturnsToTheCoveredScreenOnce) {
    ProbeScene* a = start("A");
    a->setIsTouchEnabled(true);
    frames.step(5);
    // start() steps one frame in which A enters, and that frame counts too: 1 + 5 = 6.
    ASSERT_EQ(a->getFrameCount(), 5 + 1);

    ProbeScene* b = ProbeScene::named("B");
    Director::pushScene(b);
    frames.step();
    EXPECT_EQ(b->getParentScene(), a);
    EXPECT_EQ(a->getChildScene(), b);
    EXPECT_EQ(b->getChildScene(), nullptr);
    // Being covered marks A as paused. The mark is what later earns it one return step, and its
    // touch registration is dropped at the same time.
    EXPECT_TRUE(a->getHasPausedRunning());
    EXPECT_FALSE(engineDirector()->getTouchDispatcher()->isDelegateRegistered(a));

    frames.step(3);
    Director::popScene();
    // This one frame performs the pop, lets A enter again and runs its return step. The three
    // frames after it must not add another return.
    frames.step();
    EXPECT_EQ(a->getChildScene(), nullptr);
    EXPECT_EQ(a->returns, 1);
    frames.step(3);
    EXPECT_EQ(a->returns, 1);
    // Counting restarted at the enter: the frame of the enter and three more.
    EXPECT_EQ(a->getFrameCount(), 4);
    EXPECT_FLOAT_EQ(a->getRunningTime(), 4 * frames.dt());

    // Scene-level touches come back with the enter.
    EXPECT_TRUE(engineDirector()->getTouchDispatcher()->isDelegateRegistered(a));
    touches.tapAt({10.f, 10.f});
    EXPECT_EQ(a->touches, 1);
}

TEST_F(SceneStackTest, SecondPushInTheSameFrameIsRefusedUnlessForced) {
    start("A");
    Director::pushScene(ProbeScene::named("B"));
    // B's push has not reached a frame yet, so the guard turns C away from both stacks, not just
    // from one of them.
    Director::pushScene(ProbeScene::named("C"));
    EXPECT_EQ(libraryStack(), "A,B");
    EXPECT_EQ(engineStack(), "A,B");

    // The flag lets one change through the guard. The push that uses it also clears it, so a
    // caller has to set it again before each forced change.
    Director::s_forceTransition = true;
    Director::pushScene(ProbeScene::named("D"));
    EXPECT_FALSE(Director::s_forceTransition);
    EXPECT_EQ(libraryStack(), "A,B,D");
    EXPECT_EQ(engineStack(), "A,B,D");
    frames.step();
    EXPECT_EQ(Director::getCurrentScene(), engineDirector()->getRunningScene());
}

TEST_F(SceneStackTest, RefusedOperationsLeaveBothStacksUnchanged) {
    ProbeScene* a = start("A");
    ProbeScene* b = ProbeScene::named("B");
    Director::pushScene(b);  // takes effect next frame: every operation below is refused

    struct Case {
        const char* name;
        std::function<void()> op;
    };
    // The rows cover the ways to change the stack. They are function objects so that each screen
    // is made when its row runs, and the row name identifies a failure.
    const Case cases[] = {
        {"push", [] { Director::pushScene(ProbeScene::named("X")); }},
        {"push with transition",
         [] {
             ProbeScene* x = ProbeScene::named("X");
             Director::pushScene(x, engine::TransitionFade::create(0.5f, x));
         }},
        {"pop", [] { Director::popScene(); }},
        {"replace", [] { Director::replaceScene(ProbeScene::named("X")); }},
        {"pop all and run", [] { Director::popAllAndRunWithScene(ProbeScene::named("X")); }},
        {"pop with count", [] { Director::popSceneWithCount(1); }},
        {"pop to first", [] { Director::popSceneToFirst<ProbeScene>(); }},
        {"pop to first and push",
         [] { Director::popSceneToFirstAndPush<ProbeScene>(ProbeScene::named("X")); }},
        {"pop to first with duration",
         [] { Director::popSceneToFirstWithDuration<engine::TransitionFlipX, ProbeScene>(0.3f); }},
    };
    // No frame is stepped inside the loop, so B's push stays pending and the guard's condition is
    // the same for every row. The links are compared as well as the stacks, because a refused
    // operation could otherwise leave A or B pointing at a screen that was never pushed.
    for (const Case& c : cases) {
        c.op();
        EXPECT_EQ(libraryStack(), "A,B") << c.name;
        EXPECT_EQ(engineStack(), "A,B") << c.name;
        EXPECT_EQ(a->getChildScene(), b) << c.name;
        EXPECT_EQ(b->getChildScene(), nullptr) << c.name;
    }
    // The refusals must not disturb the pending change either: B still becomes the running scene.
    frames.step();
    EXPECT_EQ(engineDirector()->getRunningScene(), b);
}

TEST_F(SceneStackTest, PopDuringATransitionIsRefusedAndThenWorks) {
    ProbeScene* a = start("A");
    ProbeScene* b = ProbeScene::named("B");
    Director::pushScene(b, engine::TransitionFade::create(0.5f, b));
    // Five frames are about 0.08 s of a 0.5 s fade, so the pop falls in the middle of the
    // transition.
    frames.step(5);
    ASSERT_TRUE(Director::isInTransition());
    Director::popScene();
    EXPECT_EQ(libraryStack(), "A,B");
    // The stacks differ on purpose while a transition runs: the library already lists the target
    // B, whereas the engine holds the transition in B's place.
    EXPECT_EQ(engineStack(), "A,T");

    // The fade needs about 30 frames, so a limit of 60 leaves room. The wait is for B itself to
    // run, which is the moment the engine's stack holds B instead of the transition.
    ASSERT_TRUE(frames.waitFor([&] { return engineDirector()->getRunningScene() == b; }, 60));
    Director::popScene();
    EXPECT_EQ(libraryStack(), "A");
    frames.step();
    EXPECT_EQ(engineDirector()->getRunningScene(), a);
}

TEST_F(SceneStackTest, PopWithOneScreenDoesNothing) {
    ProbeScene* a = start("A");
    Director::popScene();
    frames.step();
    EXPECT_EQ(libraryStack(), "A");
    EXPECT_EQ(engineStack(), "A");
    EXPECT_EQ(engineDirector()->getRunningScene(), a);
    // With a single screen there is nothing to return to. The pop must stop in the library and not
    // go on to end the engine's director.
    EXPECT_FALSE(engineDirector()->isEnded());
}

TEST_F(SceneStackTest, NoTouchArrivesBetweenAPushAndTheEnter) {
    ProbeScene* a = start("A");
    a->setIsTouchEnabled(true);
    ProbeScene* b = ProbeScene::named("B");
    b->setIsTouchEnabled(true);
    Director::pushScene(b);
    // The push has been accepted but no frame has run: A is already cut off and B has not entered,
    // so the tap reaches neither. After the step the same tap reaches B alone.
    touches.tapAt({5.f, 5.f});
    EXPECT_EQ(a->touches, 0);
    EXPECT_EQ(b->touches, 0);
    frames.step();
    touches.tapAt({5.f, 5.f});
    EXPECT_EQ(b->touches, 1);
    EXPECT_EQ(a->touches, 0);
}

TEST_F(SceneStackTest, ReplaceAndPopAllKeepTheLinksOfTheNewStack) {
    ProbeScene* a = start("A");
    Director::pushScene(ProbeScene::named("B"));
    frames.step();
    ProbeScene* c = ProbeScene::named("C");
    Director::replaceScene(c);
    frames.step();
    EXPECT_EQ(libraryStack(), "A,C");
    EXPECT_EQ(engineStack(), "A,C");
    // C inherits B's links: its parent is A, and A's child changes from B to C. Checking one
    // direction would miss a stale pointer in the other.
    EXPECT_EQ(c->getParentScene(), a);
    EXPECT_EQ(a->getChildScene(), c);

    ProbeScene* d = ProbeScene::named("D");
    Director::popAllAndRunWithScene(d);
    frames.step();
    EXPECT_EQ(libraryStack(), "D");
    EXPECT_EQ(engineStack(), "D");
    EXPECT_EQ(d->getParentScene(), nullptr);
    EXPECT_EQ(engineDirector()->getRunningScene(), d);
}

TEST_F(SceneStackTest, PopAllUnderAScreenThatShowsTheOnesBelowFreesThemSafely) {
    start("A");
    Director::pushScene(ProbeScene::named("B"));
    frames.step();
    ProbeScene* c = ProbeScene::named("C");
    // A screen with this setting draws its parent as well, so its parent link is followed during
    // drawing and must not outlive the parent.
    c->setShouldRenderParent(true);
    // The test's own reference keeps C valid after the stack lets it go, so its link can be read.
    // The release at the end balances it.
    c->retain();
    Director::pushScene(c);
    frames.step();
    // A and B go at once; C is drawn one last frame, without the freed ones.
    Director::popAllAndRunWithScene(ProbeScene::named("D"));
    // The link has to be null before the next step, since that step is the one that draws C for
    // the last time.
    EXPECT_EQ(c->getParentScene(), nullptr);
    frames.step(2);
    EXPECT_EQ(libraryStack(), "D");
    c->release();
}

TEST_F(SceneStackTest, PopsOfSeveralScreensUnderAScreenThatShowsTheOnesBelowFreeThemSafely) {
    // Each operation takes B and C off a stack of A, B, C and leaves A at the bottom. A count of 2
    // does so directly, while the others search for A by its type.
    const struct {
        const char* name;
        void (*pop)();
    } rows[] = {
        {"pop with count", [] { Director::popSceneWithCount(2); }},
        {"pop to first", [] { Director::popSceneToFirst<scenetest::OtherScene>(); }},
        {"pop to first and push",
         [] { Director::popSceneToFirstAndPush<scenetest::OtherScene>(ProbeScene::named("D")); }},
        {"pop to first through a transition",
         [] {
             Director::popSceneToFirstWithDuration<engine::TransitionFlipX, scenetest::OtherScene>(
                 0.3f);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A is an OtherScene and the two above it are plain ProbeScenes, so the search by type
        // passes over C and B and stops at A.
        scenetest::OtherScene* a = scenetest::OtherScene::named("A");
        // Starting with this call gives each row a fresh stack, whatever the row before it left
        // behind. On the first row it runs on an empty stack.
        Director::popAllAndRunWithScene(a);
        frames.step();
        Director::pushScene(ProbeScene::named("B"));
        frames.step();
        ProbeScene* c = ProbeScene::named("C");
        c->setShouldRenderParent(true);
        c->retain();
        Director::pushScene(c);
        frames.step();
        // B goes at once; C, drawn a last frame, must not reach it.
        row.pop();
        EXPECT_EQ(c->getParentScene(), nullptr);
        // Thirty frames are about 0.5 s, enough for the 0.3 s transition of the last row to finish
        // while C is still held.
        frames.step(30);
        // Only the bottom label is compared, because the row that also pushes leaves D above A.
        EXPECT_EQ(libraryStack().substr(0, 1), "A");
        c->release();
    }
}

// Each row: the stack from the bottom (O = OtherScene, P = ProbeScene), the
// operation, and the stacks it leaves.
struct PopToFirstRow {
    const char* name;
    const char* stack;
    int op;  // 0 popSceneToFirst, 1 ...AndPush, 2 ...WithDuration
    const char* library;
    const char* engine;
};

class PopToFirstTest : public scenetest::SceneFixture,
                       public ::testing::WithParamInterface<PopToFirstRow> {};

TEST_P(PopToFirstTest, PopsDownToTheTopmostScreenOfTheType) {
    const PopToFirstRow& row = GetParam();
    const std::string stack = row.stack;
    for (size_t i = 0; i < stack.size(); ++i) {
        // The label is the type letter and the position, so "OPP" becomes O0, P1, P2 and the
        // expected strings show exactly which screens survived.
        std::string label = std::string(1, stack[i]) + std::to_string(i);
        QuorvelLib::Scene* scene = stack[i] == 'O'
                                       ? static_cast<QuorvelLib::Scene*>(OtherScene::named(label))
                                       : ProbeScene::named(label);
        if (i == 0)
            Director::runWithScene(scene);
        else
            Director::pushScene(scene);
        // A frame after each screen lets its change take effect. Without it the guard would refuse
        // the next push as a second change in the same frame.
        frames.step();
    }
    switch (row.op) {
        case 0:
            Director::popSceneToFirst<OtherScene>();
            break;
        case 1:
            Director::popSceneToFirstAndPush<OtherScene>(ProbeScene::named("N"));
            break;
        default:
            Director::popSceneToFirstWithDuration<engine::TransitionFlipX, OtherScene>(0.25f);
            break;
    }
    // The stacks are compared before any frame runs, so the rows describe the state right after
    // the call. This is why a transition can appear as "T" in the engine's column while the
    // library already names O0.
    EXPECT_EQ(libraryStack(), row.library);
    EXPECT_EQ(engineStack(), row.engine);
    // Half a second outlasts the 0.25 s transition, after which the library and the engine must
    // agree on the current screen.
    frames.advanceTime(0.5);
    EXPECT_EQ(Director::getCurrentScene(), engineDirector()->getRunningScene());
    EXPECT_FALSE(engineDirector()->isEnded());
}

// In "OPOP" the search stops at O2: P3 goes and O0 stays untouched, although it has the type too.
// If the type is absent or already on top, nothing is popped, and the pushing form does not add N
// either: "PO" remains P0,O1. Only with screens to remove, as in "OPP", does N arrive, giving
// O0,N.
const PopToFirstRow kPopToFirstRows[] = {
    {"TypeAbsent", "PPP", 0, "P0,P1,P2", "P0,P1,P2"},
    {"TypeOnTop", "PPO", 0, "P0,P1,O2", "P0,P1,O2"},
    {"TypeBelow", "POPP", 0, "P0,O1", "P0,O1"},
    {"TopmostOfTwo", "OPOP", 0, "O0,P1,O2", "O0,P1,O2"},
    {"AndPushTypeAbsent", "PP", 1, "P0,P1", "P0,P1"},
    {"AndPushTypeOnTop", "PO", 1, "P0,O1", "P0,O1"},
    {"AndPushTypeBelow", "OPP", 1, "O0,N", "O0,N"},
    {"WithDurationTypeAbsent", "PP", 2, "P0,P1", "P0,P1"},
    {"WithDurationTypeOnTop", "PO", 2, "P0,O1", "P0,O1"},
    {"WithDurationTypeBelow", "OPP", 2, "O0", "T"},
};

INSTANTIATE_TEST_SUITE_P(Family, PopToFirstTest, ::testing::ValuesIn(kPopToFirstRows),
                         [](const ::testing::TestParamInfo<PopToFirstRow>& row) {
                             // The row name becomes part of the test's name, so it must be unique
                             // and made of characters that GoogleTest accepts there.
                             return row.param.name;
                         });

TEST_F(SceneStackTest, PauseMarksTheOverlayAndTheTopScreen) {
    ProbeScene* a = start("A");
    ProbeScene* overlay = ProbeScene::named("overlay");
    Director::setNotificationScene(overlay);
    // The overlay is not on the stack, so the test enters it by hand to have it stepped along with
    // A.
    overlay->onEnter();
    frames.step();
    Director::pause();
    EXPECT_TRUE(a->getHasPausedRunning());
    EXPECT_TRUE(overlay->getHasPausedRunning());
    // The mark is used up by the first step after the pause: both screens get one return here, and
    // A gets no second one in the frame that follows.
    frames.step();
    EXPECT_EQ(a->returns, 1);
    EXPECT_EQ(overlay->returns, 1);
    frames.step();
    EXPECT_EQ(a->returns, 1);
}

}  // namespace

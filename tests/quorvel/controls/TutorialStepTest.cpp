/*
 * Drives tutorial steps through their whole life. A step waits in the scene until its id is
 * pending or current and its condition holds, then shows a pointer layout and plays that layout's
 * begin, running and end timelines. While it runs, a Lua script is asked each frame whether the
 * step is done, and at the end the step makes its next id the current one. Touch is off outside
 * the running phase. The tests steer all this through Lua globals and frame steps, on static state
 * that the fixture resets.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/LayoutReader.h"
#include "engine/Sprite.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkScript.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/controls/ZelkTutorialDelegate.h"
#include "quorvel/controls/ZelkTutorialDialog.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/script/ScriptEngine.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"

using QuorvelLib::ScriptEngine;
using QuorvelLib::ScriptValueMap;
using QuorvelLib::Variant;
using QuorvelLib::ZelkTutorial;

namespace {

// Keeps what it is told in the order of the calls. The angle brackets around formatted text let a
// test tell it from the raw text.
class RecordingDelegate : public QuorvelLib::ZelkTutorialDelegate {
public:
    void onSwitchStep(int previous, int next) override { switches.emplace_back(previous, next); }
    std::string onFormatString(const std::string& text) override { return "<" + text + ">"; }
    void onInitCCB(QuorvelLib::Actor* actor) override { initTags.push_back(actor->getTag()); }
    void onFinish() override { ++finished; }
    std::vector<std::pair<int, int>> switches;
    std::vector<int> initTags;
    int finished = 0;
};

// Scripts share one Lua state, so a global set here is seen by the scripts of the steps and by
// later calls.
void runLua(const char* source) {
    ScriptEngine::sharedScriptEngine()->excute(source, nullptr, nullptr);
}

// Runs an empty script just for its output: the map entry names the global, and after the call it
// holds that global's value.
int globalInt(const char* name) {
    ScriptValueMap out{{name, Variant::create(0)}};
    ScriptEngine::sharedScriptEngine()->excute("", nullptr, &out);
    return out[name]->getIntValue();
}

// A pointer with all three phases, lasting 0.2, 0.5 and 0.2 seconds. The anchor node's script is
// the name of a screen control, and the step moves the pointer so that the anchor lies on that
// control.
const char* const kPointer = R"({
  "sequences": [{"id": 0, "name": "begin", "duration": 0.2}, {"id": 1, "name": "running", "duration": 0.5},
                {"id": 2, "name": "end", "duration": 0.2}],
  "root": {"class": "Node", "children": [
    {"class": "Node", "member": "hand", "properties": [{"name": "position", "type": "position", "value": [10, 10]}],
     "children": [{"class": "ZelkScript", "member": "anchor", "properties": [
        {"name": "position", "type": "position", "value": [5, 5]},
        {"name": "script", "type": "text", "value": "target"}]}]}]}})";

// No timelines at all: every phase is skipped.
const char* const kBarePointer = R"({"root": {"class": "Node"}})";

class TutorialStepTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        QuorvelLib::LayoutLoader::registerExtraNodeLoaders();
        resetTutorial();
        resources.write("res/uis/tut/pointer.ccbi", kPointer);
        resources.write("res/uis/tut/bare.ccbi", kBarePointer);
        screen = QuorvelLib::Scene::create();
        runScene(screen);
        target = engine::Node::create();
        target->setPosition(engine::Vec2(200, 100));
        screen->addChild(target);
        // Registered under the name that the anchor in the pointer layout asks for.
        screen->regeisterControl("target", target);
        // Gives the globals numbers to begin with, so they hold nothing from an earlier test.
        runLua("done = 0; endRan = 0; begun = 0");
    }
    // The engine goes first: whatever its dying nodes leave in the static maps is then removed by
    // the reset.
    void TearDown() override {
        EngineFixture::TearDown();
        resetTutorial();
    }
    static void resetTutorial() {
        // The pointer may still refer to the delegate member of a fixture that is about to go.
        ZelkTutorial::s_tutorialDelegate = nullptr;
        ZelkTutorial::enableTutorial(false);
        ZelkTutorial::s_tutorialIds.clear();
        ZelkTutorial::seedTutorialIds();
        // Both maps hold plain pointers to step nodes, which must not be found by the next test.
        ZelkTutorial::s_activeTutorials.clear();
        ZelkTutorial::s_waitingTutorials.clear();
        ZelkTutorial::s_tutorialLogicLockTouch = false;
    }
    // Does by hand what the layout reader does for a step in a layout, ending with onNodeLoaded().
    // Conditions and scripts have to be set after this and before addChild(), because a step whose
    // turn it is opens while it is being added.
    ZelkTutorial* makeStep(int id, int next, const char* pointer = "res/uis/tut/pointer.ccbi") {
        ZelkTutorial* step = ZelkTutorial::create();
        step->setTutorialId(id);
        step->setNextId(next);
        step->setTutorialCCB(pointer);
        step->onNodeLoaded(step, nullptr);
        return step;
    }
    bool touchOn() const { return engine::Director::getInstance()->isTouchEnabled(); }

    QuorvelLib::Scene* screen = nullptr;
    engine::Node* target = nullptr;
    RecordingDelegate delegate;
};

TEST_F(TutorialStepTest, MainStepsNeedTheSwitchWhileFeatureStepsOpenWhenPending) {
    // 10500 isn't in the pending set and the switch is off, so nothing can open this step yet.
    ZelkTutorial* main = makeStep(10500, 10501);
    screen->addChild(main);
    frames.step(3);
    EXPECT_EQ(nullptr, main->getTutorialActor());
    EXPECT_EQ(-1, main->getTutorialState());
    EXPECT_FALSE(main->isVisible());

    ZelkTutorial* feature = makeStep(30000, 30001);
    screen->addChild(feature);
    // No frame has passed since addChild(), so the step opened inside that call.
    ASSERT_NE(nullptr, feature->getTutorialActor());
    EXPECT_EQ(30000, ZelkTutorial::s_crtTutorialStep);
    EXPECT_EQ(ZelkTutorial::STATE_BEGINNING, feature->getTutorialState());
    EXPECT_TRUE(feature->isVisible());
    // The step takes the lock as soon as it opens, so touches can't get in the way of the begin
    // phase.
    EXPECT_TRUE(ZelkTutorial::s_tutorialLogicLockTouch);
    EXPECT_EQ(feature, ZelkTutorial::s_activeTutorials.at(30000));
    EXPECT_EQ(screen, feature->getHolderScene());

    // A step that is not pending waits for its turn.
    ZelkTutorial* notPending = makeStep(280000, -1);
    // The seeded ids end at 270000, so 280000 is never pending.
    screen->addChild(notPending);
    frames.step();
    EXPECT_EQ(nullptr, notPending->getTutorialActor());

    // With the switch on, the main step opens once it is current.
    ZelkTutorial::s_enableTutorial = true;
    // The main step has been waiting in the scene all along. It looks again each frame, so
    // changing the current id is enough to open it.
    ZelkTutorial::s_crtTutorialStep = 10500;
    frames.step();
    EXPECT_NE(nullptr, main->getTutorialActor());
}

TEST_F(TutorialStepTest, StepRunsThroughItsPhasesAndHandsOverToTheNext) {
    ZelkTutorial::s_tutorialDelegate = &delegate;
    ZelkTutorial* step = makeStep(30000, 30001);
    // The finish script only reads done, so the test decides when the running phase ends.
    step->setScriptOnCheckFinish("result = done == 1");
    step->setScriptOnBegin("begun = 1");
    step->setScriptOnEnd("endRan = 1");
    screen->addChild(step);
    // The begin script has already run, before any frame step.
    EXPECT_EQ(1, globalInt("begun"));
    EXPECT_EQ(ZelkTutorial::STATE_BEGINNING, step->getTutorialState());

    // 0.3 seconds go past the begin timeline of 0.2 but not past the end of the running one, which
    // would be at 0.7.
    frames.advanceTime(0.3);
    ASSERT_EQ(ZelkTutorial::STATE_RUNNING, step->getTutorialState());
    EXPECT_TRUE(touchOn());
    EXPECT_FALSE(ZelkTutorial::s_tutorialLogicLockTouch);
    // The anchor sits on the target control now.
    auto* anchor = step->getTutorialActor()->getControlByName<QuorvelLib::ZelkScript>("anchor");
    // The anchor's position is relative to its parent, so the parent has to convert it before it
    // can be compared with the target at (200, 100).
    engine::Vec2 anchorWorld = anchor->getParent()->convertToWorldSpace(anchor->getPosition());
    EXPECT_TRUE(anchorWorld.fuzzyEquals(engine::Vec2(200, 100), 0.01f));
    EXPECT_EQ(step->getTutorialActor()->getSequenceId("running"),
              step->getTutorialActor()->getCurrentActionId());

    // One second is twice the running timeline. The end of that timeline doesn't end the step; it
    // goes on until the finish script says so.
    frames.advanceTime(1.0);
    EXPECT_EQ(ZelkTutorial::STATE_RUNNING, step->getTutorialState());
    runLua("done = 1");
    // One frame is enough: the script reads done = 1, the step moves on to its end phase, and
    // touch goes off again.
    frames.step();
    EXPECT_EQ(ZelkTutorial::STATE_ENDING, step->getTutorialState());
    EXPECT_FALSE(touchOn());
    EXPECT_TRUE(ZelkTutorial::s_tutorialLogicLockTouch);

    frames.advanceTime(0.3);
    EXPECT_EQ(ZelkTutorial::STATE_IDLE, step->getTutorialState());
    EXPECT_EQ(1, globalInt("endRan"));
    EXPECT_FALSE(step->isVisible());
    // The step itself stays in the scene, hidden and idle, but its pointer is gone.
    EXPECT_EQ(nullptr, step->getTutorialActor());
    EXPECT_EQ(30001, ZelkTutorial::s_crtTutorialStep);
    ASSERT_EQ(1u, delegate.switches.size());
    EXPECT_EQ(std::make_pair(30000, 30001), delegate.switches[0]);
    // Asked with count(), as at() would throw for an id that has left the map.
    EXPECT_EQ(0u, ZelkTutorial::s_activeTutorials.count(30000));
}

TEST_F(TutorialStepTest, MainStepKeepsTouchOffUntilTheNextStepRuns) {
    ZelkTutorial::enableTutorial(true);
    // Set after enableTutorial(), which chooses a current step of its own.
    ZelkTutorial::s_crtTutorialStep = 10001;
    ZelkTutorial* first = makeStep(10001, 10002, "res/uis/tut/bare.ccbi");
    first->setScriptOnCheckFinish("result = true");
    screen->addChild(first);
    // The bare pointer has no timelines and the finish script is true at once, so four frames take
    // the step from opening to idle.
    frames.step(4);
    EXPECT_EQ(10002, ZelkTutorial::s_crtTutorialStep);
    EXPECT_EQ(ZelkTutorial::STATE_IDLE, first->getTutorialState());
    // No node for 10002 exists yet. Touch stays off so that the player can't act between two main
    // steps.
    EXPECT_FALSE(touchOn());
    frames.advanceTime(2.0);
    EXPECT_FALSE(touchOn());

    ZelkTutorial* second = makeStep(10002, 10003, "res/uis/tut/bare.ccbi");
    screen->addChild(second);
    frames.step(2);
    EXPECT_EQ(ZelkTutorial::STATE_RUNNING, second->getTutorialState());
    // The next main step has reached its running phase, which gives touch back.
    EXPECT_TRUE(touchOn());
    // The time-out of the first step does not switch anything later on.
    engine::Director::getInstance()->setTouchEnabled(false);
    // A full time-out from here on covers any timer that the first step had started earlier. If
    // one were still alive, it would turn touch on again.
    frames.advanceTime(ZelkTutorial::kTouchLockTimeout);
    EXPECT_FALSE(touchOn());
}

// The counterpart of the test before: here nobody adds step 10002, so only the time-out can give
// touch back.
TEST_F(TutorialStepTest, TouchComesBackWhenTheNextMainStepNeverOpens) {
    ZelkTutorial::enableTutorial(true);
    ZelkTutorial::s_crtTutorialStep = 10001;
    ZelkTutorial* first = makeStep(10001, 10002, "res/uis/tut/bare.ccbi");
    first->setScriptOnCheckFinish("result = true");
    screen->addChild(first);
    frames.step(4);
    EXPECT_FALSE(touchOn());
    ::testing::internal::CaptureStderr();
    // The half second on top makes sure that the deadline is passed. Only the log of this stretch
    // is captured.
    frames.advanceTime(ZelkTutorial::kTouchLockTimeout + 0.5);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(touchOn());
    EXPECT_FALSE(ZelkTutorial::s_tutorialLogicLockTouch);
    // The time-out says which step never opened.
    EXPECT_NE(std::string::npos, logged.find("step 10002 did not open")) << logged;
}

TEST_F(TutorialStepTest, TouchTimeOutLeavesAnotherLockAlone) {
    // Who holds touch off when the time-out comes: another lock taken after
    // the step ended, or one already in force before it ended.
    for (bool lockedBeforeTheEnd : {false, true}) {
        // Both cases run inside one test, so the static state has to be reset by hand for each
        // pass.
        SCOPED_TRACE(lockedBeforeTheEnd ? "locked before the end" : "locked after the end");
        resetTutorial();
        ZelkTutorial::enableTutorial(true);
        ZelkTutorial::s_crtTutorialStep = 10001;
        // The first pass leaves done at 1, which would finish the step of the second pass as soon
        // as it runs.
        runLua("done = 0");
        ZelkTutorial* first = makeStep(10001, 10002, "res/uis/tut/bare.ccbi");
        first->setScriptOnCheckFinish("result = done == 1");
        screen->addChild(first);
        frames.step(2);
        ASSERT_EQ(ZelkTutorial::STATE_RUNNING, first->getTutorialState());
        ASSERT_TRUE(touchOn());
        engine::Director* director = engine::Director::getInstance();
        // Touch is already off when the step ends, so the lock is not the step's own and its
        // time-out has no right to lift it.
        if (lockedBeforeTheEnd) director->setTouchEnabled(false);
        runLua("done = 1");
        frames.step(4);
        ASSERT_EQ(10002, ZelkTutorial::s_crtTutorialStep);
        ASSERT_FALSE(touchOn());
        if (!lockedBeforeTheEnd) {
            // Switching touch on ends the step's lock, and switching it off again starts another
            // one. Touch is off before and after, so the step can't judge by the present state
            // alone whether the lock is still its own.
            director->setTouchEnabled(true);
            director->setTouchEnabled(false);
        }
        frames.advanceTime(ZelkTutorial::kTouchLockTimeout + 0.5);
        EXPECT_FALSE(touchOn());
        // The old step leaves the scene and touch comes back on, as the second pass needs step
        // 10001 to open afresh with touch enabled.
        first->removeFromParent();
        director->setTouchEnabled(true);
    }
}

TEST_F(TutorialStepTest, ScriptsThatLeaveResultUnsetReadFalse) {
    // An earlier script left result true; the state keeps its other globals.
    runLua("result = true; allowed = 0; done = 0");
    ZelkTutorial* step = makeStep(30000, -1);
    // Neither script ever sets result to false. Unless result is reset before each run, the true
    // left by the script above would open the step at once.
    step->setCondition("if allowed == 1 then result = true end");
    step->setScriptOnCheckFinish("if done == 1 then result = true end");
    screen->addChild(step);
    frames.step(2);
    EXPECT_EQ(nullptr, step->getTutorialActor());

    runLua("allowed = 1");
    frames.step();
    ASSERT_NE(nullptr, step->getTutorialActor());
    // The condition, run again each frame, sets result before every check.
    frames.advanceTime(1.0);
    // The condition leaves result at true in every frame, just before the finish script is asked.
    // That script sets nothing while done is 0, so it must count as false.
    EXPECT_EQ(ZelkTutorial::STATE_RUNNING, step->getTutorialState());
    runLua("done = 1");
    frames.step();
    EXPECT_EQ(ZelkTutorial::STATE_ENDING, step->getTutorialState());
    // Only result is reset between scripts; other globals such as this one have to survive.
    EXPECT_EQ(1, globalInt("allowed"));
}

TEST_F(TutorialStepTest, ConditionDecidesWhetherTheStepOpens) {
    ZelkTutorial* step = makeStep(30000, -1);
    step->setCondition("result = allowed == 1");
    // Has to be set before addChild(), which already asks the condition.
    runLua("allowed = 0");
    screen->addChild(step);
    frames.step(2);
    EXPECT_EQ(nullptr, step->getTutorialActor());
    // A step that was refused must not make itself the current one.
    EXPECT_EQ(-1, ZelkTutorial::s_crtTutorialStep);
    runLua("allowed = 1");
    frames.step();
    EXPECT_NE(nullptr, step->getTutorialActor());
    EXPECT_EQ(step, ZelkTutorial::s_crtScriptTutorial);
}

TEST_F(TutorialStepTest, CloseCallbackEndsTheStep) {
    ZelkTutorial* step = makeStep(30000, 30005);
    screen->addChild(step);
    // Closing a step that shows nothing does nothing.
    ZelkTutorial* idle = makeStep(50000, -1);
    // This step was never added to the scene and shows no pointer, so there is nothing to close
    // and it stays idle.
    idle->onCloseTutorial(nullptr, 0);
    EXPECT_EQ(ZelkTutorial::STATE_IDLE, idle->getTutorialState());

    ASSERT_NE(nullptr, step->getTutorialActor());
    // The step is still in its begin phase and has no finish script. Closing skips the rest and
    // goes straight to the end phase.
    step->onCloseTutorial(nullptr, 0);
    EXPECT_EQ(ZelkTutorial::STATE_ENDING, step->getTutorialState());
    // The step leaves the active map when it is closed, not when the end timeline is over.
    EXPECT_EQ(0u, ZelkTutorial::s_activeTutorials.count(30000));
    frames.advanceTime(0.3);
    EXPECT_EQ(ZelkTutorial::STATE_IDLE, step->getTutorialState());
    // The id comes from setNextId() and need not be the following number.
    EXPECT_EQ(30005, ZelkTutorial::s_crtTutorialStep);
    EXPECT_EQ(nullptr, step->getTutorialActor());
    // Looked up by name, as a layout does when it connects a button to the step.
    EXPECT_NE(nullptr, step->getControlEventHandle("onCloseTutorial"));
}

TEST_F(TutorialStepTest, ScriptNodesOfThePointerReplaceTheStepsScripts) {
    // The members of these nodes carry the names of the step's script hooks, which is how the step
    // finds them when its pointer is loaded.
    resources.write("res/uis/tut/scripted.ccbi", R"({"root": {"class": "Node", "children": [
    {"class": "ZelkScript", "member": "onBegin", "properties": [{"name": "script", "type": "text", "value": "begun = 7"}]},
    {"class": "ZelkScript", "member": "onCheckFinish",
     "properties": [{"name": "script", "type": "text", "value": "result = done == 1"}]}]}})");
    ZelkTutorial* step = makeStep(30000, -1, "res/uis/tut/scripted.ccbi");
    step->setScriptOnBegin("begun = 1");
    // This would end the step in its first running frame, so a step that is still running shows
    // that the layout's script has replaced it.
    step->setScriptOnCheckFinish("result = true");
    screen->addChild(step);
    // 7 comes from the layout and 1 would come from the step, so the replacement happens before
    // the begin script runs.
    EXPECT_EQ(7, globalInt("begun"));
    EXPECT_EQ("result = done == 1", step->getScriptOnCheckFinish());
    frames.step(3);
    EXPECT_EQ(ZelkTutorial::STATE_RUNNING, step->getTutorialState());
}

TEST_F(TutorialStepTest, ParametersReachOnlyShownStepsAndUpdateThem) {
    ZelkTutorial* shown = makeStep(50000, -1);
    // A later node of the same id waits; its condition counts its updates.
    ZelkTutorial* waiting = makeStep(50000, -1);
    // The node is never added to the scene, so without this only the autorelease pool would hold
    // it, and it might go before the last checks. The release() at the end balances it.
    waiting->retain();
    // Counts how often the condition is asked and always refuses, so the node keeps waiting.
    waiting->setCondition("checks = (checks or 0) + 1; result = false");
    runLua("checks = 0");

    // No step of any id is shown yet, so the parameter is dropped: no condition is asked, and -1
    // stands for a parameter that isn't there.
    ZelkTutorial::setTutorialParam("HasMessageBox", 1);
    EXPECT_EQ(0, globalInt("checks"));
    EXPECT_EQ(-1, shown->getTTParam("HasMessageBox"));

    screen->addChild(shown);
    ASSERT_NE(nullptr, shown->getTutorialActor());
    ZelkTutorial::setTutorialParam("HasMessageBox", 1);
    EXPECT_EQ(1, shown->getTTParam("HasMessageBox"));
    EXPECT_EQ(-1, waiting->getTTParam("HasMessageBox"));
    // The number of updates isn't fixed, so one is enough. The waiting step is asked again but
    // doesn't receive the parameter.
    EXPECT_GE(globalInt("checks"), 1);
    waiting->release();
}

TEST_F(TutorialStepTest, LaterNodeOfAnIdWaitsAndOutlivesTheEarlier) {
    // Two steps share the id 40000. The first one's condition is false and the second names a
    // pointer layout that doesn't exist, which must not stop the screen from loading.
    resources.write("res/uis/steps.ccbi", R"({"root": {"class": "Node", "children": [
    {"class": "ZelkTutorial", "properties": [
       {"name": "tid", "type": "integer", "value": 40000}, {"name": "nextid", "type": "integer", "value": 40001},
       {"name": "condition", "type": "text", "value": "result = false"},
       {"name": "onBegin", "type": "text", "value": "a = 1"},
       {"name": "onCheckFinish", "type": "text", "value": "result = true"},
       {"name": "onEnd", "type": "text", "value": "b = 1"},
       {"name": "animFile", "type": "layoutFile", "value": "uis/tut/pointer.ccbi"}]},
    {"class": "ZelkTutorial", "properties": [{"name": "tid", "type": "integer", "value": 40000},
       {"name": "animFile", "type": "layoutFile", "value": "uis/tut/not_yet.ccb"}]}]}})");
    engine::LayoutReader* reader = engine::LayoutReader::create();
    reader->setRootPath("res/");
    engine::Node* root = reader->readNodeGraphFromFile("res/uis/steps.ccbi");
    ASSERT_NE(nullptr, root) << reader->getLastError();
    // The root isn't added to a scene, so the test has to own it while frames run.
    root->retain();
    auto* first = dynamic_cast<ZelkTutorial*>(root->getChildren().at(0));
    auto* second = dynamic_cast<ZelkTutorial*>(root->getChildren().at(1));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(40001, first->getNextId());
    EXPECT_EQ("result = false", first->getCondition());
    EXPECT_EQ("a = 1", first->getScriptOnBegin());
    EXPECT_EQ("result = true", first->getScriptOnCheckFinish());
    EXPECT_EQ("b = 1", first->getScriptOnEnd());
    // The reader's root path "res/" is put in front of the name in the layout. For the second step
    // below, ".ccb" also becomes ".ccbi".
    EXPECT_EQ("res/uis/tut/pointer.ccbi", first->getTutorialCCB());
    EXPECT_FALSE(first->isVisible());
    // Each id has one waiting entry, and the node loaded last holds it.
    EXPECT_EQ(second, ZelkTutorial::s_waitingTutorials.at(40000));
    // The pointer layout is only named, not read, while the screen loads.
    EXPECT_EQ("res/uis/tut/not_yet.ccbi", second->getTutorialCCB());

    // Destroying the earlier node leaves the later one's entry alone.
    first->removeFromParent();
    frames.step();
    // Checked with an assertion because at() on the next line throws if the entry is missing.
    ASSERT_EQ(1u, ZelkTutorial::s_waitingTutorials.count(40000));
    EXPECT_EQ(second, ZelkTutorial::s_waitingTutorials.at(40000));
    // Gives up the test's hold on the root. The second step dies with it and takes its own entry
    // out of the map.
    root->release();
    frames.step();
    EXPECT_EQ(0u, ZelkTutorial::s_waitingTutorials.count(40000));
}

TEST_F(TutorialStepTest, DialogShowsItsTextsOverADimmedScreen) {
    ZelkTutorial::s_tutorialDelegate = &delegate;
    // The image measures 6 x 4, a size that the avatar sprite can have only if this file was
    // loaded into it.
    resources.write(
        "res/img/face.png",
        testsupport::encodePng(6, 4, 4, testsupport::solidPixels(6, 4, 4, 1, 2, 3, 255)));
    // The question marks must be replaced by the dialog's own texts. There is only a running
    // timeline, so the begin and end phases are skipped, and its callback at 0.4 seconds is what
    // closes the dialog.
    resources.write("res/uis/tut/dialog.ccbi", R"({
    "sequences": [{"id": 0, "name": "running", "duration": 0.5, "callbacks": [{"time": 0.4, "selector": "onEnd"}]}],
    "root": {"class": "Node", "children": [
      {"class": "LabelTTF", "member": "name", "properties": [{"name": "string", "type": "text", "value": "?"}]},
      {"class": "LabelTTF", "member": "message", "properties": [{"name": "string", "type": "text", "value": "?"}]},
      {"class": "Sprite", "member": "avatar"}]}})");
    // With both stringID and nameID at -1, the texts written in the layout are used. 65000 isn't a
    // multiple of 10000, so it is not among the pending steps.
    resources.write("res/uis/screen.ccbi", R"({"root": {"class": "Node", "children": [
    {"class": "ZelkTutorialDialog", "properties": [
       {"name": "tid", "type": "integer", "value": 65000}, {"name": "nextid", "type": "integer", "value": -1},
       {"name": "tag", "type": "integer", "value": 77},
       {"name": "avatar", "type": "text", "value": "img/face.png"},
       {"name": "name", "type": "text", "value": "Coach"},
       {"name": "message", "type": "text", "value": "Pick a player"},
       {"name": "stringID", "type": "integerLabeled", "value": -1},
       {"name": "nameID", "type": "integerLabeled", "value": -1},
       {"name": "animFile", "type": "layoutFile", "value": "uis/tut/dialog.ccbi"}]}]}})");
    engine::LayoutReader* reader = engine::LayoutReader::create();
    reader->setRootPath("res/");
    engine::Node* root = reader->readNodeGraphFromFile("res/uis/screen.ccbi");
    ASSERT_NE(nullptr, root) << reader->getLastError();
    auto* dialog = dynamic_cast<QuorvelLib::ZelkTutorialDialog*>(root->getChildren().at(0));
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Coach", dialog->getSpeekerName());
    // Replaces the layout's path, which lacks "res/". It has to come before addChild(), because
    // the dialog fills its pointer when it opens.
    dialog->setAvatar("res/img/face.png");

    // Not a pending step: it opens because it is current, and stays closed.
    ZelkTutorial::s_crtTutorialStep = 65000;
    screen->addChild(root);
    QuorvelLib::Actor* actor = dialog->getTutorialActor();
    ASSERT_NE(nullptr, actor);
    EXPECT_EQ("Coach", actor->getControlByName<engine::LabelTTF>("name")->getString());
    // The message went through the delegate's onFormatString(), hence the brackets, while the
    // speaker's name above is shown as it is.
    EXPECT_EQ("<Pick a player>", actor->getControlByName<engine::LabelTTF>("message")->getString());
    EXPECT_EQ("<Pick a player>", dialog->getMessage());
    EXPECT_EQ(engine::Size(6, 4),
              actor->getControlByName<engine::Sprite>("avatar")->getContentSize());
    // The delegate saw the pointer exactly once, carrying the tag 77 that the layout gives to the
    // dialog.
    EXPECT_EQ(std::vector<int>{77}, delegate.initTags);

    engine::LayerColor* dim = QuorvelLib::ZelkTutorialDialog::s_blackAlphaLayer;
    ASSERT_NE(nullptr, dim);
    EXPECT_EQ(dialog, dim->getParent());
    // With the order -1 the dark layer lies behind the dialog's pointer, which is a child of order
    // 0 or above.
    EXPECT_EQ(-1, dim->getLocalZOrder());
    frames.advanceTime(0.6);
    // The layer ends at 150 of 255, so the screen behind stays visible.
    EXPECT_EQ(150, dim->getOpacity());

    // The running timeline's "onEnd" callback closes the dialog.
    EXPECT_NE(nullptr, dialog->getCallFuncHandle("onEnd"));
    EXPECT_NE(nullptr, dialog->getControlEventHandle("onClose"));
    frames.advanceTime(0.6);
    // Without an end timeline the dialog goes from the callback to idle and hides itself.
    EXPECT_EQ(ZelkTutorial::STATE_IDLE, dialog->getTutorialState());
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace

/*
 * Drives timelines from a small JSON layout through simulated frames and checks what they do to a
 * node and when their callbacks, sounds and scripts fire. The fixture loads the layout, puts its
 * root in a running scene and registers one recorder as selector resolver, completion delegate and
 * script executor. Tests start a sequence, step time with advance(), then compare the recorder's
 * stamped log and the node's properties. The director and audio engine are shared by all tests, so
 * they are reset before and after each one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Node.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/Scene.h"
#include "engine/TimelineManager.h"

using namespace engine;

namespace {

// Records every timeline event with the time it arrived.
struct Events : public LayoutSelectorResolver,
                public TimelineManagerDelegate,
                public ScriptCallExecutor {
    MenuHandler onResolveMenuSelector(Ref*, const std::string&) override { return {}; }
    ControlHandler onResolveControlSelector(Ref*, const std::string&) override { return {}; }
    CallFuncHandler onResolveCallFuncSelector(Ref*, const std::string& name) override {
        // An empty handler stands for a selector that can't be resolved. The layout asks for it at
        // 0.3 and the expected logs have no entry there, so the manager has to pass over it and
        // still fire the later channels.
        if (name == "unknown") return {};
        return [this, name](Node* node) {
            // The suffix shows which node the manager passed. onHalf names no target in the layout
            // yet is expected with the suffix too, so the root is the default.
            log.push_back(stamp() + " call " + name + (node == root ? " root" : ""));
        };
    }
    void sequenceCompleted(const std::string& name) override {
        // Logged before any restart: running=-1 shows that the manager has already cleared the
        // running sequence when it calls the delegate.
        log.push_back(stamp() + " done " + name +
                      " running=" + std::to_string(manager->getRunningSequenceId()));
        if (restartTimes > 0) {
            // A completion uses up one restart, so restartTimes = 2 gives three passes and the
            // third ends the chain.
            --restartTimes;
            manager->runSequence(name);
        }
    }
    void Excute(const char* source) override { log.push_back(stamp() + " script " + source); }
    std::string stamp() const {
        char buf[16];
        // One decimal hides the rounding error of adding 0.1f repeatedly, so logs can be compared
        // as exact strings.
        std::snprintf(buf, sizeof buf, "%.1f", *clock);
        return buf;
    }
    std::vector<std::string> log;
    // Points at the test's clock, so several recorders can share it. Set it before the first
    // event, since stamp() reads through it.
    float* clock = nullptr;
    Node* root = nullptr;
    // Read in sequenceCompleted() alone, so a recorder that serves just as resolver can leave it
    // null.
    TimelineManager* manager = nullptr;
    int restartTimes = 0;
};

// The ids are 0 and 4, so an id can't be mistaken for a list position. The intro callbacks are
// listed out of time order (0.5, 0.2, 0.3), yet the tests expect them by time.
const char* kLayout = R"json({
  "sequences": [
    {"id": 0, "name": "intro", "duration": 1.0,
     "callbacks": [{"time": 0.5, "selector": "onHalf"}, {"time": 0.2, "selector": "onEarly", "target": "root"},
                   {"time": 0.3, "selector": "unknown"}],
     "sounds": [{"time": 0.4, "file": "sounds/ding.mp3"}],
     "scripts": [{"time": 0.6, "script": "hint(1)"}]},
    {"id": 4, "name": "outro", "duration": 0.5}],
  "root": {"class": "Node", "children": [
    {"class": "Node", "member": "mover", "keyframes": [
      {"sequence": 0, "property": "position",
       "keyframes": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [100, 50]}]},
      {"sequence": 0, "property": "visible",
       "keyframes": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
      {"sequence": 0, "property": "opacity",
       "keyframes": [{"time": 0, "value": 0, "easing": "instant"}, {"time": 0.5, "value": 200}]},
      {"sequence": 4, "property": "rotation",
       "keyframes": [{"time": 0.5, "value": 90}]}]}]}
})json";

class TimelineManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        AudioEngine::getInstance()->reset();
        reader = LayoutReader::create();
        // Paired with the release() in TearDown(). A test that releases the reader itself has to
        // put a retained one back.
        reader->retain();
        reader->setRootPath("res/");
        root = reader->readNodeGraphFromString(kLayout, "timeline.ccbi", nullptr);
        // If this fails, gtest skips the test body, so no test runs with a null root; TearDown()
        // still runs.
        ASSERT_NE(root, nullptr) << reader->getLastError();
        manager = reader->getTimelineManager();
        mover = root->getChildren()[0];
        Scene* scene = Scene::create();
        scene->addChild(root);
        Director::getInstance()->runWithScene(scene);
        // A frame of zero length lets the director take up the scene without spending any timeline
        // time.
        Director::getInstance()->mainLoop(0.f);
        events.clock = &now;
        events.root = root;
        events.manager = manager;
        manager->setSelectorResolver(&events);
        manager->setDelegate(&events);
        TimelineManager::setScriptCallExecutor(&events);
    }
    void TearDown() override {
        // The executor is static, so it is cleared before the recorder it points at is destroyed.
        TimelineManager::setScriptCallExecutor(nullptr);
        reader->release();
        Director::getInstance()->reset();
        AudioEngine::getInstance()->reset();
    }
    void advance(float seconds, float dt = 0.1f) {
        // The small margin keeps float error from adding a frame: 0.3 with dt 0.1 gives three
        // frames, while 2.05 gives 21 and ends at 2.1.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            // Moved before the frame, so an event fired inside mainLoop() is stamped with the time
            // at which that frame ends.
            now += dt;
            Director::getInstance()->mainLoop(dt);
        }
    }

    LayoutReader* reader = nullptr;
    Node* root = nullptr;
    Node* mover = nullptr;
    TimelineManager* manager = nullptr;
    Events events;
    float now = 0.f;
};

TEST_F(TimelineManagerTest, SequencesByNameAndId) {
    EXPECT_EQ(manager->getSequenceId("intro"), 0);
    EXPECT_EQ(manager->getSequenceId("outro"), 4);
    // Zero is a valid id, so an unknown name has to give -1.
    EXPECT_EQ(manager->getSequenceId("none"), -1);
    EXPECT_EQ(manager->getSequenceName(4), "outro");
    EXPECT_EQ(manager->getSequenceName(9), "");
    EXPECT_FLOAT_EQ(manager->getSequenceDuration("intro"), 1.f);
    EXPECT_FALSE(manager->runSequence("none"));
    EXPECT_FALSE(manager->runSequence(9));
    EXPECT_EQ(manager->getRunningSequenceId(), -1);
    const std::vector<Keyframe>* keys = manager->getKeyframes(mover, 0, "position");
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->size(), 2u);
    EXPECT_EQ((*keys)[1].vec, Vec2(100, 50));
    // Lookup needs node, sequence and property to match: the mover has a position track in
    // sequence 0 but just rotation in 4, and the root has no tracks.
    EXPECT_EQ(manager->getKeyframes(mover, 4, "position"), nullptr);
    EXPECT_EQ(manager->getKeyframes(root, 0, "position"), nullptr);
}

TEST_F(TimelineManagerTest, KeyframesAndChannelsFireAtTheirTimes) {
    ASSERT_TRUE(manager->runSequence("intro"));
    EXPECT_EQ(manager->getRunningSequenceId(), 0);
    // No frame has run since the start, so the hidden mover shows that runSequence() applies the
    // first keyframes at once.
    EXPECT_EQ(mover->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(mover->isVisible());
    advance(0.3f);
    EXPECT_NEAR(mover->getPositionX(), 30.f, 0.01f);
    EXPECT_EQ(mover->getOpacity(), 0);  // instant: holds until the next keyframe
    advance(0.3f);
    EXPECT_TRUE(mover->isVisible());
    EXPECT_EQ(mover->getOpacity(), 200);
    // Ends at 1.1, one frame beyond the duration, to check that the last position stays.
    advance(0.5f);
    EXPECT_EQ(mover->getPosition(), Vec2(100, 50));
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"0.2 call onEarly root", "0.5 call onHalf root",
                                        "0.6 script hint(1)", "1.0 done intro running=-1"}));
    // Sounds go to the audio engine and not to the recorder. The layout's relative file comes back
    // with the root path set in SetUp().
    auto sounds = AudioEngine::getInstance()->getRequests(AudioEngine::Op::PlayEffect);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].path, "res/sounds/ding.mp3");
    EXPECT_EQ(manager->getRunningSequenceId(), -1);
}

TEST_F(TimelineManagerTest, TheDelegateMayStartTheSequenceAgainWhenAPassEnds) {
    events.restartTimes = 1;
    manager->runSequence("intro");
    advance(2.05f);
    int done = 0;
    for (const auto& e : events.log) done += e.find("done intro") != std::string::npos;
    EXPECT_EQ(done, 2);
    EXPECT_EQ(manager->getRunningSequenceId(), -1);
}

// Every pass of a loop starts over from the first keyframes and fires its
// channels at the same times; a resolver set during a pass resolves the
// callbacks of the passes after it.
TEST_F(TimelineManagerTest, EveryPassOfALoopPlaysLikeTheFirstAndFollowsANewResolver) {
    events.restartTimes = 2;
    manager->runSequence("intro");
    advance(1.3f);
    // At 1.3 the second pass is 0.3 old, so x is 100 * 0.3 = 30 again and opacity is back at 0
    // from the 200 the first pass left.
    EXPECT_NEAR(mover->getPositionX(), 30.f, 0.01f);
    EXPECT_EQ(mover->getOpacity(), 0);
    Events other;
    other.clock = &now;
    other.root = root;
    // Switched in the middle of pass two: its callback at 1.5 still reaches the old recorder, and
    // pass three uses the new one. Scripts and completions stay with events, which is still
    // executor and delegate.
    manager->setSelectorResolver(&other);
    advance(1.75f);
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"0.2 call onEarly root", "0.5 call onHalf root",
                                        "0.6 script hint(1)", "1.0 done intro running=-1",
                                        "1.2 call onEarly root", "1.5 call onHalf root",
                                        "1.6 script hint(1)", "2.0 done intro running=-1",
                                        "2.6 script hint(1)", "3.0 done intro running=-1"}));
    EXPECT_EQ(other.log,
              (std::vector<std::string>{"2.2 call onEarly root", "2.5 call onHalf root"}));
    EXPECT_EQ(mover->getPosition(), Vec2(100, 50));
    auto sounds = AudioEngine::getInstance()->getRequests(AudioEngine::Op::PlayEffect);
    EXPECT_EQ(sounds.size(), 3u);
}

// What one pass shows, frame by frame, and the channels it fires.
struct Pass {
    std::vector<std::string> frames;
    std::vector<std::string> log;
    bool operator==(const Pass& o) const { return frames == o.frames && log == o.log; }
};

// A sequence started again on the same nodes (after its end, or in the middle
// of a pass) reruns the actions it built, and a new manager's run takes the
// blocks an old one left: each pass shows exactly what the first did.
TEST_F(TimelineManagerTest, ATimelineStartedAgainRunsExactlyAsAFreshOne) {
    auto pass = [&](TimelineManager* m, Node* moving, Events& log, float cutAt) {
        // Stamps restart at zero, so the logs of two passes can be equal.
        now = 0.f;
        log.log.clear();
        m->runSequence("intro");
        Pass p;
        // Twelve frames reach 1.2, two past the end. A cutAt of 0.55 stops after six frames, at
        // 0.6, while 10 is never reached.
        for (int i = 0; i < 12 && now < cutAt - 1e-4f; ++i) {
            advance(0.1f);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.2f,%.2f %d %d", moving->getPositionX(),
                          moving->getPositionY(), moving->getOpacity(), moving->isVisible());
            p.frames.push_back(buf);
        }
        p.log = log.log;
        return p;
    };
    const Pass first = pass(manager, mover, events, 10.f);
    ASSERT_EQ(first.frames.size(), 12u);
    ASSERT_EQ(first.log.size(), 4u);
    EXPECT_EQ(pass(manager, mover, events, 10.f), first);
    // Cut in the middle, then started over.
    pass(manager, mover, events, 0.55f);
    EXPECT_EQ(pass(manager, mover, events, 10.f), first);

    // The same file read again: a new manager, its actions in reused blocks.
    reader->release();
    reader = LayoutReader::create();
    reader->retain();
    Node* again = reader->readNodeGraphFromString(kLayout, "timeline.ccbi", nullptr);
    ASSERT_NE(again, nullptr);
    root->getParent()->addChild(again);
    TimelineManager* fresh = reader->getTimelineManager();
    Events freshEvents;
    freshEvents.clock = &now;
    freshEvents.root = again;
    freshEvents.manager = fresh;
    fresh->setSelectorResolver(&freshEvents);
    fresh->setDelegate(&freshEvents);
    TimelineManager::setScriptCallExecutor(&freshEvents);
    const Pass freshPass = pass(fresh, again->getChildren()[0], freshEvents, 10.f);
    EXPECT_EQ(freshPass, first);
    // Every pass played its sound, the cut one too (it passed the sound's time).
    const auto sounds = AudioEngine::getInstance()->getRequests(AudioEngine::Op::PlayEffect);
    // Two full passes, the cut one, the full one after it and the fresh manager's make five. The
    // new reader was given no root path, so the file name is searched for instead of compared with
    // a res/ prefix.
    ASSERT_EQ(sounds.size(), 5u);
    for (const auto& sound : sounds)
        EXPECT_NE(sound.path.find("sounds/ding.mp3"), std::string::npos);
    // The old nodes were left as the old manager stopped them.
    EXPECT_EQ(root->getActionByTag(TimelineManager::kTimelineActionTag), nullptr);
    EXPECT_EQ(mover->getActionByTag(TimelineManager::kTimelineActionTag), nullptr);
}

TEST_F(TimelineManagerTest, StartingAnotherSequenceReplacesTheRunningOne) {
    manager->runSequence("intro");
    advance(0.3f);
    // Started at 0.3, so outro's 0.5 seconds end at 0.8, and the intro entries due at 0.5 and 0.6
    // must not appear.
    manager->runSequence("outro");
    advance(1.0f);
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"0.2 call onEarly root", "0.8 done outro running=-1"}));
    EXPECT_NEAR(mover->getPositionX(), 30.f, 0.01f);  // intro's motion stopped where it was
    EXPECT_EQ(mover->getRotation(), 90.f);
}

TEST_F(TimelineManagerTest, ATweenMovesToTheFirstKeyframeAndDelaysTheRest) {
    mover->setPosition(Vec2(40, 40));
    // The tween comes before the sequence's own time: after 0.2, x is 40 * (1 - 0.2 / 0.5) = 24,
    // and the callback due at 0.2 fires at 0.7.
    manager->runSequence("intro", 0.5f);
    advance(0.2f);
    EXPECT_NEAR(mover->getPositionX(), 24.f, 0.01f);  // 40 -> 0 over 0.5 s
    advance(0.5f);
    EXPECT_EQ(events.log, (std::vector<std::string>{"0.7 call onEarly root"}));
}

TEST_F(TimelineManagerTest, AutoPlayRunsTheNamedSequenceWhenTheReadEnds) {
    LayoutReader* other = LayoutReader::create();
    Node* n = other->readNodeGraphFromString(
        R"({"sequences": [{"id": 2, "name": "idle", "duration": 1}], "autoPlaySequenceId": 2,
            "root": {"class": "Node"}})",
        "auto.ccbi");
    ASSERT_NE(n, nullptr) << other->getLastError();
    // No frame has run since the read, so the start comes from reading the layout itself.
    EXPECT_EQ(other->getTimelineManager()->getRunningSequenceId(), 2);
}

TEST_F(TimelineManagerTest, AManagerGoingAwayStopsItsPendingActions) {
    manager->runSequence("intro");
    reader->release();  // the manager's last holder
    reader = LayoutReader::create();
    reader->retain();
    // Runs past the whole intro; a leftover action would have logged onEarly at 0.2.
    advance(1.5f);
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(root->getActionByTag(TimelineManager::kTimelineActionTag), nullptr);
}

}  // namespace

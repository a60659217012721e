// Screens that record their hooks, and a fixture that gives every test a
// fresh engine, an empty library stack and the sound and tutorial values at
// their start-up state.
#pragma once

#include <string>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "support/CallbackRecorder.h"
#include "support/EngineFixture.h"

namespace scenetest {

// Where every ProbeScene writes; set by the fixture.
testsupport::CallbackRecorder& log();

// A screen that notes each hook as "<label>.<hook>".
class ProbeScene : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ProbeScene)
    static ProbeScene* named(const std::string& label);

    std::string label;
    int returns = 0;
    int updates = 0;
    int finished = 0;
    int touches = 0;

    bool onInit() override;
    void onEnterExt() override { note("enter"); }
    void onExitExt() override { note("exit"); }
    void onReturnRunning() override {
        ++returns;
        note("return");
    }
    void onUpdate(float) override {
        ++updates;
        note("update");
    }
    void solveFinished(HttpResponce*) override {
        ++finished;
        note("finished");
    }
    void onTouchesBegan(const engine::TouchList&) override {
        ++touches;
        note("touch");
    }
    // A result callback target.
    void onResult(engine::Ref* object);
    engine::Ref* lastResult = nullptr;

protected:
    ProbeScene() = default;
    void note(const std::string& hook) { log()(label + "." + hook); }
};

// A second screen type, for the pop-to-type family.
class OtherScene : public ProbeScene {
public:
    QUORVEL_SCENE_CREATE(OtherScene)
    static OtherScene* named(const std::string& label);

protected:
    OtherScene() = default;
};

class SceneFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director* engineDirector() { return engine::Director::getInstance(); }
    // Runs the first screen through the library and lets it enter.
    ProbeScene* start(const std::string& label);
    // The library stack as labels, bottom first.
    std::string libraryStack() const;
    // The engine stack as labels ("T" for a transition), bottom first.
    std::string engineStack() const;

    testsupport::CallbackRecorder recorder;
};

// Resets the library's class-wide state to its start-up values.
void resetLibraryState();

}  // namespace scenetest

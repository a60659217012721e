/*
 * Provides the screens and the fixture that the scene tests run on. SetUp builds the engine, puts
 * the library's static values back to their start and points the shared log at the fixture's
 * recorder. From then on the hooks of a ProbeScene land there as label and hook name. start()
 * brings up a first screen, and the two stack functions turn the library's and the engine's stacks
 * into comparable text. TearDown undoes this in an order that lets screens leave while the log is
 * still connected.
 */
#include "SceneTestSupport.h"

#include "engine/AudioEngine.h"
#include "quorvel/base/TutorialState.h"
#include "quorvel/util/SoundUtils.h"

namespace scenetest {

namespace {
testsupport::CallbackRecorder* g_log = nullptr;
// Takes the notes of screens that run a hook while no fixture has its recorder connected, so log()
// can always return a valid reference.
testsupport::CallbackRecorder g_fallback;
}  // namespace

testsupport::CallbackRecorder& log() { return g_log != nullptr ? *g_log : g_fallback; }

namespace {
template <class T>
T* labelled(T* scene, const std::string& label) {
    // create() has already run onInit by now, so the content layer exists and can be named. Hooks
    // that run during creation would still see an empty label.
    scene->label = label;
    // The content layer carries the label, so drawings name their screen.
    if (!scene->getChildren().empty()) scene->getChildren().front()->setName(label);
    return scene;
}
}  // namespace

ProbeScene* ProbeScene::named(const std::string& label) { return labelled(create(), label); }
OtherScene* OtherScene::named(const std::string& label) { return labelled(create(), label); }

bool ProbeScene::onInit() {
    // Something to draw, so the recorder shows the screen.
    auto* content = engine::LayerColor::create(engine::Color4B{10, 20, 30, 255}, 100.f, 100.f);
    addChild(content);
    return true;
}

void ProbeScene::onResult(engine::Ref* object) {
    lastResult = object;
    note("result");
}

void resetLibraryState() {
    // These values are static and outlive a test, so one left changed would alter the next test's
    // result. The function runs before and after each test of the fixture.
    QuorvelLib::Director::s_sceneStack.clear();
    QuorvelLib::Director::s_forceTransition = false;
    QuorvelLib::Director::s_designWidth = 480.f;
    QuorvelLib::Director::s_designHeight = 320.f;
    QuorvelLib::Director::s_deviceWidth = 480.f;
    QuorvelLib::Director::s_deviceHeight = 320.f;
    QuorvelLib::Scene::s_crtParentBufferUser = nullptr;
    QuorvelLib::Scene::s_lockBuffer = false;
    QuorvelLib::TutorialState::s_tutorialLogicLockTouch = false;
    QuorvelLib::TutorialState::s_crtTutorialStep = -1;
    QuorvelLib::SoundUtils::soundOn();
    QuorvelLib::SoundUtils::s_crtBgMusic.clear();
    QuorvelLib::SoundUtils::s_bgTargetVolume = 1.f;
    QuorvelLib::SoundUtils::s_bgTargetVolumeStep = 0.f;
    QuorvelLib::SoundUtils::s_sfxTargetVolume = 1.f;
    QuorvelLib::SoundUtils::s_sfxTargetVolumeStep = 0.f;
}

void SceneFixture::SetUp() {
    testsupport::EngineFixture::SetUp();
    resetLibraryState();
    engine::AudioEngine::getInstance()->reset();
    g_log = &recorder;
}

void SceneFixture::TearDown() {
    // Tests enter the overlay by hand, so it has to be taken out by hand too, while the engine it
    // runs on still exists.
    if (QuorvelLib::Scene* overlay = QuorvelLib::Director::getNotificationScene()) {
        if (overlay->isRunning()) overlay->onExit();
    }
    testsupport::EngineFixture::TearDown();
    resetLibraryState();
    // Cleared last: hooks that run during the teardown above still reach the recorder, and the
    // pointer is gone before the recorder is destroyed with the fixture.
    g_log = nullptr;
}

ProbeScene* SceneFixture::start(const std::string& label) {
    ProbeScene* scene = ProbeScene::named(label);
    QuorvelLib::Director::runWithScene(scene);
    frames.step();
    // Drops the notes of the first enter and step, so a test's counts begin with its own actions.
    recorder.clear();
    return scene;
}

namespace {
std::string labelOf(engine::Scene* scene) {
    if (scene == nullptr) return "-";
    // Asked before the cast, because a transition is no ProbeScene and would otherwise show as
    // "?". A fade from A to B thus reads "A,T" on the engine's stack.
    if (scene->isTransitionScene()) return "T";
    auto* probe = dynamic_cast<ProbeScene*>(scene);
    return probe != nullptr ? probe->label : "?";
}
}  // namespace

std::string SceneFixture::libraryStack() const {
    std::string out;
    for (QuorvelLib::Scene* scene : QuorvelLib::Director::s_sceneStack)
        out += (out.empty() ? "" : ",") + labelOf(scene);
    return out;
}

std::string SceneFixture::engineStack() const {
    std::string out;
    for (engine::Scene* scene : engine::Director::getInstance()->getScenesStack())
        out += (out.empty() ? "" : ",") + labelOf(scene);
    return out;
}

}  // namespace scenetest

/*
 * Gives each test a clean engine by resetting its shared singletons both before and after the
 * test, then pointing file access at the fixture's temporary folder. The paths are set after the
 * reset, which would otherwise undo them.
 */
#include "support/EngineFixture.h"

#include <chrono>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ShaderCache.h"
#include "engine/TextureCache.h"

namespace testsupport {

namespace {
void resetEngine() {
    // Loads still running are waited for first, up to ten seconds, so none finishes into an engine
    // already reset.
    engine::TextureCache::getInstance()->waitForAsyncIdle(std::chrono::seconds(10));
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
    engine::AudioEngine::getInstance()->reset();
    engine::ShaderCache::getInstance()->reset();
}
}  // namespace

EngineFixture::EngineFixture() : touches(nullptr) {}

void EngineFixture::SetUp() {
    resetEngine();
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setDefaultResourceRootPath(resources.path());
    fu->setWritablePath(resources.path() + "writable/");
}

void EngineFixture::TearDown() { resetEngine(); }

engine::Scene* EngineFixture::runScene(engine::Scene* scene) {
    if (!scene) scene = engine::Scene::create();
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    frames.step();
    return director->getRunningScene();
}

}  // namespace testsupport

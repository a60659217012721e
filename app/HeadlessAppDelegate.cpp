/*
 * Brings the engine up for runs without the game's own start-up, in an order its steps depend on:
 * the desktop host is installed ahead of the device id adapter, and the resource root is set ahead
 * of the screen setup and the shaders. Any failed step makes the launch return false before a
 * scene runs. The two background handlers only stop and restart the animation.
 */
#include "app/HeadlessAppDelegate.h"

#include <memory>

#include "core/DeviceIdAdapter.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/DesktopHostBackend.h"
#include "platform/DeviceServices.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/scene/ScreenSetup.h"

namespace kickvale {

bool HeadlessAppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    // The device facts and ids come from the desktop host.
    DeviceServices::setHostBackend(std::make_shared<platform::DesktopHostBackend>());
    ferv::DeviceIdAdapter::install();
    // With an empty folder the library setup is skipped as a whole, and the launch still succeeds
    // on the bare engine scene.
    if (!resources_.empty()) {
        // The packaged resources live in "res/" under this folder.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources_);
        const engine::Size window = director->getFrameSize();
        if (!QuorvelLib::Director::initResourcePaths(static_cast<int>(window.width),
                                                     static_cast<int>(window.height), true)) {
            return false;
        }
        QuorvelLib::Scene::registerExtraNodeLoaders();
        // A missing shader program ends this launch, whereas GameApplication logs it and carries
        // on.
        if (!QuorvelLib::ScreenSetup::loadLibraryShaders()) {
            engine::logLine("start-up: a shader program of the library could not be loaded");
            return false;
        }
    }
    engine::Scene* first = engine::Scene::create();
    if (!first) return false;
    director->runWithScene(first);
    return true;
}

void HeadlessAppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void HeadlessAppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}

}  // namespace kickvale

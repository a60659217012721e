#include "app/HeadlessAppDelegate.h"

#include "engine/Director.h"
#include "engine/Scene.h"

namespace kickvale {

bool HeadlessAppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    engine::Scene* first = engine::Scene::create();
    if (!first) return false;
    director->runWithScene(first);
    return true;
}

void HeadlessAppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void HeadlessAppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

}  // namespace kickvale

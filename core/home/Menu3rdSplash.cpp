/*
 * Shows a splash layout and, from the frame update, swaps in the intro once the running time has
 * passed the limit.
 */
#include "core/home/Menu3rdSplash.h"

#include "core/base/ScreenLayout.h"
#include "engine/Director.h"
#include "quorvel/scene/Director.h"
#include "screens/account/MenuIntro.h"

namespace ferv {

bool Menu3rdSplash::onInit() { return loadScreenLayout(this, kLayoutFile, "splash"); }

void Menu3rdSplash::onUpdate(float dt) {
    MenuCommon::onUpdate(dt);
    if (leaving_ || getRunningTime() <= kShowSeconds) return;
    MenuIntro* intro = MenuIntro::create();
    if (intro == nullptr) return;
    // Set after the intro exists, so a failed creation is tried again on the next update.
    leaving_ = true;
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::replaceScene(intro);
}

}  // namespace ferv

#include "screens/social/MenuUserDetail.h"

#include "core/ScreenLayout.h"
#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuUserDetail::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "user profile")) return false;
    setShouldRenderParent(true);
    return true;
}

void MenuUserDetail::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuUserDetail::onBack);
}

void MenuUserDetail::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

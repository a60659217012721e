#include "screens/account/MenuChangePassword.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuChangePassword::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuChangePassword::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuChangePassword::onBack);
}

void MenuChangePassword::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

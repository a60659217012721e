#include "screens/account/MenuLogin.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuLogin::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuLogin::registerCallBackFuncs() { registerMenuEventHandle("onBack", &MenuLogin::onBack); }

void MenuLogin::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

#include "screens/account/MenuRegister.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuRegister::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuRegister::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuRegister::onBack);
}

void MenuRegister::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

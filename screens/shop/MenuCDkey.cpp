#include "screens/shop/MenuCDkey.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuCDkey::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuCDkey::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuCDkey::onBack);
}

void MenuCDkey::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

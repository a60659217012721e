#include "screens/shop/MenuFragResult.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

kickvale::structs::structRewards MenuFragResult::s_rewards;

bool MenuFragResult::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuFragResult::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuFragResult::onBack);
}

void MenuFragResult::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

#include "screens/shop/MenuShopCommodity.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuShopCommodity::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuShopCommodity::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuShopCommodity::onBack);
}

void MenuShopCommodity::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

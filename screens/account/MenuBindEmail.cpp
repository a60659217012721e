#include "screens/account/MenuBindEmail.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuBindEmail::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuBindEmail::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuBindEmail::onBack);
}

void MenuBindEmail::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

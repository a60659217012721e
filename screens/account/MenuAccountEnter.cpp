#include "screens/account/MenuAccountEnter.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuAccountEnter::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

void MenuAccountEnter::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuAccountEnter::onBack);
}

void MenuAccountEnter::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

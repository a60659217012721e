#include "screens/squad/MenuStorage.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuStorage::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

void MenuStorage::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuStorage::onBack);
}

void MenuStorage::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

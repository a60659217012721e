#include "screens/account/MenuSwitchServer.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuSwitchServer::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuSwitchServer::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuSwitchServer::onBack);
}

void MenuSwitchServer::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

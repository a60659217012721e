#include "screens/account/MenuLoginFlow.h"

#include "core/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuLoginFlow::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

void MenuLoginFlow::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuLoginFlow::onBack);
}

void MenuLoginFlow::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuLoginFlow::logout() { GlobalData::sharedGlobalData()->logout(); }

}  // namespace ferv

#include "screens/modes/MenuRefreshClubCount.h"

#include "core/ScreenLayout.h"
#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool MenuRefreshClubCount::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "extra attempts")) return false;
    setShouldRenderParent(true);
    return true;
}

void MenuRefreshClubCount::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuRefreshClubCount::onBack);
}

void MenuRefreshClubCount::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

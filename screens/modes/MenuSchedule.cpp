#include "screens/modes/MenuSchedule.h"

namespace ferv {

bool MenuSchedule::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuSchedule::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuSchedule::onBack);
}

}  // namespace ferv

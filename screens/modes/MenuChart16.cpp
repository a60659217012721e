#include "screens/modes/MenuChart16.h"

namespace ferv {

bool MenuChart16::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

void MenuChart16::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuChart16::onBack);
}

}  // namespace ferv

#include "screens/modes/MenuBuyGamblingMoney.h"

namespace ferv {

bool MenuBuyGamblingMoney::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

}  // namespace ferv

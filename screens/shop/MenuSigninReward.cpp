#include "screens/shop/MenuSigninReward.h"

namespace ferv {

bool MenuSigninReward::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

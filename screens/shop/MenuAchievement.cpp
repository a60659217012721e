#include "screens/shop/MenuAchievement.h"

namespace ferv {

bool MenuAchievement::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

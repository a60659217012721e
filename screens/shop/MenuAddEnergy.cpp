#include "screens/shop/MenuAddEnergy.h"

namespace ferv {

bool MenuAddEnergy::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/squad/MenuTranningRoom.h"

namespace ferv {

bool MenuTranningRoom::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

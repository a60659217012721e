#include "screens/modes/MenuLadder.h"

namespace ferv {

bool MenuLadder::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/account/MenuCreateNewPlayer.h"

namespace ferv {

bool MenuCreateNewPlayer::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

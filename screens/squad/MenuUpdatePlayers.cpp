#include "screens/squad/MenuUpdatePlayers.h"

namespace ferv {

bool MenuUpdatePlayers::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

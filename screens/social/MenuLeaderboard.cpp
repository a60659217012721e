#include "screens/social/MenuLeaderboard.h"

namespace ferv {

bool MenuLeaderboard::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

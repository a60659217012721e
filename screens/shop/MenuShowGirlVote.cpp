#include "screens/shop/MenuShowGirlVote.h"

namespace ferv {

bool MenuShowGirlVote::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

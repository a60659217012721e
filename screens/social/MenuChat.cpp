#include "screens/social/MenuChat.h"

namespace ferv {

bool MenuChat::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

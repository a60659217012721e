#include "screens/social/MenuUnion.h"

namespace ferv {

bool MenuUnion::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/social/MenuUnionMembers.h"

namespace ferv {

bool MenuUnionMembers::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

}  // namespace ferv

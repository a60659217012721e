#include "screens/social/MenuUnionIconSet.h"

namespace ferv {

bool MenuUnionIconSet::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

}  // namespace ferv

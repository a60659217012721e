/*
 * Loads the nickname layout and keeps the screen beneath it drawn.
 */
#include "core/MenuChangeNickName.h"

namespace ferv {

bool MenuChangeNickName::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

}  // namespace ferv

#include "core/MenuHelp.h"

namespace ferv {

bool MenuHelp::onInit() {
    loadCCB(kLayoutFile);
    // A popup: the screen that asked stays visible beneath it.
    setShouldRenderParent(true);
    return true;
}

}  // namespace ferv

/*
 * Loads its layout and leaves the screen beneath it undrawn.
 */
#include "screens/shop/MenuResearchResult.h"

namespace ferv {

bool MenuResearchResult::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    return true;
}

}  // namespace ferv

#include "screens/modes/MenuPvPSearch.h"

namespace ferv {

bool MenuPvPSearch::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

}  // namespace ferv

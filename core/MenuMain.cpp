/*
 * Loads the home layout when the screen is initialised.
 */
#include "core/MenuMain.h"

namespace ferv {

bool MenuMain::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

/*
 * Loads the settings layout when the screen is initialised.
 */
#include "core/MenuConfig.h"

namespace ferv {

bool MenuConfig::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

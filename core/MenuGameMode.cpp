/*
 * Loads the hub's layout when the screen is initialised.
 */
#include "core/MenuGameMode.h"

namespace ferv {

bool MenuGameMode::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

/*
 * Loads the profile layout when the screen is initialised.
 */
#include "core/MenuProfile.h"

namespace ferv {

bool MenuProfile::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

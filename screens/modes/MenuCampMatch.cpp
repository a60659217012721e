#include "screens/modes/MenuCampMatch.h"

namespace ferv {

bool MenuCampMatch::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/modes/MenuCampChoose.h"

namespace ferv {

bool MenuCampChoose::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

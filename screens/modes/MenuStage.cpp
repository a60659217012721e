#include "screens/modes/MenuStage.h"

namespace ferv {

bool MenuStage::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

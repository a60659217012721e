#include "screens/squad/MenuFormation.h"

namespace ferv {

bool MenuFormation::s_isEnableEditing = false;

bool MenuFormation::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/account/MenuIntro.h"

namespace ferv {

bool MenuIntro::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

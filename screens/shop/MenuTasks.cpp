#include "screens/shop/MenuTasks.h"

namespace ferv {

bool MenuTasks::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

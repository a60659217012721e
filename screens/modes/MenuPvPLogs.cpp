#include "screens/modes/MenuPvPLogs.h"

namespace ferv {

bool MenuPvPLogs::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/modes/MenuGambling.h"

namespace ferv {

bool MenuGambling::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/modes/MenuChampionships.h"

namespace ferv {

bool MenuChampionships::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/modes/MenuGuildChampionshipFlow.h"

namespace ferv {

bool MenuGuildChampionshipFlow::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/modes/MenuGuildChampionship.h"

namespace ferv {

bool MenuGuildChampionship::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/modes/MenuChapterRewards.h"

namespace ferv {

bool MenuChapterRewards::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/modes/MenuChapter.h"

namespace ferv {

bool MenuChapter::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

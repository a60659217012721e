#include "screens/social/MenuNoticeCenter.h"

namespace ferv {

bool MenuNoticeCenter::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

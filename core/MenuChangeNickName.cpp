#include "core/MenuChangeNickName.h"

namespace ferv {

bool MenuChangeNickName::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/shop/MenuQuestion.h"

namespace ferv {

bool MenuQuestion::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

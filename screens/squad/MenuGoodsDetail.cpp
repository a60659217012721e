#include "screens/squad/MenuGoodsDetail.h"

namespace ferv {

bool MenuGoodsDetail::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

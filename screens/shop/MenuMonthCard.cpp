#include "screens/shop/MenuMonthCard.h"

namespace ferv {

bool MenuMonthCard::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

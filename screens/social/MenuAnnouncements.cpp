#include "screens/social/MenuAnnouncements.h"

namespace ferv {

bool MenuAnnouncements::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "screens/squad/MenuPlayerDetail.h"

namespace ferv {

int MenuPlayerDetail::s_openMode = 0;

bool MenuPlayerDetail::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

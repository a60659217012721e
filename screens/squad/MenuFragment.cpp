#include "screens/squad/MenuFragment.h"

namespace ferv {

bool MenuFragment::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

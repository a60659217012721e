#include "screens/squad/MenuStorageExpansion.h"

namespace ferv {

bool MenuStorageExpansion::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "match/ScnGameEnd.h"

namespace ferv {

bool ScnGameEnd::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

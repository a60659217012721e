#include "match/ScnGameEndReplay.h"

namespace ferv {

bool ScnGameEndReplay::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

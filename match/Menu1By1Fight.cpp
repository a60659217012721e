#include "match/Menu1By1Fight.h"

namespace ferv {

bool Menu1By1Fight::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

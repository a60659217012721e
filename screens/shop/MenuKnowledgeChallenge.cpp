#include "screens/shop/MenuKnowledgeChallenge.h"

namespace ferv {

bool MenuKnowledgeChallenge::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv

#include "match/ScnPenaltyKick.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool ScnPenaltyKick::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

void ScnPenaltyKick::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &ScnPenaltyKick::onBack);
}

void ScnPenaltyKick::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

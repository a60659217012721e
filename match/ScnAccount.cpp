#include "match/ScnAccount.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

bool ScnAccount::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

void ScnAccount::registerCallBackFuncs() { registerMenuEventHandle("onBack", &ScnAccount::onBack); }

void ScnAccount::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

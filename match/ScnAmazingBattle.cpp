#include "match/ScnAmazingBattle.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

ScnAmazingBattle* ScnAmazingBattle::s_currentAmazingBattle = nullptr;

ScnAmazingBattle::~ScnAmazingBattle() {
    if (s_currentAmazingBattle == this) s_currentAmazingBattle = nullptr;
}

bool ScnAmazingBattle::onInit() {
    loadCCB(kLayoutFile);
    s_currentAmazingBattle = this;
    return true;
}

void ScnAmazingBattle::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &ScnAmazingBattle::onBack);
}

void ScnAmazingBattle::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void ScnAmazingBattle::skip() { skipped_ = true; }

}  // namespace ferv

/*
 * Shows the current player's card and rank in a loaded layout, then pops the scene. onInit fills
 * the controls once, and registerCallBackFuncs ties the name onEnd to the method that leaves.
 */
#include "screens/squad/menuRankUpEffecrt.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

bool menuRankUpEffecrt::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    kickvale::structs::Player& player = GlobalData::sharedGlobalData()->getCurPlayer();
    // The layout has to be loaded by now, since card and rank are looked up by name.
    MenuStorage::setPlayerCard(this, getControlByName("card"), player, false, false, false, false);
    MenuStorage::setCardRank(this, getControlByName("rank"), player.Rank, player.RankMax, false,
                             false);
    return true;
}

void menuRankUpEffecrt::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerCallFuncHandle("onEnd", &menuRankUpEffecrt::onEnd);
}

void menuRankUpEffecrt::onEnd(engine::Node*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

/*
 * Plays one skill animation beside its captain's card and then closes itself. Player_, Animation_
 * and Flip_ must be set before onInit, which reads them once; onUpdate waits out kShownFor and
 * pops the scene.
 */
#include "match/ScnLeaderSkill.h"

#include "core/base/ScreenHelpers.h"
#include "engine/Director.h"
#include "match/APlayer.h"
#include "match/BattleCards.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnGameBattle.h"
#include "match/ScriptContext.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

ScnLeaderSkill::~ScnLeaderSkill() { clearCurrentResultAnimation(anim_); }

bool ScnLeaderSkill::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    engine::Node* shown = getControlByName(Flip_ ? "player1" : "player0");
    battlenodes::showNode(getControlByName(Flip_ ? "player0" : "player1"), false);
    if (Player_ && shown != nullptr)
        MenuStorage::setPlayerCard(this, shown, Player_->getPlayerData(), false, false, false,
                                   false);
    engine::Node* holder = getControlByName("anim");
    anim_ = BattleCards::createLayoutActor(Animation_, this);
    if (anim_ != nullptr) {
        setCurrentResultAnimation(anim_);
        ScnGameBattle::stopAllOnceParticle(anim_);
        (holder != nullptr ? holder : this)->addChild(anim_);
        anim_->playActionWithTimes("action", 1);
    }
    // The negative scale mirrors the animation for the flipped side; mirrorTexts deals with its
    // lettering, which would otherwise read backwards. Without a holder nothing is mirrored.
    if (Flip_ && holder != nullptr) {
        holder->setScaleX(-1.f);
        if (anim_ != nullptr) BattleCards::mirrorTexts(anim_);
    }
    return true;
}

void ScnLeaderSkill::onUpdate(float) {
    // closed_ keeps the pop to a single time, even if further frames arrive after it.
    if (closed_ || getRunningTime() < kShownFor) return;
    closed_ = true;
    clearCurrentResultAnimation(anim_);
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

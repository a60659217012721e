/*
 * Runs the frame around a duel mini-game, which fills in the hooks. Initialising saves the
 * overlay's speed and sets it to 0, updates count the limit down, and a timeline callback ends the
 * game through finish(), which restores the speed and pops the scene. The won and failed flags
 * decide which ending reaches the delegate.
 */
#include "match/miniGameBase.h"

#include <algorithm>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "engine/Director.h"
#include "match/APlayer.h"
#include "match/BattleNodeHelpers.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

bool miniGameBase::onInit() {
    if (NotificationScene* overlay = NotificationScene::current()) {
        // Must be read before the speed is set to 0, as finish() puts this value back.
        savedSpeed_ = overlay->getAnimSpeed();
        overlay->setAnimSpeed(0);
        overlay->setAnimationSpeed();
    }
    onInitMiniGame();
    setIsTouchEnabled(true);
    // Checked after the game's own hook, so a player set as late as onInitMiniGame still gets a
    // card.
    if (Player_)
        if (engine::Node* holder = getControlByName("vsL"))
            MenuStorage::setPlayerCard(this, holder, Player_->getPlayerData(), false, false, false,
                                       false);
    return true;
}

void miniGameBase::registerCallBackFuncs() {
    registerCallFuncHandle("onResult", &miniGameBase::onResult);
    registerCallFuncHandle("onPopScene", &miniGameBase::onPopScene);
    registerCallBackFuncsMiniGame();
}

void miniGameBase::onEnterExt() {
    Scene::onEnterExt();
    if (NotificationScene* overlay = NotificationScene::current()) {
        overlay->setVisible(false);
        overlay->setPositionX(kOverlayAwayX);
    }
}

void miniGameBase::onExitExt() {
    if (NotificationScene* overlay = NotificationScene::current()) {
        overlay->setVisible(true);
        overlay->setPositionX(0.f);
    }
    Scene::onExitExt();
}

void miniGameBase::onUpdate(float dt) {
    // Clamped so the label stops at zero: 1.5 seconds in it shows 2.5, and 5 seconds in it shows
    // 0.
    const float left = std::max(0.f, kTimeLimit - getRunningTime());
    battlenodes::setText(this, "timeLabel", ui::formatText(kTimeText, {static_cast<double>(left)}));
    // timedOut_ makes this fire once, though the time stays past the limit on later frames. A won
    // game doesn't time out.
    if (!timedOut_ && !won_ && getRunningTime() >= kTimeLimit) {
        timedOut_ = true;
        onTimeOut();
        playActionWithTimes("timeout", 1);
        failed_ = true;
    }
    onUpdateMiniGame(dt);
}

void miniGameBase::onResult(engine::Node*) {
    if (won_ && Delegate_ != nullptr) Delegate_->onMiniGameEnd(0, 0);
    finish();
}

// Reports only a failure; leaving without one tells the delegate nothing.
void miniGameBase::onPopScene(engine::Node*) {
    if (failed_ && Delegate_ != nullptr) Delegate_->onMiniGameFailed();
    finish();
}

void miniGameBase::finish() {
    if (NotificationScene* overlay = NotificationScene::current()) {
        overlay->setAnimSpeed(savedSpeed_);
        overlay->setAnimationSpeed();
    }
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

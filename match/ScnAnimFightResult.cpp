/*
 * Shows who won a duel and then unwinds the scenes stacked above the tactics window. onInit lays
 * out the cards and starts the winner's animation. onUpdate triggers the fall after one second,
 * and from then on either a finished animation or the time limit leads to close. The flags fallen_
 * and closed_ make each of those two steps happen once, whichever trigger arrives first.
 */
#include "match/ScnAnimFightResult.h"

#include "core/base/ScreenHelpers.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "match/APlayer.h"
#include "match/BattleCards.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnTacticsWindow.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

using battlenodes::showNode;
using QuorvelLib::Actor;
using QuorvelLib::string_format;

}  // namespace

ScnAnimFightResult::~ScnAnimFightResult() = default;

bool ScnAnimFightResult::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    const std::shared_ptr<APlayer> players[2] = {Player0_, Player1_};
    const std::shared_ptr<APlayer> legends[2] = {LegendPlayer0_, LegendPlayer1_};
    engine::Node* turn = getControlByName("va");
    // Each side has two card holders, so side 1 fills "player10" and "player11". Copy 0 takes over
    // the rotation of the "va" node, while copy 1 keeps its own.
    for (int side = 0; side < 2; ++side) {
        if (players[side]) {
            for (int copy = 0; copy < 2; ++copy) {
                engine::Node* holder = getControlByName(string_format("player%d%d", side, copy));
                if (holder == nullptr) continue;
                Actor* card = MenuStorage::setPlayerCard(
                    this, holder, players[side]->getPlayerData(), false, false, false, false);
                if (card != nullptr && copy == 0 && turn != nullptr)
                    card->setRotation(turn->getRotation());
            }
        }
        engine::Node* legendHolder = getControlByName(string_format("ll%d", side));
        if (legends[side] && legendHolder != nullptr)
            BattleCards::createLegendCard(legends[side]->getPlayerData(), legendHolder, nullptr,
                                          this);
        else
            showNode(legendHolder, false);
    }
    if (engine::Node* holder = getControlByName("anim")) {
        if (Actor* anim = BattleCards::createLayoutActor(Animation_, this)) {
            holder->addChild(anim);
            if (Flip_) {
                // Flipping the actor would leave its lettering reversed, hence the mirrorTexts
                // call that goes with it.
                anim->setScaleX(-anim->getScaleX());
                BattleCards::mirrorTexts(anim);
            }
            BattleCards::setTeamColours(anim, Flip_);
            anim->playActionWithTimes("action", 1);
        }
    }
    return true;
}

void ScnAnimFightResult::onUpdate(float) {
    const float t = getRunningTime();
    if (!fallen_ && t >= kFallAfter) {
        fallen_ = true;
        // The scene underneath is hidden for the fall, and close makes it visible again.
        if (QuorvelLib::Scene* below = getParentScene()) below->setVisible(false);
        playActionWithTimes(WinClub_ == 0 ? "0Fall" : "1Fall", 1);
        if (engine::Node* flash = getControlByName("flash")) {
            // A blink is 0.05 s shown and 0.05 s hidden. Two repeats fill the 0.2 s and end on
            // Show, so the flash node stays visible.
            const float half = 0.2f / 4.f;
            flash->runAction(engine::Repeat::create(
                engine::Sequence::create({engine::DelayTime::create(half), engine::Hide::create(),
                                          engine::DelayTime::create(half), engine::Show::create()}),
                2));
        }
        QuorvelLib::SoundUtils::playSfx(kCrashSound);
    }
    if (!closed_ && t >= kCloseAfter) close();
}

void ScnAnimFightResult::onAnimationComplete(const std::string&, int) {
    // Animations that finish before the fall are ignored, since the result's own "action" may end
    // early and must not close the scene.
    if (fallen_ && !closed_) close();
}

void ScnAnimFightResult::close() {
    // Marked first, so a later animation callback or update can't pop the scenes a second time.
    closed_ = true;
    if (QuorvelLib::Scene* below = getParentScene()) below->setVisible(true);
    if (ScnTacticsWindow* window = ScnTacticsWindow::getCurrentTacticsWidow())
        window->finalShowCard(WinClub_ == 0);
    ui::setTouch(false);
    // The duel animation below goes in the same pop while this scene is
    // drawn once more: it must not draw the freed scene as its backdrop.
    setShouldRenderParent(false);
    // The parent is detached only now because the code above still needs it to restore visibility.
    setParentScene(nullptr);
    QuorvelLib::Director::popSceneToFirst<ScnTacticsWindow>();
}

}  // namespace ferv

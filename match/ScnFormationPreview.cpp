/*
 * Shows both line-ups and then replaces itself with a battle scene. onInit puts small cards on the
 * preview nodes and remembers for each the table node it will fly to; the timeline started after
 * the transition calls replace0 and replace1 to send them there. Two exits compete: onUpdate
 * starts the replay after kBattleAfter seconds, while onSkip starts the card battle and skips it.
 * The flag started_ lets just one of them replace the scene.
 */
#include "match/ScnFormationPreview.h"

#include <memory>
#include <string>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/TransitionScene.h"
#include "match/AClub.h"
#include "match/APlayer.h"
#include "match/BattleNodeHelpers.h"
#include "match/ScnAmazingBattle.h"
#include "match/ScnGameBattle.h"
#include "platform/DeviceServices.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeGeometry.h"
#include "quorvel/util/SoundUtils.h"
#include "screens/squad/MenuStorage.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
constexpr float kPreviewNodeScale = 0.3f;

}  // namespace

bool ScnFormationPreview::onInit() {
    loadCCB(kLayoutFile);
    GlobalData* data = GlobalData::sharedGlobalData();
    // Either club may be absent. Its cards are then left out and its name is shown as an empty
    // string.
    std::shared_ptr<AClub> clubs[2] = {data->getCurrentClub0(), data->getCurrentClub1()};
    for (int side = 0; side < 2; ++side)
        if (clubs[side]) initCards(side, *clubs[side]);
    if (NotificationScene* overlay = NotificationScene::current()) {
        overlay->showIngameInfo();
        overlay->showSkip();
        overlay->showTimeBar();
    }
    for (int side = 0; side < 2; ++side)
        battlenodes::setText(this, side == 0 ? "name0" : "name1",
                             clubs[side] ? clubs[side]->getTeamData().Name : std::string());
    QuorvelLib::SoundUtils::switchMusic(ScnAmazingBattle::kBattleMusic, -1);
    DeviceServices::setIdleTimerDisabled(true);
    return true;
}

void ScnFormationPreview::initCards(int side, AClub& club) {
    const ks::TeamFormation* formation = club.getCurrentFormation();
    if (formation == nullptr) return;
    for (const auto& [code, id64] : formation->TeamPositions.position2players) {
        // Ids are stored as 64-bit values but getPlayer takes an int, so empty slots (zero or
        // less) and ids that would not fit are dropped before the cast.
        if (id64 <= 0 || id64 > INT32_MAX) continue;
        std::shared_ptr<APlayer> player = club.getPlayer(static_cast<int>(id64));
        if (!player) continue;
        // The preview node is named like the battle's table node with an "F" in front. Taking
        // substr(1) of it below gives back the flight target's name.
        const std::string name = "F" + ScnGameBattle::cardNodeName(side, code, *formation);
        engine::Node* node = getControlByName(name);
        if (node == nullptr) continue;
        QuorvelLib::Actor* card = MenuStorage::setPlayerCard(this, node, player->getPlayerData(),
                                                             true, false, false, false);
        if (card == nullptr) continue;
        // The anchor at the middle of the bottom edge matches the one ScnGameBattle gives its
        // cards, so the card stands on the target point the same way in both scenes.
        card->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        card->setTag(code);
        node->setScale(kPreviewNodeScale);
        cards_[side].push_back({card, name.substr(1), code});
    }
}

void ScnFormationPreview::registerCallBackFuncs() {
    ScnInGameHeader::registerCallBackFuncs();
    registerMenuEventHandle("onSkip", &ScnFormationPreview::onSkip);
    registerCallFuncHandle("replace0", &ScnFormationPreview::replace0);
    registerCallFuncHandle("replace1", &ScnFormationPreview::replace1);
}

void ScnFormationPreview::onEnterTransitionDidFinish() {
    // The timeline starts after the transition has finished, so the card flights it triggers
    // aren't hidden by it.
    ScnInGameHeader::onEnterTransitionDidFinish();
    playActionWithTimes("action", 1);
}

void ScnFormationPreview::replace0(engine::Node*) { placeCards(0); }

void ScnFormationPreview::replace1(engine::Node*) { placeCards(1); }

void ScnFormationPreview::placeCards(int side) {
    int k = 0;
    for (const PreviewCard& entry : cards_[side == 0 ? 0 : 1]) {
        engine::Node* target = getControlByName(entry.target);
        engine::Node* parent = entry.card->getParent();
        // Cards leave 0.05 s apart, the third one after 0.1 s. The counter advances before the
        // check below, so a card without a target still uses up its turn.
        const float delay = 0.05f * static_cast<float>(k++);
        if (target == nullptr || parent == nullptr) continue;
        // The move target is converted into the space of the card's parent, because MoveTo works
        // in parent coordinates. Moving and scaling run together for 0.2 s.
        entry.card->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::Spawn::create(
                 {engine::MoveTo::create(0.2f, QuorvelLib::positionOfNode(parent, target)),
                  engine::ScaleTo::create(0.2f, ScnGameBattle::cardScale(side, entry.code))})}));
    }
}

void ScnFormationPreview::onUpdate(float) {
    if (started_ || getRunningTime() < kBattleAfter) return;
    // Set before the battle is created, so a failed creation isn't repeated on each frame.
    started_ = true;
    GlobalData* data = GlobalData::sharedGlobalData();
    ScnAmazingBattle* battle = ScnAmazingBattle::createBattle(
        data->getCurrentClub0(), data->getCurrentClub1(), data->getGameResult());
    if (battle == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::replaceScene(battle);
}

void ScnFormationPreview::onSkip(engine::Ref*) {
    if (started_) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    ScnGameBattle* battle = ScnGameBattle::create_noinit();
    if (battle == nullptr) return;
    battle->setClub_0(data->getCurrentClub0());
    battle->setClub_1(data->getCurrentClub1());
    battle->setGameResult(data->getGameResult());
    if (battle->doinit() == nullptr) return;
    // Set only after initialisation has succeeded. If it fails, the timed start in onUpdate can
    // still take place.
    started_ = true;
    ui::setTouch(false);
    QuorvelLib::Director::replaceScene(battle, engine::TransitionFlipX::create(0.5f, battle));
    // The skip comes after doinit because it needs a ready battle. It moves the state on before
    // the first step, and initMachine leaves a state that is already set alone.
    battle->skip();
}

}  // namespace ferv

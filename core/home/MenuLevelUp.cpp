/*
 * Shows what a level-up brought by comparing the user record from before it with the present one.
 * Both records must be in GlobalData before onInit, which fills in the bag size, level, newly
 * opened mode and energy. When energy has grown, a hidden node carries the running number: its
 * scale is animated from the old value to the new one, and onUpdate passes it to showEnergy on
 * each frame.
 */
#include "core/home/MenuLevelUp.h"

#include <algorithm>
#include <string>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenLayout.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/Saturate.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "match/ScnGameBattle.h"
#include "match/ScriptContext.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/TextManager.h"

namespace ferv {

namespace {

void setLabel(QuorvelLib::NodeContainer* screen, const char* name, const std::string& text) {
    if (auto* label = screen->getControlByName<QuorvelLib::ZelkLabel>(name)) label->setString(text);
}

void showNode(QuorvelLib::NodeContainer* screen, const char* name, bool visible) {
    if (engine::Node* node = screen->getControlByName(name)) node->setVisible(visible);
}

}  // namespace

MenuLevelUp::~MenuLevelUp() {
    // The counterpart of setCurrentResultAnimation in onInit.
    clearCurrentResultAnimation(this);
}

bool MenuLevelUp::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "level-up")) return false;
    setShouldRenderParent(true);

    GlobalData* data = GlobalData::sharedGlobalData();
    const kickvale::structs::Userbase& old = data->getOldUserbase();
    const kickvale::structs::Userbase& now = data->getUserbase();

    // A bag that grows from 30 to 35 plays its own timeline and shows "+5"; otherwise the normal
    // timeline runs and the label is not touched.
    if (now.BagSize > old.BagSize) {
        playActionWithTimes("bagSizeInc", 1);
        setLabel(this, "bagSize", "+" + std::to_string(differenceOf(now.BagSize, old.BagSize)));
    } else {
        playActionWithTimes("normal", 1);
    }
    setLabel(this, "name", old.Name);
    setLabel(this, "level", std::to_string(now.Level));

    // Only the first mode that opens is named.
    const kickvale::structs::structGlobalVals& vals = data->getGlobalVals();
    QuorvelLib::TextManager* texts = QuorvelLib::TextManager::sharedTextManager();
    // The order decides which mode is named when one level-up opens several, because the loop
    // below stops at the first match.
    const std::pair<int, int> limits[] = {
        {vals.TrainroomLevelLimit, kTrainroomUnlockText},
        {vals.PvpLevelLimit, kPvpUnlockText},
        {vals.ChampionshipLevelLimit, kChampionshipUnlockText},
        {vals.GuildLevelLimit, kGuildUnlockText},
        {vals.ReputationLevelLimit, kReputationUnlockText},
    };
    bool unlocked = false;
    for (const auto& limit : limits) {
        if (checkModeUnlock(limit.first, texts->getText(limit.second).c_str())) {
            unlocked = true;
            break;
        }
    }
    showNode(this, "nodeUnlock", unlocked);

    setCurrentResultAnimation(this);
    ScnGameBattle::stopAllOnceParticle(this);

    if (engine::Node* rotation = getControlByName("rotation"))
        rotation->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kRotationSeconds, 360.f)));

    data->setAvatar(old.Profile.c_str(), this, nullptr);

    const int gained = differenceOf(now.Energy, old.Energy);
    showNode(this, "energyInc", gained > 0);
    if (gained > 0) {
        // The counter's scale is the value shown; the per-frame step reads it.
        energyCounter_ = engine::Node::create();
        energyCounter_->setVisible(false);
        // As a child of the screen the counter stays alive and its actions run; without that,
        // onUpdate would have no moving value to read.
        addChild(energyCounter_);
        energyCounter_->setScale(static_cast<float>(old.Energy));
        energyCounter_->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kEnergyWaitSeconds),
             engine::ScaleTo::create(kEnergyCountSeconds, static_cast<float>(now.Energy))}));
        setLabel(this, "energyInc", "+" + std::to_string(gained));
    } else {
        // With no gain there is nothing to count, so the label and bar are set once and no counter
        // is made.
        showEnergy(now.Energy);
    }

    AnalyticsManager::sharedAnalyticsManager()->setLevel(now.Level);
    if (NotificationScene* overlay = NotificationScene::current()) overlay->getGiftList();
    return true;
}

bool MenuLevelUp::checkModeUnlock(int level, const char* text) {
    GlobalData* data = GlobalData::sharedGlobalData();
    // The limit must lie above the old level and not above the new one. Going from 4 to 6 matches
    // limits 5 and 6, but not 4, which was open before, or 7. A jump of several levels is
    // therefore covered.
    if (!(data->getOldUserbase().Level < level && level <= data->getUserbase().Level)) return false;
    setLabel(this, "unlock", text != nullptr ? text : "");
    return true;
}

void MenuLevelUp::onUpdate(float dt) {
    MenuCommon::onUpdate(dt);
    if (energyCounter_ == nullptr) return;
    // The cast drops the fraction, so only whole steps show. From 20 to 50 energy, the label reads
    // 20 during the wait and 35 halfway through the count.
    showEnergy(static_cast<int>(energyCounter_->getScale()));
}

void MenuLevelUp::showEnergy(int value) {
    const int max = GlobalData::sharedGlobalData()->getUserbase().EnergyMax;
    setLabel(this, "energy", std::to_string(value) + "/" + std::to_string(max));
    auto* bar = getControlByName<QuorvelLib::ZelkProgressBar>("engBar");
    if (bar == nullptr) return;
    // The layout keeps the bar's full length in its tag. No maximum, no bar.
    const long long full = bar->getTag();
    // With a full length of 200 and a maximum of 120, energy 30 gives 30 * 200 / 120 = 50. Energy
    // 150 would give 250 and is capped at 200, though the label still reads 150/120. Multiplying
    // before dividing keeps the whole-number division from losing the share.
    const long long length = max > 0 ? std::min(full, value * full / max) : 0;
    bar->setLength(static_cast<float>(length));
}

void MenuLevelUp::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerControlEventHandle("onBack", &MenuLevelUp::onBackEvent);
}

void MenuLevelUp::onBackEvent(engine::Ref* sender, unsigned) { onBack(sender); }

void MenuLevelUp::onBack(engine::Ref*) {
    // Touch goes off first, so that a second tap cannot pop another scene while this one leaves.
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

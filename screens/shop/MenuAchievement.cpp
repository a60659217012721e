/*
 * Builds the achievement list from the shared tree and runs the claim of a reward from the button
 * press to the cell's return into the list. A claim goes from onGetRewards through the reply in
 * onReward to recieveFlip, after which actions call onFlip1, onStarEffect, onLevelUp, onFlip2 and
 * onFlipUnlock in that order. The steps share claimedCell_, both the cell in motion and the sign
 * that a claim is busy. onReward marks the star level in the tree itself, where the list rebuild
 * and the search for further rewards find it.
 */
#include "screens/shop/MenuAchievement.h"

#include <memory>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/home/MenuLevelUp.h"
#include "core/state/AchievementManager.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/OrbitCamera.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "getAchievementReward_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkGroupList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/Variant.h"

namespace ferv {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

constexpr int kNpcText = 52;
constexpr int kMaxStar = 3;
// One quarter turn; the whole flip is two turns of 0.3 s, the 2.5 s pause and two turns back,
// about 3.7 s in all.
constexpr float kTurnSeconds = 0.3f;
constexpr float kShowSeconds = 2.5f;
constexpr float kShownScale = 1.5f;
constexpr const char* kGotSound = "res/sounds/gotAch.mp3";
constexpr const char* kStarSound = "res/sounds/star.mp3";
constexpr const char* kBoxLow = "res/images/bgs/achieve_box_02.png";
constexpr const char* kBoxHigh = "res/images/bgs/achieve_box_01.png";
constexpr const char* kGoldIcon = "res/images/ui/mainMenu/gold_ui_02.png";
constexpr const char* kGemIcon = "res/images/ui/mainMenu/gem_ui_02.png";

// A quarter turn of the card about its vertical axis, from angle by delta.
engine::ActionInterval* quarterTurn(float angle, float delta) {
    return engine::OrbitCamera::create(kTurnSeconds, 1.f, 0.f, angle, delta, 0.f, 0.f);
}

engine::Vec2 designCentre() {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    return engine::Vec2(size.width / 2.f, size.height / 2.f);
}

struct Progress {
    bool shown = false;
    int v = 0;
    int m = 0;
};

// The script reports its value in "v" and its target in "m". Both start at 0
// for every run, so a script that sets neither, fails or runs too long shows
// no progress instead of what the previous script left behind.
Progress runProgress(const std::string& script) {
    using QuorvelLib::ScriptValueMap;
    using QuorvelLib::Variant;
    ScriptValueMap input{{"v", Variant::create(0)}, {"m", Variant::create(0)}};
    // The entries are compared by pointer, not by value: a script that really reports 0 puts a new
    // Variant in place and is told apart from one that did not run through.
    const std::shared_ptr<Variant> presetV = Variant::create(0);
    const std::shared_ptr<Variant> presetM = Variant::create(0);
    ScriptValueMap output{{"v", presetV}, {"m", presetM}};
    QuorvelLib::ScriptEngine::sharedScriptEngine()->excute(script.c_str(), &input, &output);
    Progress out;
    // Only a run without error replaces the output entries.
    if (output["v"] == presetV || output["m"] == presetM) return out;
    out.v = output["v"] != nullptr ? output["v"]->getIntValue() : 0;
    out.m = output["m"] != nullptr ? output["m"]->getIntValue() : 0;
    // A target of 0 would be divided by when the bar length is computed, and a value above the
    // target, such as 5 of 4, would draw past the bar's full length.
    out.shown = out.m != 0 && out.v <= out.m;
    return out;
}

// Turns one star level into the named values of a list row. The achievement gives the row its id,
// which scrolling and the tutorial use, while the level's own id goes along as starid for the
// claim.
QuorvelLib::ZelkItemDataPtr achievementRow(const ks::Achievement& achievement,
                                           const ks::StarAchievement& star) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(MenuAchievement::kRowFile);
    row->setGUID(achievement.ID);
    row->append("name.String", achievement.Name.c_str());
    row->append("rname.String", achievement.Name.c_str());
    row->append("desc.String", star.Description.c_str());
    const int level = star.Star;
    row->append("star", level);
    row->append("icon0.Visible", level < 2);
    row->append("icon2.Visible", level >= 2);
    row->append("normalBg.File", level < 2 ? kBoxLow : kBoxHigh);
    for (int i = 0; i < kMaxStar; ++i) {
        // Levels below the current one count as claimed. For level 2 with its reward still open,
        // star0 is lit and star1 stays dark until the claim, while rstar0 and rstar1 are both
        // visible.
        const bool lit = i < level - 1 || (i == level - 1 && star.HasReceiveReward);
        row->append(QuorvelLib::string_format("star%d.Visible", i).c_str(), lit);
        row->append(QuorvelLib::string_format("rstar%d.Visible", i).c_str(), i <= level - 1);
    }
    const Progress progress = runProgress(star.PercentScript);
    bool complete = false;
    bool bonus = true;
    // Only the last level can be complete: a claimed lower level gives way to the next one in
    // refreshAchievementList, so its row keeps the bonus visible.
    if (star.IsUnlocked && level == kMaxStar) {
        complete = star.HasReceiveReward;
        bonus = !star.HasReceiveReward;
    }
    row->append("complete.Visible", complete);
    row->append("nodeBonus.Visible", bonus);
    row->append("btnRewards.Visible", star.IsUnlocked && !star.HasReceiveReward);
    row->append("progressItem.Visible", !star.IsUnlocked && progress.shown);
    const std::string sum = std::to_string(sumOf({star.BonusSoftMoney, star.BonusHardMoney}));
    row->append("bonusvalue.String", sum.c_str());
    row->append("bonusvalue2.String", sum.c_str());
    const char* icon = star.BonusSoftMoney != 0 ? kGoldIcon : kGemIcon;
    row->append("bonusIcon.File", icon);
    row->append("bonusIcon2.File", icon);
    row->append("normal.Visible", true);
    row->append("recieve.Visible", false);
    if (progress.shown) {
        row->append("percent.String",
                    QuorvelLib::string_format("%d/%d", progress.v, progress.m).c_str());
        // With 3 of 4 done the bar is 3 * 148 / 4 = 111 long. The float casts keep the fraction
        // that whole-number division would drop.
        row->append("progress.Length", static_cast<float>(progress.v) *
                                           MenuAchievement::kBarLength /
                                           static_cast<float>(progress.m));
    }
    row->append("starid", static_cast<int>(star.ID));
    return row;
}

void setChildVisible(engine::Node* cell, const char* name, bool visible) {
    auto* item = dynamic_cast<QuorvelLib::ZelkItem*>(cell);
    engine::Node* node = item != nullptr ? item->getControlByName(name) : nullptr;
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

// The target is set before onInit fills the list, since onListDataBind compares each bound row
// with it.
MenuAchievement::MenuAchievement() {
    QuorvelLib::ZelkTutorial::s_curScrollTargetGuid = kTutorialRow;
}

// The screen can close while a claim still runs; this gives back the reference taken in
// onGetRewards.
MenuAchievement::~MenuAchievement() {
    if (claimedCell_ != nullptr) claimedCell_->release();
}

QuorvelLib::ZelkGroupList* MenuAchievement::list() const {
    return getControlByName<QuorvelLib::ZelkGroupList>("lstAchievement");
}

bool MenuAchievement::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    npc_ = QuorvelLib::Actor::create(kNpcFile, this);
    if (engine::Node* place = getControlByName("npcPos"); place != nullptr && npc_ != nullptr)
        place->addChild(npc_);
    // The handler is registered before the list is filled, so that rows bound during the filling
    // reach it as well.
    if (QuorvelLib::ZelkGroupList* groups = list())
        groups->registerEvent(kRowBoundEvent, this, &MenuAchievement::onListDataBind);
    ncpTalking(ui::textOf(kNpcText));
    refreshAchievementList();
    // Needs the filled list to jump in; with no reward waiting, the button that leads to the next
    // one is hidden.
    if (!scrollToRecieveItem(true, false)) {
        if (engine::Node* next = getControlByName("btnNext")) next->setVisible(false);
    }
    if (auto* stars = getControlByName<engine::ParticleSystem>("stars")) stars->stopSystem();
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("CHECK_ACHIEVEMENT_COUNT");
    return true;
}

void MenuAchievement::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuAchievement::onBack);
    registerMenuEventHandle("onGetRewards", &MenuAchievement::onGetRewards);
    registerMenuEventHandle("onNext", &MenuAchievement::onNext);
}

void MenuAchievement::ncpTalking(const std::string& text) {
    if (npc_ == nullptr) return;
    if (auto* label = npc_->getControlByName<engine::LabelTTF>("dialogue")) label->setString(text);
}

void MenuAchievement::refreshAchievementList() {
    ks::AchievementSystem& tree =
        AchievementManager::sharedAchievementManager()->getAchievementSystem();
    auto groups = std::make_shared<std::vector<QuorvelLib::ItemGroupPtr>>();
    starIndex_.clear();
    for (auto& groupEntry : tree.AchievementGroups) {
        const ks::AchievementGroup& group = groupEntry.second;
        auto items = std::make_shared<QuorvelLib::ItemGroup>();
        items->setName(group.Name);
        auto header = std::make_shared<QuorvelLib::ZelkItemData>();
        header->setCCBFile(kHeaderFile);
        // Headers keep out of the achievements' ids.
        header->setGUID(-1 - group.ID);
        header->append("title.String", group.Name.c_str());
        header->append("title.Color", engine::Color3B(255, 255, 255));
        items->setGroupHeaderData(header);
        for (auto& achievementEntry : groupEntry.second.Achievements) {
            ks::Achievement& achievement = achievementEntry.second;
            const ks::StarAchievement* shown = nullptr;
            for (auto& starEntry : achievement.StarAchievements) {
                ks::StarAchievement& star = starEntry.second;
                starIndex_[star.ID] = &star;
                // The first unclaimed level is shown. With level 1 claimed and level 2 not, the
                // row shows level 2; once all three are claimed it stays at level 3, so that a
                // finished achievement keeps its row. The walk ends at the shown level, and later
                // ones are absent from starIndex_.
                if (!star.HasReceiveReward || star.Star == kMaxStar) {
                    shown = &star;
                    break;
                }
            }
            if (shown != nullptr) items->push_back(achievementRow(achievement, *shown));
        }
        groups->push_back(items);
    }
    QuorvelLib::ZelkGroupList* holder = list();
    if (holder != nullptr && holder->getItemContainer() != nullptr) {
        if (holder->getItemContainer()->getItemDatasCount() > 0) {
            holder->refreshItems(groups, false);
        } else {
            ui::prepareList(holder, this, ui::ListSetup().withClip(true).animation(-1));
            holder->goTop();
            holder->addItems(groups);
        }
    }
    // Lowers the flag that onUpdate watches; left up, it would cause a rebuild on every update
    // outside a claim.
    if (NotificationScene* overlay = NotificationScene::current())
        overlay->setAchievementModified(false);
}

// Looks for the first unlocked level whose reward is unclaimed and returns whether there is one.
// With countOnly the list is not moved; otherwise jump chooses gotoToItem over scrollToItem. The
// achievement id works as the target because achievementRow made it the row's GUID.
bool MenuAchievement::scrollToRecieveItem(bool jump, bool countOnly) {
    ks::AchievementSystem& tree =
        AchievementManager::sharedAchievementManager()->getAchievementSystem();
    for (const auto& group : tree.AchievementGroups)
        for (const auto& achievement : group.second.Achievements)
            for (const auto& star : achievement.second.StarAchievements) {
                if (!star.second.IsUnlocked || star.second.HasReceiveReward) continue;
                if (!countOnly) {
                    if (QuorvelLib::ZelkGroupList* holder = list()) {
                        if (jump) {
                            holder->gotoToItem(achievement.second.ID);
                        } else {
                            holder->scrollToItem(achievement.second.ID);
                        }
                    }
                }
                return true;
            }
    return false;
}

void MenuAchievement::onUpdate(float dt) {
    MenuCommon::onUpdate(dt);
    NotificationScene* overlay = NotificationScene::current();
    // A change that arrives during a claim waits, because the claimed cell may be outside the list
    // for its flip. The flag stays up until a rebuild lowers it, so the change is not lost.
    if (overlay != nullptr && overlay->getAchievementModified() && claimedCell_ == nullptr)
        refreshAchievementList();
}

void MenuAchievement::onNext(engine::Ref*) {
    if (!scrollToRecieveItem(false, false)) {
        if (engine::Node* next = getControlByName("btnNext")) next->setVisible(false);
    }
}

// Publishes the reward button of the tutorial's row under the name btnRewardsPos when that row is
// bound to a cell; other rows are ignored.
void MenuAchievement::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr || row->getGUID() != QuorvelLib::ZelkTutorial::s_curScrollTargetGuid) return;
    if (engine::Node* button = cell->getControlByName("btnRewards"))
        regeisterControl("btnRewardsPos", button);
}

void MenuAchievement::onGetRewards(engine::Ref* sender) {
    // One claim at a time: pendingId_ and claimedCell_ have room for a single one.
    if (claimedCell_ != nullptr) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItem* cell =
        node != nullptr ? QuorvelLib::ZelkItem::findParentZelkItem(node) : nullptr;
    QuorvelLib::ZelkItemData* row = cell != nullptr ? cell->getLinkItemData() : nullptr;
    if (row == nullptr) return;
    QuorvelLib::VariantPtr star = row->getValue("starid");
    if (star == nullptr) return;
    pendingId_ = star->getIntValue();
    tr::getAchievementReward::Request request;
    fillEnvelope(request);
    request.__set_AchievementId(pendingId_);
    if (sendStandardCall(kGetAchievementReward, request) < 0) return;
    // Set only after the call was accepted, so a refused one leaves the screen free for another
    // try. The extra reference keeps the cell alive while recieveFlip and onFlip2 take it out of
    // its parent.
    claimedCell_ = cell;
    claimedCell_->retain();
}

ks::StarAchievement* MenuAchievement::findStar(int32_t id) {
    auto found = starIndex_.find(id);
    return found == starIndex_.end() ? nullptr : found->second;
}

void MenuAchievement::endClaim() {
    if (claimedCell_ != nullptr) claimedCell_->release();
    claimedCell_ = nullptr;
}

void MenuAchievement::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetAchievementReward)) {
        onReward(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuAchievement::solveFailed(HttpResponce* record) {
    if (isReplyOf(record, kGetAchievementReward)) endClaim();
    MenuCommon::solveFailed(record);
}

void MenuAchievement::solveCanceled(HttpResponce* record) { solveFailed(record); }

// Applies the new user base and marks the level claimed before the flip starts, because onFlip1
// looks for remaining rewards and onFlip2 rebuilds the list from the tree.
void MenuAchievement::onReward(HttpResponce* record) {
    tr::getAchievementReward::Response reply;
    if (!readReply(record, reply)) {
        endClaim();
        return;
    }
    // Without the user base there is nothing to apply: the claim ends as it was.
    if (!reply.__isset.UserBase) {
        endClaim();
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    QuorvelLib::ZelkTutorial::setTutorialParam("HasGetAchieveReward", 1);
    GlobalData* data = GlobalData::sharedGlobalData();
    // The old level must be read before setUserbase replaces it; the result waits in levelUp_
    // until the card turns back.
    const int oldLevel = data->getUserbase().Level;
    data->setOldUserbase(data->getUserbase());
    data->setUserbase(reply.UserBase);
    levelUp_ = data->getUserbase().Level > oldLevel;
    if (ks::StarAchievement* star = findStar(pendingId_)) star->__set_HasReceiveReward(true);
    recieveFlip();
    if (QuorvelLib::ZelkGroupList* holder = list()) holder->lockTouch();
}

// Lifts the cell out of the list onto nodeEffect and plays the flip there: to the middle and over,
// a pause, then back to its old place, where onFlip2 takes over.
void MenuAchievement::recieveFlip() {
    engine::Node* effect = getControlByName("nodeEffect");
    if (claimedCell_ == nullptr || effect == nullptr || claimedCell_->getParent() == nullptr) {
        onFlipUnlock();
        return;
    }
    cellHome_ = claimedCell_->getPosition();
    cellWorld_ = claimedCell_->getParent()->convertToWorldSpace(cellHome_);
    // Removal without cleanup leaves the cell's actions and callbacks in place, as it is about to
    // be added elsewhere.
    claimedCell_->removeFromParentAndCleanup(false);
    effect->setVisible(true);
    effect->addChild(claimedCell_);
    claimedCell_->setPosition(effect->convertToNodeSpace(cellWorld_));
    const engine::Vec2 centre = effect->convertToNodeSpace(designCentre());
    const engine::Vec2 back = effect->convertToNodeSpace(cellWorld_);
    // The faces are swapped at 90 degrees, when the card stands edge-on and neither can be seen.
    // onStarEffect follows the second quarter.
    auto* turnOver = engine::EaseBackOut::create(engine::Sequence::create(
        {quarterTurn(0.f, 90.f), engine::CallFunc::create([this]() { onFlip1(); }),
         quarterTurn(90.f, 90.f), engine::CallFunc::create([this]() { onStarEffect(); })}));
    auto* show = engine::Spawn::create({turnOver, engine::MoveTo::create(kTurnSeconds, centre),
                                        engine::ScaleTo::create(kTurnSeconds, kShownScale)});
    // Starts with the level-up screen, then turns from 180 to 90 only; onFlip2 swaps the faces
    // there and plays the last quarter itself.
    auto* turnBack = engine::EaseBackOut::create(engine::Sequence::create(
        {engine::CallFunc::create([this]() { onLevelUp(); }),
         engine::Spawn::create({quarterTurn(180.f, -90.f),
                                engine::MoveTo::create(kTurnSeconds, back),
                                engine::ScaleTo::create(kTurnSeconds, 1.f)}),
         engine::CallFunc::create([this]() { onFlip2(); })}));
    engine::Action* flip =
        engine::Sequence::create({show, engine::DelayTime::create(kShowSeconds), turnBack});
    flip->setTag(kFlipTag);
    claimedCell_->runAction(flip);
}

void MenuAchievement::onFlip1() {
    // Asks with countOnly, so the list stays put under the lifted card; the level just claimed is
    // already marked and does not count.
    if (!scrollToRecieveItem(false, true)) {
        if (engine::Node* next = getControlByName("btnNext")) next->setVisible(false);
    }
    if (claimedCell_ == nullptr) return;
    setChildVisible(claimedCell_, "normal", false);
    setChildVisible(claimedCell_, "recieve", true);
    if (engine::Node* bonus = claimedCell_->getControlByName("bonusNode1")) {
        bonus->setScale(1.f);
        // A cell can be claimed again for its next level; stopping first keeps an earlier pulse
        // from running on beside the new one.
        bonus->stopAllActions();
        bonus->runAction(
            engine::Repeat::create(engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.5f),
                                                             engine::ScaleTo::create(0.5f, 1.f)}),
                                   5));
    }
}

// Drops a large copy of the newly earned star onto its place while the real one is hidden. The
// copy waits 1 s, shrinks for 0.5 s and is removed; the real star appears at the same 1.5 s.
void MenuAchievement::onStarEffect() {
    QuorvelLib::SoundUtils::playSfx(kGotSound);
    if (auto* stars = getControlByName<engine::ParticleSystem>("stars")) {
        if (stars->getParent() != nullptr)
            stars->setPosition(stars->getParent()->convertToNodeSpace(designCentre()));
        stars->resetSystem();
    }
    if (claimedCell_ == nullptr) return;
    // The cell still holds the data of the claimed level, since the list is not rebuilt before
    // onFlip2; level 2 gives index 1, the control rstar1.
    QuorvelLib::ZelkItemData* row = claimedCell_->getLinkItemData();
    QuorvelLib::VariantPtr level = row != nullptr ? row->getValue("star") : nullptr;
    const int index = level != nullptr ? level->getIntValue() - 1 : -1;
    // A star level outside 1 to 3 has no star to light.
    if (index < 0 || index >= kMaxStar) return;
    auto* sprite =
        claimedCell_->getControlByName<engine::Sprite>(QuorvelLib::string_format("rstar%d", index));
    if (sprite == nullptr || sprite->getParent() == nullptr) return;
    sprite->setVisible(false);
    engine::Sprite* copy = engine::Sprite::createWithTexture(sprite->getTexture());
    if (copy != nullptr) {
        copy->setRotation(sprite->getRotation());
        copy->setPosition(sprite->getPosition());
        copy->setScale(10.f);
        copy->setOpacity(0);
        sprite->getParent()->addChild(copy);
        copy->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.f),
             engine::Spawn::create(
                 {engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, sprite->getScale())),
                  engine::FadeTo::create(0.2f, 255),
                  engine::CallFunc::create([]() { QuorvelLib::SoundUtils::playSfx(kStarSound); })}),
             engine::RemoveSelf::create()}));
    }
    sprite->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.5f), engine::Show::create()}));
}

// Does nothing unless onReward saw the level rise; the flag is cleared so that one claim opens the
// screen once.
void MenuAchievement::onLevelUp() {
    if (!levelUp_) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuLevelUp::create());
    levelUp_ = false;
}

void MenuAchievement::onFlip2() {
    if (engine::Node* effect = getControlByName("nodeEffect")) effect->setVisible(false);
    QuorvelLib::ZelkGroupList* holder = list();
    if (claimedCell_ == nullptr) return;
    if (holder != nullptr && holder->getItemContainer() != nullptr) {
        engine::Node* container = holder->getItemContainer();
        // This runs inside the cell's own flip action, which a removal with cleanup would stop.
        claimedCell_->removeFromParentAndCleanup(false);
        container->addChild(claimedCell_);
        claimedCell_->setPosition(container->convertToNodeSpace(cellWorld_));
    }
    refreshAchievementList();
    setChildVisible(claimedCell_, "normal", true);
    setChildVisible(claimedCell_, "recieve", false);
    // The last quarter, from 90 back to 0; the claim counts as busy until it ends.
    engine::Action* turn = engine::Sequence::create(
        {engine::EaseBackOut::create(quarterTurn(90.f, -90.f)),
         engine::CallFunc::create([this]() { onFlipUnlock(); })});
    turn->setTag(kFlipBackTag);
    claimedCell_->runAction(turn);
}

// Closes a claim whose reward was applied: the cell is released and onGetRewards accepts presses
// again.
void MenuAchievement::onFlipUnlock() {
    endClaim();
    if (QuorvelLib::ZelkGroupList* holder = list()) holder->unlockTouch();
}

void MenuAchievement::onBack(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasBackFromAchievement", 1);
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

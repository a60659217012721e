/*
 * Draws the five skill slots of the current card and runs the two things a user can do with them:
 * levelling one up through a confirmation screen, and redrawing the unlocked ones for lockers and
 * diamonds. switchState sets up the buttons of a view, and refreshSkills then decides from the
 * card's rank which slots are open. The arrays open_ and locked_ are shared by the button checks,
 * the price and the reset request, so a change to either has to be followed by the matching
 * updates. Changes are made on the current player in GlobalData; leaving the screen copies that
 * card back into the squad.
 */
#include "screens/squad/MenuUpdateSkill.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/TransitionScene.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUpdateSkillConfirm.h"
#include "screens/squad/SquadControls.h"
#include "skillReset_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kClosedSlotText = 487;
constexpr int kResetWithLockersText = 488;
constexpr int kResetText = 489;
constexpr int kResetTitleText = 490;
constexpr int kNeverOpensText = 347;
constexpr int kOpensLaterText = 348;
// Far to the left of the origin, where onHide parks the description; onSkill moves it back to 0.
constexpr float kHiddenDescX = -20480.f;
// Both delayed redraws, the one after a reset and the one after a level-up, are scheduled under
// this key.
constexpr const char* kRefreshKey = "refreshSkills";

// Accepts null, so a control the layout does not have is simply skipped.
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void hideAtOrigin(engine::Node* node) {
    if (!node) return;
    node->setVisible(false);
    node->setPosition(0.f, 0.f);
}

// An entry of the global values' lock definitions; 0 when absent.
int lockDef(const std::map<std::string, int32_t>& defs, const char* key) {
    auto found = defs.find(key);
    return found == defs.end() ? 0 : found->second;
}

std::string infoValue(const MenuUpdateSkill::SkillInfo& info, const char* key) {
    auto found = info.find(key);
    return found == info.end() ? std::string() : found->second;
}

// A decimal of the slot info, or fallback when it is missing.
int infoNumber(const MenuUpdateSkill::SkillInfo& info, const char* key, int fallback) {
    // The fallback covers a missing or empty entry only. Text that does not start with a number
    // gives 0, and a negative one such as "-56" is read with its sign.
    auto found = info.find(key);
    if (found == info.end() || found->second.empty()) return fallback;
    return static_cast<int>(std::strtol(found->second.c_str(), nullptr, 10));
}

// The slot's minimum card rank; false when the global values give none.
bool unlockRank(int slot, int* rank) {
    const auto& ranks = GlobalData::sharedGlobalData()->getGlobalVals().SkillRankDic;
    auto found = ranks.find(static_cast<int16_t>(slot));
    // rank is left untouched on false, so callers set it beforehand or check the result before
    // they use it.
    if (found == ranks.end()) return false;
    *rank = found->second;
    return true;
}

}  // namespace

// ---- Opening and the frame ------------------------------------------------------------

bool MenuUpdateSkill::onInit() {
    loadCCB(kLayoutFile);
    // Locks last only as long as the screen: each opening starts with none, and switchState below
    // fills open_ through refreshSkills.
    locked_.fill(false);
    open_.fill(false);
    setShouldRenderParent(false);
    switchState(TypeStateUpdate);
    if (engine::Node* desc = getControlByName("actDesc")) desc->setVisible(false);
    ui::setLabelText(this, "name", GlobalData::sharedGlobalData()->getCurPlayer().Name);
    showSkillSoul();
    return true;
}

void MenuUpdateSkill::onEnterExt() {
    MenuCommon::onEnterExt();
    // Entering switches touch input on; a reset sent as the confirmation
    // closed keeps it off until its reply.
    if (getWebLockCount() > 0) ui::setTouch(false);
}

// Writes the count again on each update, so the label follows a change to SkillDrug made
// elsewhere.
void MenuUpdateSkill::onUpdate(float) { showSkillSoul(); }

void MenuUpdateSkill::showSkillSoul() {
    ui::setLabelText(this, "skillSoul",
                     std::to_string(GlobalData::sharedGlobalData()->getUserbase().SkillDrug));
}

void MenuUpdateSkill::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuUpdateSkill::onBack);
    // onUpdate has two overloads, the timed one and the button handler; the cast picks the button
    // handler.
    registerMenuEventHandle("onUpdate", static_cast<void (MenuUpdateSkill::*)(engine::Ref*)>(
                                            &MenuUpdateSkill::onUpdate));
    registerMenuEventHandle("onRefresh", &MenuUpdateSkill::onRefresh);
    registerMenuEventHandle("onConfirmRefresh", &MenuUpdateSkill::onConfirmRefresh);
    registerMenuEventHandle("onSkillUpdate", &MenuUpdateSkill::onSkillUpdate);
    registerMenuEventHandle("onLock", &MenuUpdateSkill::onLock);
    registerMenuEventHandle("onUnlock", &MenuUpdateSkill::onUnlock);
    registerControlEventHandle("onSkill", &MenuUpdateSkill::onSkill);
    registerControlEventHandle("onHide", &MenuUpdateSkill::onHide);
}

// Turns a sender into a slot by its tag. A sender that is no node, or whose tag lies outside 0 to
// 4, gives -1, which the handlers take as nothing to do.
int MenuUpdateSkill::slotOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !validSlot(node->getTag())) return -1;
    return node->getTag();
}

std::string MenuUpdateSkill::slotControl(const char* format, int slot) {
    // "btnLock%d" with slot 2 gives "btnLock2"; the controls of a slot are found by such names
    // throughout.
    return QuorvelLib::string_format(format, slot);
}

// ---- Views and slots ------------------------------------------------------------------

void MenuUpdateSkill::switchState(TypeState view) {
    // Everything is hidden first, so no button of the view being left stays behind. The new view
    // then shows its own buttons for all slots, and the calls at the end take away those of closed
    // slots.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        for (const char* button : {"btnUpdate%d", "btnLock%d", "btnMax%d", "btnUnlock%d"})
            hideAtOrigin(getControlByName(slotControl(button, slot)));
        show(getControlByName(slotControl("locker%d", slot)), false);
    }
    if (view == TypeStateUpdate) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            show(getControlByName(slotControl("btnUpdate%d", slot)), true);
        ui::showControl(this, "updateNode", true);
        ui::showControl(this, "resetNode", false);
    } else {
        ui::showControl(this, "updateNode", false);
        if (engine::Node* reset = getControlByName("resetNode")) {
            reset->setVisible(true);
            reset->setPosition(0.f, 0.f);
        }
        updateLockerState();
    }
    // Must come before refreshSkills, which calls checkButtonState, and that acts on the stored
    // view. locked_ is not cleared here, so locks outlast a visit to the level-up view.
    setUpdateState(view);
    refreshSkills();
    checkButtonEnabled();
    // The lock limit depends on how many slots are open, so it is applied again once refreshSkills
    // has been through all of them.
    if (view == TypeStateReset)
        for (int slot = 0; slot < kSlotCount; ++slot) checkButtonState(slot, 0);
}

void MenuUpdateSkill::refreshSkills() {
    ks::Player& player = GlobalData::sharedGlobalData()->getCurPlayer();
    // Slots in ascending order; one the global values give no unlock rank
    // for is as closed as one the card's rank has not reached.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        int minimum = 0;
        engine::Node* label = getControlByName(slotControl("skillName%d", slot));
        if (!unlockRank(slot, &minimum) || player.Rank < minimum) {
            ui::setLabelText(label, ui::textOf(kClosedSlotText));
            for (const char* button : {"btnUpdate%d", "btnLock%d", "btnMax%d", "btnUnlock%d"})
                show(getControlByName(slotControl(button, slot)), false);
            open_[slot] = false;
            continue;
        }
        // An open slot may still have no skill the catalogue knows. The fallbacks then give level
        // 0 and rank -1, and the name label is emptied.
        const SkillInfo info = getSkillInfo(player, slot);
        open_[slot] = true;
        checkButtonState(slot, infoNumber(info, "level", 0));
        if (auto* zelk = dynamic_cast<QuorvelLib::ZelkLabel*>(label))
            GlobalData::sharedGlobalData()->setSkillCOlor(zelk, infoNumber(info, "rank", -1));
        ui::setLabelText(label, infoValue(info, "namelevel"));
    }
}

void MenuUpdateSkill::checkButtonState(int slot, int levelIndex) {
    if (!validSlot(slot)) return;
    // The level index counts from 0, so with kTopLevelIndex at 8 an index of 9 swaps the level-up
    // button for the "max" one, while 8 keeps it.
    if (UpdateState_ == TypeStateUpdate && levelIndex > kTopLevelIndex) {
        show(getControlByName(slotControl("btnUpdate%d", slot)), false);
        show(getControlByName(slotControl("btnMax%d", slot)), true);
    }
    if (UpdateState_ != TypeStateReset) return;
    // The level plays no part in the reset view, which is why callers there pass 0. With three
    // open slots and two locked, 2 >= 3 - 1 holds and the last open slot loses its lock button.
    // With a single open slot, 0 >= 0 holds and it cannot be locked at all.
    int openCount = 0;
    int lockedCount = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        openCount += open_[s] ? 1 : 0;
        lockedCount += locked_[s] ? 1 : 0;
    }
    // At least one open slot is always left to redraw.
    if (lockedCount >= openCount - 1 && open_[slot] && !locked_[slot])
        show(getControlByName(slotControl("btnLock%d", slot)), false);
}

// Only hides controls and never shows one, so it can be run after any step that made buttons
// visible without regard to open_.
void MenuUpdateSkill::checkButtonEnabled() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (open_[slot]) continue;
        for (const char* name :
             {"btnUpdate%d", "btnLock%d", "btnMax%d", "btnUnlock%d", "locker%d"}) {
            engine::Node* node = getControlByName(slotControl(name, slot));
            if (node && node->isVisible()) node->setVisible(false);
        }
    }
}

void MenuUpdateSkill::updateLockerState() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        show(getControlByName(slotControl("locker%d", slot)), locked_[slot]);
        if (engine::Node* lock = getControlByName(slotControl("btnLock%d", slot))) {
            // This shows the lock button of every unlocked slot, even one the lock limit forbids.
            // Callers therefore run checkButtonState for all slots afterwards.
            lock->setVisible(!locked_[slot]);
            lock->setPosition(0.f, 0.f);
        }
        if (engine::Node* unlock = getControlByName(slotControl("btnUnlock%d", slot))) {
            unlock->setVisible(locked_[slot]);
            unlock->setPosition(0.f, 0.f);
        }
    }
    // A closed slot is not locked either, so the loop above has just shown its lock button; this
    // takes it away again.
    checkButtonEnabled();
}

// ---- Reset ----------------------------------------------------------------------------

void MenuUpdateSkill::onSkillUpdate(engine::Ref*) { switchState(TypeStateUpdate); }

void MenuUpdateSkill::onRefresh(engine::Ref*) {
    switchState(TypeStateReset);
    // Locks kept from an earlier visit count towards the price, so it is worked out anew on
    // entering the view.
    updateResetCost();
}

void MenuUpdateSkill::onLock(engine::Ref* sender) {
    const int slot = slotOf(sender);
    if (slot < 0) return;
    // The order matters: updateLockerState redraws the buttons from locked_, and the limit check
    // at the end hides the lock button of the last open slot if this lock has used up the
    // allowance.
    locked_[slot] = true;
    updateLockerState();
    updateResetCost();
    for (int s = 0; s < kSlotCount; ++s) checkButtonState(s, 0);
}

void MenuUpdateSkill::onUnlock(engine::Ref* sender) {
    const int slot = slotOf(sender);
    if (slot < 0) return;
    // Freeing a slot can lift the limit again; updateLockerState brings the lock buttons back and
    // the final loop hides them only where the limit still applies.
    locked_[slot] = false;
    updateLockerState();
    updateResetCost();
    for (int s = 0; s < kSlotCount; ++s) checkButtonState(s, 0);
}

void MenuUpdateSkill::updateResetCost() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& defs = data->getGlobalVals().SkillLockDef;
    const int64_t base = lockDef(defs, "HardCostBase");
    const int64_t rate = lockDef(defs, "HardCostRate");
    const int64_t perSlot = lockDef(defs, "SkillLockerCost");
    const int64_t owned = data->getUserbase().SkillLocker;

    // Lockers pay for locked slots in slot order; each slot they no longer
    // cover multiplies the diamond price once more.
    int64_t sum = 0;
    int64_t used = 0;
    int paidInDiamonds = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!locked_[slot]) continue;
        sum += perSlot;
        if (sum > owned)
            ++paidInDiamonds;
        else
            used = sum;
    }
    int64_t cost = base;
    // Clamping after each step keeps cost within 32 bits, so the next product fits in 64 bits and
    // a huge price stops at the limit instead of wrapping.
    for (int i = 0; i < paidInDiamonds; ++i) cost = clampTo<int32_t>(cost * rate);

    // These two counts are kept because the confirmation text, the diamond check and the deduction
    // after the reply all use them.
    setRefreshUseLockerCount(clampTo<int32_t>(used));
    setRefreshUseHardCount(clampTo<int32_t>(cost));
    ui::setLabelText(this, "resetCost", std::to_string(RefreshUseHardCount_));
    ui::setLabelText(
        this, "lockerCount",
        QuorvelLib::string_format("%d/%d", RefreshUseLockerCount_, static_cast<int>(owned)));
}

void MenuUpdateSkill::onConfirmRefresh(engine::Ref* sender) {
    // The diamonds are checked before the dialog opens; lockers need no check, as updateResetCost
    // never counts more than the user owns.
    if (!checkIsDiamondEnough(dynamic_cast<engine::Node*>(sender), RefreshUseHardCount_, true))
        return;
    const std::string message =
        RefreshUseLockerCount_ > 0
            ? squad::formatText(kResetWithLockersText, RefreshUseHardCount_, RefreshUseLockerCount_)
            : squad::formatText(kResetText, RefreshUseHardCount_);
    const std::string title = ui::textOf(kResetTitleText);
    ConfirmDialog::confirm(title.c_str(), message.c_str(), ConfirmDialog::kClose, kResetButton,
                           this, kResetDialogGuid, 0);
}

void MenuUpdateSkill::SolveConfirmDialogResult(int guid, int buttonCode, int param) {
    // Both the dialog id and the button must match; any other answer goes to the base class.
    if (guid != kResetDialogGuid || buttonCode != kResetButton) {
        MenuCommon::SolveConfirmDialogResult(guid, buttonCode, param);
        return;
    }
    // Touch input goes off before the dialog closes, so no lock can be changed between the
    // confirmation and the request that reads the locks.
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    sendReset();
}

void MenuUpdateSkill::sendReset() {
    tr::skillReset::Request request;
    fillEnvelope(request);
    request.__set_TargetPlayerId(GlobalData::sharedGlobalData()->getCurPlayer().PlayerId);
    std::vector<int8_t> slots;
    // The list names the slots to keep, by slot number and in ascending order. It is empty when
    // nothing is locked.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (locked_[slot]) slots.push_back(static_cast<int8_t>(slot));
    request.__set_LockedSkillIdList(slots);
    sendStandardCall(kSkillReset, request);
}

void MenuUpdateSkill::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kSkillReset)) {
        onSkillsReset(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuUpdateSkill::onSkillsReset(HttpResponce* record) {
    tr::skillReset::Response reply;
    if (!readReply(record, reply)) return;
    // A refused reset leaves the card, the lockers and the diamonds as they were.
    if (reply.Result != 0) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setPlayerStates(reply.PlayersState);
    // The new card goes to both the squad and the current player. The screen draws from the
    // current player, and onBack later copies that one over the squad's entry.
    data->getUserTeam().Players[reply.PlayerWithNewSkills.PlayerId] = reply.PlayerWithNewSkills;
    data->setCurPlayer(reply.PlayerWithNewSkills);
    // The names change half a second later, while the effects below start at once. Until then
    // open_ still holds the slots that were open when the reset was sent.
    scheduleOnce([this](float) { refreshSkills(); }, kRefreshDelay, kRefreshKey);
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (open_[slot] && !locked_[slot]) playSlotEffect(slot);
    ks::Userbase& user = data->getUserbase();
    // The amounts taken off are those of the price that was confirmed. Each is widened to 64 bits
    // before the minus sign, so the negation cannot overflow.
    addSaturated(user.SkillLocker, -static_cast<int64_t>(RefreshUseLockerCount_));
    addSaturated(user.HardMoney, -static_cast<int64_t>(RefreshUseHardCount_));
    // Has to follow the deductions, because it overwrites both counts and reads the lockers left.
    // In the example of 12 lockers 10 are spent and 2 remain, so the same three locks now all cost
    // diamonds: 20 * 2 * 2 * 2 = 160.
    updateResetCost();
}

void MenuUpdateSkill::playSlotEffect(int slot) {
    engine::Node* node = getControlByName(slotControl("parEffect%d", slot));
    if (!node) return;
    node->setVisible(true);
    // Making the node visible does not replay an effect that has already run; resetSystem starts
    // it from the beginning.
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(node)) particles->resetSystem();
}

// ---- Level-up -------------------------------------------------------------------------

void MenuUpdateSkill::onUpdate(engine::Ref* sender) {
    const int slot = slotOf(sender);
    if (slot < 0) return;
    const SkillInfo info = getSkillInfo(GlobalData::sharedGlobalData()->getCurPlayer(), slot);
    // getSkillInfo gives an "id" only for an open slot with a known skill, so its absence also
    // covers a closed slot.
    if (info.find("id") == info.end()) {
        engine::log("skills: slot %d holds no skill, nothing to level up", slot);
        return;
    }
    // The screen is created without being initialised, so that doinit already finds the slot,
    // skill and delegate set below. If doinit fails, nothing is pushed and touch input stays on.
    MenuUpdateSkillConfirm* confirm = MenuUpdateSkillConfirm::create_noinit();
    if (!confirm) return;
    confirm->setSkillType(slot);
    confirm->setSkillId(infoNumber(info, "id", 0));
    confirm->setSkillLevel(infoNumber(info, "level", 0));
    confirm->setSkillName(infoValue(info, "name"));
    confirm->setDelegate(this);
    if (!confirm->doinit()) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(confirm);
}

void MenuUpdateSkill::updateSkill(engine::Node*, int slot) {
    // Scheduled before the slot check, so the names are redrawn even if the slot number is not
    // valid.
    scheduleOnce([this](float) { refreshSkills(); }, kRefreshDelay, kRefreshKey);
    if (!validSlot(slot)) return;
    if (engine::Node* skill = getControlByName(slotControl("skill%d", slot))) {
        skill->setScale(0.f);
        // The icon grows from nothing to full size in the same half second after which the names
        // are redrawn.
        skill->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 1.f)));
    }
    playSlotEffect(slot);
    showSkillSoul();
}

// ---- Description pop-up ---------------------------------------------------------------

void MenuUpdateSkill::onSkill(engine::Ref* sender, unsigned) {
    const int slot = slotOf(sender);
    auto* desc = getControlByName<QuorvelLib::Actor>("actDesc");
    if (slot < 0 || !desc) return;
    ks::Player& player = GlobalData::sharedGlobalData()->getCurPlayer();
    const SkillInfo info = getSkillInfo(player, slot);
    ui::setLabelText(desc, "string", infoValue(info, "desc"));
    desc->setVisible(true);
    // Only a closed slot shows the rank it needs; an open one plays the default timeline with the
    // description alone.
    if (infoValue(info, "locked") == "true") {
        desc->playActionWithTimes("rank", 1);
        int minimum = 0;
        // A slot without an unlock rank can never open.
        const bool known = unlockRank(slot, &minimum);
        if (known)
            MenuStorage::setCardRank(this, desc->getControlByName("rank"), minimum, 0, false,
                                     false);
        // A card whose highest rank is 5 can never open a slot that needs 6, while one that can
        // reach 6 gets the "opens later" text.
        const bool never = !known || player.RankMax < minimum;
        ui::setLabelText(desc, "upto", ui::textOf(never ? kNeverOpensText : kOpensLaterText));
    } else {
        desc->playActionWithTimes("Default Timeline", 1);
    }
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (engine::Node* tips = desc->getControlByName("tips")) {
        // node cannot be null here, since slotOf returned a slot only because the same cast
        // succeeded. Its position is relative to its parent, so it is converted to world space
        // before the tip is placed there.
        engine::Node* parent = node->getParent();
        tips->setPosition(parent ? parent->convertToWorldSpace(node->getPosition())
                                 : node->getPosition());
    }
    desc->setPosition(0.f, 0.f);
}

void MenuUpdateSkill::onHide(engine::Ref*, unsigned) {
    engine::Node* desc = getControlByName("actDesc");
    if (!desc) return;
    desc->setVisible(false);
    // Hiding also moves the description away from the origin, and onSkill undoes both.
    desc->setPosition(kHiddenDescX, 0.f);
}

// ---- Back -----------------------------------------------------------------------------

void MenuUpdateSkill::onBack(engine::Ref*) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Player& player = data->getCurPlayer();
    // Level-ups were made on the current player; the squad takes them here.
    // A card the squad does not hold is not added to it.
    auto& players = data->getUserTeam().Players;
    auto held = players.find(player.PlayerId);
    if (held != players.end()) held->second = player;
    ui::setTouch(false);
    popWithFlip();
}

void MenuUpdateSkill::popWithFlip() {
    using QuorvelLib::Director;
    // At least two scenes must be on the stack, this one and the one to return to; otherwise the
    // screen stays.
    if (!Director::passesGuard() || Director::getSceneStack().size() < 2) return;
    // QuorvelLib's Director keeps a scene stack of its own beside the engine's. This takes the
    // screen off the first, and the call below does the same for the engine.
    Director::_popSceneInStack();
    engine::Director::getInstance()->popToFirstSceneWithTransition(
        [this](engine::Scene* scene) { return scene != this; },
        [](float seconds, engine::Scene* below) -> engine::Scene* {
            return engine::TransitionZoomFlipX::create(seconds, below);
        },
        kBackFlipSeconds);
    Director::showSceneStack();
}

}  // namespace ferv

/*
 * Chooses, builds and switches the growth screens of one card, and guards them with user levels.
 * EnterPlayerUpdateMenu pushes the first screen, while onMode replaces it with the screen of
 * another tab. Both go through createModeScreen, which sets the card id and the mode before
 * initialisation because onInit picks the tab from the mode. The form and skill shortcuts instead
 * hand the card over as the current player in GlobalData, so it must be set before those screens
 * are created.
 */
#include "screens/squad/MenuPlayerUpdate.h"

#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/MenuAdvance.h"
#include "screens/squad/MenuEvolution.h"
#include "screens/squad/MenuPlayerState.h"
#include "screens/squad/MenuTrainning.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

// Tutorial steps that send a new card to one mode, by their id / 10000.
constexpr int kStepStopsWalk = 3;
constexpr int kStepBallSoul = 5;
constexpr int kStepAdvance = 7;
constexpr int kStepRankUp = 9;
constexpr int kStepBreakThrough = 11;

// The mode numbers are also the indexes of kModeLevels, the tags of the tab boxes and the digits
// in their control names, so these have to change together.
constexpr int kModeBallSoul = 1;
constexpr int kModeAdvance = 2;
constexpr int kModeRankUp = 3;
constexpr int kModeBreakThrough = 4;

// The user level above which each mode opens; mode 0 has no gate.
constexpr int kModeLevels[MenuPlayerUpdate::kModeCount] = {-1, 3, 5, 6, 19};

int userLevel() { return GlobalData::sharedGlobalData()->getUserbase().Level; }

// The mode a pending tutorial step asks for; 0 when none does.
int tutorialMode() {
    const int level = userLevel();
    // The first entry that fits decides. An id of 50001 gives group 5 and so mode 1, provided the
    // user level is above 3.
    for (const auto& step : QuorvelLib::ZelkTutorial::s_tutorialIds) {
        const int group = step.first / 10000;
        // This group ends the search with mode 0, even if a later entry would name a mode.
        if (group == kStepStopsWalk) return 0;
        int mode = -1;
        if (group == kStepBallSoul) mode = kModeBallSoul;
        if (group == kStepAdvance) mode = kModeAdvance;
        if (group == kStepRankUp) mode = kModeRankUp;
        if (group == kStepBreakThrough) mode = kModeBreakThrough;
        // A mode the user has not reached is passed over and the search goes on, so the result can
        // be opened without another level check.
        if (mode > 0 && level > kModeLevels[mode]) return mode;
    }
    return 0;
}

}  // namespace

int MenuPlayerUpdate::levelNeeded(int mode) {
    // The range is tested before the table is read; a mode outside it gives -1, the same as mode
    // 0.
    return mode >= 0 && mode < kModeCount ? kModeLevels[mode] : -1;
}

bool MenuPlayerUpdate::passesGate(MenuCommon* screen, int levelAbove) {
    // The comparison is strict, so the message names the next level: with a gate of 2, level 2 is
    // refused and told 3, and level 3 passes.
    if (userLevel() > levelAbove) return true;
    if (screen != nullptr)
        screen->showAutoReleseMsgBox(squad::formatText(kLevelText, levelAbove + 1), RiseUpMsgText);
    return false;
}

MenuPlayerUpdate* MenuPlayerUpdate::createModeScreen(int mode, int playerId) {
    // Modes 0 and 1 share the training screen, and modes 3 and 4 share the evolution screen; the
    // mode set below tells them apart.
    MenuPlayerUpdate* screen = nullptr;
    switch (mode) {
        case 0:
        case kModeBallSoul:
            screen = MenuTrainning::create_noinit();
            break;
        case kModeAdvance:
            screen = MenuAdvance::create_noinit();
            break;
        case kModeRankUp:
        case kModeBreakThrough:
            // The evolution screen reads the flag while it lives.
            MenuEvolution::s_isBreakThrough = mode == kModeBreakThrough;
            screen = MenuEvolution::create_noinit();
            break;
        default:
            return nullptr;
    }
    if (screen == nullptr) return nullptr;
    // The id and the mode are set between creation and doinit, since onInit already needs the mode
    // to mark its tab.
    screen->setPlayerId(playerId);
    screen->setCurMode(mode);
    return dynamic_cast<MenuPlayerUpdate*>(screen->doinit());
}

void MenuPlayerUpdate::EnterPlayerUpdateMenu(MenuCommon* caller, int playerId) {
    // The level is checked first, so a user below it gets the message whether or not the card is
    // in the squad.
    if (!passesGate(caller, kEnterLevel)) return;
    // Every growth screen works on the squad's copy of the card.
    if (GlobalData::sharedGlobalData()->getUserTeam().Players.count(playerId) == 0) {
        engine::log("growth screens: card %d is not in the squad", playerId);
        return;
    }
    MenuPlayerUpdate* screen = createModeScreen(tutorialMode(), playerId);
    if (screen == nullptr) return;
    // Touch is switched off only once a screen exists; after a failed creation the caller stays
    // usable.
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(screen);
}

bool MenuPlayerUpdate::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    // Mode 2, for example, marks the box named "mode2". A layout without that box leaves no
    // current tab.
    const std::string name = "mode" + std::to_string(curMode_);
    currentTab_ = getControlByName<QuorvelLib::ZelkCheckBox>(name);
    if (currentTab_ != nullptr) currentTab_->setCheckedNoEvent(true);
    return true;
}

void MenuPlayerUpdate::onEnterExt() {
    MenuCommon::onEnterExt();
    showSoftMoney(false);
}

void MenuPlayerUpdate::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuPlayerUpdate::onBack);
    registerMenuEventHandle("onMode", &MenuPlayerUpdate::onMode);
    registerMenuEventHandle("onState", &MenuPlayerUpdate::onState);
    registerMenuEventHandle("onUpdateSkill", &MenuPlayerUpdate::onUpdateSkill);
}

void MenuPlayerUpdate::setContentActor(QuorvelLib::Actor* actor) {
    // The previous content is removed before the new one is hung, so that one mode's content shows
    // at a time. Passing null just clears it.
    if (contentActor_ != nullptr) contentActor_->removeFromParentAndCleanup(true);
    contentActor_ = actor;
    engine::Node* holder = getControlByName("nodeContent");
    if (actor != nullptr && holder != nullptr) holder->addChild(actor);
}

void MenuPlayerUpdate::onMode(engine::Ref* sender) {
    auto* box = dynamic_cast<QuorvelLib::ZelkCheckBox*>(sender);
    if (box == nullptr) return;
    // The tag of the pressed box is its mode number.
    const int mode = box->getTag();
    if (mode >= 0 && mode < kModeCount) {
        // The gate is tested before a screen is built, so a refused tab leaves the present screen,
        // card and mode unchanged.
        if (!passesGate(this, kModeLevels[mode])) {
            // The tab bar goes back to the mode still shown.
            if (box != currentTab_) box->setCheckedNoEvent(false);
            if (currentTab_ != nullptr) currentTab_->setCheckedNoEvent(true);
            return;
        }
        MenuPlayerUpdate* next = createModeScreen(mode, playerId_);
        if (next != nullptr) {
            ui::setTouch(false);
            // A tab change never deepens the stack.
            QuorvelLib::Director::replaceScene(next);
        }
    }
    currentTab_ = box;
    curMode_ = mode;
}

void MenuPlayerUpdate::onState(engine::Ref*) {
    if (!passesGate(this, kStateLevel)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& players = data->getUserTeam().Players;
    auto held = players.find(playerId_);
    // A card that has left the squad opens nothing, and the current player stays as it was.
    if (held == players.end()) return;
    // Has to precede create, because the form screen reads the current player while it
    // initialises.
    data->setCurPlayer(held->second);
    MenuPlayerState* state = MenuPlayerState::create();
    if (state == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(state);
}

void MenuPlayerUpdate::onUpdateSkill(engine::Ref*) {
    // Level 12 is the first that passes. As in onState, the current player is set before the
    // screen is created.
    if (!passesGate(this, kSkillLevel)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& players = data->getUserTeam().Players;
    auto held = players.find(playerId_);
    if (held == players.end()) return;
    data->setCurPlayer(held->second);
    MenuUpdateSkill* skills = MenuUpdateSkill::create();
    if (skills == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(skills);
}

void MenuPlayerUpdate::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv

// The home screen's buttons, its level gates and the screens that open by
// themselves from its per-frame hook.
#include <string>

#include "core/base/ScreenHelpers.h"
#include "core/home/MenuConfig.h"
#include "core/home/MenuGameMode.h"
#include "core/home/MenuMain.h"
#include "core/home/MenuProfile.h"
#include "engine/Director.h"
#include "getCampInfos_types.h"
#include "getFriends_types.h"
#include "getGuildDetail_types.h"
#include "match/Menu1By1Fight.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "screens/account/MenuLoginFlow.h"
#include "screens/modes/MenuChapterRewards.h"
#include "screens/modes/MenuGambling.h"
#include "screens/modes/MenuPvPLogs.h"
#include "screens/modes/MenuPvPSearch.h"
#include "screens/shop/MenuAchievement.h"
#include "screens/shop/MenuAddEnergy.h"
#include "screens/shop/MenuBuyCoin.h"
#include "screens/shop/MenuGachaNew.h"
#include "screens/shop/MenuKnowledgeChallenge.h"
#include "screens/shop/MenuOnlineRewards.h"
#include "screens/shop/MenuRewards.h"
#include "screens/shop/MenuShop.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuShowGirlVote.h"
#include "screens/shop/MenuSigninReward.h"
#include "screens/shop/MenuVIP.h"
#include "screens/social/MenuAnnouncements.h"
#include "screens/social/MenuChat.h"
#include "screens/social/MenuFriendBooster.h"
#include "screens/social/MenuLeaderboard.h"
#include "screens/social/MenuNoticeCenter.h"
#include "screens/squad/MenuFormation.h"
#include "screens/squad/MenuFragment.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuTranningRoom.h"
#include "screens/squad/MenuUpdatePlayers.h"
#include "userQuest_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using ui::textOf;

// Read anew at each call, because the flag can change while the home screen is alive.
bool tutorialRuns() { return QuorvelLib::ZelkTutorial::s_enableTutorial; }

}  // namespace

// Ties the handler names to methods. Handlers registered as control events take a second unsigned
// argument, while menu events pass the sender alone, so a method's signature decides which of the
// two calls registers it.
void MenuMain::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onMatch", &MenuMain::onMatch);
    registerMenuEventHandle("onContinue", &MenuMain::onContinue);
    registerMenuEventHandle("onPvP", &MenuMain::onPvP);
    registerMenuEventHandle("onCampMatch", &MenuMain::onCampMatch);
    registerControlEventHandle("onProfile", &MenuMain::onProfile);
    registerControlEventHandle("onVIP", &MenuMain::onVIP);
    registerMenuEventHandle("onTeamFormation", &MenuMain::onTeamFormation);
    // The cast selects the overload that takes a Ref*. A bare &MenuMain::onUpdate would not say
    // which overload is meant.
    registerMenuEventHandle("onUpdate",
                            static_cast<void (MenuMain::*)(engine::Ref*)>(&MenuMain::onUpdate));
    registerMenuEventHandle("onFormation", &MenuMain::onFormation);
    registerMenuEventHandle("onFragment", &MenuMain::onFragment);
    registerMenuEventHandle("onGift", &MenuMain::onGift);
    registerMenuEventHandle("onBuyCoin", &MenuMain::onBuyCoin);
    registerMenuEventHandle("onOption", &MenuMain::onOption);
    registerMenuEventHandle("onStorage", &MenuMain::onStorage);
    registerMenuEventHandle("onAchieve", &MenuMain::onAchieve);
    registerMenuEventHandle("onAddEng", &MenuMain::onAddEng);
    registerMenuEventHandle("onFriends", &MenuMain::onFriends);
    registerMenuEventHandle("onUnion", &MenuMain::onUnion);
    registerMenuEventHandle("onMagicDoor", &MenuMain::onMagicDoor);
    registerMenuEventHandle("onShop", &MenuMain::onShop);
    registerMenuEventHandle("onRank", &MenuMain::onRank);
    registerMenuEventHandle("onQA", &MenuMain::onQA);
    registerMenuEventHandle("onLogout", &MenuMain::onLogout);
    registerMenuEventHandle("on1By1Fight", &MenuMain::on1By1Fight);
    registerMenuEventHandle("onNotice", &MenuMain::onNotice);
    registerControlEventHandle("onReset", &MenuMain::onReset);
    registerControlEventHandle("onGambling", &MenuMain::onGambling);
    registerMenuEventHandle("onLeakProfile", &MenuMain::onLeakProfile);
    // This name is bound to the base class's handler, whereas "onDiamond" below goes to this
    // class's own method.
    registerMenuEventHandle("onAddDiamond", &MenuCommon::onAddDiamond);
    registerMenuEventHandle("onTrainingRoom", &MenuMain::onTrainingRoom);
    registerMenuEventHandle("onOnlineReward", &MenuMain::onOnlineReward);
    registerMenuEventHandle("onShowGirlVote", &MenuMain::onShowGirlVote);
    registerMenuEventHandle("onTask", &MenuMain::onTask);
    registerMenuEventHandle("onChat", &MenuMain::onChat);
    registerControlEventHandle("onDiamond", &MenuMain::onDiamond);
    registerControlEventHandle("onCoin", &MenuMain::onCoin);
}

// The one way this screen opens another. Touches go off before the push, so a second tap cannot
// open a second screen on top. After a successful push this method leaves them off. The argument
// is evaluated first, so the new screen is already created when touches are disabled.
void MenuMain::openScreen(QuorvelLib::Scene* screen) {
    engine::Director::getInstance()->setTouchEnabled(false);
    // A null screen means that its create() failed; callers pass the result on unchecked and rely
    // on this test.
    if (screen != nullptr) {
        QuorvelLib::Director::pushScene(screen);
    } else {
        // Nothing covers the home screen, so it must take touches again.
        engine::Director::getInstance()->setTouchEnabled(true);
    }
}

// Returns true when the user was refused, so a caller leaves at once on true. The limit itself is
// enough: with a limit of 10, level 9 is refused and level 10 passes.
bool MenuMain::refuseBelow(int limit, int textId, engine::Node* at) {
    if (GlobalData::sharedGlobalData()->getUserbase().Level >= limit) return false;
    // The limit is put into the text, so the message names the level to reach. The node only tells
    // where the message rises.
    showRiseUpMsg(at, QuorvelLib::safe_format(textOf(textId), {limit}), RiseUpMsgText, false);
    return true;
}

// ---- Buttons that open a screen at once --------------------------------------------------

void MenuMain::onMatch(engine::Ref*) {
    // The tutorial parameter is set before the screen is created, so the new screen already finds
    // it in place. The other buttons that set one keep the same order.
    QuorvelLib::ZelkTutorial::setTutorialParam("HasEnterModeMenu", 1);
    openScreen(MenuGameMode::create());
}

void MenuMain::onPvP(engine::Ref* sender) {
    GlobalData* data = GlobalData::sharedGlobalData();
    // The cast gives null for a sender that is not a node, and that null is passed on as the
    // message's place.
    if (refuseBelow(data->getGlobalVals().PvpLevelLimit, kPvpLockedText,
                    dynamic_cast<engine::Node*>(sender)))
        return;
    // Set after the gate, so a refused tap leaves the game mode alone, and before the create, so
    // the search screen starts in PvP mode. onEnterExt puts the normal mode back.
    data->setCurGameMode(ks::MatchMode::MODE_PVP);
    openScreen(MenuPvPSearch::create());
}

void MenuMain::onProfile(engine::Ref*, unsigned) { openScreen(MenuProfile::create()); }
void MenuMain::onVIP(engine::Ref*, unsigned) { openScreen(MenuVIP::create()); }

void MenuMain::onUpdate(engine::Ref*) {
    // Here the constant is the last locked level, unlike the limit in refuseBelow, so the text
    // names one more. Were it 4, levels up to 4 would be refused and the message would name 5.
    if (GlobalData::sharedGlobalData()->getUserbase().Level <= kUpdateMinLevel) {
        showAutoReleseMsgBox(
            QuorvelLib::safe_format(textOf(kUpdateLockedText), {kUpdateMinLevel + 1}),
            RiseUpMsgText);
        return;
    }
    openScreen(MenuUpdatePlayers::create());
}

void MenuMain::onFormation(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasOpenFormation", 1);
    // The formation type and the editing flag are shared state rather than arguments, so both must
    // be set before MenuFormation is created. The flag is static and keeps its value after the
    // screen is gone.
    GlobalData::sharedGlobalData()->setCurFormationType(0);
    MenuFormation::s_isEnableEditing = true;
    openScreen(MenuFormation::create());
}

void MenuMain::onFragment(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasOpenFragment", 1);
    openScreen(MenuFragment::create());
}

void MenuMain::onGift(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasShowGifts", 1);
    openScreen(MenuRewards::create());
}

void MenuMain::onBuyCoin(engine::Ref*) { openScreen(MenuBuyCoin::create()); }
void MenuMain::onOption(engine::Ref*) { openScreen(MenuConfig::create()); }

void MenuMain::onStorage(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasOpenStorage", 1);
    openScreen(MenuStorage::create());
}

void MenuMain::onAchieve(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasGotoAchievement", 1);
    openScreen(MenuAchievement::create());
}

void MenuMain::onAddEng(engine::Ref*) { openScreen(MenuAddEnergy::create()); }

// Creation is split in two here: an uninitialised object first, then its counts, then doinit(). A
// null from either step leaves the home screen as it was, with touches still on, because
// openScreen is not reached.
void MenuMain::onFriends(engine::Ref*) {
    MenuFriendBooster* club = MenuFriendBooster::create_noinit();
    if (club == nullptr) return;
    // The counts are those showFriendBubbles kept from the last user values. They go in before
    // doinit(), so the initialisation can already use them.
    club->setFriendCallHelpCount(state_.shownFriendCallHelp);
    club->setFriendRequestCount(state_.shownFriendRequestCount);
    // A club that failed to initialise is left to the autorelease pool.
    if (club->doinit() == nullptr) return;
    openScreen(club);
}

void MenuMain::onMagicDoor(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasrEnterGachaDoor", 1);
    openScreen(MenuGachaNew::create());
}

void MenuMain::onShop(engine::Ref*) { openScreen(MenuShop::create()); }
void MenuMain::onRank(engine::Ref*) { openScreen(MenuLeaderboard::create()); }
void MenuMain::onQA(engine::Ref*) { openScreen(MenuKnowledgeChallenge::create()); }

// The home screen stays; the overlay and the next login take it from here.
void MenuMain::onLogout(engine::Ref*) { MenuLoginFlow::logout(); }

void MenuMain::on1By1Fight(engine::Ref*) { openScreen(Menu1By1Fight::create()); }
void MenuMain::onNotice(engine::Ref*) { openScreen(MenuNoticeCenter::create()); }
void MenuMain::onGambling(engine::Ref*, unsigned) { openScreen(MenuGambling::create()); }

void MenuMain::onTrainingRoom(engine::Ref*) {
    // The message rises at the room's own node, looked up by name, and not at the sender.
    if (refuseBelow(GlobalData::sharedGlobalData()->getGlobalVals().TrainroomLevelLimit,
                    kTrainingLockedText, getControlByName("nTrainingRoom")))
        return;
    openScreen(MenuTranningRoom::create());
}

void MenuMain::onOnlineReward(engine::Ref*) { openScreen(MenuOnlineRewards::create()); }
void MenuMain::onShowGirlVote(engine::Ref*) { openScreen(MenuShowGirlVote::create()); }
void MenuMain::onChat(engine::Ref*) { openScreen(MenuChat::create()); }
void MenuMain::onDiamond(engine::Ref*, unsigned) { openScreen(MenuShopDiamond::create()); }
void MenuMain::onCoin(engine::Ref*, unsigned) { openScreen(MenuBuyCoin::create()); }

// ---- Buttons that first ask the server -------------------------------------------------

void MenuMain::onContinue(engine::Ref*) {
    // Nothing opens yet: answerFriends stores the friends and then opens the chapter screen.
    tr::getFriends::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetFriends, request);
}

// Starts a chain of three calls, each sent by the reply to the one before: camp infos,
// leaderboard, then the user's own camp. answerUserCamp finally decides what to show. The gate
// shares the PvP level limit but has its own text.
void MenuMain::onCampMatch(engine::Ref* sender) {
    if (refuseBelow(GlobalData::sharedGlobalData()->getGlobalVals().PvpLevelLimit, kCampLockedText,
                    dynamic_cast<engine::Node*>(sender)))
        return;
    tr::getCampInfos::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetCampInfos, request);
}

// Asks for the guild first, because answerGuildDetail must know whether the user has one before
// the guild screen opens.
void MenuMain::onUnion(engine::Ref*) {
    if (refuseBelow(GlobalData::sharedGlobalData()->getGlobalVals().GuildLevelLimit,
                    kGuildLockedText, getControlByName("nguild")))
        return;
    tr::getGuildDetail::Request request;
    fillEnvelope(request);
    // answerGuildDetail stores the guild that comes back as the user's own.
    request.__set_GuildId(-1);
    sendStandardCall(kGetGuildDetail, request);
}

void MenuMain::onTask(engine::Ref*) {
    // answerQuests stores the quests from the reply and opens the task screen, so a failed call
    // opens nothing.
    tr::userQuest::Request request;
    fillEnvelope(request);
    sendStandardCall(kUserQuest, request);
}

// ---- Screens that open by themselves -------------------------------------------------

void MenuMain::showPvPLog() {
    // An empty log opens nothing, and openAutomaticScreens has already cleared its flag by then,
    // so the check is spent either way.
    if (!GlobalData::sharedGlobalData()->getPvPLog().empty()) openScreen(MenuPvPLogs::create());
}

// Opens at most one screen per call, in a fixed order of priority: the PvP log, chapter rewards,
// announcements, then the sign-in gift. A lower one waits for a later call in which nothing above
// it applies.
void MenuMain::openAutomaticScreens() {
    // Stands before the tutorial test, so the log can open even while the tutorial runs. The
    // return applies to an empty log too, which moves the other checks to the next call.
    if (state_.pvpLogCheckPending) {
        state_.pvpLogCheckPending = false;
        showPvPLog();
        return;
    }
    // From here on a running tutorial blocks everything, so no screen opens over its steps.
    if (tutorialRuns()) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // This branch and the next test shared data that is not changed here; the sign-in branch alone
    // keeps a done flag of its own.
    if (data->getUserbase().ChapterReward == 1) {
        openScreen(MenuChapterRewards::create());
    } else if (data->getHasNewAnnouncement()) {
        openScreen(MenuAnnouncements::create());
    } else if (!state_.signInCheckDone && data->getCanRecevieGiftNum() > 0) {
        // Marked done before the gift is looked up, so the lookup happens once even when there is
        // no daily gift. With no gifts to receive the branch is not entered and the flag stays
        // unset.
        state_.signInCheckDone = true;
        if (data->haveDailySignGift()) openScreen(MenuSigninReward::create());
    }
}

}  // namespace ferv

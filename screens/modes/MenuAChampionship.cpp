/*
 * Fills the cup sign-up screen and switches its buttons between signed up and not signed up. The
 * cup data and the sign-up flag live in the base and are reached through getChampionship and
 * getIsSignUp. Button callbacks send calls, and solveFinished hands each reply to its handler by
 * call id. The flag changes only after a reply with Result 0, and setButtons must follow so that
 * the buttons match it. The line-up screen opens at once when the formation is already loaded,
 * otherwise after its reply is stored.
 */
#include "screens/modes/MenuAChampionship.h"

#include <string>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenLayout.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "getChampionTeamFormation_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/util/NodeEffects.h"
#include "screens/modes/MenuChampionshipFlow.h"
#include "screens/squad/MenuFormation.h"
#include "signOutChampion_types.h"
#include "signUpChampion_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kSignUpTitleText = 49;
constexpr int kSeasonKeyText = 50;
constexpr int kSignOutTitleText = 51;

}  // namespace

bool MenuAChampionship::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "cup sign-up")) return false;
    // The layout has to be loaded first, because the steps from here on look up its controls by
    // name.
    setButtons();
    fillControls();
    initTimeInfo();
    return true;
}

void MenuAChampionship::registerCallBackFuncs() {
    MenuChampionshipSignUpBase::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuAChampionship::onBack);
    registerMenuEventHandle("onSignUp", &MenuAChampionship::onSignUp);
    registerMenuEventHandle("onCancelSignUp", &MenuAChampionship::onCancelSignUp);
    registerMenuEventHandle("onLastSeason", &MenuAChampionship::onLastSeason);
    registerMenuEventHandle("onFormation", &MenuAChampionship::onFormation);
}

void MenuAChampionship::fillControls() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Championship cup = getChampionship();
    fillCupCard();
    // The action name is the VIP number itself, so a last champion with VIP 3 plays the action
    // "3". A layout without the control just skips the step.
    if (auto* vip = getControlByName<QuorvelLib::Actor>("vipImage"))
        vip->playActionWithTimes(std::to_string(cup.lastChampionVIP), 1);
    data->setAvatar(checkedPicture(cup.lastChampionProfile).c_str(), this, "avatar");
    if (engine::Node* avatar = getControlByName("avatar:avatar"))
        QuorvelLib::flowNode(avatar, 4.f, 1.f);
}

void MenuAChampionship::setButtons() { showButtonGroup(getIsSignUp()); }

void MenuAChampionship::onSignUp(engine::Ref*) {
    tr::signUpChampion::Request request;
    fillEnvelope(request);
    request.__set_CpInstanceId(getChampionship().Id);
    sendStandardCall(kSignUp, request);
}

void MenuAChampionship::onFormation(engine::Ref*) {
    // A line-up loaded earlier is opened without a call. Otherwise the screen opens from
    // onTeamFormationReply, and both paths must set s_isEnableEditing before opening it.
    if (GlobalData::sharedGlobalData()->getChampionFormation().IsLoaded) {
        MenuFormation::s_isEnableEditing = true;
        openCupFormation();
        return;
    }
    tr::getChampionTeamFormation::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetTeamFormation, request);
}

void MenuAChampionship::gotoNextChampionshipStep(int state, int startTime, int endTime,
                                                 int serverTime) {
    // The new screen is created without its init so that the sign-up flag can be set on it before
    // handOverTo takes over. A failed creation skips the flag, and handOverTo still gets the null
    // pointer.
    MenuChampionshipFlow* flow = MenuChampionshipFlow::create_noinit();
    if (flow != nullptr) flow->setIsSignUp(getIsSignUp());
    handOverTo(flow, state, startTime, endTime, serverTime);
}

// ---- Replies -----------------------------------------------------------------------------------

void MenuAChampionship::onSignUpReply(HttpResponce* record) {
    tr::signUpChampion::Response reply;
    if (!readReply(record, reply)) return;
    // The server's message is shown for an accepted and a refused sign-up alike. The test after it
    // lets only Result 0 change the flag, the buttons and the statistics.
    ConfirmDialog::confirm(cupText(kSignUpTitleText).c_str(), reply.Message.c_str(),
                           ConfirmDialog::kOk, this, 0, 0);
    if (reply.Result != 0) return;
    setIsSignUp(true);
    setButtons();
    AnalyticsManager::sharedAnalyticsManager()->onEvent(
        "SIGN_UP_CUP", {cupText(kSeasonKeyText).c_str(), getChampionship().Name.c_str()});
}

void MenuAChampionship::onSignOutReply(HttpResponce* record) {
    tr::signOutChampion::Response reply;
    if (!readReply(record, reply)) return;
    ConfirmDialog::confirm(cupText(kSignOutTitleText).c_str(), reply.Message.c_str(),
                           ConfirmDialog::kOk, this, 0, 0);
    // A refused sign-out leaves the flag set, so the signed-up buttons stay.
    if (reply.Result != 0) return;
    setIsSignUp(false);
    setButtons();
}

void MenuAChampionship::onTeamFormationReply(HttpResponce* record) {
    tr::getChampionTeamFormation::Response reply;
    // The order matters: the result is judged only once readReply has accepted the reply, and a
    // reply failing either test stores nothing and opens nothing.
    if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
    storeCupFormation(reply.FormationList, reply.currentFormationId);
    MenuFormation::s_isEnableEditing = true;
    openCupFormation();
}

void MenuAChampionship::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kSignUp)) {
        onSignUpReply(record);
    } else if (isReplyOf(record, kSignOut)) {
        onSignOutReply(record);
    } else if (isReplyOf(record, kGetVsMap)) {
        // The event counts brackets that were really opened, so a reply that openLastSeason turns
        // down is not counted.
        if (openLastSeason(record))
            AnalyticsManager::sharedAnalyticsManager()->onEvent(
                "CHECK_LAST_SEASON_COUNT",
                {cupText(kSeasonKeyText).c_str(), getChampionship().Name.c_str()});
    } else if (isReplyOf(record, kGetTeamFormation)) {
        onTeamFormationReply(record);
    } else {
        MenuChampionshipSignUpBase::solveFinished(record);
    }
}

}  // namespace ferv

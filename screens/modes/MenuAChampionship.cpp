#include "screens/modes/MenuAChampionship.h"

#include <string>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenLayout.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "getChampionTeamFormation_types.h"
#include "getChampionshipVsMap_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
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
constexpr float kButtonsSeconds = 0.4f;

}  // namespace

bool MenuAChampionship::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "cup sign-up")) return false;
    setButtons();
    fillControls();
    initTimeInfo();
    return true;
}

void MenuAChampionship::registerCallBackFuncs() {
    MenuChampionshipBase::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuAChampionship::onBack);
    registerMenuEventHandle("onSignUp", &MenuAChampionship::onSignUp);
    registerMenuEventHandle("onCancelSignUp", &MenuAChampionship::onCancelSignUp);
    registerMenuEventHandle("onLastSeason", &MenuAChampionship::onLastSeason);
    registerMenuEventHandle("onFormation", &MenuAChampionship::onFormation);
}

void MenuAChampionship::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuAChampionship::fillControls() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Championship cup = getChampionship();
    setLabelText(getControlByName("cupName"), cupTitleOf(cup));
    setLabelText(getControlByName("mmRule"), cup.RuleBrief);
    setLabelText(getControlByName("r0"), std::to_string(cup.Reward1));
    setLabelText(getControlByName("r1"), std::to_string(cup.Reward2));
    setLabelText(getControlByName("r2"), std::to_string(cup.Reward3));
    setLabelText(getControlByName("championName"), cup.lastChampionName);
    if (auto* vip = getControlByName<QuorvelLib::Actor>("vipImage"))
        vip->playActionWithTimes(std::to_string(cup.lastChampionVIP), 1);
    data->setAvatar(checkedPicture(cup.lastChampionProfile).c_str(), this, "avatar");
    if (engine::Node* avatar = getControlByName("avatar:avatar"))
        QuorvelLib::flowNode(avatar, 4.f, 1.f);
}

void MenuAChampionship::setButtons() {
    engine::Node* out = getControlByName("n0");
    engine::Node* in = getControlByName("n1");
    if (out != nullptr) out->setVisible(false);
    if (in != nullptr) in->setVisible(false);
    engine::Node* shown = getIsSignUp() ? in : out;
    engine::Node* other = getIsSignUp() ? out : in;
    if (other != nullptr) other->setScale(0.f);
    if (shown == nullptr) return;
    shown->setVisible(true);
    shown->setScale(0.f);
    shown->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kButtonsSeconds, 1.f)));
}

void MenuAChampionship::onSignUp(engine::Ref*) {
    tr::signUpChampion::Request request;
    fillEnvelope(request);
    request.__set_CpInstanceId(getChampionship().Id);
    sendStandardCall(kSignUp, request);
}

void MenuAChampionship::onCancelSignUp(engine::Ref*) {
    tr::signOutChampion::Request request;
    fillEnvelope(request);
    request.__set_CpInstanceId(getChampionship().Id);
    sendStandardCall(kSignOut, request);
}

void MenuAChampionship::onLastSeason(engine::Ref*) {
    const ks::Championship cup = getChampionship();
    tr::getChampionshipVsMap::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipId(cup.ChampionshipId);
    // The first season asks for season -1; the server answers for it.
    request.__set_Season(static_cast<int16_t>(cup.Season - 1));
    request.__set_Type(ks::Chshp_Type::CHSHPTYPE_NORMAL);
    request.__set_GuildId(-1);
    sendStandardCall(kGetVsMap, request);
}

void MenuAChampionship::onFormation(engine::Ref*) {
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
    MenuChampionshipFlow* flow = MenuChampionshipFlow::create_noinit();
    if (flow == nullptr) return;
    flow->setChampionship(getChampionship());
    flow->setChampionshipState(static_cast<State>(state));
    flow->setStartTime(startTime);
    flow->setEndTime(endTime);
    flow->setServerTime(serverTime);
    flow->setIsSignUp(getIsSignUp());
    if (flow->doinit() == nullptr) return;
    QuorvelLib::Director::replaceScene(flow);
}

// ---- Replies -----------------------------------------------------------------------------------

void MenuAChampionship::onSignUpReply(HttpResponce* record) {
    tr::signUpChampion::Response reply;
    if (!readReply(record, reply)) return;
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
    if (reply.Result != 0) return;
    setIsSignUp(false);
    setButtons();
}

void MenuAChampionship::onVsMapReply(HttpResponce* record) {
    tr::getChampionshipVsMap::Response reply;
    if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
    const ks::Championship cup = getChampionship();
    openBracket(getIsGuild(), reply, cup, cup.Season - 1);
    AnalyticsManager::sharedAnalyticsManager()->onEvent(
        "CHECK_LAST_SEASON_COUNT", {cupText(kSeasonKeyText).c_str(), cup.Name.c_str()});
}

void MenuAChampionship::onTeamFormationReply(HttpResponce* record) {
    tr::getChampionTeamFormation::Response reply;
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
        onVsMapReply(record);
    } else if (isReplyOf(record, kGetTeamFormation)) {
        onTeamFormationReply(record);
    } else {
        MenuChampionshipBase::solveFinished(record);
    }
}

}  // namespace ferv

#include "screens/modes/MenuChampionshipFlow.h"

#include "core/base/ScreenLayout.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "getChampionTeamFormation_types.h"
#include "getChampionshipResults_types.h"
#include "getChampionshipSchedule_types.h"
#include "getChampionshipVsMap_types.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/MenuSchedule.h"
#include "screens/squad/MenuFormation.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr float kButtonsSeconds = 0.4f;

void setShown(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

}  // namespace

bool MenuChampionshipFlow::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "cup progress")) return false;
    getChampionshipResults(false, false);
    setStepTitle();
    setButtons();
    setIsGuild(false);
    setLabelText(getControlByName("cupName"), cupTitleOf(getChampionship()));
    return true;
}

void MenuChampionshipFlow::registerCallBackFuncs() {
    MenuChampionshipBase::registerCallBackFuncs();
    registerMenuEventHandle("onChart16", &MenuChampionshipFlow::onChart16);
    registerMenuEventHandle("onBack", &MenuChampionshipFlow::onBack);
    registerMenuEventHandle("onSchedule", &MenuChampionshipFlow::onSchedule);
    registerMenuEventHandle("onReplay", &MenuChampionshipFlow::onReplay);
    registerMenuEventHandle("onFormation", &MenuChampionshipFlow::onFormation);
    registerMenuEventHandle("onCheckTeam", &MenuChampionshipFlow::onCheckTeam);
}

void MenuChampionshipFlow::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuChampionshipFlow::onUpdate(float dt) {
    updateTimeInfo(dt);
    const bool odd = getChampionshipState() % 2 != 0;
    setShown(getControlByName("s0"), !odd);
    setShown(getControlByName("s1"), odd);
    // Counted from the last request of the timer, not from its reply.
    resultsTimer_ += dt;
    if (resultsTimer_ > kResultsSeconds &&
        getChampionshipState() < ks::Chshp_State::CHSHPS_CLOSED) {
        getChampionshipResults(false, false);
        resultsTimer_ = 0.f;
    }
}

void MenuChampionshipFlow::setButtons() {
    engine::Node* formation = getControlByName("btnFormation");
    engine::Node* checkTeam = getControlByName("btnCheckTeam");
    engine::Node* group = getControlByName("nodeCB");
    setShown(formation, false);
    setShown(checkTeam, false);
    setShown(getControlByName("notJoin"), !getIsSignUp());
    const int state = getChampionshipState();
    if (state == ks::Chshp_State::CHSHPS_CLOSED) {
        setShown(group, false);
        engine::Node* schedule = getControlByName("btnSchedule");
        engine::Node* chart = getControlByName("btnChart16");
        if (group == nullptr || schedule == nullptr) return;
        // The two remaining buttons close up on the place of the hidden group.
        const float x = (group->getPositionX() - schedule->getPositionX()) / 2.f;
        schedule->runAction(engine::EaseBackOut::create(
            engine::MoveBy::create(kButtonsSeconds, engine::Vec2(x, 0.f))));
        if (chart != nullptr)
            chart->runAction(engine::EaseBackOut::create(
                engine::MoveBy::create(kButtonsSeconds, engine::Vec2(-x, 0.f))));
        return;
    }
    if (getIsSignUp()) setShown(state % 2 != 0 ? checkTeam : formation, true);
    if (group == nullptr) return;
    group->setScale(0.f);
    group->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kButtonsSeconds, 1.f)));
}

void MenuChampionshipFlow::gotoNextChampionshipStep(int state, int startTime, int endTime,
                                                    int serverTime) {
    setChampionshipState(static_cast<State>(state));
    setStartTime(startTime);
    setEndTime(endTime);
    setServerTime(serverTime);
    setStepTitle();
    setButtons();
    setElapsedTime(0.f);
}

// ---- Buttons -----------------------------------------------------------------------------------

void MenuChampionshipFlow::onChart16(engine::Ref*) {
    const ks::Championship cup = getChampionship();
    tr::getChampionshipVsMap::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipId(cup.ChampionshipId);
    request.__set_Season(cup.Season);
    request.__set_Type(ks::Chshp_Type::CHSHPTYPE_NORMAL);
    request.__set_GuildId(-1);
    sendStandardCall(kGetVsMap, request);
}

void MenuChampionshipFlow::onSchedule(engine::Ref*) {
    tr::getChampionshipSchedule::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipId(getChampionship().ChampionshipId);
    request.__set_GuildId(-1);
    sendStandardCall(kGetSchedule, request);
}

std::string MenuChampionshipFlow::lineUpEventName(int championshipId, int state) {
    // Integer division truncates toward zero, as the event names expect.
    std::string name = "CUP_MANAGEMENT_COUNT_0" + std::to_string((championshipId - 4) / 2);
    switch (state) {
        case ks::Chshp_State::CHSHPS_AD_16TO8:
        case ks::Chshp_State::CHSHPS_16TO8:
            return name + "_16";
        case ks::Chshp_State::CHSHPS_AD_8TO4:
        case ks::Chshp_State::CHSHPS_8TO4:
            return name + "_8";
        case ks::Chshp_State::CHSHPS_AD_SEMI:
        case ks::Chshp_State::CHSHPS_SEMI:
            return name + "_4";
        case ks::Chshp_State::CHSHPS_AD_FINAL:
        case ks::Chshp_State::CHSHPS_FINAL:
            return name + "_2";
        default:
            return name;
    }
}

void MenuChampionshipFlow::openLineUp() {
    openCupFormation();
    AnalyticsManager::sharedAnalyticsManager()->onEventNP(
        lineUpEventName(getChampionship().ChampionshipId, getChampionshipState()).c_str());
}

void MenuChampionshipFlow::onFormation(engine::Ref*) {
    MenuFormation::s_isEnableEditing = true;
    showLineUp();
}

void MenuChampionshipFlow::onCheckTeam(engine::Ref*) {
    MenuFormation::s_isEnableEditing = false;
    showLineUp();
}

void MenuChampionshipFlow::showLineUp() {
    if (GlobalData::sharedGlobalData()->getChampionFormation().IsLoaded) {
        openLineUp();
        return;
    }
    tr::getChampionTeamFormation::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetTeamFormation, request);
}

// ---- Replies -----------------------------------------------------------------------------------

void MenuChampionshipFlow::onResultsReply(HttpResponce* record) {
    tr::getChampionshipResults::Response reply;
    if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
    refreshResults(reply.ChampionshipMatchResults);
    if (!reply.WashedOut) return;
    if (engine::Node* group = getControlByName("nodeCB")) group->setPositionY(kWashedOutY);
    setShown(getControlByName("washout"), false);
}

void MenuChampionshipFlow::onVsMapReply(HttpResponce* record) {
    tr::getChampionshipVsMap::Response reply;
    if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
    const ks::Championship cup = getChampionship();
    openBracket(getIsGuild(), reply, cup, cup.Season);
}

void MenuChampionshipFlow::onScheduleReply(HttpResponce* record) {
    tr::getChampionshipSchedule::Response reply;
    if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
    MenuSchedule* schedule = MenuSchedule::create_noinit();
    if (schedule == nullptr) return;
    schedule->setScheduleText(reply.Schedule);
    if (schedule->doinit() == nullptr) return;
    QuorvelLib::Director::pushScene(schedule);
}

void MenuChampionshipFlow::onTeamFormationReply(HttpResponce* record) {
    tr::getChampionTeamFormation::Response reply;
    if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
    storeCupFormation(reply.FormationList, reply.currentFormationId);
    // The editing flag was set by the button before the request.
    openLineUp();
}

void MenuChampionshipFlow::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetResults)) {
        onResultsReply(record);
    } else if (isReplyOf(record, kGetVsMap)) {
        onVsMapReply(record);
    } else if (isReplyOf(record, kGetSchedule)) {
        onScheduleReply(record);
    } else if (isReplyOf(record, kGetTeamFormation)) {
        onTeamFormationReply(record);
    } else {
        MenuChampionshipBase::solveFinished(record);
    }
}

}  // namespace ferv

/*
 * Runs a cup that is under way by its state number: the parity of the state picks the phase marker
 * and the line-up button, and the closed state ends the polling and rearranges the buttons. Frame
 * updates poll the results, button presses ask for the bracket and the schedule, and solveFinished
 * turns the replies into a refreshed list or a pushed screen. When a new phase arrives, its values
 * are stored first and the title and buttons are then redrawn from them.
 */
#include "screens/modes/MenuChampionshipFlowBase.h"

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "getChampionshipSchedule_types.h"
#include "getChampionshipVsMap_types.h"
#include "quorvel/scene/Director.h"
#include "screens/modes/MenuSchedule.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Shared by the closing slide and the growing-in of the button group, so both take the same time.
constexpr float kButtonsSeconds = 0.4f;

// Lets callers pass a control lookup straight in: one that came back null is skipped.
void setShown(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

}  // namespace

int32_t MenuChampionshipFlowBase::cupGuildId() const {
    return guildCup_ ? GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id : -1;
}

void MenuChampionshipFlowBase::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuChampionshipFlowBase::onUpdate(float dt) {
    updateTimeInfo(dt);
    // Even states show "s0", odd ones "s1"; setButtons uses the same parity for the line-up
    // button. State 4 gives "s0" and the formation button, state 5 "s1" and the team check.
    const bool odd = getChampionshipState() % 2 != 0;
    ui::showControl(this, "s0", !odd);
    ui::showControl(this, "s1", odd);
    // Counted from the last request of the timer, not from its reply.
    resultsTimer_ += dt;
    // Polling stops at the closed state. The timer keeps growing there but no longer triggers a
    // request.
    if (resultsTimer_ > kResultsSeconds &&
        getChampionshipState() < ks::Chshp_State::CHSHPS_CLOSED) {
        getChampionshipResults(false, guildCup_);
        resultsTimer_ = 0.f;
    }
}

// Both line-up buttons are hidden first, so at most one comes back and none is left over from the
// previous phase. The state must be set before this is called.
void MenuChampionshipFlowBase::setButtons() {
    engine::Node* formation = getControlByName("btnFormation");
    engine::Node* checkTeam = getControlByName("btnCheckTeam");
    engine::Node* group = getControlByName("nodeCB");
    setShown(formation, false);
    setShown(checkTeam, false);
    // A guild cup's participation comes with the guild record, not from here.
    if (!guildCup_) ui::showControl(this, "notJoin", !getIsSignUp());
    const int state = getChampionshipState();
    if (state == ks::Chshp_State::CHSHPS_CLOSED) {
        setShown(group, false);
        engine::Node* schedule = getControlByName("btnSchedule");
        engine::Node* chart = getControlByName("btnChart16");
        if (group == nullptr || schedule == nullptr) return;
        // The two remaining buttons close up on the place of the hidden group.
        const float x = (group->getPositionX() - schedule->getPositionX()) / 2.f;
        // With the group at x 300 and the schedule button at 100, x is 100: the schedule button
        // moves right to 200 and the chart button left by the same 100. The moves are relative, so
        // a further call in the closed state would shift them again.
        schedule->runAction(engine::EaseBackOut::create(
            engine::MoveBy::create(kButtonsSeconds, engine::Vec2(x, 0.f))));
        if (chart != nullptr)
            chart->runAction(engine::EaseBackOut::create(
                engine::MoveBy::create(kButtonsSeconds, engine::Vec2(-x, 0.f))));
        return;
    }
    // A guild cup shows its button whatever the sign-up flag says; a personal cup needs the user
    // to be signed up.
    if (guildCup_ || getIsSignUp()) setShown(state % 2 != 0 ? checkTeam : formation, true);
    if (group == nullptr) return;
    group->setScale(0.f);
    group->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kButtonsSeconds, 1.f)));
}

void MenuChampionshipFlowBase::gotoNextChampionshipStep(int state, int startTime, int endTime,
                                                        int serverTime) {
    setChampionshipState(static_cast<State>(state));
    setStartTime(startTime);
    setEndTime(endTime);
    setServerTime(serverTime);
    // The title and the buttons are redrawn after the setters because setButtons reads the stored
    // state; called earlier, it would draw the previous phase.
    setStepTitle();
    setButtons();
    setElapsedTime(0.f);
}

void MenuChampionshipFlowBase::onChart16(engine::Ref*) {
    const ks::Championship cup = getChampionship();
    tr::getChampionshipVsMap::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipId(cup.ChampionshipId);
    request.__set_Season(cup.Season);
    request.__set_Type(guildCup_ ? ks::Chshp_Type::CHSHPTYPE_GUILD
                                 : ks::Chshp_Type::CHSHPTYPE_NORMAL);
    request.__set_GuildId(cupGuildId());
    sendStandardCall(kGetVsMap, request);
}

void MenuChampionshipFlowBase::onSchedule(engine::Ref*) {
    tr::getChampionshipSchedule::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipId(getChampionship().ChampionshipId);
    request.__set_GuildId(cupGuildId());
    sendStandardCall(kGetSchedule, request);
}

void MenuChampionshipFlowBase::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetResults)) {
        tr::getChampionshipResults::Response reply;
        if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
        // The list is refreshed before the hook runs, so a subclass's onResultsShown can change
        // what the refresh has just drawn.
        refreshResults(reply.ChampionshipMatchResults);
        onResultsShown(reply);
    } else if (isReplyOf(record, kGetVsMap)) {
        tr::getChampionshipVsMap::Response reply;
        if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
        const ks::Championship cup = getChampionship();
        // A guild cup's bracket shows emblems even before the flag is set.
        openBracket(guildCup_ || getIsGuild(), reply, cup, cup.Season);
    } else if (isReplyOf(record, kGetSchedule)) {
        tr::getChampionshipSchedule::Response reply;
        if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
        MenuSchedule* schedule = MenuSchedule::create_noinit();
        if (schedule == nullptr) return;
        // The text goes in between create_noinit and doinit, so the screen already holds it when
        // it builds itself. A failed doinit pushes nothing.
        schedule->setScheduleText(reply.Schedule);
        if (schedule->doinit() == nullptr) return;
        QuorvelLib::Director::pushScene(schedule);
    } else {
        MenuChampionshipBase::solveFinished(record);
    }
}

}  // namespace ferv

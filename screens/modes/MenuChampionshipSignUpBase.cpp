/*
 * Supplies the sign-up side of a cup: it fills the cup's card, switches between the two button
 * groups, sends the sign-out and last season's bracket request, and passes the cup on to a
 * progress screen. Requests go out from the button handlers, while openLastSeason and handOverTo
 * are there for subclasses to call when a reply or a new phase arrives. All of them work on the
 * one cup held by the screen base.
 */
#include "screens/modes/MenuChampionshipSignUpBase.h"

#include <string>

#include "core/base/ScreenHelpers.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "getChampionshipVsMap_types.h"
#include "quorvel/scene/Director.h"
#include "signOutChampion_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr float kButtonsSeconds = 0.4f;

}  // namespace

void MenuChampionshipSignUpBase::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuChampionshipSignUpBase::fillCupCard() {
    const ks::Championship cup = getChampionship();
    setLabelText(getControlByName("cupName"), cupTitleOf(cup));
    setLabelText(getControlByName("mmRule"), cup.RuleBrief);
    // The labels count from 0 and the rewards from 1, so "r0" shows Reward1 and "r2" shows
    // Reward3.
    setLabelText(getControlByName("r0"), std::to_string(cup.Reward1));
    setLabelText(getControlByName("r1"), std::to_string(cup.Reward2));
    setLabelText(getControlByName("r2"), std::to_string(cup.Reward3));
    setLabelText(getControlByName("championName"), cup.lastChampionName);
}

void MenuChampionshipSignUpBase::showButtonGroup(bool signedUp) {
    engine::Node* out = getControlByName("n0");
    engine::Node* in = getControlByName("n1");
    // Both groups are hidden before one is picked, so the result does not depend on which was
    // showing. Either may be missing from the layout; the other is still handled.
    if (out != nullptr) out->setVisible(false);
    if (in != nullptr) in->setVisible(false);
    engine::Node* shown = signedUp ? in : out;
    engine::Node* other = signedUp ? out : in;
    if (other != nullptr) other->setScale(0.f);
    if (shown == nullptr) return;
    shown->setVisible(true);
    // Growth starts from zero on each call, even when the same group was already showing at full
    // size.
    shown->setScale(0.f);
    shown->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kButtonsSeconds, 1.f)));
}

void MenuChampionshipSignUpBase::onCancelSignUp(engine::Ref*) {
    tr::signOutChampion::Request request;
    fillEnvelope(request);
    // The sign-out names the cup by its Id, whereas the bracket request below uses ChampionshipId
    // together with a season.
    request.__set_CpInstanceId(getChampionship().Id);
    sendStandardCall(kSignOut, request);
}

void MenuChampionshipSignUpBase::onLastSeason(engine::Ref*) {
    const ks::Championship cup = getChampionship();
    tr::getChampionshipVsMap::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipId(cup.ChampionshipId);
    // The first season asks for season -1; the server answers for it.
    request.__set_Season(static_cast<int16_t>(cup.Season - 1));
    request.__set_Type(guildCup_ ? ks::Chshp_Type::CHSHPTYPE_GUILD
                                 : ks::Chshp_Type::CHSHPTYPE_NORMAL);
    request.__set_GuildId(-1);
    sendStandardCall(kGetVsMap, request);
}

bool MenuChampionshipSignUpBase::openLastSeason(HttpResponce* record) {
    tr::getChampionshipVsMap::Response reply;
    if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return false;
    const ks::Championship cup = getChampionship();
    // The season passed here must match the one onLastSeason asked for, which is also one below
    // the cup's current season.
    openBracket(guildCup_ || getIsGuild(), reply, cup, cup.Season - 1);
    return true;
}

void MenuChampionshipSignUpBase::handOverTo(MenuChampionshipBase* flow, int state, int startTime,
                                            int endTime, int serverTime) {
    if (flow == nullptr) return;
    // The flow screen comes in uninitialised. Cup, state and times are set before doinit so that
    // its setup can read them, and a failed doinit leaves the present screen in place.
    flow->setChampionship(getChampionship());
    flow->setChampionshipState(static_cast<State>(state));
    flow->setStartTime(startTime);
    flow->setEndTime(endTime);
    flow->setServerTime(serverTime);
    if (flow->doinit() == nullptr) return;
    QuorvelLib::Director::replaceScene(flow);
}

}  // namespace ferv

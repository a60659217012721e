#include "screens/modes/MenuGuildChampionship.h"

#include <string>

#include "core/base/MessageBox.h"
#include "core/base/ScreenLayout.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "getChampionshipVsMap_types.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SafeFormat.h"
#include "screens/modes/MenuGuildChampionshipFlow.h"
#include "signOutChampion_types.h"
#include "voteGuildLeague_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr float kButtonsSeconds = 0.4f;

// The own member entry's vote; no entry has not voted.
bool ownVote() {
    ks::structGuildMember* self = GlobalData::sharedGlobalData()->getGuildMemberSelf();
    return self != nullptr && self->VoteLeague == 1;
}

// The picture name of the guild's symbol in the catalogue, or "".
std::string guildSymbolPicture() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& symbols = data->getSymbolSystem().Symbols;
    auto it = symbols.find(data->getMyGuild().GuildBase.Symbol);
    return it != symbols.end() ? MenuChampionshipBase::checkedPicture(it->second.Name) : "";
}

}  // namespace

bool MenuGuildChampionship::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "guild cup sign-up")) return false;
    setButtons();
    fillControls();
    initTimeInfo();
    setIsGuild(true);
    return true;
}

void MenuGuildChampionship::registerCallBackFuncs() {
    MenuChampionshipBase::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuGuildChampionship::onBack);
    registerMenuEventHandle("onSignUp", &MenuGuildChampionship::onSignUp);
    registerMenuEventHandle("onCancelSignUp", &MenuGuildChampionship::onCancelSignUp);
    registerMenuEventHandle("onLastSeason", &MenuGuildChampionship::onLastSeason);
}

void MenuGuildChampionship::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

void MenuGuildChampionship::fillControls() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Championship cup = getChampionship();
    setLabelText(getControlByName("cupName"), cupTitleOf(cup));
    setLabelText(getControlByName("mmRule"), cup.RuleBrief);
    setLabelText(getControlByName("r0"), std::to_string(cup.Reward1));
    setLabelText(getControlByName("r1"), std::to_string(cup.Reward2));
    setLabelText(getControlByName("r2"), std::to_string(cup.Reward3));
    setLabelText(getControlByName("championName"), cup.lastChampionName);
    data->setEmblem(checkedPicture(cup.lastChampionProfile).c_str(), this, "championEmblem");
    if (engine::Node* emblem = getControlByName("championEmblem:emblem"))
        QuorvelLib::flowNode(emblem, 4.f, 1.f);
    data->setEmblem(guildSymbolPicture().c_str(), this, "myemblem");
    setLabelText(getControlByName("unionName"), data->getMyGuild().GuildBase.Name);
    showVotes();
    if (engine::Node* signedUp = getControlByName("signuped")) signedUp->setVisible(ownVote());
}

void MenuGuildChampionship::showVotes() {
    const ks::structGuildBase& guild = GlobalData::sharedGlobalData()->getMyGuild().GuildBase;
    setLabelText(getControlByName("voted"),
                 QuorvelLib::safe_format("%d/%d", {int(guild.VoteLeague), int(guild.CurMembers)}));
}

void MenuGuildChampionship::setButtons() {
    engine::Node* out = getControlByName("n0");
    engine::Node* in = getControlByName("n1");
    if (out != nullptr) out->setVisible(false);
    if (in != nullptr) in->setVisible(false);
    voted_ = ownVote();
    engine::Node* shown = voted_ ? in : out;
    engine::Node* other = voted_ ? out : in;
    if (other != nullptr) other->setScale(0.f);
    if (shown == nullptr) return;
    shown->setVisible(true);
    shown->setScale(0.f);
    shown->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kButtonsSeconds, 1.f)));
}

void MenuGuildChampionship::onSignUp(engine::Ref*) {
    tr::voteGuildLeague::Request request;
    fillEnvelope(request);
    // Without a guild the held id (the record's default) is sent; the server decides.
    request.__set_GuildId(GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id);
    sendStandardCall(kVoteGuildLeague, request);
}

void MenuGuildChampionship::onCancelSignUp(engine::Ref*) {
    tr::signOutChampion::Request request;
    fillEnvelope(request);
    request.__set_CpInstanceId(getChampionship().Id);
    sendStandardCall(kSignOut, request);
}

void MenuGuildChampionship::onLastSeason(engine::Ref*) {
    const ks::Championship cup = getChampionship();
    tr::getChampionshipVsMap::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipId(cup.ChampionshipId);
    request.__set_Season(static_cast<int16_t>(cup.Season - 1));
    request.__set_Type(ks::Chshp_Type::CHSHPTYPE_GUILD);
    request.__set_GuildId(-1);
    sendStandardCall(kGetVsMap, request);
}

void MenuGuildChampionship::gotoNextChampionshipStep(int state, int startTime, int endTime,
                                                     int serverTime) {
    MenuGuildChampionshipFlow* flow = MenuGuildChampionshipFlow::create_noinit();
    if (flow == nullptr) return;
    flow->setChampionship(getChampionship());
    flow->setChampionshipState(static_cast<State>(state));
    flow->setStartTime(startTime);
    flow->setEndTime(endTime);
    flow->setServerTime(serverTime);
    if (flow->doinit() == nullptr) return;
    QuorvelLib::Director::replaceScene(flow);
}

void MenuGuildChampionship::onVoteReply(HttpResponce* record) {
    tr::voteGuildLeague::Response reply;
    if (!readReply(record, reply)) return;
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("GUILD_VOTE_COUNT");
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::structGuildBase& guild = data->getMyGuild().GuildBase;
    guild.__set_VoteLeague(static_cast<int8_t>(guild.VoteLeague + 1));
    if (ks::structGuildMember* self = data->getGuildMemberSelf()) self->__set_VoteLeague(1);
    showVotes();
    setButtons();
    if (engine::Node* signedUp = getControlByName("signuped")) signedUp->setVisible(true);
}

void MenuGuildChampionship::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kVoteGuildLeague)) {
        onVoteReply(record);
    } else if (isReplyOf(record, kSignOut)) {
        tr::signOutChampion::Response reply;
        if (readReply(record, reply)) resultApplies(reply.Result, reply.Message);
    } else if (isReplyOf(record, kGetVsMap)) {
        tr::getChampionshipVsMap::Response reply;
        if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
        const ks::Championship cup = getChampionship();
        openBracket(true, reply, cup, cup.Season - 1);
    } else {
        MenuChampionshipBase::solveFinished(record);
    }
}

}  // namespace ferv

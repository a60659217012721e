/*
 * Runs the sign-up screen of the guild cup, where signing up means sending the user's own vote to
 * the server. Opening it loads the layout, picks the button group from the vote already held and
 * fills the cup card, emblems and vote count from GlobalData. An accepted vote is first written
 * into those shared records, and the count and buttons are then redrawn from them, so the order of
 * the two steps matters. Replies come back through solveFinished, which sorts them by request id
 * and leaves unknown ones to the base class.
 */
#include "screens/modes/MenuGuildChampionship.h"

#include <string>

#include "core/base/MessageBox.h"
#include "core/base/ScreenLayout.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SafeFormat.h"
#include "screens/modes/MenuGuildChampionshipFlow.h"
#include "signOutChampion_types.h"
#include "voteGuildLeague_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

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
    // Sets voted_ before the controls are filled, so getIsSignUp() already gives the right answer
    // from here on.
    setButtons();
    fillControls();
    initTimeInfo();
    setIsGuild(true);
    return true;
}

void MenuGuildChampionship::registerCallBackFuncs() {
    MenuChampionshipSignUpBase::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuGuildChampionship::onBack);
    registerMenuEventHandle("onSignUp", &MenuGuildChampionship::onSignUp);
    registerMenuEventHandle("onCancelSignUp", &MenuGuildChampionship::onCancelSignUp);
    registerMenuEventHandle("onLastSeason", &MenuGuildChampionship::onLastSeason);
}

void MenuGuildChampionship::fillControls() {
    GlobalData* data = GlobalData::sharedGlobalData();
    fillCupCard();
    data->setEmblem(checkedPicture(getChampionship().lastChampionProfile).c_str(), this,
                    "championEmblem");
    if (engine::Node* emblem = getControlByName("championEmblem:emblem"))
        QuorvelLib::flowNode(emblem, 4.f, 1.f);
    data->setEmblem(guildSymbolPicture().c_str(), this, "myemblem");
    setLabelText(getControlByName("unionName"), data->getMyGuild().GuildBase.Name);
    showVotes();
    if (engine::Node* signedUp = getControlByName("signuped")) signedUp->setVisible(ownVote());
}

void MenuGuildChampionship::showVotes() {
    const ks::structGuildBase& guild = GlobalData::sharedGlobalData()->getMyGuild().GuildBase;
    // The counts are widened to int to match %d; 7 votes among 20 members read "7/20".
    setLabelText(getControlByName("voted"),
                 QuorvelLib::safe_format("%d/%d", {int(guild.VoteLeague), int(guild.CurMembers)}));
}

void MenuGuildChampionship::setButtons() {
    // The flag is copied from the member record, not worked out here, so call this again whenever
    // that record changes.
    voted_ = ownVote();
    showButtonGroup(voted_);
}

void MenuGuildChampionship::onSignUp(engine::Ref*) {
    tr::voteGuildLeague::Request request;
    fillEnvelope(request);
    // Without a guild the held id (the record's default) is sent; the server decides.
    request.__set_GuildId(GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id);
    sendStandardCall(kVoteGuildLeague, request);
}

void MenuGuildChampionship::gotoNextChampionshipStep(int state, int startTime, int endTime,
                                                     int serverTime) {
    handOverTo(MenuGuildChampionshipFlow::create_noinit(), state, startTime, endTime, serverTime);
}

void MenuGuildChampionship::onVoteReply(HttpResponce* record) {
    tr::voteGuildLeague::Response reply;
    if (!readReply(record, reply)) return;
    // Logged before Result is looked at, so a refused vote is counted as well.
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("GUILD_VOTE_COUNT");
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::structGuildBase& guild = data->getMyGuild().GuildBase;
    // The new total is not taken from the reply: the held count goes up by one, from 7 to 8 for
    // example. The sum is an int and is narrowed back to the field's type.
    guild.__set_VoteLeague(static_cast<int8_t>(guild.VoteLeague + 1));
    // Must come before setButtons(), which reads this entry through ownVote(); otherwise the
    // buttons would still offer the vote.
    if (ks::structGuildMember* self = data->getGuildMemberSelf()) self->__set_VoteLeague(1);
    showVotes();
    setButtons();
    // Set directly instead of through ownVote(), so the mark appears even when GlobalData holds no
    // member entry for the user.
    if (engine::Node* signedUp = getControlByName("signuped")) signedUp->setVisible(true);
}

void MenuGuildChampionship::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kVoteGuildLeague)) {
        onVoteReply(record);
    } else if (isReplyOf(record, kSignOut)) {
        tr::signOutChampion::Response reply;
        // An unreadable reply changes nothing; a readable one passes both its result and its
        // message on.
        if (readReply(record, reply)) resultApplies(reply.Result, reply.Message);
    } else if (isReplyOf(record, kGetVsMap)) {
        openLastSeason(record);
    } else {
        MenuChampionshipSignUpBase::solveFinished(record);
    }
}

}  // namespace ferv

/*
 * Holds what the cup screens share: it counts down to the end of the current phase, asks the
 * server for the phase, lists match results and opens replays. updateTimeInfo adds frame time to
 * the last server time, and when the end is reached it sends one poll. solveFinished routes that
 * answer to onStateTime, which stores the new times and then waits, repeats the poll or hands a
 * later phase to gotoNextChampionshipStep. A result row carries its match id, which onReplay
 * sends; onMatchLog passes the reply to playReplay. The times and the phase must be set before
 * initTimeInfo, because it picks the visible countdown from them.
 */
#include "screens/modes/MenuChampionshipBase.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "GameResult_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Saturate.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "getChampionshipMatchLog_types.h"
#include "getChampionshipStateTime_types.h"
#include "idl/records/Thriftserialize.h"
#include "match/AClub.h"
#include "match/MenuLoadingIngame.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuChart16.h"
#include "screens/squad/MenuFormation.h"
#include "userteam_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kCupTitleText = 48;
constexpr int kSignUpLostTitleText = 84;
constexpr int kSignUpLostText = 85;
// First of a run of stage texts: stepTitleOf adds half the phase value to it, so the ids that
// follow must keep the order of the phases.
constexpr int kFirstStageText = 86;
constexpr int kPreparationText = 92;
constexpr int kMatchText = 93;
constexpr int kClosedText = 94;
constexpr int kInvalidMessageText = 98;
constexpr int kInvalidTitleText = 99;
constexpr int kNetworkFailText = 151;

engine::Node* controlOf(MenuChampionshipBase* screen, const char* name) {
    return screen->getControlByName(name);
}

// Decodes one blob of a match log into a fresh record.
template <class T>
bool decodeBlob(const std::string& blob, T* record, const char* what) {
    // The size is checked before decoding, so an oversized blob costs no parsing. The log lines
    // carry the size and the kind of blob, not its content.
    if (blob.size() > MenuChampionshipBase::kReplayBlobLimit) {
        engine::log("cup replay: the %s blob of %zu bytes is too large", what, blob.size());
        return false;
    }
    if (!Thriftserialize::deserializeBinary(blob, record)) {
        engine::log("cup replay: the %s blob (%zu bytes) is not a whole record", what, blob.size());
        return false;
    }
    return true;
}

}  // namespace

// Must stay a strict ordering for the sort: two entries of round 0 compare as equal, hence the
// plain false below. Rounds 1, 0, 3, 2 come out as 0, 3, 2, 1.
bool Comp::operator()(const MenuChampionshipBase::MatchResult& a,
                      const MenuChampionshipBase::MatchResult& b) const {
    // Round 0 sorts above every played round; the rest from the highest down.
    const bool aOpen = a.CalcRound == 0;
    const bool bOpen = b.CalcRound == 0;
    if (aOpen != bOpen) return aOpen;
    if (aOpen) return false;
    return a.CalcRound > b.CalcRound;
}

// ---- Shared helpers ----------------------------------------------------------------------------

std::string MenuChampionshipBase::cupText(int id) { return ui::textOf(id); }

// Picture names come with server data and end up in paths, so a refused name becomes "", which
// callers treat as no picture. An empty name is ordinary and isn't logged; a refused one is logged
// without its text.
std::string MenuChampionshipBase::checkedPicture(const std::string& name) {
    if (PictureNames::isBaseName(name)) return name;
    if (!name.empty()) engine::log("cup: the picture name is refused; the default picture stays");
    return "";
}

// The bare name is checked before the folder and the extension are added. Without the test for
// empty, a refused name would still yield a path ending in ".png".
std::string MenuChampionshipBase::leaguePicture(const std::string& name) {
    const std::string checked = checkedPicture(name);
    return checked.empty() ? "" : PictureNames::join(kLeagueFolder, checked + ".png");
}

// A null node, or one of another type, fails all three casts and nothing happens, so callers pass
// the result of a control lookup without testing it. The comparison matters for the countdown,
// which calls this on each update although its text changes far less often.
void MenuChampionshipBase::setLabelText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
        if (label->getString() != text) label->setString(text);
    } else if (auto* font = dynamic_cast<engine::LabelBMFont*>(node)) {
        if (font->getString() != text) font->setString(text);
    } else if (auto* memo = dynamic_cast<QuorvelLib::ZelkMemo*>(node)) {
        if (memo->getString() != text) memo->setString(text);
    }
}

// Any result other than 0, negative ones included, shows the message and returns false; callers
// then leave without using the reply.
bool MenuChampionshipBase::resultApplies(int result, const std::string& message) {
    if (result == 0) return true;
    ConfirmDialog::confirm("", message.c_str(), ConfirmDialog::kOk, this, 0, 0);
    return false;
}

std::string MenuChampionshipBase::cupTitleOf(const ks::Championship& cup) {
    return QuorvelLib::safe_format(cupText(kCupTitleText), {cup.Season + 1, cup.Name});
}

void MenuChampionshipBase::storeCupFormation(const std::map<int32_t, ks::TeamFormation>& formations,
                                             int32_t current) {
    ChampionFormation& lineUp = GlobalData::sharedGlobalData()->getChampionFormation();
    lineUp.FormationList = formations;
    lineUp.CurrentFormationId = current;
    // This mark lets the cup screen open the line-up without asking the server again, so it
    // belongs with the two assignments above.
    lineUp.IsLoaded = true;
}

void MenuChampionshipBase::openCupFormation() {
    // The formation type is set before the editor is created, so it is already in place while the
    // editor sets itself up.
    GlobalData::sharedGlobalData()->setCurFormationType(1);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuFormation::create());
}

void MenuChampionshipBase::openBracket(bool guild, const tr::getChampionshipVsMap::Response& reply,
                                       const ks::Championship& cup, int season) {
    // Creation is split in two: the setters fill the chart first, then doinit builds it from those
    // values. If either step yields null, no scene is pushed.
    MenuChart16* chart = MenuChart16::create_noinit();
    if (chart == nullptr) return;
    chart->setIsGuild(guild);
    chart->setVsMap(reply.ChampionshipVsMap);
    chart->setChampionshipName(cup.Name);
    chart->setChampionshipNameIcon(checkedPicture(cup.TitleImg));
    chart->setChampionshipIcon(checkedPicture(cup.Icon));
    chart->setSeason(season);
    if (chart->doinit() == nullptr) return;
    QuorvelLib::Director::pushScene(chart);
}

// ---- Countdown ---------------------------------------------------------------------------------

void MenuChampionshipBase::initTimeInfo() {
    engine::Node* before = controlOf(this, "n2");
    engine::Node* during = controlOf(this, "n3");
    if (before != nullptr) before->setVisible(false);
    if (during != nullptr) during->setVisible(false);
    // Picks by the server time alone, without elapsed_. Both nodes were hidden first, so at most
    // one countdown shows, whatever the layout had visible.
    engine::Node* shown = serverTime_ < startTime_ ? before : during;
    if (shown != nullptr) shown->setVisible(true);
    // Parks the buttons far outside the screen. The update below brings them back at once when the
    // period is already running, otherwise on the changeover.
    if (engine::Node* buttons = controlOf(this, "buttons")) buttons->setPositionY(kButtonsParkedY);
    updateTimeInfo(0.f);
}

// Expects dt in seconds. The current time is the last server time plus the seconds since: with
// server time 1000, start 1010 and 4 seconds elapsed, now is 1004 and 6 seconds are left. The
// device clock plays no part.
void MenuChampionshipBase::updateTimeInfo(float dt) {
    elapsed_ += dt;
    // Phase times at the ends of the range must not wrap the countdown.
    const int64_t now = saturateCast<int64_t>(elapsed_) + serverTime_;
    engine::Node* before = controlOf(this, "n2");
    engine::Node* during = controlOf(this, "n3");
    engine::Node* buttons = controlOf(this, "buttons");
    if (before != nullptr) {
        // The comparison is strict, so at the exact start second the first countdown still shows,
        // with zero left. One second later the nodes swap, and the block for the running period
        // below fills its label in the same call.
        if (before->isVisible() && startTime_ < now) {
            before->setVisible(false);
            if (during != nullptr) {
                during->setVisible(true);
                during->setScale(1.f);
            }
            if (buttons != nullptr) buttons->setPositionY(0.f);
        }
        if (before->isVisible())
            setLabelText(controlOf(this, "time0"),
                         QuorvelLib::timeSnap2StringShort(std::max(0, differenceOf(startTime_, now))));
    }
    if (during != nullptr && during->isVisible()) {
        setLabelText(controlOf(this, "time1"),
                     QuorvelLib::timeSnap2StringShort(std::max(0, differenceOf(endTime_, now))));
        // Needed when initTimeInfo showed the running period from the start: the changeover above
        // never happens then, and the buttons would stay parked.
        if (buttons != nullptr && buttons->getPositionY() != 0.f) buttons->setPositionY(0.f);
    }
    // The flag limits this to one request per phase end; without it a poll would go out on every
    // update after the end. onStateTime clears it once there is a new end to wait for.
    if (now >= endTime_ && !polling_) {
        getChampionshipStateTime();
        polling_ = true;
    }
}

// ---- Phase poll --------------------------------------------------------------------------------

void MenuChampionshipBase::getChampionshipStateTime() {
    tr::getChampionshipStateTime::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipInstanceId(championship_.Id);
    sendStandardCall(kGetStateTime, request);
}

void MenuChampionshipBase::onReturnRunning() {
    MenuCommon::onReturnRunning();
    getChampionshipStateTime();
}

void MenuChampionshipBase::onStateTime(HttpResponce* record) {
    // The reply overwrites these three, but the repeat decision further down needs to know whether
    // the old countdown had run out.
    const int32_t keptServerTime = serverTime_;
    const int32_t keptEndTime = endTime_;
    const float keptElapsed = elapsed_;
    tr::getChampionshipStateTime::Response reply;
    // A failed poll leaves the flag set: the countdown stays quiet until the
    // screen runs again.
    if (!readReply(record, reply)) return;
    setStartTime(reply.StartTime);
    setEndTime(reply.EndTime);
    setServerTime(reply.ServerTime);
    // Goes together with the new server time. If 60 old seconds were kept while the server time
    // moved from 1000 to 1060, the clock would read 1120.
    elapsed_ = 0.f;
    // Tested before the phase, so a lost sign-up is reported even when the same reply brings a
    // later phase. Clearing the flag keeps the dialog from coming back with the next reply.
    if (!reply.SuccessSignUp && isSignUp_) {
        ConfirmDialog::confirm(cupText(kSignUpLostTitleText).c_str(),
                               cupText(kSignUpLostText).c_str(), ConfirmDialog::kOk, this, 0, 0);
        // The base's own flag: a screen that shows another one keeps it.
        isSignUp_ = false;
        return;
    }
    // A phase no screen shows is never a step forward: the invalid cup gets
    // its dialog, the undefined values nothing. The flag stays set, so the
    // countdown does not ask again until the screen runs again.
    if (reply.CurrentState == ks::Chshp_State::CHSHPS_INVALID) {
        stopActionByTag(kPollActionTag);
        ConfirmDialog::confirm(cupText(kInvalidTitleText).c_str(),
                               cupText(kInvalidMessageText).c_str(), ConfirmDialog::kClose, this, 0,
                               0);
        return;
    }
    if (reply.CurrentState < ks::Chshp_State::CHSHPS_SIGNUP ||
        reply.CurrentState > ks::Chshp_State::CHSHPS_CLOSED) {
        engine::log("cup: phase %d is not one of a cup; ignored", int(reply.CurrentState));
        return;
    }
    // The server still reports the phase shown here, or an earlier one, so the screen stays. If
    // the old countdown had ended, for example at 1060 with the clock at 1061, the poll is
    // repeated after the delay; a poll sent on return to the screen, before the end, starts no
    // repeat.
    if (championshipState_ >= reply.CurrentState) {
        if (saturateCast<int64_t>(keptElapsed) + keptServerTime >= keptEndTime) {
            // Restarted, never stacked: one poll per wait.
            stopActionByTag(kPollActionTag);
            engine::Action* again = engine::Sequence::create(
                {engine::DelayTime::create(kPollRepeatSeconds),
                 engine::CallFunc::create([this]() { getChampionshipStateTime(); })});
            again->setTag(kPollActionTag);
            runAction(again);
        }
        // The phase got a new end in the future: the countdown polls once
        // more when it comes, instead of never.
        if (reply.EndTime > reply.ServerTime) polling_ = false;
        return;
    }
    // A waiting repeat is dropped first, as the step it waited for has come. The new phase is only
    // passed on: championshipState_ isn't changed here, so a screen that stays open has to store
    // it, or later replies would count as a step again.
    stopActionByTag(kPollActionTag);
    gotoNextChampionshipStep(reply.CurrentState, reply.StartTime, reply.EndTime, reply.ServerTime);
    polling_ = false;
}

void MenuChampionshipBase::setStepTitle() {
    setLabelText(controlOf(this, "steptitle"), stepTitleOf(championshipState_));
}

std::string MenuChampionshipBase::stepTitleOf(int state) {
    // The closed phase is handled first because it has no stage text. For the rest, a phase of
    // value 3 within the stage range takes text 86 + 3 / 2 = 87, and being odd it is followed by
    // text 93.
    if (state == ks::Chshp_State::CHSHPS_CLOSED) return cupText(kClosedText);
    std::string title;
    if (state >= ks::Chshp_State::CHSHPS_SIGNUP && state <= ks::Chshp_State::CHSHPS_FINAL)
        title = cupText(kFirstStageText + state / 2);
    // The remainder of a negative phase is negative, which is odd as well.
    return title + cupText(state % 2 != 0 ? kMatchText : kPreparationText);
}

// ---- Results -----------------------------------------------------------------------------------

void MenuChampionshipBase::getChampionshipResults(bool, bool isGuild) {
    tr::getChampionshipResults::Request request;
    fillEnvelope(request);
    request.__set_ChampionshipInstanceId(championship_.Id);
    // The guild id is read from the client state at the moment of the call; a personal request
    // sends -1 in its place. The choice follows the argument, not isGuild_.
    if (isGuild) {
        request.__set_GuildId(GlobalData::sharedGlobalData()->getMyGuild().GuildBase.Id);
        request.__set_Type(ks::Chshp_Type::CHSHPTYPE_GUILD);
    } else {
        request.__set_GuildId(-1);
        request.__set_Type(ks::Chshp_Type::CHSHPTYPE_NORMAL);
    }
    sendStandardCall(kGetResults, request);
}

void MenuChampionshipBase::refreshResults(std::vector<MatchResult>& results) {
    GlobalData* data = GlobalData::sharedGlobalData();
    // Sorts a copy, so the caller's vector keeps its order although it is passed by non-const
    // reference.
    std::vector<MatchResult> sorted = results;
    std::stable_sort(sorted.begin(), sorted.end(), Comp());
    const ks::structGuildBase& guild = data->getMyGuild().GuildBase;
    // Stays empty when the guild's symbol is not in the table or its picture name is refused; the
    // rows are built all the same.
    std::string guildSymbol;
    if (isGuild_) {
        const auto& symbols = data->getSymbolSystem().Symbols;
        auto it = symbols.find(guild.Symbol);
        if (it != symbols.end()) guildSymbol = checkedPicture(it->second.Name);
    }
    const ks::Userbase& user = data->getUserbase();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const MatchResult& result : sorted) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kResultRowFile);
        row->setGUID(result.opId);
        // A match id of 0 marks a match without a result: the row then shows "vs" between blank
        // scores and no replay button. A match with an id and scores 2 and 1 reads "2", ":", "1".
        const bool played = result.Id != 0;
        row->append("name0.String", isGuild_ ? guild.Name.c_str() : user.Name.c_str());
        row->append("name1.String", result.opName.c_str());
        row->append("score0.String", played ? std::to_string(result.myScore).c_str() : "");
        row->append("vs.String", played ? ":" : "vs");
        row->append("score1.String", played ? std::to_string(result.opScore).c_str() : "");
        row->append("title0.String", result.Title.c_str());
        row->append("title1.String", result.Message.c_str());
        row->append("btnReplay.Visible", played);
        // onReplay reads this value back under the same key to know which match to request.
        row->append("matchId", static_cast<int>(result.Id));
        const std::string opPicture = checkedPicture(result.opProfile);
        if (isGuild_) {
            data->setEmblemData(opPicture.c_str(), row.get(), "emblemright");
            data->setEmblemData(guildSymbol.c_str(), row.get(), "emblemleft");
            // Both pairs of flags are written in each branch, so a row states its full look and
            // doesn't depend on what the row layout shows by default.
            row->append("avatarright.Visible", false);
            row->append("avatarleft.Visible", false);
            row->append("emblemright.Visible", true);
            row->append("emblemleft.Visible", true);
            data->getId2Emblem()[result.Id] = guildSymbol;
            data->getId2Emblem()[result.opId] = opPicture;
        } else {
            const std::string ownPicture = checkedPicture(user.Profile);
            data->setAvatarData(opPicture.c_str(), row.get(), "avatarright");
            data->setAvatarData(ownPicture.c_str(), row.get(), "avatarleft");
            row->append("avatarright.Visible", true);
            row->append("avatarleft.Visible", true);
            row->append("emblemright.Visible", false);
            row->append("emblemleft.Visible", false);
            // The own picture is filed under the match id and the opponent's under the opponent's
            // id. Rows without a result all write key 0, with the same own picture.
            data->getId2Profile()[result.Id] = ownPicture;
            data->getId2Profile()[result.opId] = opPicture;
        }
        rows.push_back(row);
    }
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstResult");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    // A list that already has rows is refreshed in place; only an empty one goes through the full
    // setup with its opening animation.
    if (list->getItemContainer()->getItemDatasCount() > 0) {
        list->refreshItems(rows, true);
        return;
    }
    ui::fillList(list, this, rows, ui::ListSetup().clear().withClip(true).animation(3));
}

// ---- Replays -----------------------------------------------------------------------------------

void MenuChampionshipBase::onReplay(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    // The button may sit outside a list row, or the sender may not be a node; nothing is sent
    // then. A row without a match id asks for match 0.
    if (row == nullptr) return;
    QuorvelLib::VariantPtr matchId = row->getValue("matchId");
    tr::getChampionshipMatchLog::Request request;
    fillEnvelope(request);
    request.__set_MatchId(matchId != nullptr ? matchId->getIntValue() : 0);
    request.__set_GuildId(-1);
    sendStandardCall(kGetMatchLog, request);
}

void MenuChampionshipBase::onMatchLog(HttpResponce* record) {
    tr::getChampionshipMatchLog::Response reply;
    if (!readReply(record, reply) || !resultApplies(reply.Result, reply.Message)) return;
    const tr::getChampionshipMatchLog::structChampionshipMatchLog& log = reply.ChampionshipMatchLog;
    playReplay(this, log.UserTeam0, log.UserTeam1, log.Playback, isGuild_);
}

bool MenuChampionshipBase::playReplay(MenuCommon* screen, const std::string& team0Blob,
                                      const std::string& team1Blob, const std::string& playbackBlob,
                                      bool guild) {
    ks::GameResult result;
    ks::Userteam team0;
    ks::Userteam team1;
    // All three blobs are decoded into locals before any shared state is touched, so a bad one
    // leaves the client as it was. Decoding stops at the first failure, and the message appears
    // once.
    if (!decodeBlob(playbackBlob, &result, "match") || !decodeBlob(team0Blob, &team0, "team 0") ||
        !decodeBlob(team1Blob, &team1, "team 1")) {
        if (screen != nullptr)
            screen->showRiseUpMsg(nullptr, cupText(kNetworkFailText), RiseUpMsgText, false);
        return false;
    }
    auto club0 = std::make_shared<AClub>(team0);
    auto club1 = std::make_shared<AClub>(team1);
    // Both clubs receive the same set of initial values, taken from the match record.
    club0->initHpsFromServer(result.InitialHps);
    club1->initHpsFromServer(result.InitialHps);
    MenuLoadingIngame* loading = MenuLoadingIngame::create_noinit();
    if (loading == nullptr) return false;
    GlobalData* data = GlobalData::sharedGlobalData();
    // The replay state is written before doinit, so it is in place while the loading screen builds
    // itself. The screen and the global state refer to the same two club objects.
    data->setCurrentClub0(club0);
    data->setCurrentClub1(club1);
    GlobalData::s_initResult = result;
    data->setGameResult(result);
    data->setReplayMode(true);
    data->setReplayGuild(guild);
    loading->setClub_0(club0);
    loading->setClub_1(club1);
    loading->setGameResult(result);
    if (loading->doinit() == nullptr) return false;
    QuorvelLib::Director::pushScene(loading);
    return true;
}

// ---- Replies -----------------------------------------------------------------------------------

void MenuChampionshipBase::solveFinished(HttpResponce* record) {
    // Only the two replies this class asks for and handles itself stop here. A results reply is
    // passed on, so a derived screen that wants it must catch it before calling this.
    if (isReplyOf(record, kGetStateTime)) {
        onStateTime(record);
    } else if (isReplyOf(record, kGetMatchLog)) {
        onMatchLog(record);
    } else {
        MenuCommon::solveFinished(record);
    }
}

}  // namespace ferv

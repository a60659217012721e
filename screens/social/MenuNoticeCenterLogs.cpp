// The notice center's two attack-log tabs: the rows built once from the
// logs of the start reply, the replay of a logged match, the opponent's
// profile and the revenge match against an attacker.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "calcMatch_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/home/MatchHandOff.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "getPvPMatchDetail_types.h"
#include "getUserBriefBase_types.h"
#include "idl/records/Thriftserialize.h"
#include "match/AClub.h"
#include "match/MenuLoadingIngame.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"
#include "readPvPMatchLog_types.h"
#include "screens/social/MenuNoticeCenter.h"
#include "screens/social/MenuUserDetail.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kWonText = 340;
constexpr int kNotWonText = 341;
constexpr int kWonResultText = 342;
constexpr int kNotWonResultText = 343;

// Gives the handlers below one way to show a reply's text, with no title and no callback, so
// closing the box triggers nothing here.
void showMessage(const std::string& message) {
    MessageBox::showOk("", message.c_str(), nullptr, QuorvelLib::ObjectSelector(), nullptr);
}

// Finds the data of the row that holds the pressed control. A sender that is null or not a node
// turns into null in the cast, and the click handlers return early when no row comes back.
QuorvelLib::ZelkItemData* rowOf(engine::Ref* sender) {
    return QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
}

// Reads the opid that logRow stored. A missing row and a missing value both give 0, so a caller
// that must tell them apart has to check the row first, as the handlers do.
int opponentOf(QuorvelLib::ZelkItemData* row) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue("opid") : nullptr;
    return value != nullptr ? value->getIntValue() : 0;
}

// Builds the goods cells nested in one log row. An empty string skips the decoding, so the cells
// then come from an empty goods record.
std::vector<QuorvelLib::ZelkItemDataPtr> goodsRows(const std::string& piecesList) {
    ks::structGoodsList goods;
    // The goods taken travel as an encoded list; a blob that does not decode
    // shows no goods rather than a part of them.
    if (!piecesList.empty() && !Thriftserialize::deserializeBinary(piecesList, &goods)) {
        engine::log("notice center: the goods of a log do not decode");
        return {};
    }
    return GlobalData::sharedGlobalData()->getGoodsItemDatas(goods.GoodsList);
}

// Turns one log into a row for either tab. The match Id becomes the row's GUID, which onReplay
// sends to fetch the match, and opId goes in as opid, which onDetail and onRevenge read through
// opponentOf.
QuorvelLib::ZelkItemDataPtr logRow(const tr::getPvPMatchLog::structPvPMatchLog& log) {
    // Needs a strictly higher own score: 2:1 takes the won texts, while 1:1 and 0:1 both take the
    // not-won texts.
    const bool won = log.myScore > log.opScore;
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(log.beAttack ? MenuNoticeCenter::kDefendRowFile
                                 : MenuNoticeCenter::kAttackRowFile);
    row->setGUID(log.Id);
    row->append("opName.String", log.opName.c_str());
    row->append("opFans.String", std::to_string(log.opFans).c_str());
    row->append("logTime.String", QuorvelLib::formatTimeGapString(log.matchTime).c_str());
    row->append("lblWinOrLose.String", ui::textOf(won ? kWonText : kNotWonText).c_str());
    // Widened first: the absolute value of INT32_MIN does not fit an i32.
    row->append("lblCoin.String", std::to_string(std::llabs(log.myMoneyGot)).c_str());
    // The sign is dropped for display, so a loss of 250 reads 250.
    row->append("lblFans.String", std::to_string(std::llabs(log.myFansGot)).c_str());
    row->append("lblScore.String",
                (std::to_string(log.myScore) + ":" + std::to_string(log.opScore)).c_str());
    row->append("lblResult.String", ui::textOf(won ? kWonResultText : kNotWonResultText).c_str());
    // Holds beAttack, so it is true for the rows of the defend list and false for those of the
    // attack list.
    row->append("isAttack", log.beAttack);
    row->append("opid", log.opId);
    GlobalData::sharedGlobalData()->setAvatarData(log.opProfile.c_str(), row.get(), "avatar");
    row->append("goods.Items", goodsRows(log.piecesList));
    // Set for defend rows alone, because revenge is played against an attacker. A log already
    // marked Revenged starts with the button hidden.
    if (log.beAttack) row->append("btnRevenge.Visible", !log.Revenged);
    return row;
}

}  // namespace

// Opens the tab of the user's own attacks. The rows are built at the first opening that has any;
// the unread counter is then reported as read and cleared, both in the shared user values and on
// the am1 red point.
void MenuNoticeCenter::onAttack(engine::Ref* sender) {
    moveMarker(sender);
    initPVPLogs(pvpLogs_, true);
    tr::getUserVals::structUserVals& counts = GlobalData::sharedGlobalData()->getUserValues();
    // The call goes out only while something is unread. With a count of 3 the first opening sends
    // it and sets the count to 0 below, so the next opening sends nothing unless the count has
    // risen again.
    if (counts.PvPAttackCount > 0) {
        tr::readPvPMatchLog::Request request;
        fillEnvelope(request);
        request.__set_AttackNotice(true);
        sendBackgroundCall(kReadPvPMatchLog, request);
    }
    setCountRedPoint("am1", 0);
    counts.__set_PvPAttackCount(0);
}

// The defend-side twin of onAttack: it shows the other list, sends AttackNotice as false and
// clears the am2 point with its own counter. A change to the read handling has to be made in both.
void MenuNoticeCenter::onBeAttack(engine::Ref* sender) {
    moveMarker(sender);
    initPVPLogs(pvpLogs_, false);
    tr::getUserVals::structUserVals& counts = GlobalData::sharedGlobalData()->getUserValues();
    if (counts.PvPBeAttackCount > 0) {
        tr::readPvPMatchLog::Request request;
        fillEnvelope(request);
        request.__set_AttackNotice(false);
        sendBackgroundCall(kReadPvPMatchLog, request);
    }
    setCountRedPoint("am2", 0);
    counts.__set_PvPBeAttackCount(0);
}

// Fills one of the two lists from the logs, with attacks choosing which. Both lists get their
// reverse space on every call, but rows are added only while the chosen list is empty, so
// returning to a tab keeps its rows and any revenge button hidden in them.
void MenuNoticeCenter::initPVPLogs(const PvPLogs& logs, bool attacks) {
    auto* attackList = getControlByName<QuorvelLib::ZelkList>("lstAttackLog");
    auto* defendList = getControlByName<QuorvelLib::ZelkList>("lstDefendLog");
    if (attackList != nullptr) attackList->setReverseSpaceSize(kReverseSpace);
    if (defendList != nullptr) defendList->setReverseSpaceSize(kReverseSpace);
    QuorvelLib::ZelkList* list = attacks ? attackList : defendList;
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    // A list that ended up with no rows passes this check again, so its tab goes through the whole
    // build at each opening.
    if (list->getItemContainer()->getItemsCount() > 0) return;

    std::vector<QuorvelLib::ZelkItemDataPtr> attackRows;
    std::vector<QuorvelLib::ZelkItemDataPtr> defendRows;
    GlobalData::NameMap& profiles = GlobalData::sharedGlobalData()->getId2Profile();
    // Logs of both kinds are turned into rows although one list is filled, because the two empty
    // labels at the end need to know about both.
    for (const auto& log : logs) {
        (log.beAttack ? defendRows : attackRows).push_back(logRow(log));
        // Logs of the same opponent share one entry, so the last of them in the list decides which
        // profile stays under that id.
        profiles[log.opId] = log.opProfile;
    }
    ui::prepareList(list, this, ui::ListSetup().clear().withClip(true).animation(2));
    list->goTop();
    list->addItems(attacks ? attackRows : defendRows, false, false);
    // lbl1 belongs to the attack list and lbl2 to the defend list; each shows when its own kind
    // has no logs, whichever tab is being opened.
    if (engine::Node* empty = getControlByName("lbl1")) empty->setVisible(attackRows.empty());
    if (engine::Node* empty = getControlByName("lbl2")) empty->setVisible(defendRows.empty());
}

// ---- Replay ---------------------------------------------------------------------

void MenuNoticeCenter::onReplay(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row = rowOf(sender);
    if (row == nullptr) return;
    tr::getPvPMatchDetail::Request request;
    fillEnvelope(request);
    // The GUID is the match Id that logRow stored. The reply is handled in onMatchDetail.
    request.__set_PvPMatchId(row->getGUID());
    sendStandardCall(kGetPvPMatchDetail, request);
}

// Decodes the match and the two teams first, then puts them into the shared data in replay mode
// and opens the loading screen with them. Nothing shared is written until all three records have
// decoded.
void MenuNoticeCenter::onMatchDetail(HttpResponce* record) {
    tr::getPvPMatchDetail::Response reply;
    if (!readNoticeReply(record, reply, true)) return;
    const tr::getPvPMatchDetail::structPvPMatchDetail& detail = reply.PvPMatchDetail;
    ks::GameResult result;
    ks::Userteam myTeam;
    ks::Userteam opTeam;
    // A replay needs all three records whole; without them nothing changes.
    if (!reply.__isset.PvPMatchDetail ||
        !Thriftserialize::deserializeBinary(detail.playback, &result) ||
        !Thriftserialize::deserializeBinary(detail.myTeam, &myTeam) ||
        !Thriftserialize::deserializeBinary(detail.opTeam, &opTeam)) {
        engine::log("notice center: match %d has no replay", detail.Id);
        showMessage(reply.Message);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    auto club0 = std::make_shared<AClub>(myTeam);
    auto club1 = std::make_shared<AClub>(opTeam);
    // Both clubs read the same InitialHps of the result, so the replay starts from the recorded
    // values and not from ones worked out anew.
    club0->initHpsFromServer(result.InitialHps);
    club1->initHpsFromServer(result.InitialHps);
    data->setCurrentClub0(club0);
    data->setCurrentClub1(club1);
    GlobalData::s_initResult = result;
    data->setGameResult(result);
    data->setReplayMode(true);
    data->setReplayGuild(false);
    // The screen is created without initialisation so that the clubs and the result can be set
    // before doinit runs. Keep the setters between the two calls.
    MenuLoadingIngame* loading = MenuLoadingIngame::create_noinit();
    if (loading == nullptr) return;
    loading->setClub_0(data->getCurrentClub0());
    loading->setClub_1(data->getCurrentClub1());
    loading->setGameResult(data->getGameResult());
    if (loading->doinit() == nullptr) return;
    loading->checkOrientation();
    QuorvelLib::Director::pushScene(loading);
}

// ---- Opponent profile -------------------------------------------------------------

void MenuNoticeCenter::onDetail(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row = rowOf(sender);
    if (row == nullptr) return;
    tr::getUserBriefBase::Request request;
    fillEnvelope(request);
    // The user asked about; the client info still names the user.
    request.__set_UserId(opponentOf(row));
    sendStandardCall(kGetUserBriefBase, request);
}

// Puts the received brief into the shared data before the profile screen is created. A reply
// without a brief shows its message and opens nothing.
void MenuNoticeCenter::onUserBrief(HttpResponce* record) {
    tr::getUserBriefBase::Response reply;
    if (!readNoticeReply(record, reply, true)) return;
    if (!reply.__isset.UserBriefBase) {
        showMessage(reply.Message);
        return;
    }
    GlobalData::sharedGlobalData()->setCurUserBrief(reply.UserBriefBase);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuUserDetail::create());
}

// ---- Revenge ----------------------------------------------------------------------

void MenuNoticeCenter::onRevenge(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row = rowOf(sender);
    if (row == nullptr) return;
    // Hidden for the life of the list, also when the match does not start;
    // the row keeps it hidden when its cell is built again.
    if (auto* button = dynamic_cast<engine::Node*>(sender)) button->setVisible(false);
    row->append("btnRevenge.Visible", false);
    GlobalData* data = GlobalData::sharedGlobalData();
    // Set before the request goes out, so the shared mode is already revenge when the reply
    // reaches onRevengeMatch. The request carries the same mode in its own field.
    data->setCurGameMode(ks::MatchMode::MODE_PVP_REVENGE);
    tr::calcMatch::Request request;
    fillEnvelope(request);
    // The user is team 0 and the attacker team 1. onRevengeMatch relies on this order when it
    // compares Score0 with Score1.
    request.__set_TeamId0(data->getUserbase().Id);
    request.__set_TeamId1(opponentOf(row));
    request.__set_TeamType0(tr::calcMatch::MatchTeamType::MTT_USER);
    request.__set_TeamType1(tr::calcMatch::MatchTeamType::MTT_USER);
    request.__set_MatchMode(ks::MatchMode::MODE_PVP_REVENGE);
    request.__set_Rouse(false);
    request.__set_PiecesIDsLocked({});
    sendStandardCall(kCalcMatch, request);
}

// Hands a playable reply to MatchHandOff, together with the changes to the user's goods that
// belong to a revenge match. Any other reply shows its message.
void MenuNoticeCenter::onRevengeMatch(HttpResponce* record) {
    tr::calcMatch::Response reply;
    if (!readNoticeReply(record, reply, false)) return;
    if (!MatchHandOff::isPlayable(reply)) {
        showMessage(reply.Message);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    // A reply may be playable and still carry a Result other than 0; the match is then handed on,
    // but the update below leaves goods and win-loss info alone.
    const bool applied = reply.Result == 0;
    MatchHandOff handOff(reply);
    // The closure holds reply by reference, so it is valid only until this method returns and must
    // not be kept for later.
    handOff.ownUpdates = [data, applied, &reply] {
        if (!applied) return;
        data->setMatchGoods(reply.RobPieces);
        data->setWinLoseInfo(reply.bothGotFansMoney);
        // Score0 is the user's score. A 2:1 win puts the robbed goods into the bag; a 1:1 draw
        // takes the same branch as a loss and removes them.
        if (reply.MatchResult.Score0 > reply.MatchResult.Score1)
            data->insertGoodsToBag(reply.RobPieces);
        else
            data->removeGoodsFromBag(reply.RobPieces);
    };
    handOff.run();
}

}  // namespace ferv

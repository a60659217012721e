// The notice center's cup-reward and betting-reward tabs: their lists, the
// claims and the reload after each claim.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Server.h"
#include "getChampionshipRewardList_types.h"
#include "getGamblingRewardList_types.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"
#include "receiveChampionshipReward_types.h"
#include "receiveGamblingReward_types.h"
#include "screens/social/MenuNoticeCenter.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kDiamondsGainedText = 46;
constexpr int kWinnerBetText = 344;
constexpr int kDrawBetText = 345;
constexpr int kCupDiamondsText = 346;

void showMessage(const std::string& message) {
    MessageBox::showOk("", message.c_str(), nullptr, QuorvelLib::ObjectSelector(), nullptr);
}

// Gives the data of the row around the pressed control, or null when the sender is not a node or
// has no row; both claim handlers stop on null.
QuorvelLib::ZelkItemData* rowOf(engine::Ref* sender) {
    return QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
}

// The echoed amount as a whole decimal number; 0 when it is missing or
// anything else.
int exidOf(HttpResponce* record) {
    const std::map<std::string, std::string>& values = record->getKeyValues();
    auto it = values.find(MenuCommon::kExid);
    if (it == values.end() || it->second.empty()) return 0;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    // The end check refuses trailing text: "120" gives 120, while "120x" stops at the x and gives
    // 0. The range check matters where long is wider than int: 3000000000 parses without an error
    // there but does not fit an int.
    if (errno != 0 || end == nullptr || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

// Clears and fills a list whose rows were never added, else swaps its rows.
void fillOrRefresh(QuorvelLib::ZelkList* list, std::vector<QuorvelLib::ZelkItemDataPtr>& rows,
                   engine::LayoutSelectorResolver* holder) {
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    // An empty container stands for a list never filled. A list that was filled and later
    // refreshed with no rows counts as empty too and is set up again.
    if (list->getItemContainer()->getItemsCount() == 0) {
        ui::fillList(list, holder, rows, ui::ListSetup().clear().withClip(true).animation(-1));
    } else {
        list->refreshItems(rows, false);
    }
}

// Builds a cup row in its claimed or unclaimed form. The GUID is the ctId that the claim sends,
// and diamond.String is read back by onChampionshipBonus, so it has to stay a plain number.
QuorvelLib::ZelkItemDataPtr cupRow(
    const tr::getChampionshipRewardList::ChampionshipReward& reward) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(reward.Received ? MenuNoticeCenter::kClaimedCupRowFile
                                    : MenuNoticeCenter::kCupRowFile);
    row->setGUID(reward.ctId);
    row->append("name.String", reward.Name.c_str());
    row->append("result.String", reward.Stage.c_str());
    row->append("diamond.String", std::to_string(reward.HardMoney).c_str());
    // The button and the received mark exclude each other; showAddDiamond makes the same switch on
    // the live cell after a successful claim.
    row->append("btnRewards.Visible", !reward.Received);
    row->append("recieved.Visible", reward.Received);
    return row;
}

// The cached file and the download of a betting icon; a name that is not a
// plain file name gets neither.
void putIcon(QuorvelLib::ZelkItemData& row, const char* control, const std::string& icon) {
    const PictureSources sources = PictureNames::sources(
        "res/images/gambling", QuorvelLib::FileManager::getPathInCache("datas/res/images/gambling"),
        Server::sharedServer()->getHostIp() + "/ferv/gambling/", icon);
    // Both keys are built from the control name, so "iconA" fills iconA.LocalFilePath and
    // iconA.Url.
    row.append((std::string(control) + ".LocalFilePath").c_str(), sources.localFile.c_str());
    row.append((std::string(control) + ".Url").c_str(), sources.url.c_str());
}

}  // namespace

// ---- Cup rewards ------------------------------------------------------------------

void MenuNoticeCenter::onChampionshipLog(engine::Ref* sender) {
    moveMarker(sender);
    initChampionshipLogs(cupRewards_);
}

// Shows rewards still to be claimed first and adds the claimed ones below them only when the
// unclaimed are few enough. Within each group the order of the reply is kept.
void MenuNoticeCenter::initChampionshipLogs(const CupRewards& list) {
    auto* view = getControlByName<QuorvelLib::ZelkList>("lstChampionshipBonus");
    if (view != nullptr) view->setReverseSpaceSize(kReverseSpace);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const auto& reward : list)
        if (!reward.Received) rows.push_back(cupRow(reward));
    // The size is tested once, before claimed rows are added, so it counts unclaimed rows only. At
    // the limit itself the claimed rows still show; one more unclaimed reward leaves them all out.
    if (static_cast<int>(rows.size()) <= kMostUnclaimedWithClaimed)
        for (const auto& reward : list)
            if (reward.Received) rows.push_back(cupRow(reward));
    // Noted before the call because fillOrRefresh takes rows by non-const reference, so the label
    // does not depend on what the list does with them.
    const bool none = rows.empty();
    fillOrRefresh(view, rows, this);
    if (engine::Node* empty = getControlByName("lbl3")) empty->setVisible(none);
}

// Sends the claim for one cup and remembers the button and the received mark of its cell, so that
// onCupClaim can switch them once the reply is in.
void MenuNoticeCenter::onChampionshipBonus(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItemData* row = rowOf(sender);
    QuorvelLib::ZelkItem* cell = QuorvelLib::ZelkItem::findParentZelkItem(button);
    if (row == nullptr || cell == nullptr) return;
    // Drops the nodes of an earlier claim first; overwriting the pointers would lose the
    // references they hold.
    forgetCupClaim();
    cupClaimButton_ = button;
    // The reply comes later, and the cell may have left the list by then. The extra reference
    // keeps the node alive until forgetCupClaim gives it back.
    cupClaimButton_->retain();
    cupReceivedNode_ = cell->getControlByName("recieved");
    if (cupReceivedNode_ != nullptr) cupReceivedNode_->retain();
    QuorvelLib::VariantPtr diamonds = row->getValue("diamond.String");
    tr::receiveChampionshipReward::Request request;
    fillEnvelope(request);
    request.__set_ctId(row->getGUID());
    // The amount travels as an extra value and comes back with the reply, where exidOf reads it. A
    // row without the value sends an empty text, which exidOf reads as 0.
    const Params extras{{kExid, diamonds != nullptr ? diamonds->getStringValue() : ""}};
    sendStandardCall(kReceiveChampionshipReward, request, &extras);
}

// Gives back the references taken in onChampionshipBonus. Each way out of onCupClaim has to pass
// through here, or the two nodes stay retained until the next claim.
void MenuNoticeCenter::forgetCupClaim() {
    engine::releaseAndClear(cupClaimButton_);
    engine::releaseAndClear(cupReceivedNode_);
}

// Shows the gain at the received mark and switches the cell from button to mark. Either node may
// be null, and then its part is skipped.
void MenuNoticeCenter::showAddDiamond(int n) {
    // A node's position is relative to its parent, so the parent does the conversion to world
    // space; a mark no longer attached to a parent leaves the message position as it was.
    if (cupReceivedNode_ != nullptr && cupReceivedNode_->getParent() != nullptr)
        setRiseUpMsgPos(
            cupReceivedNode_->getParent()->convertToWorldSpace(cupReceivedNode_->getPosition()));
    showRiseUpMsg(cupReceivedNode_, ui::formatText(kCupDiamondsText, {n}), RiseUpMsgDiamond, false);
    if (cupReceivedNode_ != nullptr) cupReceivedNode_->setVisible(true);
    if (cupClaimButton_ != nullptr) cupClaimButton_->setVisible(false);
}

void MenuNoticeCenter::onCupRewards(HttpResponce* record) {
    tr::getChampionshipRewardList::Response reply;
    if (!readNoticeReply(record, reply, true)) return;
    cupRewards_ = reply.RewardsList;
    // When the screen was entered on another tab, the new list only waits in cupRewards_ until
    // onChampionshipLog builds the rows from it.
    if (enterTab_ == kNoticeCupRewards) initChampionshipLogs(cupRewards_);
}

void MenuNoticeCenter::onCupClaim(HttpResponce* record) {
    tr::receiveChampionshipReward::Response reply;
    if (!readNoticeReply(record, reply, true)) {
        forgetCupClaim();
        return;
    }
    // A positive result is a refused claim: its message, not a gain.
    if (reply.Result == 0)
        showAddDiamond(exidOf(record));
    else
        showMessage(reply.Message);
    // Comes after showAddDiamond, which still needs both nodes, and before the reloads, which no
    // longer do.
    forgetCupClaim();
    // Runs after a refused claim as well, so the list and the counts again follow the server.
    getChampionshipLogs();
    getNoticeCount();
}

// ---- Betting rewards --------------------------------------------------------------

void MenuNoticeCenter::onGamblingLog(engine::Ref* sender) {
    moveMarker(sender);
    // The rows are built at the first press only. Later changes arrive through onBetRewards, which
    // checks the same flag.
    if (betTabOpened_) return;
    betTabOpened_ = true;
    initGamblingRewardsList();
}

// Makes one row for each match in betMatches_ and joins it by match Id with the user's bet in
// betInfos_. A match without a bet keeps its teams, score and time but gets no description.
void MenuNoticeCenter::initGamblingRewardsList() {
    auto* view = getControlByName<QuorvelLib::ZelkList>("lstGamblingBonus");
    if (view != nullptr) view->setReverseSpaceSize(kReverseSpace);
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const ks::GamblingMatch& match : betMatches_) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kBetRowFile);
        row->setGUID(match.Id);
        putIcon(*row, "iconLeague", match.LeagueIcon);
        putIcon(*row, "iconA", match.TeamAIcon);
        putIcon(*row, "iconB", match.TeamBIcon);
        row->append("TeamA.String", match.TeamA.c_str());
        row->append("TeamB.String", match.TeamB.c_str());
        row->append("scoreA.String", std::to_string(match.TeamAScore).c_str());
        row->append("scoreB.String", std::to_string(match.TeamBScore).c_str());
        row->append("time.String", QuorvelLib::timeStamp2Date(match.KickOffTime).c_str());
        auto bet = betInfos_.find(match.Id);
        if (bet != betInfos_.end()) {
            const ks::UserGamblingMatchInfo& info = bet->second;
            std::string desc;
            // The final score picks the odds to show: 2:1 names team A with AWin, 1:2 names team B
            // with BWin, and 1:1 uses the draw text, which takes no team name.
            if (match.TeamAScore > match.TeamBScore)
                desc = ui::formatText(kWinnerBetText, {match.TeamA, info.AWin, info.Reward});
            else if (match.TeamBScore > match.TeamAScore)
                desc = ui::formatText(kWinnerBetText, {match.TeamB, info.BWin, info.Reward});
            else
                desc = ui::formatText(kDrawBetText, {info.Draw, info.Reward});
            row->append("desc.String", desc.c_str());
        }
        rows.push_back(row);
    }
    fillOrRefresh(view, rows, this);
    if (engine::Node* empty = getControlByName("lbl4")) empty->setVisible(betMatches_.empty());
}

void MenuNoticeCenter::onGamlingRewards(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The place of the gain message is fixed at the press, because onBetClaim has no button at
    // hand and passes no node to the message.
    if (button != nullptr && button->getParent() != nullptr)
        setRiseUpMsgPos(button->getParent()->convertToWorldSpace(button->getPosition()));
    QuorvelLib::ZelkItemData* row = rowOf(sender);
    if (row == nullptr) return;
    auto bet = betInfos_.find(row->getGUID());
    // Without a bet there is nothing to claim.
    if (bet == betInfos_.end()) return;
    tr::receiveGamblingReward::Request request;
    fillEnvelope(request);
    request.__set_MatchId(row->getGUID());
    // The reward is sent along as text so that onBetClaim can take the amount from the echo
    // instead of looking the bet up again.
    const Params extras{{kExid, std::to_string(bet->second.Reward)}};
    sendStandardCall(kReceiveGamblingReward, request, &extras);
}

void MenuNoticeCenter::onBetRewards(HttpResponce* record) {
    tr::getGamblingRewardList::Response reply;
    if (!readNoticeReply(record, reply, true)) return;
    // A failed reload keeps the matches and bets already held, and the list stays as it is.
    if (reply.Result != 0) return;
    betMatches_ = reply.GamblingMatchList;
    betInfos_ = reply.GamblingMatchInfoDic;
    // Also the tab its own button built, so that a claim there refreshes it.
    if (enterTab_ == kNoticeBettingRewards || betTabOpened_) initGamblingRewardsList();
}

// Books a successful claim in the shared diamonds, shows the gain and reloads the list. A refused
// claim shows its message and skips the reload.
void MenuNoticeCenter::onBetClaim(HttpResponce* record) {
    tr::receiveGamblingReward::Response reply;
    if (!readNoticeReply(record, reply, true)) return;
    if (reply.Result != 0) {
        showMessage(reply.Message);
        return;
    }
    // An echo that is missing or unreadable counts as 0, so the balance then stays unchanged until
    // other data updates it.
    const int n = exidOf(record);
    GlobalData::sharedGlobalData()->addHardMoney(n);
    showRiseUpMsg(nullptr, ui::formatText(kDiamondsGainedText, {n}), RiseUpMsgDiamond, false);
    getGamblingRewards();
}

}  // namespace ferv

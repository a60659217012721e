/*
 * Two calls bring in the data, one for the girls and one for the user's vote counts, and each
 * reply is stored before the controls are drawn from it. A vote runs from confirmVote, which keeps
 * id, count, name and cost, through the dialog result and sendVote to onVoted, which reads the
 * kept values back to charge, count and redraw. votePending_ is set once the vote is sent and
 * cleared by its reply, failure or cancelling; until then it holds back new votes and the hourly
 * fetch. girlsHour_ is the hour of the last fetch that ended, well or badly.
 */
#include "screens/shop/MenuShowGirlList.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "getShowGirlList_types.h"
#include "getVoteGirlInfo_types.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuGirlDetail.h"
#include "voteGirl_types.h"

namespace ferv {

namespace tr = kickvale::transport;

namespace {

constexpr int kVotesText = 1417;
constexpr int kTeamText = 1529;
constexpr int kFreeLeftText = 1110;
constexpr int kPriceText = 1528;
constexpr int kFreeVoteText = 1426;
constexpr int kPaidVoteText = 1427;
constexpr int kVotedText = 1428;
constexpr int kTenVotes = 10;
constexpr const char* kId = "id";
constexpr const char* kCount = "count";
constexpr const char* kName = "name";

// Serves both kinds of text control by trying each cast. A null node or one of another kind
// matches neither, so callers can pass the result of getControlByName unchecked.
void setText(engine::Node* node, const std::string& value) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) label->setString(value);
    if (auto* memo = dynamic_cast<QuorvelLib::ZelkMemo*>(node)) memo->setString(value);
}

}  // namespace

bool MenuShowGirlList::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    // getGirls goes first because it sends nothing while a web lock is held, and the other call
    // may hold one.
    getGirls();
    getVoteInfos();
    // The rule panel is shown and hidden by its scale: onRule sets 1, onHide sets 0.
    if (engine::Node* rule = getControlByName("nodeRule")) rule->setScale(0.f);
    // Hidden until updateVoteInfo has real counts; before the reply both counts are 0 and would
    // read as no votes left.
    if (engine::Node* remain = getControlByName("remainCount")) remain->setVisible(false);
    return true;
}

void MenuShowGirlList::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onVote", &MenuShowGirlList::onVote);
    registerMenuEventHandle("onVote10", &MenuShowGirlList::onVote10);
    registerMenuEventHandle("onRule", &MenuShowGirlList::onRule);
    registerControlEventHandle("onHide", &MenuShowGirlList::onHide);
    registerControlEventHandle("onGirlDetail", &MenuShowGirlList::onGirlDetail);
}

// Without an overlay the time counts as 0, so the result stays the same string and no turn of the
// hour is noticed.
std::string MenuShowGirlList::serverHour() {
    NotificationScene* overlay = NotificationScene::current();
    const double now = overlay != nullptr ? overlay->getServerTime() : 0.0;
    return QuorvelLib::timeStamp2Fmt(static_cast<int>(now), "%H");
}

void MenuShowGirlList::onUpdate(float dt) {
    MenuCommon::onUpdate(dt);
    // girlsHour_ starts empty and so differs from the two-digit hour: a first fetch that was held
    // back goes out from here. The test stays true on each frame until a reply or failure stores
    // the hour, so the guard in getGirls has to hold back repeats.
    if (serverHour() != girlsHour_) getGirls();
}

void MenuShowGirlList::getGirls() {
    // The vote goes out without a lock, yet it is a call in flight all the same.
    if (getWebLockCount() >= 1 || votePending_) return;
    tr::getShowGirlList::Request request;
    request.__set_UserId(activeUserId());
    request.__set_ClientInfo(makeClientInfo());
    sendStandardCall(kGetShowGirlList, request);
}

void MenuShowGirlList::getVoteInfos() {
    tr::getVoteGirlInfo::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetVoteGirlInfo, request);
}

void MenuShowGirlList::initGirls() {
    auto* list = getControlByName<QuorvelLib::ZelkHList>("lstGirls");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const kickvale::ShowGirl::ShowGirl& girl : girls_) {
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        // The girl's id is the key of the row: onVoted finds the row by it, and onGirlDetail finds
        // the girl in girls_.
        row->setGUID(girl.Id);
        row->append("name.String", girl.Name.c_str());
        row->append("vote.String", ui::formatText(kVotesText, {girl.Vote}).c_str());
        // The bare number is kept beside the formatted text, so onVoted can add to it without
        // parsing the text.
        row->append("vote", girl.Vote);
        const ShowGirlPhoto photo = ShowGirlPhoto::of(girl.Photo);
        // An empty source is left out of the row altogether instead of being bound as an empty
        // path; the same holds for the URL.
        if (!photo.localFile.empty()) row->append("photo.LocalFilePath", photo.localFile.c_str());
        if (!photo.url.empty()) row->append("photo.Url", photo.url.c_str());
        row->append("group.String", ui::formatText(kTeamText, {girl.Team}).c_str());
        rows.push_back(row);
    }
    ui::fillList(list, this, rows,
                 ui::ListSetup().clear(ui::ListClear::KeepCells).withClip(false).animation(2));
}

// With a limit of 3 and 1 vote used, the free text gets 2 and 1. With 3 used and a first price of
// 20, the price text gets 20 instead.
void MenuShowGirlList::updateVoteInfo() {
    if (engine::Node* remain = getControlByName("remainCount")) {
        // Without a price the paid state has nothing to show: the free count stays.
        if (CrtVoteCount_ >= VoteCountLimit_ && !VoteCosts_.empty()) {
            setText(remain, ui::formatText(kPriceText, {static_cast<int>(VoteCosts_.front())}));
        } else {
            setText(remain, ui::formatText(kFreeLeftText,
                                           {VoteCountLimit_ - CrtVoteCount_, CrtVoteCount_}));
        }
        remain->setVisible(true);
    }
    // Bars stand for line breaks in the rule. The result is stored back, and as this method runs
    // again after each vote, later runs find no bars and change nothing.
    VoteRule_ = QuorvelLib::replace(VoteRule_, "|", "\n");
    setText(getControlByName("lblRule"), VoteRule_);
    // The lines are a copy, so the shuffle leaves the order in lblRule alone. It works from the
    // end, swapping place i - 1 with an index drawn from 0 to i - 1; a single line needs no swap.
    std::vector<std::string> lines = *QuorvelLib::split(VoteRule_.c_str(), '\n');
    // Shuffled through the seedable source, so a replay shows the same order.
    for (size_t i = lines.size(); i > 1; --i)
        std::swap(lines[i - 1], lines[engine::Random::nextInt(0, static_cast<int>(i) - 1)]);
    if (auto* lantern = getControlByName<QuorvelLib::ZelkStringLantern>("broadcast"))
        lantern->setStrings(lines);
}

void MenuShowGirlList::onRule(engine::Ref*) {
    if (engine::Node* rule = getControlByName("nodeRule")) rule->setScale(1.f);
}

void MenuShowGirlList::onHide(engine::Ref*, unsigned) {
    if (engine::Node* rule = getControlByName("nodeRule")) rule->setScale(0.f);
}

void MenuShowGirlList::onVote(engine::Ref* sender) {
    if (votePending_) return;
    const int freeLeft = VoteCountLimit_ - CrtVoteCount_;
    // Free votes are used up first; a price is asked only when none is left.
    if (freeLeft > 0) {
        confirmVote(sender, 1, 0, true);
        return;
    }
    if (VoteCosts_.empty()) {
        engine::log("show-girl vote: no price for a paid vote; refused");
        return;
    }
    const int price = VoteCosts_.front();
    // The balance is checked before the dialog opens, so nobody is asked to confirm a vote they
    // cannot pay for.
    if (!checkIsDiamondEnough(nullptr, price, true)) return;
    confirmVote(sender, 1, price, false);
}

// Free votes cover as many of the ten as they can and the rest are paid. With a limit of 3, 1 used
// and a price of 20, free is 2 and the cost is 20 * 8 = 160.
void MenuShowGirlList::onVote10(engine::Ref* sender) {
    if (votePending_) return;
    // If more votes are used than the limit allows, the difference is negative; without the floor
    // at 0 more than ten votes would be charged.
    const int free = std::max(VoteCountLimit_ - CrtVoteCount_, 0);
    // A missing price matters only when some of the ten must be paid; with ten or more free votes
    // the empty list is accepted and the price counts as 0.
    if (free < kTenVotes && VoteCosts_.empty()) {
        engine::log("show-girl vote: no price for a paid vote; refused");
        return;
    }
    const int price = VoteCosts_.empty() ? 0 : VoteCosts_.front();
    // More than ten free votes make this negative: 15 free at a price of 20 give -100. Hence the
    // test for a cost above 0 and the floor at 0 further down.
    const int cost = price * (kTenVotes - free);
    if (cost > 0 && !checkIsDiamondEnough(nullptr, cost, true)) return;
    // The same as having at least ten free votes. With a limit of 10 and none used, 9 < 10 holds;
    // with 1 used, 10 < 10 fails and the one paid vote is charged.
    const bool allFree = CrtVoteCount_ + kTenVotes - 1 < VoteCountLimit_;
    confirmVote(sender, kTenVotes, allFree ? 0 : std::max(cost, 0), allFree);
}

void MenuShowGirlList::confirmVote(engine::Ref* sender, int count, int cost, bool free) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItemData* row =
        node != nullptr ? QuorvelLib::ZelkItem::findParentZelkItemData(node) : nullptr;
    // The girl is known only through the row around the button; without one nothing is stored and
    // no dialog opens.
    if (row == nullptr) return;
    QuorvelLib::VariantPtr name = row->getValue("name.String");
    // The dialog hands back only codes, so what was chosen has to be kept here for sendVote and
    // onVoted.
    getIntValues()[kId] = row->getGUID();
    getIntValues()[kCount] = count;
    voteTexts_[kName] = name != nullptr ? name->getStringValue() : "";
    voteCost_ = cost;
    // A ten-vote that is partly free uses the paid text, with the full count but only the cost of
    // the paid votes.
    const std::string message =
        free ? ui::formatText(kFreeVoteText, {voteTexts_[kName], count})
             : ui::formatText(kPaidVoteText, {voteTexts_[kName], count, cost});
    ConfirmDialog::confirm("", message.c_str(), ConfirmDialog::kClose, kConfirmButton, this,
                           kVoteDialog, 0);
}

void MenuShowGirlList::SolveConfirmDialogResult(int guid, int buttonCode, int param) {
    if (guid == kVoteDialog && buttonCode == kConfirmButton) {
        ui::setTouch(false);
        // The dialog is a scene of its own, so it is popped first and this list is on top again
        // while the vote is under way.
        QuorvelLib::Director::popScene();
        sendVote();
        return;
    }
    // The button is not looked at here: however the result box is closed, the rewards screen takes
    // its place. The rewards are handed over before that screen is created.
    if (guid == kResultDialog) {
        MenuFragResult::setRewards(lastReward_);
        ui::setTouch(false);
        QuorvelLib::Director::replaceScene(MenuFragResult::create());
        return;
    }
    // Closing the vote dialog without confirming ends up here, and no vote is sent.
    MenuCommon::SolveConfirmDialogResult(guid, buttonCode, param);
}

void MenuShowGirlList::sendVote() {
    if (votePending_) return;
    tr::voteGirl::Request request;
    fillEnvelope(request);
    request.__set_GirlId(static_cast<int16_t>(getIntValues()[kId]));
    request.__set_VoteCount(static_cast<int16_t>(getIntValues()[kCount]));
    // The flag is set only for a call that went out. A negative result brings no reply to clear
    // it, and voting would then stay blocked.
    if (sendBackgroundCall(kVoteGirl, request) >= 0) votePending_ = true;
}

void MenuShowGirlList::onGirlDetail(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItemData* row =
        node != nullptr ? QuorvelLib::ZelkItem::findParentZelkItemData(node) : nullptr;
    if (row == nullptr) return;
    kickvale::ShowGirl::ShowGirl girl;
    for (const kickvale::ShowGirl::ShowGirl& each : girls_) {
        if (each.Id != row->getGUID()) continue;
        girl = each;
        break;
    }
    // Created without its set-up, because the girl has to be in place before onInit runs. The
    // set-up is then called by hand, and if it fails the screen is not pushed.
    MenuGirlDetail* detail = MenuGirlDetail::create_noinit();
    if (detail == nullptr) return;
    detail->setShowGirl(girl);
    if (!detail->onInit()) return;
    detail->checkOrientation();
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(detail);
}

void MenuShowGirlList::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetShowGirlList)) {
        onGirls(record);
        return;
    }
    if (isReplyOf(record, kGetVoteGirlInfo)) {
        onVoteInfo(record);
        return;
    }
    if (isReplyOf(record, kVoteGirl)) {
        onVoted(record);
        return;
    }
    MenuCommon::solveFinished(record);
}

void MenuShowGirlList::solveFailed(HttpResponce* record) {
    // A failed fetch waits for the next hour instead of going out again every frame.
    if (isReplyOf(record, kGetShowGirlList)) girlsHour_ = serverHour();
    // Left set, the flag would stop both further votes and the hourly fetch.
    if (isReplyOf(record, kVoteGirl)) votePending_ = false;
    MenuCommon::solveFailed(record);
}

// A cancelled call needs the same clean-up: the hour stored for a fetch, the flag cleared for a
// vote.
void MenuShowGirlList::solveCanceled(HttpResponce* record) { solveFailed(record); }

void MenuShowGirlList::onGirls(HttpResponce* record) {
    tr::getShowGirlList::Response reply;
    if (!readReply(record, reply)) {
        // An unreadable reply keeps the girls already shown and still stores the hour, so the next
        // try waits for the next turn.
        girlsHour_ = serverHour();
        return;
    }
    girls_ = reply.ShowGirls;
    initGirls();
    girlsHour_ = serverHour();
}

void MenuShowGirlList::onVoteInfo(HttpResponce* record) {
    tr::getVoteGirlInfo::Response reply;
    if (!readReply(record, reply)) return;
    CrtVoteCount_ = reply.CrtVoteCount;
    VoteCountLimit_ = reply.VoteCountLimit;
    VoteRule_ = reply.VoteRule;
    VoteCosts_ = reply.VoteCosts;
    updateVoteInfo();
}

void MenuShowGirlList::onVoted(HttpResponce* record) {
    // Cleared before the reply is read, so the early returns below also leave voting open again.
    votePending_ = false;
    tr::voteGirl::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    // Only a vote the server took changes anything.
    if (reply.Result != 0 && !reply.__isset.Reward) {
        // A non-zero Result counts as a refusal only when no Reward came with it. The counts, the
        // diamonds and the row then stay as they were.
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    lastReward_ = reply.Reward;
    data->insertRewardsToUserBase(reply.Reward);
    kickvale::structs::Userbase& user = data->getUserbase();
    // Done after the rewards are added, so the cost comes off the balance that includes them. For
    // a free vote voteCost_ is 0.
    user.__set_HardMoney(differenceOf(user.HardMoney, voteCost_));
    const int count = getIntValues()[kCount];
    const std::string message = ui::formatText(kVotedText, {voteTexts_[kName], count});
    ConfirmDialog::confirm("", message.c_str(), kConfirmButton, this, kResultDialog, 0);
    // The count is moved on here without asking the server again. At 2 of 3 used, one more vote
    // makes it 3 and the label changes to the price.
    CrtVoteCount_ += count;
    updateVoteInfo();
    auto* list = getControlByName<QuorvelLib::ZelkHList>("lstGirls");
    QuorvelLib::ZelkItemData* row =
        list != nullptr ? list->getItemDataByGuid(getIntValues()[kId]) : nullptr;
    // The list may have been refilled since the vote was sent and no longer hold this girl; the
    // vote itself is already booked by now.
    if (row == nullptr) return;
    QuorvelLib::VariantPtr votes = row->getValue("vote");
    const int total = (votes != nullptr ? votes->getIntValue() : 0) + count;
    row->append("vote", total);
    row->append("vote.String", ui::formatText(kVotesText, {total}).c_str());
    // Only a row linked to an item on screen has something to redraw; otherwise the new values
    // wait in the row's data.
    if (row->getLinkItem() != nullptr) row->rebindItem(row->getCCBFile().c_str());
}

}  // namespace ferv

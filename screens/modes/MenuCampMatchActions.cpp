// The hub's actions: the plain and boosted camp match with its reply,
// buying off the cool-down, switching camp, claiming the rewards and the
// screens the hub opens.
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/home/MatchHandOff.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Director.h"
#include "getCampRewardsCount_types.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "receiveCampRewards_types.h"
#include "screens/modes/MatchReply.h"
#include "screens/modes/MenuCampBonusInfo.h"
#include "screens/modes/MenuCampChoose.h"
#include "screens/modes/MenuCampMatch.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuVIP.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kNoRewardsText = 1449;
constexpr int kClearCoolDownQuestion = 1448;
constexpr int kSwitchCampQuestion = 1447;

}  // namespace

// ---- Matches -----------------------------------------------------------------------------------

void MenuCampMatch::onMatch(engine::Ref*) { startMatch(false); }

// The boost price is checked before anything is sent; a user who cannot pay it starts no match at
// all.
void MenuCampMatch::onMatchCritical(engine::Ref*) {
    if (!checkIsDiamondEnough(nullptr, GlobalData::sharedGlobalData()->getMyCamp().RouseCost, true))
        return;
    startMatch(true);
}

// Sends a match for the user's own team. The reply comes back through solveFinished to
// onMatchReply.
void MenuCampMatch::startMatch(bool boosted) {
    GlobalData* data = GlobalData::sharedGlobalData();
    tr::calcMatch::Request request;
    fillEnvelope(request);
    request.__set_TeamId0(data->getUserbase().Id);
    // The server picks the opponent.
    request.__set_TeamId1(-1);
    request.__set_TeamType0(tr::calcMatch::MatchTeamType::MTT_USER);
    request.__set_TeamType1(tr::calcMatch::MatchTeamType::MTT_USER);
    request.__set_MatchMode(ks::MatchMode::MODE_CAMP);
    request.__set_Rouse(boosted);
    request.__set_PiecesIDsLocked({});
    sendStandardCall(kCalcMatch, request);
    data->setCurGameMode(ks::MatchMode::MODE_CAMP);
    // The price is kept until the reply arrives. A plain match has to write 0 here, or the price
    // of an earlier boosted match would be taken off again in onMatchReply.
    getIntValues()[kRouseCostKey] = boosted ? data->getMyCamp().RouseCost : 0;
}

// Only a playable reply goes further. The hub's own bookkeeping is handed over as ownUpdates, and
// the refresh chain is started only after the hand-off has succeeded.
void MenuCampMatch::onMatchReply(HttpResponce* record) {
    tr::calcMatch::Response reply;
    int result = 0;
    if (readMatchReply(*this, record, reply, result) != MatchReplyOutcome::Playable) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const int rouseCost = getIntValues()[kRouseCostKey];
    MatchHandOff handOff(reply);
    // The reply is captured by reference, so this function must run before onMatchReply returns.
    // The old balance is lowered by the boost price: with 500 diamonds before and a price of 20 it
    // becomes 480, so a balance of 480 after the match shows no change.
    handOff.ownUpdates = [this, data, rouseCost, &reply] {
        data->setGotCampScore(reply.CreditGot);
        playState("inCDTime");
        data->setMatchGoods(reply.GoodsGot);
        data->insertGoodsToBag(reply.GoodsGot);
        // The match's own diamond change leaves the boost price out.
        reply.oldUserBase.__set_HardMoney(differenceOf(reply.oldUserBase.HardMoney, rouseCost));
    };
    if (!handOff.run()) return;
    // The hub is brought up to date while the match plays.
    sendCampInfos();
}

// ---- Cool-down and camp switch -----------------------------------------------------------------

void MenuCampMatch::onRevive(engine::Ref*) {
    // Only asks the question, with the price filled in. The purchase is made in onClearCDTime if
    // the user says yes.
    const int cost = GlobalData::sharedGlobalData()->getMyCamp().ClearCDCost;
    if (!checkIsDiamondEnough(nullptr, cost, true)) return;
    const std::string question =
        QuorvelLib::safe_format(ui::textOf(kClearCoolDownQuestion), {cost});
    MessageBox::showYesNo("", question.c_str(), this, &MenuCampMatch::onClearCDTime, nullptr);
}

// The price and the balance are checked again, because a refresh may have replaced the stored
// record while the question was open. The answer arrives in onUserCamp, which stores the new
// record and redraws the hub.
void MenuCampMatch::onClearCDTime(engine::Ref*) {
    if (!checkIsDiamondEnough(nullptr, GlobalData::sharedGlobalData()->getMyCamp().ClearCDCost,
                              true))
        return;
    sendUserCamp(kUserCamp, true, true);
}

void MenuCampMatch::onSwitchCamp(engine::Ref*) {
    // This price comes from the global values, not from the user's camp record. Nothing is charged
    // here; a yes only opens the camp choice.
    const int price = GlobalData::sharedGlobalData()->getGlobalVals().ChangeCampCostHardMoney;
    if (!checkIsDiamondEnough(nullptr, price, true)) return;
    const std::string question = QuorvelLib::safe_format(ui::textOf(kSwitchCampQuestion), {price});
    MessageBox::showYesNo("", question.c_str(), this, &MenuCampMatch::onChooseCamp, nullptr);
}

// The hub is replaced, not covered, so going back from the camp choice does not return to this
// instance.
void MenuCampMatch::onChooseCamp(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::replaceScene(MenuCampChoose::create());
}

// ---- Rewards and the screens the hub opens ----------------------------------------------------

void MenuCampMatch::onGetRewards(engine::Ref*) {
    // Claiming takes two calls: this one asks how many rewards there are, and onRewardsCount sends
    // the claim itself if there are any.
    tr::getCampRewardsCount::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetRewardsCount, request);
}

void MenuCampMatch::onRewardsCount(HttpResponce* record) {
    tr::getCampRewardsCount::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // The stored count is a float, so the reply is converted before comparing. The badge is
    // touched only when the number differs.
    if (static_cast<float>(reply.RewardCount) != data->getCampRewardCount()) {
        data->setCampRewardCount(static_cast<float>(reply.RewardCount));
        setCountRedPoint("rewardCount", reply.RewardCount);
    }
    // With nothing to claim the user gets a short message and the second call is not sent.
    if (reply.RewardCount <= 0) {
        showAutoReleseMsgBox(ui::textOf(kNoRewardsText), RiseUpMsgText);
        return;
    }
    tr::receiveCampRewards::Request request;
    fillEnvelope(request);
    sendStandardCall(kReceiveRewards, request);
}

// A non-zero result that still carries a reward list is treated as a success. The rewards are
// merged once, and the same merged set is credited to the user and shown on the result screen.
void MenuCampMatch::onRewardsReceived(HttpResponce* record) {
    tr::receiveCampRewards::Response reply;
    if (!readReply(record, reply)) return;
    // A refusal without the rewards keeps the flags and the count.
    if (reply.Result != 0 && !reply.__isset.RewardsList) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    ks::structRewards rewards = data->combineRewards(reply.RewardsList);
    data->insertRewardsToUserBase(rewards);
    // A reference into the stored record, so the cleared flags are what the next
    // refreshRewardsInfo reads.
    tr::userCamp::Response& mine = data->getMyCamp();
    mine.CampRewardsAvailable = false;
    mine.CampRewardsReceived = false;
    data->setCampRewardCount(0.f);
    setCountRedPoint("rewardCount", 0);
    // The rewards are passed through a static setter, so they are set before the result screen is
    // created.
    MenuFragResult::setRewards(rewards);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuFragResult::create());
}

// The preview is pushed on top, so the hub stays beneath it and is there again when the preview is
// closed.
void MenuCampMatch::onRewardsPreview(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuCampBonusInfo::create());
}

void MenuCampMatch::onVIP(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuVIP::create());
}

}  // namespace ferv

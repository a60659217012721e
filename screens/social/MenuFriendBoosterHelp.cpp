// The friends club's help and booster tabs: calling for help with its
// countdown, boosting friends who call, and the booster slots with their
// purchase. The server decides; the client checks the daily limits first and
// applies what the replies return.
#include <set>

#include "boostFriend_types.h"
#include "buySlot_types.h"
#include "callHelp_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/home/MenuLevelUp.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/Log.h"
#include "getBoosters_types.h"
#include "getFriendsCallingHelp_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "screens/social/FriendRows.h"
#include "screens/social/MenuFriendBooster.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

using namespace friends;

// Ids looked up through ui::textOf and ui::formatText. kSlotKeyText names the slot value in the
// purchase's analytics event.
constexpr int kSlotKeyText = 220;
constexpr int kExpGainedText = 221;
constexpr int kLimitTitleText = 222;
constexpr int kBoostRefusedText = 223;
constexpr int kBoostTooLateText = 224;
constexpr int kSlotRateText = 225;
constexpr int kFilledText = 226;
constexpr int kPowerText = 227;
constexpr int kBoostCostText = 228;
constexpr int kBoostExpText = 229;
constexpr int kCallLimitText = 231;
constexpr int kBuyMessageText = 232;
constexpr int kBuyTitleText = 233;
constexpr int kBoostLimitText = 234;
constexpr int kBoostCountText = 237;
constexpr int kCallCountText = 238;
// Dialogs that only inform: no button of theirs acts.
constexpr int kInfoGuid = 2;

// The first two are the non-zero results of a boost reply that have a dialog of their own. kLocked
// is a value of Booster.Lock, which a purchase sets back to 0.
constexpr int8_t kBoostRefused = 1;
constexpr int8_t kBoostTooLate = 2;
constexpr int8_t kLocked = 1;

// Shows a notice with one OK button. All notices share the limit title and carry kInfoGuid, where
// the purchase dialog carries kBuySlotGuid and the slot.
void inform(MenuFriendBooster* screen, int text) {
    ConfirmDialog::confirm(ui::textOf(kLimitTitleText).c_str(), ui::textOf(text).c_str(),
                           ConfirmDialog::kOk, screen, kInfoGuid, 0);
}

}  // namespace

// Looks up what a slot costs in soft and hard money. The two price lists run in parallel by
// position, so an index must lie inside both: with 5 soft prices and 4 hard ones, index 4 has no
// price. On failure it returns false and leaves soft and hard as they were, so callers set both to
// 0 first.
bool MenuFriendBooster::slotPrices(size_t index, int& soft, int& hard) {
    const auto& costs = GlobalData::sharedGlobalData()->getGlobalVals().BuySlotCost;
    auto softList = costs.find("costSoft");
    auto hardList = costs.find("costHard");
    if (softList == costs.end() || hardList == costs.end() || index >= softList->second.size() ||
        index >= hardList->second.size()) {
        engine::log("friend boosters: no price for slot position %zu", index);
        return false;
    }
    soft = softList->second[index];
    hard = hardList->second[index];
    return true;
}

// ---- Calling for help ----------------------------------------------------------------

void MenuFriendBooster::getHelpRemainTime() {
    // Shares callHelp's request and reply types under its own call number. solveHelpReplies takes
    // the time left from the reply but, unlike after a real call, charges nothing and counts
    // nothing.
    tr::callHelp::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetHelpRemainTime, request);
}

void MenuFriendBooster::updateBoostLimit() {
    const ks::Userbase& user = GlobalData::sharedGlobalData()->getUserbase();
    // Without the VIP row both limits are 0: every try is refused by its dialog.
    const ks::structVipItem* vip = friends::vipRow("friend help limits");
    const int boostLimit = vip != nullptr ? vip->BoostFriendCount : 0;
    const int callLimit = vip != nullptr ? vip->CallHelpCount : 0;
    ui::setLabel(
        this, "boostLimit",
        ui::formatText(kBoostCountText, {static_cast<int>(user.BoostFriendCount), boostLimit}));
    ui::setLabel(this, "callHelpLimit",
                 ui::formatText(kCallCountText, {static_cast<int>(user.CallHelpCount), callLimit}));
}

void MenuFriendBooster::onCallHelp(engine::Ref*) {
    const ks::structVipItem* vip = friends::vipRow("call for help");
    const int limit = vip != nullptr ? vip->CallHelpCount : 0;
    // The count is of calls already made, hence >=: with a limit of 3 the third call goes out at
    // count 2 and the next is refused at 3. The count rises in solveHelpReplies, not here, so a
    // call that fails does not use one up on the client.
    if (GlobalData::sharedGlobalData()->getUserbase().CallHelpCount >= limit) {
        inform(this, kCallLimitText);
        return;
    }
    tr::callHelp::Request request;
    fillEnvelope(request);
    sendStandardCall(kCallHelp, request);
}

// Swaps the call button for the countdown or back. It returns early when the wanted part already
// shows, so repeated replies with the same state change nothing.
void MenuFriendBooster::switchCallButton(bool canCall) {
    const char* wanted = canCall ? "callHelp" : "nextHelp";
    const char* other = canCall ? "nextHelp" : "callHelp";
    if (friends::isVisible(this, wanted)) return;
    ui::showControl(this, other, false);
    ui::showControl(this, wanted, true);
    ui::showControl(this, "btnCallHelp", canCall);
}

// Both the plain query and a call for help end here, so the screen follows the server's time after
// either. A wait above 0 starts the countdown that onUpdate runs down; 0 or less offers the call
// button.
void MenuFriendBooster::onRemainTime(int leftTime) {
    if (leftTime > 0) {
        switchCallButton(false);
        remainTime_ = static_cast<float>(leftTime);
    } else {
        switchCallButton(true);
    }
}

// Counts the wait down locally between replies. The early return leaves a finished wait without
// any work per frame.
void MenuFriendBooster::onUpdate(float dt) {
    if (remainTime_ <= 0.f) return;
    remainTime_ -= dt;
    // Reaching 0 exactly also ends the wait, or the server would never be
    // asked again.
    if (remainTime_ <= 0.f) {
        // Set to exactly 0 so that the next frame stops at the first test and the server is asked
        // once, not on each frame until it answers. The call button comes back through
        // onRemainTime when the reply says no time is left.
        remainTime_ = 0.f;
        getHelpRemainTime();
    }
    // The fraction is cut off: 125.4 becomes 125 and reads "2 m 05 s". The text changes about once
    // a second, so comparing it with the last one spares the label a write on the frames between.
    const int seconds = static_cast<int>(remainTime_);
    const std::string text = friends::format("%d m %02d s", {seconds / 60 % 60, seconds % 60});
    if (text == shownRemainTime_) return;
    shownRemainTime_ = text;
    ui::setLabel(this, "timeRemain", text);
}

// ---- Boosting friends -------------------------------------------------------------------

void MenuFriendBooster::onHelpFriend(engine::Ref* sender) {
    moveChoice(sender);
    if (helpsLoaded_) return;
    // Set before the reply arrives, so opening the tab again while the request is under way sends
    // no second one. onNeedHelpListReachTop does not look at the flag and can still reload the
    // list.
    helpsLoaded_ = true;
    getHelp();
}

void MenuFriendBooster::getHelp() { onNeedHelpListReachTop(nullptr); }

void MenuFriendBooster::onNeedHelpListReachTop(engine::Ref*) {
    tr::getFriendsCallingHelp::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetFriendsCallingHelp, request);
}

void MenuFriendBooster::refreshFriendsCallingHelp(
    const std::vector<ks::structUserBriefBase>& users) {
    // Cost and experience are the same for each friend, so their texts are made once, before the
    // loop.
    const ks::structGlobalVals& values = GlobalData::sharedGlobalData()->getGlobalVals();
    const std::string cost = ui::formatText(kBoostCostText, {values.BoostCostSoftMoney});
    const std::string exp = ui::formatText(kBoostExpText, {values.BoostExpGot});
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    for (const ks::structUserBriefBase& user : users) {
        QuorvelLib::ZelkItemDataPtr row = friends::userRow(user, kNeedHelpRowFile, true);
        row->append("cost.String", cost.c_str());
        row->append("exp.String", exp.c_str());
        // A newer brief replaces the one kept for the same id; users who are no longer listed keep
        // theirs.
        briefs_[user.Id] = user;
        rows.push_back(row);
    }
    friends::fillList(getControlByName<QuorvelLib::ZelkList>("lstNeedHelp"), rows, this, 2);
    ui::showControl(this, "lblNoFriendNeedHelp", rows.empty());
}

void MenuFriendBooster::onBoost(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* row = friends::rowOf(sender);
    if (row == nullptr) return;
    const ks::structVipItem* vip = friends::vipRow("boost a friend");
    const int limit = vip != nullptr ? vip->BoostFriendCount : 0;
    if (GlobalData::sharedGlobalData()->getUserbase().BoostFriendCount >= limit) {
        inform(this, kBoostLimitText);
        return;
    }
    tr::boostFriend::Request request;
    fillEnvelope(request);
    request.__set_FriendId(row->getGUID());
    // The friend's id also travels as exid, from which solveHelpReplies learns which row to
    // remove, even with several boosts under way.
    const Params extras{{kExid, std::to_string(row->getGUID())}};
    sendStandardCall(kBoostFriend, request, &extras);
}

// ---- Booster slots ------------------------------------------------------------------------

void MenuFriendBooster::onHelpSlot(engine::Ref* sender) { moveChoice(sender); }

void MenuFriendBooster::getBoosters() { onBoosterListReachTop(nullptr); }

void MenuFriendBooster::onBoosterListReachTop(engine::Ref*) {
    tr::getBoosters::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetBoosters, request);
}

// Rebuilds the slot grid and its totals from boosters_, walking it in order up to and including
// the first locked slot. What lies behind that slot gets no row and does not count as filled. It
// runs after a booster list arrives and again after a purchase, when the newly opened slot lets
// the walk reach the next one.
void MenuFriendBooster::refreshBoosters() {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("lstBoosters");
    if (grid != nullptr) grid->clear();
    const int rate = GlobalData::sharedGlobalData()->getGlobalVals().BoostRatePerSlot;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    std::set<int> shown;
    int filled = 0;
    // Position among the rows, used as index into the price lists. A repeated slot number skips
    // the increment: slots 0, 1, 1, 2 are priced at positions 0, 1 and 2.
    size_t k = 0;
    for (const ks::Booster& booster : boosters_) {
        // Every booster walked counts when filled, a repeated slot number too;
        // only its row is not built twice.
        if (booster.Id >= 0) ++filled;
        if (!shown.insert(booster.Slot).second) continue;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kBoosterRowFile);
        row->setGUID(booster.Slot);
        row->append("name.String", booster.Name.c_str());
        int soft = 0;
        int hard = 0;
        // Without a price both amounts stay 0, which hides both money icons and, through btnBuy,
        // the purchase.
        const bool priced = slotPrices(k, soft, hard);
        // Soft money goes first: 500 soft and 0 hard reads 500 with the coin, 0 soft and 20 hard
        // reads 20 with the diamond.
        row->append("cost.String", std::to_string(soft > 0 ? soft : hard).c_str());
        row->append("coin.Visible", soft > 0);
        row->append("diamond.Visible", hard > 0);
        row->append("noname.String", ui::formatText(kSlotRateText, {rate}).c_str());
        row->append("get.String", friends::format("+%d%%", {rate}).c_str());
        // Exactly one of normal, onHelp and buy is visible: buy for a locked slot, onHelp for an
        // open one with a booster's name, normal for an open one without a name.
        const bool locked = booster.Lock == kLocked;
        const bool helped = !locked && !booster.Name.empty();
        row->append("normal.Visible", !locked && !helped);
        row->append("onHelp.Visible", helped);
        row->append("buy.Visible", locked);
        // A slot without a price cannot be bought.
        row->append("btnBuy.Visible", locked && priced);
        if (helped)
            GlobalData::sharedGlobalData()->setAvatarData(booster.Profile.c_str(), row.get(),
                                                          "avatar");
        rows.push_back(row);
        // Slots after the first one for sale are not shown.
        if (locked) break;
        ++k;
    }
    friends::fillGrid(grid, rows, this, 2, -1.f, -1, true);
    filledBoosters_ = filled;
    ui::setLabel(this, "boostCount", ui::formatText(kFilledText, {filled}));
    // Each filled slot adds the same rate: 3 filled slots at a rate of 5 give 15.
    ui::setLabel(this, "boostPower", ui::formatText(kPowerText, {rate * filled, filled}));
    // From kFullBoosters filled slots on, the full notice takes the place of both the call button
    // and the countdown.
    if (filled >= kFullBoosters) {
        ui::showControl(this, "fullHelp", true);
        ui::showControl(this, "callHelp", false);
        ui::showControl(this, "nextHelp", false);
    }
}

// Offers the slot of the pressed row for sale. The price is looked up again, and a missing price
// or a failed checkBuy ends the purchase before the dialog. Slots count from 0 but are shown from
// 1, so slot 2 reads as 3 in the message. The dialog carries the slot number; the request itself
// is made by sendBuySlot.
void MenuFriendBooster::onBuySlot(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* row = friends::rowOf(sender);
    if (row == nullptr) return;
    const int slot = row->getGUID();
    int soft = 0;
    int hard = 0;
    if (slot < 0 || !slotPrices(static_cast<size_t>(slot), soft, hard)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (!data->checkBuy(soft, hard)) return;
    // The cost text goes in as an argument, never as part of the format.
    const std::string message =
        ui::formatText(kBuyMessageText, {data->getCostString(soft, hard, true), slot + 1, 1});
    ConfirmDialog::confirm(ui::textOf(kBuyTitleText).c_str(), message.c_str(),
                           ConfirmDialog::kClose, kDialogYes, this, kBuySlotGuid, slot);
}

// The slot must fit the signed byte of the request field. It is also sent as exid, because the
// reply handler takes the bought slot from there and unlocks nothing without it.
void MenuFriendBooster::sendBuySlot(int slot) {
    tr::buySlot::Request request;
    fillEnvelope(request);
    request.__set_Slot(static_cast<int8_t>(slot));
    const Params extras{{kExid, std::to_string(slot)}};
    sendStandardCall(kBuySlot, request, &extras);
}

// ---- Replies --------------------------------------------------------------------------------

bool MenuFriendBooster::solveHelpReplies(HttpResponce* record) {
    // Returns true for a reply to any of the calls tested here, even one that could not be read or
    // applied, and false for other records, so that the caller can tell them apart.
    GlobalData* data = GlobalData::sharedGlobalData();
    if (isReplyOf(record, kGetHelpRemainTime)) {
        tr::callHelp::Response reply;
        if (friends::readApplied(*this, record, reply)) onRemainTime(reply.LeftTime);
    } else if (isReplyOf(record, kCallHelp)) {
        tr::callHelp::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        AnalyticsManager::sharedAnalyticsManager()->onEventNP("CALL_HELP_COUNT");
        onRemainTime(reply.LeftTime);
        ks::Userbase& user = data->getUserbase();
        // The reply is used for the time left alone, so the charge is worked out here: price times
        // level, a price of 100 at level 25 being 2500. The cast stands before the multiplication
        // so that it is done in 64 bits.
        const int64_t cost =
            static_cast<int64_t>(data->getGlobalVals().CallHelpCostSoftMoney) * user.Level;
        user.__set_SoftMoney(differenceOf(user.SoftMoney, cost));
        // Raised before updateBoostLimit, which reads it for the label.
        user.__set_CallHelpCount(static_cast<int8_t>(user.CallHelpCount + 1));
        updateBoostLimit();
    } else if (isReplyOf(record, kGetFriendsCallingHelp)) {
        tr::getFriendsCallingHelp::Response reply;
        if (friends::readApplied(*this, record, reply)) refreshFriendsCallingHelp(reply.Friends);
    } else if (isReplyOf(record, kBoostFriend)) {
        tr::boostFriend::Response reply;
        if (!readReply(record, reply)) return true;
        // The row goes whatever the result, which is looked at only afterwards. Without an exid
        // the list stays as it is.
        if (auto id = friends::exidOf(record->getKeyValues()))
            friends::removeRow(getControlByName<QuorvelLib::ZelkList>("lstNeedHelp"), *id);
        if (reply.Result == 0) {
            AnalyticsManager::sharedAnalyticsManager()->onEventNP("HELP_FRIEND_COUNT");
            // A copy, not a reference: setUserbase replaces the stored values, and the level test
            // after it still needs the earlier ones. With a reference it would compare the new
            // level with itself and never see one gained.
            const ks::Userbase old = data->getUserbase();
            const ks::Userbase& fresh = reply.UserBase;
            const int gained = data->getDeltaExp(fresh.Level, fresh.Exp, old.Level, old.Exp);
            data->setOldUserbase(old);
            data->setUserbase(fresh);
            // A gained level opens its own scene in place of the short message with the
            // experience.
            if (data->getUserbase().Level > old.Level) {
                ui::setTouch(false);
                if (MenuLevelUp* popup = MenuLevelUp::create())
                    QuorvelLib::Director::pushScene(popup);
            } else {
                showAutoReleseMsgBox(ui::formatText(kExpGainedText, {gained}), RiseUpMsgText);
            }
            // One friend fewer is waiting; the floor of 0 keeps the red point from getting a
            // negative count.
            friendCallHelpCount_ = std::max(0, friendCallHelpCount_ - 1);
            setCountRedPoint("fchcount", friendCallHelpCount_);
        } else if (reply.Result == kBoostRefused) {
            inform(this, kBoostRefusedText);
        } else if (reply.Result == kBoostTooLate) {
            inform(this, kBoostTooLateText);
        }
        // After a success the counts come from the user base just stored, so none is raised by
        // hand here.
        updateBoostLimit();
    } else if (isReplyOf(record, kGetBoosters)) {
        tr::getBoosters::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        boosters_ = reply.Boosters;
        refreshBoosters();
    } else if (isReplyOf(record, kBuySlot)) {
        tr::buySlot::Response reply;
        if (!friends::readApplied(*this, record, reply)) return true;
        auto slot = friends::exidOf(record->getKeyValues());
        if (!slot || *slot < 0) return true;
        const std::string slotText = std::to_string(*slot);
        AnalyticsManager::sharedAnalyticsManager()->onEvent(
            "BUY_HELP_SLOT_COUNT", {ui::textOf(kSlotKeyText).c_str(), slotText.c_str()});
        // The slot number serves as index into boosters_, within its bounds. Clearing the lock
        // here lets refreshBoosters draw the slot as open without asking the server for a new
        // list.
        if (static_cast<size_t>(*slot) < boosters_.size())
            boosters_[static_cast<size_t>(*slot)].__set_Lock(0);
        auto* grid = getControlByName<QuorvelLib::ZelkGrid>("lstBoosters");
        if (QuorvelLib::ZelkItemContainer* rows =
                grid != nullptr ? grid->getItemContainer() : nullptr) {
            auto& ids = rows->getId2ItemData();
            auto found = ids.find(*slot);
            if (found != ids.end()) {
                // The old row is renumbered to the negated slot, slot 3 to -3, and deleted under
                // that number, which frees the slot's own number for the row that refreshBoosters
                // builds next.
                rows->changeGUID(found->second, -*slot);
                grid->deleteItem(-*slot);
            }
        }
        refreshBoosters();
        int soft = 0;
        int hard = 0;
        // The client takes the listed price off both balances itself; when the lists hold no
        // price, the balances stay as they are.
        if (slotPrices(static_cast<size_t>(*slot), soft, hard)) {
            ks::Userbase& user = data->getUserbase();
            user.__set_SoftMoney(differenceOf(user.SoftMoney, soft));
            user.__set_HardMoney(differenceOf(user.HardMoney, hard));
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace ferv

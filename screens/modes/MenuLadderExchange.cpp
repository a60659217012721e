/*
 * Trades the user's Reputation for the items in RCItemList. onInit hides the content and asks for
 * the counts taken so far; refreshBonusList joins that reply with the items and stores cost,
 * counts and limits in each row. onExchange checks a tapped row against those stored numbers and
 * sends one exchange, keeping its cost and row id in pendingCost_ and pendingRow_. onChanged uses
 * both to bring the local Reputation and the row's counts up to date without asking for the list
 * again.
 */
#include "screens/modes/MenuLadderExchange.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "changeReputation_types.h"
#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenLayout.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/Variant.h"
#include "screens/shop/MenuFragResult.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr int kPopularityText = 272;
constexpr int kShortText = 274;
constexpr int kAllLimitText = 275;
constexpr int kDailyLimitText = 276;

// A key the row lacks reads as 0, which onExchange then takes as no cost, nothing taken or a limit
// that does not apply.
int intOf(const QuorvelLib::ZelkItemData& row, const char* key) {
    QuorvelLib::VariantPtr value = row.getValue(key);
    return value != nullptr ? value->getIntValue() : 0;
}

// A limit of -1 counts as absent, and the result names the row's animation for the limits that
// remain: 5 with -1 gives "all", -1 with 2 gives "daily", 5 with 2 gives "both".
const char* badgeOf(int all, int daily) {
    if (all == -1 && daily == -1) return "none";
    if (daily == -1) return "all";
    if (all == -1) return "daily";
    return "both";
}

std::string countText(int count, int limit) {
    return QuorvelLib::safe_format("%d/%d", {count, limit});
}

}  // namespace

// The content stays hidden until a reply reaches showContent, so the user does not see the list
// before its rows exist.
bool MenuLadderExchange::onInit() {
    if (!loadScreenLayout(this, kLayoutFile, "ladder exchange")) return false;
    setShouldRenderParent(true);
    getBonusItems();
    refreshReputation();
    if (engine::Node* content = getControlByName("root")) content->setVisible(false);
    return true;
}

void MenuLadderExchange::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuLadderExchange::onBack);
    registerMenuEventHandle("onExchange", &MenuLadderExchange::onExchange);
}

void MenuLadderExchange::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuLadderExchange::getBonusItems() {
    tr::getRCHistory::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetRCHistory, request);
}

void MenuLadderExchange::refreshReputation() {
    if (auto* label = getControlByName<engine::LabelTTF>("popularity")) {
        label->setString(QuorvelLib::safe_format(
            ui::textOf(kPopularityText),
            {int(GlobalData::sharedGlobalData()->getUserbase().Reputation)}));
    }
}

void MenuLadderExchange::refreshBonusList(History& history) {
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ks::structRCItem>& items = data->getGlobalVals().RCItemList;
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    std::set<int8_t> keys;
    bool faultLogged = false;
    for (ks::structRCItem& item : items) {
        // The history is keyed by a byte: ids outside it, or two ids sharing
        // a key, would read another item's counts.
        const auto key = static_cast<int8_t>(item.Id);
        // An Id of 200 becomes the key -56, differs from the Id and is reported; a repeated Id
        // survives the cast but fails the insert. The flag keeps this to one log line per call.
        if (!faultLogged && (key != item.Id || !keys.insert(key).second)) {
            engine::log("ladder exchange: item id %d does not fit the history key", item.Id);
            faultLogged = true;
        }
        keys.insert(key);
        auto entry = history.find(key);
        // An item the history does not mention has not been taken yet, so it counts as 0.
        const int all = entry != history.end() ? entry->second.TotalCount : 0;
        const int daily = entry != history.end() ? entry->second.DailyCount : 0;
        auto row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(item.Id);
        row->append("prize.String", std::to_string(item.Cost).c_str());
        row->append("desc.String", item.Description.c_str());
        // The plain number is kept beside "prize.String" because onExchange reads it back through
        // intOf; the counts and limits below are stored twice for the same reason.
        row->append("prize", int(item.Cost));
        row->append("#animation", badgeOf(item.LimitAll, item.LimitDaily));
        row->append("allLimit.String", countText(all, item.LimitAll).c_str());
        row->append("dailyLimit.String", countText(daily, item.LimitDaily).c_str());
        row->append("allCount", all);
        row->append("dailyCount", daily);
        row->append("allLimit", int(item.LimitAll));
        row->append("dailyLimit", int(item.LimitDaily));
        data->setRewardList(row.get(), item.Contents, nullptr);
        rows.push_back(row);
    }
    // The container is tested along with the list, before anything is cleared, because the event
    // holder is set on it.
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstBonus");
    if (list == nullptr || list->getItemContainer() == nullptr) return;
    list->clear();
    list->setWithClip(true);
    list->setAnimationAddType(-1);
    list->getItemContainer()->setEventHolder(this);
    list->gotoInitPosition();
    list->addItems(rows, false, false);
}

void MenuLadderExchange::onExchange(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItemData* row = QuorvelLib::ZelkItem::findParentZelkItemData(button);
    if (row == nullptr) return;
    const int cost = intOf(*row, "prize");
    const int all = intOf(*row, "allCount"), allLimit = intOf(*row, "allLimit");
    const int daily = intOf(*row, "dailyCount"), dailyLimit = intOf(*row, "dailyLimit");
    int refusal = 0;
    // The first test that fits picks the text. A cost equal to Reputation passes, so 100 is enough
    // for 100. Limits are tested only above 0: with -1 the count does not matter, with 3 the
    // counts 0 to 2 pass and 3 is refused.
    if (GlobalData::sharedGlobalData()->getUserbase().Reputation < cost)
        refusal = kShortText;
    else if (all >= allLimit && allLimit > 0)
        refusal = kAllLimitText;
    else if (daily >= dailyLimit && dailyLimit > 0)
        refusal = kDailyLimitText;
    if (refusal != 0) {
        showRiseUpMsg(button, ui::textOf(refusal), RiseUpMsgText, false);
        return;
    }
    // Cost and id are noted before the call goes out, because onChanged has only the reply and
    // these two fields to work from.
    pendingCost_ = cost;
    pendingRow_ = row->getGUID();
    tr::changeReputation::Request request;
    fillEnvelope(request);
    request.__set_ChangeId(row->getGUID());
    sendStandardCall(kChangeReputation, request);
}

void MenuLadderExchange::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kChangeReputation)) {
        onChanged(record);
        return;
    }
    // Replies to calls this screen did not define belong to the base class.
    if (!isReplyOf(record, kGetRCHistory)) {
        MenuCommon::solveFinished(record);
        return;
    }
    tr::getRCHistory::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result == 0)
        refreshBonusList(reply.RCHistory);
    else
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
    showContent();
}

void MenuLadderExchange::onChanged(HttpResponce* record) {
    tr::changeReputation::Response reply;
    if (!readReply(record, reply)) return;
    // A refused exchange leaves Reputation and the row's counts as they were.
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        showContent();
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    data->insertRewardsToUserBase(reply.Rewards);
    // The result screen's create takes no arguments, so the rewards have to be handed over before
    // it is made.
    MenuFragResult::setRewards(reply.Rewards);
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(MenuFragResult::create());
    // The reply carries no user base.
    data->getUserbase().Reputation -= pendingCost_;
    // Runs after the subtraction above, so the label shows the new amount: 500 with a cost of 120
    // becomes 380.
    refreshReputation();
    auto* list = getControlByName<QuorvelLib::ZelkList>("lstBonus");
    QuorvelLib::ZelkItemData* row =
        list != nullptr && pendingRow_ != kNoRow ? list->getItemDataByGuid(pendingRow_) : nullptr;
    // The new counts go back into the row as numbers too, so the next onExchange tests its limits
    // against them. With 2 of 5 taken, the row now holds 3 and shows "3/5".
    if (row != nullptr) {
        const int all = intOf(*row, "allCount") + 1;
        const int daily = intOf(*row, "dailyCount") + 1;
        row->append("allCount", all);
        row->append("dailyCount", daily);
        row->append("allLimit.String", countText(all, intOf(*row, "allLimit")).c_str());
        row->append("dailyLimit.String", countText(daily, intOf(*row, "dailyLimit")).c_str());
        // A row without a linked cell has nothing on screen to redraw; its stored values are
        // enough.
        if (row->getLinkItem() != nullptr) row->rebindItem(nullptr);
    }
    showContent();
}

// Both replies end here, but the fade plays just once: content that is already visible returns
// early, and so does a call made while web locks are still held.
void MenuLadderExchange::showContent() {
    engine::Node* content = getControlByName("root");
    if (content == nullptr || content->isVisible() || getWebLockCount() > 0) return;
    content->setVisible(true);
    playActionWithTimes("fadein", 1);
}

}  // namespace ferv

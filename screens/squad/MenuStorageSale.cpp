// The storage screen's sale of players and goods and the use of
// commodities.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/MenuNumberSelector.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/SquadControls.h"
#include "sellGoodsPlayers_types.h"
#include "useCommodity_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Sells the chosen players and goods in one call and spends commodities out of the bag. A sale
// goes from a yes/no question to the request, and its reply takes the sold cards out of the
// client's state and the grid. A commodity goes from the tapped node's tag through a check of free
// bag room, and through a number picker when more than one use fits, to a call whose reply books
// the rewards. Sale counts and the picked commodity's id wait in the screen's int values between
// these steps.
constexpr int kNothingToSellText = 432;
constexpr int kSaleTitleText = 241;
constexpr int kSaleAskText = 431;
constexpr int kBagFullText = 424;
constexpr int kSaleEventKeyText = 421;
constexpr int kSalePlayersText = 422;
constexpr int kSaleGoodsText = 423;
constexpr int kCountKeyText = 204;
// One name keys two stores: the int values, which hold the id while the number picker is open, and
// the extras of the call, which hold it until the reply.
constexpr const char* kCommodityKey = "commodityId";
constexpr const char* kUseCountKey = "useCount";

// The pointer leads into the bag itself, so a write through it changes the stored goods, and it
// must not be used once that entry is erased. Null means the bag has no such id.
ks::Goods* bagGoods(int id) {
    auto& bag = ui::data()->getBag();
    auto found = bag.find(id);
    return found == bag.end() ? nullptr : &found->second;
}

// A sender that is not a node gives -1, which the caller then looks up like an id.
int senderTag(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

std::string decimal(long long value) { return std::to_string(value); }

}  // namespace

// ---- Selling -------------------------------------------------------------------

void MenuStorage::onAskSaleAll(engine::Ref* sender) {
    if (playersToSell_.empty() && goodsToSell_.empty()) {
        showRiseUpMsg(dynamic_cast<engine::Node*>(sender), ui::textOf(kNothingToSellText),
                      RiseUpMsgText, false);
        return;
    }
    // The texts are kept in locals so that the pointers from c_str() stay valid during the call
    // below.
    const std::string title = ui::textOf(kSaleTitleText);
    const std::string message = ui::textOf(kSaleAskText);
    MessageBox::showYesNo(title.c_str(), message.c_str(), this, &MenuStorage::onSaleAll, nullptr);
}

void MenuStorage::onSaleAll(engine::Ref*) {
    // This runs later, as the answer to the question, so the choice is checked again and an empty
    // sale is not sent.
    if (playersToSell_.empty() && goodsToSell_.empty()) return;
    tr::sellGoodsPlayers::Request request;
    fillEnvelope(request);
    std::vector<int32_t> goods;
    std::vector<int32_t> players;
    for (const auto& entry : goodsToSell_) goods.push_back(entry.first);
    for (const auto& entry : playersToSell_) players.push_back(entry.first);
    request.__set_Goods2Sell(goods);
    request.__set_Players2Sell(players);
    // The reply handler reads these two counts back for its analytics events.
    getIntValues()["sale_player_count"] = static_cast<int>(players.size());
    getIntValues()["sale_goods_count"] = static_cast<int>(goods.size());
    sendStandardCall(kSellGoodsPlayers, request);
}

void MenuStorage::onSold(HttpResponce* record) {
    tr::sellGoodsPlayers::Response reply;
    if (!readReply(record, reply)) return;
    AnalyticsManager* analytics = AnalyticsManager::sharedAnalyticsManager();
    const std::string key = ui::textOf(kSaleEventKeyText);
    const std::string countKey = ui::textOf(kCountKeyText);
    const std::string players = decimal(getIntValues()["sale_player_count"]);
    const std::string goods = decimal(getIntValues()["sale_goods_count"]);
    const std::string playersText = ui::textOf(kSalePlayersText);
    const std::string goodsText = ui::textOf(kSaleGoodsText);
    analytics->onEvent("SALE_CARD_COUNT",
                       {key.c_str(), playersText.c_str(), countKey.c_str(), players.c_str()});
    analytics->onEvent("SALE_CARD_COUNT",
                       {key.c_str(), goodsText.c_str(), countKey.c_str(), goods.c_str()});
    // Player states are taken over before Result is looked at, so a refusal that carries them
    // updates the client as well.
    if (reply.__isset.PlayersState) ui::data()->setPlayerStates(reply.PlayersState);
    // A positive result shows the reply's message and a negative one ends silently. In both cases
    // the money, the cards and the choice stay as they are.
    if (reply.Result > 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    if (reply.Result != 0) return;
    ui::data()->getUserbase().__set_SoftMoney(reply.SoftMoney);
    showSoftMoney(false);
    std::vector<int32_t> soldGoods;
    // The reply is read for sold player ids but not for goods, so the goods to remove are taken
    // from the screen's own choice.
    for (const auto& entry : goodsToSell_) soldGoods.push_back(entry.first);
    // Rows are deleted singly if as many players were sold as were chosen. With 3 chosen and 2 in
    // the reply this is false, and the grid is rebuilt instead.
    const bool inPlace = playersToSell_.size() == reply.SoldPlayerIdList.size();
    removeSold(inPlace, reply.SoldPlayerIdList, soldGoods);
    refreshCounters();
    showBagCapacity();
}

// Removes the sold cards from the client's state in both cases. In place, their grid rows go too;
// otherwise the grid is set up anew, which is why the removals and the clearing of the choice come
// first.
void MenuStorage::removeSold(bool inPlace, const std::vector<int32_t>& players,
                             const std::vector<int32_t>& goods) {
    QuorvelLib::ZelkGrid* cards = grid();
    for (int32_t id : players) {
        if (inPlace && cards) cards->deleteItem(id);
        ui::data()->removePlayer(id);
    }
    for (int32_t id : goods) {
        if (inPlace && cards) cards->deleteItem(id);
        ui::data()->getBag().erase(id);
    }
    playersToSell_.clear();
    goodsToSell_.clear();
    if (selectAllBox_) selectAllBox_->setCheckedNoEvent(false);
    if (!inPlace) {
        setCardGrid();
        return;
    }
    if (!cards) return;
    cards->flushItemsState();
    // The rows are counted after the deletions have been flushed, so selling the last card brings
    // up the empty message.
    showEmptyMsg(cards->getValidItemCount() == 0);
}

// ---- Commodities -----------------------------------------------------------------

void MenuStorage::onUseCommodity(engine::Ref* sender) {
    const int key = senderTag(sender);
    ks::Goods* goods = bagGoods(key);
    if (!goods) return;
    // The uses that fit in the bag, at most the quantity held. A package
    // that claims no room takes none.
    const long long used = ui::data()->getBagUsedSize();
    const long long size = ui::data()->getUserbase().BagSize;
    const long long quantity = std::max<long long>(goods->Quantity, 0);
    const long long package = std::max<long long>(goods->Package, 0);
    long long uses = 0;
    // With 95 of 100 places used, a package of 2 and 10 held, 5 / 2 gives 2 uses. With a package
    // of 0 the result is the full 10, and the test keeps a division by zero out. A bag filled past
    // its size leaves uses at 0.
    if (used <= size) uses = package == 0 ? quantity : std::min(quantity, (size - used) / package);
    if (uses <= 0) {
        showAutoReleseMsgBox(ui::textOf(kBagFullText), RiseUpMsgText);
        return;
    }
    // A single possible use leaves nothing to pick, so it is sent straight away.
    if (uses == 1) {
        sendUseCommodity(key, 1);
        return;
    }
    // The picker's callback receives just the picker, so the id is stored before it opens.
    getIntValues()[kCommodityKey] = key;
    MenuNumberSelector::show(this, &MenuStorage::onSetUseCommodityNumber, 1, static_cast<int>(uses),
                             1, true);
}

void MenuStorage::onSetUseCommodityNumber(engine::Ref* sender) {
    auto* picker = dynamic_cast<MenuNumberSelector*>(sender);
    if (!picker) return;
    sendUseCommodity(getIntValues()[kCommodityKey], picker->getCurValue());
}

void MenuStorage::sendUseCommodity(int goodsId, int count) {
    tr::useCommodity::Request request;
    fillEnvelope(request);
    request.__set_GoodsId(goodsId);
    request.__set_useCount(count);
    // The goods id and count are attached to the call as text because onCommodityUsed needs them
    // to reduce the stack.
    const Params extras = {{kCommodityKey, decimal(goodsId)}, {kUseCountKey, decimal(count)}};
    sendStandardCall(kUseCommodity, request, &extras);
}

void MenuStorage::onCommodityUsed(HttpResponce* record) {
    tr::useCommodity::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) return;
    ui::data()->insertRewardsToUserBase(reply.Rewards);
    const auto& values = record->getKeyValues();
    auto id = values.find(kCommodityKey);
    auto count = values.find(kUseCountKey);
    if (id == values.end() || count == values.end()) {
        engine::log("MenuStorage: a commodity reply without its goods and count; bag unchanged");
    } else {
        // The entry is looked up after the rewards are booked, so no pointer into the bag is held
        // across that step.
        const int key = std::atoi(id->second.c_str());
        if (ks::Goods* goods = bagGoods(key)) {
            goods->__set_Quantity(goods->Quantity - std::atoi(count->second.c_str()));
            // An emptied stack leaves the bag: 3 held and 3 used gives 0, and the entry is erased.
            // The pointer is dead from then on.
            if (goods->Quantity < 1) ui::data()->getBag().erase(key);
        }
    }
    setCardGrid();
    // The rewards are handed over by a static call before the result screen is created. Touch is
    // switched off just when that screen exists, so a failed creation leaves this one usable.
    MenuFragResult::setRewards(reply.Rewards);
    if (MenuFragResult* result = MenuFragResult::create()) {
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(result);
    }
}

}  // namespace ferv

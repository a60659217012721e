// The strip of the newest drawn cards: its counters, a card's detail and
// the sale of every unlocked new card together.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "screens/shop/MenuGachaNew.h"
#include "screens/shop/ShopControls.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/MenuStorage.h"
#include "sellGoodsPlayers_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Text ids for ui::textOf and ui::formatText; the two counters share the countdown and due texts
// but have descriptions of their own.
constexpr int kCountdownText = 246;
constexpr int kFourthDescText = 247;
constexpr int kFifthDescText = 249;
constexpr int kDueText = 244;
constexpr int kFourthDueDescText = 245;
constexpr int kFifthDueDescText = 248;
constexpr int kSaleTitleText = 241;
constexpr int kSaleText = 242;
constexpr int kSoldText = 240;
constexpr int kSaleCountKeyText = 204;
constexpr float kShrinkSeconds = 0.5f;

}  // namespace

// ---- Strip and counters --------------------------------------------------------------------

bool MenuGachaNew::isSellable(const QuorvelLib::Actor* card) const {
    GlobalData* data = GlobalData::sharedGlobalData();
    const int id = card->getTag();
    return id > 0 && data->getUserTeam().Players.count(id) != 0 &&
           data->getPlayerStates().count(id) == 0;
}

// Call after anything that changes the strip, the team or the locks; the button shows while at
// least one card passes isSellable.
void MenuGachaNew::refreshSellButton() {
    const bool any =
        std::any_of(newCards_.begin(), newCards_.end(),
                    [this](const QuorvelLib::Actor* card) { return isSellable(card); });
    ui::showControl(this, "btnSellAllCard", any);
}

void MenuGachaNew::refreshCounters() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const ks::Userbase& base = data->getUserbase();
    const ks::structGlobalVals& values = data->getGlobalVals();
    struct Counter {
        int8_t count, duration;
        const char *countLabel, *descLabel;
        int descText, dueDescText;
    } counters[] = {
        {base.Gacha4Count, values.Gacha4Duration, "gacha4Count", "gacha4Desc", kFourthDescText,
         kFourthDueDescText},
        {base.Gacha5Count, values.Gacha5Duration, "gacha5Count", "gacha5Desc", kFifthDescText,
         kFifthDueDescText},
    };
    for (const Counter& c : counters) {
        // Matches the cycle in onDrawn: with a duration of 9, a count of 7 shows 2 left and a
        // count of 9 shows the due text, after which the next draw restarts at 0.
        const bool counting = c.count < c.duration;
        ui::setLabelText(this, c.countLabel,
                         counting ? ui::formatText(kCountdownText, {c.duration - c.count})
                                  : ui::textOf(kDueText));
        ui::setLabelText(this, c.descLabel, ui::textOf(counting ? c.descText : c.dueDescText));
    }
}

// ---- Detail and sale -----------------------------------------------------------------------

void MenuGachaNew::onCardPlayer(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    auto found = data->getUserTeam().Players.find(node->getTag());
    // A card whose player has been sold is no longer in the team, so pressing it does nothing.
    if (found == data->getUserTeam().Players.end()) return;
    // Lets onEnterExt bring this card's lock up to date when the detail closes.
    detailPlayerId_ = found->first;
    // create() takes no arguments, so the player and the open mode are handed over through shared
    // state, set before the screen exists.
    data->setCurPlayer(found->second);
    MenuPlayerDetail::s_openMode = 1;
    ui::setTouch(false);
    if (MenuPlayerDetail* detail = MenuPlayerDetail::create())
        QuorvelLib::Director::pushScene(detail);
}

// Only asks for confirmation, naming the number of cards; the sale itself starts in
// onRealSellAllCards when the player agrees.
void MenuGachaNew::onSellAllCards(engine::Ref*) {
    if (newCards_.empty()) return;
    const int count = static_cast<int>(
        std::count_if(newCards_.begin(), newCards_.end(),
                      [this](const QuorvelLib::Actor* card) { return isSellable(card); }));
    const std::string text = ui::formatText(kSaleText, {count});
    MessageBox::showYesNo(ui::textOf(kSaleTitleText).c_str(), text.c_str(), this,
                          &MenuGachaNew::onRealSellAllCards, nullptr);
}

void MenuGachaNew::onRealSellAllCards(engine::Ref*) {
    // Collected anew rather than kept from the question, so the list matches the strip and locks
    // at the moment of the sale.
    std::vector<int32_t> ids;
    for (const QuorvelLib::Actor* card : newCards_) {
        if (isSellable(card)) ids.push_back(card->getTag());
    }
    if (ids.empty()) return;
    tr::sellGoodsPlayers::Request request;
    fillEnvelope(request);
    request.__set_Goods2Sell({});
    request.__set_Players2Sell(ids);
    // Kept for the analytics event in onSold.
    getIntValues()["sale_player_count"] = static_cast<int>(ids.size());
    sendStandardCall(kSellGoodsPlayers, request);
}

void MenuGachaNew::onSold(HttpResponce* record) {
    tr::sellGoodsPlayers::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::string count = std::to_string(getIntValues()["sale_player_count"]);
    const std::string key = ui::textOf(kSaleCountKeyText);
    AnalyticsManager::sharedAnalyticsManager()->onEvent("SALE_CARD_COUNT",
                                                        {key.c_str(), count.c_str()});
    // Taken over before the result is checked, so a refused sale still updates the locks. An empty
    // map leaves the current ones in place.
    if (!reply.PlayersState.empty()) data->setPlayerStates(reply.PlayersState);
    if (reply.Result != 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    ks::Userbase& base = data->getUserbase();
    // Compared before the new balance is stored, as the gain is the difference: 500 before and 620
    // after reports 120. No message appears when nothing was gained.
    if (reply.SoftMoney > base.SoftMoney)
        showAutoReleseMsgBox(
            ui::formatText(kSoldText, {differenceOf(reply.SoftMoney, base.SoftMoney)}),
            RiseUpMsgText);
    base.__set_SoftMoney(reply.SoftMoney);
    showSoftMoney(false);
    const auto& sold = reply.SoldPlayerIdList;
    for (QuorvelLib::Actor* card : newCards_) {
        engine::Node* holder = card->getControlByName("nodeCard");
        QuorvelLib::Actor* face = holder != nullptr ? MenuStorage::getCard(holder) : nullptr;
        // Cards whose face is already gone have nothing left to remove.
        if (face == nullptr) continue;
        if (card->getTag() > 0 &&
            std::find(sold.begin(), sold.end(), card->getTag()) != sold.end()) {
            // Marks the card as sold at once, while its face still takes half a second to shrink.
            // The card itself stays in newCards_ and is reused for a later draw.
            card->setTag(-1);
            face->runAction(engine::Sequence::create(
                {engine::EaseSineIn::create(engine::ScaleTo::create(kShrinkSeconds, 0.f)),
                 engine::CallFunc::create([this](engine::Node* n) { onCardSelled(n); })}));
        } else if (card->getTag() < 0) {
            // Cards already marked -1, by an earlier sale or by sliding past the last position,
            // lose their face without the animation.
            face->removeFromParent();
        }
    }
    // The server's list decides what leaves the team, not the ids that were sent.
    for (int32_t id : sold) data->removePlayer(id);
    ui::showControl(this, "btnSellAllCard", false);
    showBagCapacity();
}

// Ends the shrink begun in onSold by taking the face off its card. The card actor remains in the
// strip, where addNewCardToCache can give it a new face.
void MenuGachaNew::onCardSelled(engine::Node* face) {
    if (face != nullptr) face->removeFromParentAndCleanup(false);
}

}  // namespace ferv

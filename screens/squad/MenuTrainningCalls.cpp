// The training calls: the checks before a training, the question about a
// rare card or a level past the user's, and the replies.
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "levelUpSoul_types.h"
#include "levelUp_types.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkGrid.h"
#include "screens/squad/MenuTrainning.h"
#include "screens/squad/MenuTrainningShared.h"

namespace ferv {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using namespace trainning;

// Checks a training, asks the user where needed, sends the request and applies the reply. The
// button runs onTrainningConfirm, which stops at the first failed check and ends in onTrainning,
// directly or through a yes/no question. Replies come in through solveFinished; a success stores
// the new card, money and soul first, then sets the new level and exp and raises busy_, from which
// onUpdate starts filling the bar. While busy_ is set, the confirm step and the level cheats do
// nothing.
void MenuTrainning::showMessage(int text) { showAutoReleseMsgBox(ui::textOf(text), RiseUpMsgText); }

void MenuTrainning::onTrainningConfirm(engine::Ref* sender) {
    ks::Player* player = target();
    if (player == nullptr || busy_) return;
    const int userLevel = data()->getUserbase().Level;
    if (player->Level >= caulateMaxLevel(player->Rank)) {
        showMessage(kMaxLevelText);
        return;
    }
    // A card may reach the user's level but not fill it. At equal levels with a need of 100, a
    // card with 98 exp may still train and one with 99 is refused.
    if (userLevel < player->Level ||
        (userLevel == player->Level &&
         shownExp_ >= caulateLevelUpNeedExp(player->Rank, player->Level) - 1)) {
        showMessage(kOwnerLevelText);
        return;
    }
    if ((stateOf(player->PlayerId) & kBlockedBit) != 0) {
        showMessage(kBlockedText);
        return;
    }
    if (!soulMode_ && getChoosedCardNum() == 0) {
        showMessage(kNoCardText);
        return;
    }
    if (soulMode_ && getBallSoulCost() > data()->getUserbase().BallSoul) {
        showMessage(kSoulShortText);
        return;
    }
    // The coins are checked after the refusals above, so a training that is barred anyway does not
    // raise the matter of money.
    if (!checkIsCoinEnough(dynamic_cast<engine::Node*>(sender), getMoneyCost(), true)) return;
    // Soul training uses up no feed cards, so it is sent without either question.
    if (soulMode_) {
        onTrainning(sender);
        return;
    }
    auto& players = data()->getUserTeam().Players;
    for (const auto& entry : chosenPlayers_) {
        auto card = players.find(entry.first);
        // A card of exactly kAskRank raises no question, and a chosen id that has left the team is
        // passed over.
        if (card == players.end() || card->second.Rank <= kAskRank) continue;
        MessageBox::showYesNo(ui::textOf(kAskTitle).c_str(), ui::textOf(kAskRareText).c_str(), this,
                              &MenuTrainning::onTrainning, nullptr);
        // The first rare card settles it, so several of them lead to one question. The level
        // question below is then not asked.
        return;
    }
    // The forecast level counts here, not the present one: with a user at level 20, a choice that
    // leads to 21 asks and one that leads to 20 does not. During the tutorial the question is left
    // out.
    if (!QuorvelLib::ZelkTutorial::s_enableTutorial && newLevel_ > userLevel) {
        MessageBox::showYesNo(ui::textOf(kAskTitle).c_str(),
                              ui::formatText(kAskLevelText, {userLevel}).c_str(), this,
                              &MenuTrainning::onTrainning, nullptr);
        return;
    }
    onTrainning(sender);
}

// Also the callback of both questions. The mode alone decides between the two calls.
void MenuTrainning::onTrainning(engine::Ref*) {
    if (soulMode_) {
        tr::levelUpSoul::Request request;
        fillEnvelope(request);
        request.__set_TargetPlayerId(getPlayerId());
        sendStandardCall(kLevelUpSoul, request);
        return;
    }
    sendLevelUp(0);
}

// The value 0 is a normal training and sends the chosen ids. The level cheats pass 1 for up and -1
// for down and send no feed cards; their replies come back through the same handler.
void MenuTrainning::sendLevelUp(int8_t cheat) {
    tr::levelUp::Request request;
    fillEnvelope(request);
    request.__set_TargetPlayerId(getPlayerId());
    if (cheat == 0) {
        std::vector<int32_t> players, goods;
        for (const auto& entry : chosenPlayers_) players.push_back(entry.first);
        for (const auto& entry : chosenGoods_) goods.push_back(entry.first);
        request.__set_SourcePlayerIdList(players);
        request.__set_SourceGoodsIdList(goods);
    }
    request.__set_Cheat(cheat);
    sendStandardCall(kLevelUp, request);
}

void MenuTrainning::onLevelCheatUp(engine::Ref*) {
    ks::Player* player = target();
    // The limits are tested before sending, so a step past the highest level or below level 1 is
    // not requested.
    if (player == nullptr || busy_ || player->Level >= caulateMaxLevel(player->Rank)) return;
    sendLevelUp(1);
}

void MenuTrainning::onLevelCheatDown(engine::Ref*) {
    ks::Player* player = target();
    if (player == nullptr || busy_ || player->Level <= 1) return;
    sendLevelUp(-1);
}

void MenuTrainning::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kLevelUpSoul)) {
        onSoulReply(record);
        return;
    }
    if (isReplyOf(record, kLevelUp)) {
        onLevelUpReply(record);
        return;
    }
    // Replies to other calls belong to the base screen and must be passed on.
    MenuPlayerUpdate::solveFinished(record);
}

void MenuTrainning::showRefusal(int result, const std::string& message) {
    // Result 1 has a fixed text of its own, the same as for the blocked state in the checks. Other
    // results show the text that came with the reply.
    if (result == 1)
        showMessage(kBlockedText);
    else
        MessageBox::showOk("", message.c_str(), nullptr, nullptr, nullptr);
}

void MenuTrainning::onSoulReply(HttpResponce* record) {
    tr::levelUpSoul::Response reply;
    if (!readReply(record, reply)) return;
    // States are stored before the result is tested, so a refusal because of a changed state also
    // brings the client up to date.
    if (reply.__isset.PlayersState) data()->setPlayerStates(reply.PlayersState);
    if (reply.Result != 0) {
        showRefusal(reply.Result, reply.Message);
        return;
    }
    QuorvelLib::ZelkTutorial::setTutorialParam("HasTrainningSuccess", 1);
    auto& user = data()->getUserbase();
    user.__set_BallSoul(reply.BallSoulLeft);
    user.__set_SoftMoney(reply.SoftMoneyLeft);
    auto& players = data()->getUserTeam().Players;
    auto held = players.find(getPlayerId());
    if (held != players.end()) held->second = reply.UpdatedPlayer;
    showSoftMoney(false);
    // The shown level and exp are left at their old values on purpose: the distance between them
    // and these is what onUpdate animates.
    newLevel_ = reply.UpdatedPlayer.Level;
    newExp_ = reply.UpdatedPlayer.Exp;
    setCardNumAndCost();
    busy_ = true;
    levelUpPreview();
}

void MenuTrainning::onLevelUpReply(HttpResponce* record) {
    tr::levelUp::Response reply;
    if (!readReply(record, reply)) return;
    AnalyticsManager::sharedAnalyticsManager()->onEventNP(kEvent);
    if (reply.__isset.PlayersState) data()->setPlayerStates(reply.PlayersState);
    if (reply.Result != 0) {
        showRefusal(reply.Result, reply.Message);
        return;
    }
    QuorvelLib::ZelkTutorial::setTutorialParam("HasTrainningSuccess", 1);
    data()->getUserbase().__set_SoftMoney(reply.SoftMoney);
    showSoftMoney(false);
    auto& players = data()->getUserTeam().Players;
    for (const auto& entry : reply.UpdatedPlayer) {
        // The team entry is found by the id inside the card, not by the key of the reply's map.
        // Cards the team does not hold are skipped, not added.
        auto held = players.find(entry.second.PlayerId);
        if (held != players.end()) held->second = entry.second;
    }
    // Read after the cards were replaced, so this is the trained state. The pointer is not used
    // again once the removals below begin.
    ks::Player* player = target();
    if (player != nullptr) {
        newLevel_ = player->Level;
        newExp_ = player->Exp;
        setChooseMoreCard(player->Level < caulateMaxLevel(player->Rank), false);
    }
    for (int32_t id : reply.UsedPlayerIdList) data()->removePlayer(id);
    QuorvelLib::ZelkGrid* list = cardList();
    auto& bag = data()->getBag();
    // Rows are deleted by the screen's own choice, while team cards are removed by the ids in the
    // reply. Goods have no such list here, so the choice also decides what leaves the bag.
    for (const auto& entry : chosenPlayers_) {
        if (list != nullptr) list->deleteItem(entry.first);
    }
    for (const auto& entry : chosenGoods_) {
        if (list != nullptr) list->deleteItem(entry.first);
        bag.erase(entry.first);
    }
    // Cleared after both loops, which still need the ids, and before setCardNumAndCost, so that
    // the counter returns to 0/15.
    chosenPlayers_.clear();
    chosenGoods_.clear();
    if (list != nullptr) {
        list->flushItemsState();
        list->flushItemsState();
        list->checkBound();
    }
    setCardNumAndCost();
    // Raised last, when the new level and exp are in place; from the next update on, the bar runs
    // towards them.
    busy_ = true;
    levelUpPreview();
}

}  // namespace ferv

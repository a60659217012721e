/*
 * Answers draws, card sales and pack purchases by changing the world's user, team and bag. The
 * constructor registers one handler per call number; each captures the shared State block and
 * holds its mutex for its whole run, so the setters can be called while requests arrive. Draws
 * take scripted cards from the front of a queue and make a card once it is empty, while packs are
 * looked up by id among the contents given beforehand.
 */
#include "tools/testserver/ShopServices.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "buyPackage_types.h"
#include "getGacha_types.h"
#include "sellGoodsPlayers_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

// Cards made for unscripted draws count up from here; a queued card with an id in that range can
// be overwritten in the team by a later one.
constexpr int32_t kFirstDrawnId = 50000;
constexpr int32_t kDefaultRank = 3;

// Tests one bit of a status byte: 5 has bits 0 and 2 set. An id outside 0 to 7 reads as not set,
// which also keeps the shift in range.
bool bitSet(int8_t status, int id) {
    return id >= 0 && id < 8 && ((static_cast<uint8_t>(status) >> id) & 1u) != 0;
}

}  // namespace

struct ShopServices::State {
    std::mutex mutex;
    std::deque<std::map<int32_t, ks::Player>> draws;
    int32_t nextId = kFirstDrawnId;
    int32_t salePrice = 100;
    struct Pack {
        std::map<int32_t, ks::Player> cards;
        std::vector<ks::Goods> goods;
    };
    std::map<int32_t, Pack> packs;
};

ShopServices::ShopServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getGacha::Request, tr::getGacha::Response>(
        60, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            const auto& entries = s.globalVals.GachaDef;
            auto entry = std::find_if(entries.begin(), entries.end(),
                                      [&](const auto& e) { return e.GachaId == request.GachaId; });
            if (entry == entries.end()) {
                response.__set_Result(1);
                response.__set_Message("no such draw");
                return;
            }
            // The free draw is used up; otherwise the price by the same rules.
            if (bitSet(s.user.GachaStatus, 0) && entry->CostDirect > 0) {
                // This branch comes first, so a free draw costs nothing even when the request is a
                // direct one. The mask clears bit 0 alone: a status of 5 becomes 4.
                s.user.__set_GachaStatus(static_cast<int8_t>(s.user.GachaStatus & ~1));
            } else if (request.IsDirect) {
                s.user.__set_HardMoney(s.user.HardMoney - entry->CostDirect);
            } else if (entry->CostHard > 0) {
                // A positive hard price wins over the soft one; the soft price applies only when
                // CostHard is zero or less.
                s.user.__set_HardMoney(s.user.HardMoney - entry->CostHard);
            } else {
                s.user.__set_SoftMoney(s.user.SoftMoney - entry->CostSoft);
            }
            std::map<int32_t, ks::Player> cards;
            // An empty map in the queue still counts as a draw and gives no cards.
            if (!state->draws.empty()) {
                cards = state->draws.front();
                state->draws.pop_front();
            } else {
                ks::Player card;
                card.__set_UniqueID(state->nextId++);
                card.__set_Rank(kDefaultRank);
                card.__set_RankMax(kDefaultRank);
                cards[card.UniqueID] = card;
            }
            for (const auto& card : cards) s.team.Players[card.first] = card.second;
            response.__set_Players(cards);
            // Sent after the free bit was cleared, so the reply shows the free draw as used.
            response.__set_GachaStatus(s.user.GachaStatus);
            response.__set_LastGachaFreeTime(s.user.LastGachaFreeTime);
        });
    world.answer<tr::sellGoodsPlayers::Request, tr::sellGoodsPlayers::Response>(
        90, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            std::vector<int32_t> sold;
            for (int32_t id : request.Players2Sell) {
                // An id the team lacks, or one repeated in the request, erases nothing and is
                // neither paid nor listed. Selling 7, 7 and 9 with both cards held brings 200 at
                // the default price.
                if (s.team.Players.erase(id) == 0) continue;
                sold.push_back(id);
                s.user.__set_SoftMoney(s.user.SoftMoney + state->salePrice);
            }
            response.__set_SoftMoney(s.user.SoftMoney);
            response.__set_SoldPlayerIdList(sold);
        });
    world.answer<tr::buyPackage::Request, tr::buyPackage::Response>(95, [state](const auto& request,
                                                                                auto& response,
                                                                                WorldState& s) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const int32_t id = request.PackageId;
        const ks::structCardPackage* pack = nullptr;
        for (const auto* map : {&s.globalVals.PlayerPackagesDef, &s.globalVals.GoodsPackagesDef}) {
            auto found = map->find(id);
            // The search does not stop at a hit, so the goods table wins when both tables have the
            // id.
            if (found != map->end()) pack = &found->second;
        }
        // Tested before anything is changed, so a refusal leaves the world as it was. A balance
        // equal to the price is enough.
        if (pack == nullptr || s.user.HardMoney < pack->CostHard) {
            response.__set_Result(1);
            response.__set_Message("refused");
            return;
        }
        s.user.__set_HardMoney(s.user.HardMoney - pack->CostHard);
        // Indexing adds an empty entry for a pack without contents, so such a purchase is charged
        // and hands out nothing.
        const State::Pack& contents = state->packs[id];
        for (const auto& card : contents.cards) s.team.Players[card.first] = card.second;
        for (const ks::Goods& goods : contents.goods) {
            // Goods already held are stacked: 3 in the bag and 2 in the pack make 5. The reply
            // still lists the pack's 2.
            auto held = s.bag.find(goods.Id);
            if (held == s.bag.end())
                s.bag[goods.Id] = goods;
            else
                held->second.__set_Quantity(held->second.Quantity + goods.Quantity);
        }
        response.__set_Players(contents.cards);
        response.__set_Goods(contents.goods);
    });
}

void ShopServices::queueDraw(const std::map<int32_t, ks::Player>& cards) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->draws.push_back(cards);
}

void ShopServices::setSalePrice(int32_t coins) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->salePrice = coins;
}

void ShopServices::setPackContents(int32_t packId, const std::map<int32_t, ks::Player>& cards,
                                   const std::vector<ks::Goods>& goods) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->packs[packId] = State::Pack{cards, goods};
}

}  // namespace testserver

// What replies grant or take: currencies, goods, fragments and cards, kept
// consistent in the user base, the bag and the squad until the next refresh;
// and the bag's figures.
#include <algorithm>
#include <cstdint>

#include "core/state/GlobalData.h"
#include "core/state/Saturate.h"
#include "quorvel/util/SoundUtils.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;

// The currencies a reward adds one by one.
template <class From, class To>
void addCurrencies(const From& from, To& to) {
    // The template needs only equal field names, which lets one list serve both the user base and
    // a running reward total. VIP is not in it, because a level is compared and not summed;
    // insertRewardsToUserBase does that itself.
    addSaturated(to.SoftMoney, from.SoftMoney);
    addSaturated(to.Crystal, from.Crystal);
    addSaturated(to.SkillDrug, from.SkillDrug);
    addSaturated(to.SkillLocker, from.SkillLocker);
    addSaturated(to.HardMoney, from.HardMoney);
    addSaturated(to.Stimulant, from.Stimulant);
    addSaturated(to.Energy, from.Energy);
    addSaturated(to.BallSoul, from.BallSoul);
}

}  // namespace

// This changes the local user base only. The sound plays whatever the amount, zero or negative
// included.
void GlobalData::addSoftMoney(int n) {
    addSaturated(Userbase_.SoftMoney, n);
    QuorvelLib::SoundUtils::playSfx("res/sounds/gotSoft.mp3");
}

void GlobalData::addHardMoney(int n) {
    addSaturated(Userbase_.HardMoney, n);
    QuorvelLib::SoundUtils::playSfx("res/sounds/gotHard.mp3");
}

// The bag is keyed by Id, so goods with the same Id share one stack, also within one call: 2 and
// then 3 of an Id the bag lacks end as one stack of 5. An existing stack keeps its other fields
// and gains only quantity.
void GlobalData::insertGoodsToBag(std::vector<ks::Goods>& goods) {
    for (const ks::Goods& g : goods) {
        auto it = Bag_.find(g.Id);
        if (it == Bag_.end())
            Bag_[g.Id] = g;
        else
            addSaturated(it->second.Quantity, g.Quantity);
    }
    QuorvelLib::SoundUtils::playSfx("res/sounds/gotGoods.mp3");
}

// Currencies, VIP level, goods and cards are applied in place, so calling this twice with one
// reward grants its amounts twice.
void GlobalData::insertRewardsToUserBase(ks::structRewards& rewards) {
    addCurrencies(rewards, Userbase_);
    // A reward never lowers the VIP level; general fragments come with their
    // own reply.
    if (rewards.VIP > Userbase_.VIP) Userbase_.VIP = rewards.VIP;
    // insertGoodsToBag plays its sound even for an empty list, hence the test.
    if (!rewards.Goods.empty()) insertGoodsToBag(rewards.Goods);
    // A card whose key is already in the squad replaces the old record.
    for (const auto& card : rewards.Players) UserTeam_.Players[card.first] = card.second;
}

// Goods are merged by Id and stay in the order in which they first appear. Rewards of 2 and 4
// pieces of one Id give a single entry of 6, with the other fields taken from the first. An empty
// list gives a default reward.
ks::structRewards GlobalData::combineRewards(std::vector<ks::structRewards>& rewards) {
    ks::structRewards total;
    for (const ks::structRewards& reward : rewards) {
        addCurrencies(reward, total);
        for (const ks::Goods& g : reward.Goods) {
            auto same = std::find_if(total.Goods.begin(), total.Goods.end(),
                                     [&](const ks::Goods& held) { return held.Id == g.Id; });
            if (same == total.Goods.end())
                total.Goods.push_back(g);
            else
                addSaturated(same->Quantity, g.Quantity);
        }
        // A card key found in several rewards counts once, and the last one wins.
        for (const auto& card : reward.Players) total.Players[card.first] = card.second;
    }
    return total;
}

// This copies a full reward into the shorter form that setRewardList draws from. It grants
// nothing; insertRewardsToUserBase does that.
ks::structRewardBrief GlobalData::convertReward(ks::structRewards& rewards) {
    ks::structRewardBrief brief;
    brief.SoftMoney = rewards.SoftMoney;
    brief.Crystal = rewards.Crystal;
    brief.SkillDrug = rewards.SkillDrug;
    brief.SkillLocker = rewards.SkillLocker;
    brief.HardMoney = rewards.HardMoney;
    brief.Stimulant = rewards.Stimulant;
    brief.Energy = rewards.Energy;
    brief.BallSoul = rewards.BallSoul;
    brief.Joker = rewards.Joker;
    brief.VIP = rewards.VIP;
    // The brief holds a plain list, so the map key is dropped and the cards come out in key order.
    for (const auto& entry : rewards.Players) {
        const ks::Player& card = entry.second;
        ks::structPlayerBrief p;
        p.UniqueID = card.UniqueID;
        p.PlayerId = card.PlayerId;
        p.Name = card.Name;
        p.RankMax = card.RankMax;
        p.Rank = card.Rank;
        p.Profile = card.Profile;
        brief.Players.push_back(p);
    }
    for (const ks::Goods& g : rewards.Goods) {
        ks::structGoodsBrief b;
        b.Id = g.Id;
        b.UniqueID = g.UniqueID;
        b.Name = g.Name;
        b.Category = g.Category;
        b.Rank = g.Rank;
        b.DropOut = g.DropOut;
        b.Profile = g.Profile;
        b.Quantity = g.Quantity;
        brief.Goods.push_back(b);
    }
    return brief;
}

void GlobalData::removeGoodsFromBag(std::vector<ks::Goods>& goods) {
    for (const ks::Goods& g : goods) {
        auto it = Bag_.find(g.Id);
        if (it == Bag_.end()) continue;
        // The amount is negated in 64 bits, since the lowest 32-bit number has no positive
        // counterpart in 32 bits.
        addSaturated(it->second.Quantity, -static_cast<int64_t>(g.Quantity));
        // Taking more than is held also ends the stack: 3 held and 5 taken gives -2, and the entry
        // is erased.
        if (it->second.Quantity < 1) Bag_.erase(it);
    }
}

// The card leaves the squad and both sets of formations together; otherwise a formation would
// still point at a player the squad no longer has.
void GlobalData::removePlayer(int uniqueId) {
    UserTeam_.Players.erase(uniqueId);
    removePlayerFromFormation(uniqueId, UserTeam_.Formations);
    removePlayerFromFormation(uniqueId, ChampionFormation_.FormationList);
}

// Slots are emptied with -1 and not erased, so each formation keeps its full set of positions.
// Every formation is searched, as one player may stand in several.
void GlobalData::removePlayerFromFormation(int uniqueId,
                                           std::map<int, ks::TeamFormation>& formations) {
    const int64_t id = uniqueId;  // positions hold 64-bit values
    for (auto& entry : formations) {
        ks::TeamFormation& formation = entry.second;
        if (formation.Captain == uniqueId) formation.Captain = -1;
        for (auto& position : formation.TeamPositions.position2players)
            if (position.second == id) position.second = -1;
    }
}

bool GlobalData::isMyPlayer(int uniqueId) { return UserTeam_.Players.count(uniqueId) != 0; }

// Each card takes one place and each stack its quantity times its size: 20 cards and 5 goods of
// size 2 use 30. The sum runs in 64 bits so that large stacks cannot overflow on the way.
int GlobalData::getBagUsedSize() {
    int64_t used = static_cast<int64_t>(UserTeam_.Players.size());
    for (const auto& entry : Bag_)
        used += static_cast<int64_t>(entry.second.Quantity) * entry.second.Size;
    return clampTo<int>(used);
}

int GlobalData::getIncBagSizePrice() {
    const std::vector<int16_t>& prices = GlobalVals_.BagIncreaseDef;
    // An empty table has to be caught first, because size() - 1 is unsigned and would wrap to a
    // huge index.
    if (prices.empty()) {
        logDataFault("BagIncreaseDef is empty: price 0");
        return 0;
    }
    // The number of extensions already bought picks the price, and past the end the last price
    // stays. With prices 10, 20 and 30, a count of 0 costs 10, and counts of 2 or 7 cost 30.
    int index = Userbase_.BuyBagCount;
    if (index < 0) {
        logDataFault("a negative BuyBagCount takes the first price");
        index = 0;
    }
    return prices[std::min(static_cast<size_t>(index), prices.size() - 1)];
}

// Each stack is counted on its own, and leftovers are not pooled. With Package 10, stacks of 25
// and 9 make 2 players, not the 3 that 34 pieces together would give.
int GlobalData::getCollectedFragNum() {
    int64_t players = 0;
    for (const auto& entry : Bag_) {
        const ks::Goods& g = entry.second;
        if (g.Category != ks::CategoryType::Piece) continue;
        // Package is the divisor below, so a zero must not get through.
        if (g.Package <= 0) {
            logDataFault("a fragment with Package 0 or less makes no player");
            continue;
        }
        // The test also keeps a negative quantity from lowering the count: -25 / 10 would subtract
        // 2.
        if (g.Quantity >= g.Package) players += g.Quantity / g.Package;
    }
    return clampTo<int>(players);
}

}  // namespace ferv

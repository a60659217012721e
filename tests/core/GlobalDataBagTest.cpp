// Goods, rewards and cards applied to the client state, and the bag's figures.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientStateFixture.h"
#include "engine/AudioEngine.h"
#include "support/LogCapture.h"

namespace {

namespace ks = kickvale::structs;
using testsupport::LogCapture;

// Sets just the three fields named here and leaves the rest at the struct's defaults. Tests that
// depend on Size, Package or Category must set them on the result.
ks::Goods goods(int32_t id, int32_t quantity, const std::string& name = "") {
    ks::Goods g;
    g.Id = id;
    g.Quantity = quantity;
    g.Name = name;
    return g;
}

class GlobalDataBagTest : public coretest::ClientStateFixture {
protected:
    // Collects the effect paths the audio engine has recorded, in request order. Nothing is
    // cleared between calls, so a later expectation in the same test has to repeat the paths seen
    // earlier.
    std::vector<std::string> sounds() const {
        std::vector<std::string> paths;
        for (const auto& r :
             engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect))
            paths.push_back(r.path);
        return paths;
    }
};

TEST_F(GlobalDataBagTest, InsertingGoodsAddsToTheFirstCopyAndAlwaysSounds) {
    // The held stack differs from the incoming one in both quantity and name. The result therefore
    // shows that 2 + 3 = 5 is added up while the name already in the bag stays.
    data.getBag()[1001] = goods(1001, 2, "first");
    // Id 1002 is not in the bag and appears twice in the same list. Its first copy creates the
    // entry and its second adds to it: 1 + 4 = 5, under the name "new".
    std::vector<ks::Goods> got = {goods(1001, 3, "second"), goods(1002, 1, "new"),
                                  goods(1002, 4, "again")};
    data.insertGoodsToBag(got);
    EXPECT_EQ(data.getBag().at(1001).Quantity, 5);
    EXPECT_EQ(data.getBag().at(1001).Name, "first");
    EXPECT_EQ(data.getBag().at(1002).Quantity, 5);
    EXPECT_EQ(data.getBag().at(1002).Name, "new");

    // An empty list changes no quantity but still requests the sound, so two calls give two
    // identical paths.
    std::vector<ks::Goods> none;
    data.insertGoodsToBag(none);
    EXPECT_EQ(sounds(),
              (std::vector<std::string>{"res/sounds/gotGoods.mp3", "res/sounds/gotGoods.mp3"}));
}

TEST_F(GlobalDataBagTest, RemovingGoodsErasesWhatFallsBelowOne) {
    // The arithmetic behind the rows: 5 - 2 = 3 stays in the bag, while 5 - 5 = 0 and 5 - 9 = -4
    // are both below one and must erase the entry.
    struct Case {
        const char* name;
        int32_t held;
        int32_t removed;
        int32_t left;  // 0: erased
    } cases[] = {
        {"some left", 5, 2, 3},
        {"exactly all", 5, 5, 0},
        {"more than held", 5, 9, 0},
    };
    for (const Case& c : cases) {
        ferv::GlobalData store;
        store.getBag()[1] = goods(1, c.held);
        // Id 99 is not held. Asking to remove it must not create an entry as a side effect, which
        // the count at the end of the loop checks.
        std::vector<ks::Goods> taken = {goods(1, c.removed), goods(99, 1)};
        store.removeGoodsFromBag(taken);
        auto held = store.getBag().find(1);
        // A missing entry is read as 0, so one comparison serves kept and erased stacks. The test
        // against end() has to come first because the end iterator must not be dereferenced.
        EXPECT_EQ(held == store.getBag().end() ? 0 : held->second.Quantity, c.left) << c.name;
        EXPECT_EQ(store.getBag().count(99), 0u) << c.name;
    }
}

TEST_F(GlobalDataBagTest, RewardsRaiseVipOnlyUpwardSkipJokerAndReplaceCards) {
    // The starting values are non-zero where the test must tell adding from overwriting: SoftMoney
    // ends at 10 + 1 = 11 and Energy at 50 + 7 = 57.
    ks::Userbase base;
    base.VIP = 3;
    base.SoftMoney = 10;
    base.Joker = 4;
    base.Energy = 50;
    storeUser(base);
    // Key 8 is already taken, so the reward's card 8 shows replacement and its card 9 shows
    // insertion. The team ends with two cards, not three.
    data.getUserTeam().Players[8].Name = "old card";

    ks::structRewards r;
    r.SoftMoney = 1;
    r.Crystal = 2;
    r.SkillDrug = 3;
    r.SkillLocker = 4;
    r.HardMoney = 5;
    r.Stimulant = 6;
    r.Energy = 7;
    r.BallSoul = 8;
    // The reward's 5 is larger than the 4 held, so the expected 4 rules out both adding (9) and
    // taking the larger value (5).
    r.Joker = 5;
    // Below the held 3, so the expected 3 rules out both adding (5) and overwriting (2).
    r.VIP = 2;
    r.Players[8].Name = "new card";
    r.Players[9].Name = "another";
    data.insertRewardsToUserBase(r);
    const ks::Userbase& u = data.getUserbase();
    EXPECT_EQ(u.SoftMoney, 11);
    EXPECT_EQ(u.Crystal, 2);
    EXPECT_EQ(u.SkillDrug, 3);
    EXPECT_EQ(u.SkillLocker, 4);
    EXPECT_EQ(u.HardMoney, 5);
    EXPECT_EQ(u.Stimulant, 6);
    EXPECT_EQ(u.Energy, 57);
    EXPECT_EQ(u.BallSoul, 8);
    EXPECT_EQ(u.Joker, 4);
    EXPECT_EQ(u.VIP, 3);
    EXPECT_EQ(data.getUserTeam().Players.at(8).Name, "new card");
    EXPECT_EQ(data.getUserTeam().Players.size(), 2u);
    EXPECT_TRUE(sounds().empty()) << "no goods, no sound";

    // Starting again from a default reward drops the currencies and cards. The second call then
    // changes just VIP, which rises from 3 to 5, and the bag, whose goods bring the first sound.
    r = ks::structRewards();
    r.VIP = 5;
    r.Goods = {goods(1001, 2)};
    data.insertRewardsToUserBase(r);
    EXPECT_EQ(data.getUserbase().VIP, 5);
    EXPECT_EQ(data.getBag().at(1001).Quantity, 2);
    EXPECT_EQ(sounds(), std::vector<std::string>{"res/sounds/gotGoods.mp3"});

    // These continue from the totals above: 11 + 100 = 111 soft and 5 - 2 = 3 hard. A negative
    // amount is subtracted and still requests the hard money sound.
    data.addSoftMoney(100);
    data.addHardMoney(-2);
    EXPECT_EQ(data.getUserbase().SoftMoney, 111);
    EXPECT_EQ(data.getUserbase().HardMoney, 3);
    EXPECT_EQ(sounds(),
              (std::vector<std::string>{"res/sounds/gotGoods.mp3", "res/sounds/gotSoft.mp3",
                                        "res/sounds/gotHard.mp3"}));
}

TEST_F(GlobalDataBagTest, CombinedRewardsMergeGoodsAndKeepJokerAndVipAtDefaults) {
    // The two rewards overlap in goods id 1001 and card key 5, so the total shows how each kind of
    // clash is settled. Joker 7 and VIP 4 are set to show that neither reaches the total.
    std::vector<ks::structRewards> list(2);
    list[0].SoftMoney = 10;
    list[0].Energy = 3;
    list[0].Joker = 7;
    list[0].VIP = 4;
    list[0].Goods = {goods(1001, 3, "first"), goods(2002, 1)};
    list[0].Players[5].Name = "earlier";
    list[1].SoftMoney = 5;
    list[1].Energy = 4;
    list[1].Goods = {goods(1001, 3, "second")};
    list[1].Players[5].Name = "later";
    list[1].Players[6].Name = "other";
    ks::structRewards total = data.combineRewards(list);
    EXPECT_EQ(total.SoftMoney, 15);
    EXPECT_EQ(total.Energy, 7);
    EXPECT_EQ(total.Joker, 0);
    EXPECT_EQ(total.VIP, 0);
    ASSERT_EQ(total.Goods.size(), 2u);
    EXPECT_EQ(total.Goods[0].Id, 1001);
    // Quantities with the same id are summed, 3 + 3 = 6, while the name comes from the earlier
    // reward. Cards go the other way: the later reward's card replaces the earlier one under key
    // 5.
    EXPECT_EQ(total.Goods[0].Quantity, 6);
    EXPECT_EQ(total.Goods[0].Name, "first");
    EXPECT_EQ(total.Goods[1].Id, 2002);
    EXPECT_EQ(total.Players.at(5).Name, "later");
    EXPECT_EQ(total.Players.size(), 2u);

    // The second half checks convertReward, which carries Joker and VIP over, unlike
    // combineRewards. The quantity of 3 expected for the first goods also shows that combining did
    // not change the input list.
    ks::structRewards r = list[0];
    // Key 3 is added after key 5 was already there, yet it must come out first, because the brief
    // turns the keyed cards into a plain list in key order.
    r.Players[3].UniqueID = 33;
    r.Players[3].RankMax = 5;
    r.Players[3].Rank = 2;
    r.Players[3].Profile = "p3.png";
    r.Goods[0].Category = ks::CategoryType::Piece;
    r.Goods[0].DropOut = 1;
    ks::structRewardBrief brief = data.convertReward(r);
    EXPECT_EQ(brief.SoftMoney, 10);
    EXPECT_EQ(brief.Joker, 7);
    EXPECT_EQ(brief.VIP, 4);
    ASSERT_EQ(brief.Players.size(), 2u);
    EXPECT_EQ(brief.Players[0].UniqueID, 33) << "players in key order";
    EXPECT_EQ(brief.Players[0].RankMax, 5);
    EXPECT_EQ(brief.Players[0].Profile, "p3.png");
    EXPECT_EQ(brief.Players[1].Name, "earlier");
    ASSERT_EQ(brief.Goods.size(), 2u);
    EXPECT_EQ(brief.Goods[0].Category, ks::CategoryType::Piece);
    EXPECT_EQ(brief.Goods[0].Quantity, 3);
    EXPECT_EQ(brief.Goods[0].DropOut, 1);
}

TEST_F(GlobalDataBagTest, RemovingACardClearsItFromBothFormationSets) {
    data.getUserTeam().Players[7].Name = "going";
    data.getUserTeam().Players[8].Name = "staying";
    ks::TeamFormation f;
    f.Captain = 7;
    // Position values are 64 bits wide. 0x100000007 has 7 in its lower 32 bits, so a comparison
    // that narrowed the value first would wrongly clear position 40.
    f.TeamPositions.position2players = {{10, 7}, {30, 8}, {40, 0x100000007LL}};
    data.getUserTeam().Formations[1] = f;
    // The formation was copied into slot 1, so changing the captain here affects only the copies
    // made afterwards. Slot 1 keeps captain 7, which removal must clear to -1, and the others have
    // captain 8, which must survive.
    f.Captain = 8;
    data.getUserTeam().Formations[2] = f;
    data.getChampionFormation().FormationList[3] = f;

    data.removePlayer(7);
    EXPECT_FALSE(data.isMyPlayer(7));
    EXPECT_TRUE(data.isMyPlayer(8));
    // Both sets have the same map type, so pointers to them let one loop check the team's
    // formations 1 and 2 and the championship's formation 3.
    for (const auto* set :
         {&data.getUserTeam().Formations, &data.getChampionFormation().FormationList}) {
        for (const auto& entry : *set) {
            const auto& positions = entry.second.TeamPositions.position2players;
            EXPECT_EQ(positions.at(10), -1) << entry.first;
            EXPECT_EQ(positions.at(30), 8) << entry.first;
            EXPECT_EQ(positions.at(40), 0x100000007LL) << "only the same 64-bit value";
        }
    }
    EXPECT_EQ(data.getUserTeam().Formations.at(1).Captain, -1);
    EXPECT_EQ(data.getUserTeam().Formations.at(2).Captain, 8);

    // A negative id matches its sign-extended value, not its 32-bit pattern.
    std::map<int, ks::TeamFormation> sets;
    // As a 64-bit value -5 is 0xFFFFFFFFFFFFFFFB, while 0xFFFFFFFB is the positive number
    // 4294967291. Only position 10 may match.
    sets[1].TeamPositions.position2players = {{10, -5}, {20, 0xFFFFFFFBLL}};
    data.removePlayerFromFormation(-5, sets);
    EXPECT_EQ(sets[1].TeamPositions.position2players.at(10), -1);
    EXPECT_EQ(sets[1].TeamPositions.position2players.at(20), 0xFFFFFFFBLL);
}

TEST_F(GlobalDataBagTest, BagFigures) {
    ks::Goods a = goods(1, 3);
    a.Size = 2;
    ks::Goods b = goods(2, 4);
    b.Size = 1;
    // The used size is quantity times Size for each stack, plus one for each card: 3 * 2 + 4 * 1 +
    // 2 = 12.
    data.getBag() = {{1, a}, {2, b}};
    // Indexing alone creates a default card. The figure depends on how many cards there are, not
    // on what they contain.
    data.getUserTeam().Players[5];
    data.getUserTeam().Players[6];
    EXPECT_EQ(data.getBagUsedSize(), 3 * 2 + 4 + 2);

    // The number of purchases already made picks the entry: 0 gives 10 and 2 gives 30. Counts past
    // the end, such as 3 and 100, stay on the last price instead of reading beyond the table.
    data.getGlobalVals().BagIncreaseDef = {10, 20, 30};
    struct Price {
        int16_t bought;
        int price;
    } prices[] = {{0, 10}, {2, 30}, {3, 30}, {100, 30}};
    for (const Price& p : prices) {
        data.getUserbase().BuyBagCount = p.bought;
        EXPECT_EQ(data.getIncBagSizePrice(), p.price) << p.bought;
    }

    // The figure is the whole number of full packages in a stack of category Piece: 45 / 20 = 2,
    // 19 / 20 = 0 and 20 / 20 = 1. The same 45 under Uniform counts for nothing.
    struct Frag {
        int32_t quantity;
        int8_t package;
        ks::CategoryType::type category;
        int players;
    } frags[] = {
        {45, 20, ks::CategoryType::Piece, 2},
        {19, 20, ks::CategoryType::Piece, 0},
        {20, 20, ks::CategoryType::Piece, 1},
        {45, 20, ks::CategoryType::Uniform, 0},
    };
    for (const Frag& f : frags) {
        ferv::GlobalData store;
        ks::Goods g = goods(1, f.quantity);
        g.Package = f.package;
        g.Category = f.category;
        store.getBag()[1] = g;
        // The cast makes the package size print as a number, since an int8_t would be streamed as
        // a character.
        EXPECT_EQ(store.getCollectedFragNum(), f.players) << f.quantity << "/" << int(f.package);
    }
}

TEST_F(GlobalDataBagTest, BrokenBagTuningIsDefinedAndLoggedOncePerKind) {
    LogCapture log;
    // The price table has not been filled yet, so there is no entry to return and the price is 0.
    // The repeated call is there for the log check at the end.
    EXPECT_EQ(data.getIncBagSizePrice(), 0);
    EXPECT_EQ(data.getIncBagSizePrice(), 0);
    data.getGlobalVals().BagIncreaseDef = {10, 20};
    // A negative count falls back to the first entry, 10, the counterpart of counts past the end
    // staying on the last.
    data.getUserbase().BuyBagCount = -4;
    EXPECT_EQ(data.getIncBagSizePrice(), 10);

    // Neither 0 nor -3 can serve as a divisor for whole packages, so these stacks add nothing to
    // the figure. Their ids become 10 and 7, which keeps both in the bag at once.
    for (int8_t package : {0, -3}) {
        ks::Goods g = goods(static_cast<int32_t>(10 + package), 40);
        g.Category = ks::CategoryType::Piece;
        g.Package = package;
        data.getBag()[g.Id] = g;
    }
    EXPECT_EQ(data.getCollectedFragNum(), 0);
    EXPECT_EQ(data.getCollectedFragNum(), 0);
    // Each kind of problem is reported once however often it is met: two bad stacks read in two
    // calls still leave a single line about Package.
    EXPECT_EQ(log.count("BagIncreaseDef"), 1u);
    EXPECT_EQ(log.count("BuyBagCount"), 1u);
    EXPECT_EQ(log.count("Package"), 1u);
}

}  // namespace

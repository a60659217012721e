// The global values record: exactly eighteen defaults, fields absent from a
// reply, and the nested tables in ascending key order. Its golden bytes are
// in the shared golden table.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordTestUtil.h"
#include "globalVals_types.h"
#include "idl/records/Thriftserialize.h"

using namespace recordtest;
using kickvale::structs::structGlobalVals;

namespace {

// Gives the index of the first match, or haystack.size() when the text is missing, so a caller has
// to rule out that value before trusting a comparison of two offsets. The keys searched for are
// plain ASCII, so comparing chars with bytes is exact.
size_t offsetOf(const Bytes& haystack, const std::string& text) {
    return static_cast<size_t>(
        std::search(haystack.begin(), haystack.end(), text.begin(), text.end()) - haystack.begin());
}

// Pairs the presence flag of each listed field with the state it should have in a fresh record.
// The table is kept by hand: a field added to the IDL needs a row here, with true if it has a
// default there, and the totals in the test below need to follow.
std::vector<FlagCase> globalValsFlags(const structGlobalVals& g) {
    // The generated __isset starts out true for fields with an IDL default and false for others. A
    // false row therefore says that no default is declared, not that the member is unusable; it
    // holds zero or an empty container.
    return {
        {"BuyEnergyHardCost", g.__isset.BuyEnergyHardCost, false},
        {"BuyFormationHardCost", g.__isset.BuyFormationHardCost, false},
        {"BuyEnergyValue", g.__isset.BuyEnergyValue, false},
        {"BuySlotCost", g.__isset.BuySlotCost, false},
        {"TipsList", g.__isset.TipsList, false},
        {"CreateGuildSoftCost", g.__isset.CreateGuildSoftCost, false},
        {"BagIncreaseDef", g.__isset.BagIncreaseDef, false},
        {"MaxBagSize", g.__isset.MaxBagSize, false},
        {"BagSizeStep", g.__isset.BagSizeStep, false},
        {"GachaDef", g.__isset.GachaDef, false},
        {"PlayerPackagesDef", g.__isset.PlayerPackagesDef, false},
        {"GoodsPackagesDef", g.__isset.GoodsPackagesDef, false},
        {"EnergyIncreaseStep", g.__isset.EnergyIncreaseStep, false},
        {"VIPDef", g.__isset.VIPDef, false},
        {"ShopDef", g.__isset.ShopDef, false},
        {"CommodityListDef", g.__isset.CommodityListDef, false},
        {"UserLevelExp", g.__isset.UserLevelExp, false},
        {"RankMoneyRate", g.__isset.RankMoneyRate, false},
        {"GoodsExp2MoneyNeed", g.__isset.GoodsExp2MoneyNeed, false},
        {"AvatarSystemDef", g.__isset.AvatarSystemDef, false},
        {"SymbolSystemDef", g.__isset.SymbolSystemDef, false},
        {"JokerRate", g.__isset.JokerRate, false},
        {"HardMoneyGotByBind", g.__isset.HardMoneyGotByBind, false},
        {"ChangeNameCostHardMoney", g.__isset.ChangeNameCostHardMoney, false},
        {"CallHelpCostSoftMoney", g.__isset.CallHelpCostSoftMoney, false},
        {"BoostCostSoftMoney", g.__isset.BoostCostSoftMoney, false},
        {"BoostRatePerSlot", g.__isset.BoostRatePerSlot, false},
        {"BoostExpGot", g.__isset.BoostExpGot, false},
        {"ReputationRule", g.__isset.ReputationRule, false},
        {"RCItemList", g.__isset.RCItemList, false},
        {"mapCreditRewards", g.__isset.mapCreditRewards, false},
        {"listOnlineRewards", g.__isset.listOnlineRewards, false},
        {"SurpassReward", g.__isset.SurpassReward, false},
        {"CardPriceDef", g.__isset.CardPriceDef, false},
        {"CardExpSupplyDef", g.__isset.CardExpSupplyDef, false},
        {"CardSoftMoneyNeedDef", g.__isset.CardSoftMoneyNeedDef, false},
        {"CardExpNeedDef", g.__isset.CardExpNeedDef, false},
        {"ReputationGot", g.__isset.ReputationGot, false},
        {"ShieldDef", g.__isset.ShieldDef, false},
        {"LockPiecesCost", g.__isset.LockPiecesCost, false},
        {"LockPiecesCount", g.__isset.LockPiecesCount, false},
        {"RefreshClubCost", g.__isset.RefreshClubCost, false},
        {"AllUniformList", g.__isset.AllUniformList, false},
        {"BuySoft_CostHardBase", g.__isset.BuySoft_CostHardBase, false},
        {"BuySoft_CostHardStep", g.__isset.BuySoft_CostHardStep, false},
        {"BuySoft_GotSoft", g.__isset.BuySoft_GotSoft, false},
        {"SearchOpSoftCost", g.__isset.SearchOpSoftCost, false},
        {"TrainroomLevelLimit", g.__isset.TrainroomLevelLimit, false},
        {"PvpLevelLimit", g.__isset.PvpLevelLimit, false},
        {"ChampionshipLevelLimit", g.__isset.ChampionshipLevelLimit, false},
        {"GuildLevelLimit", g.__isset.GuildLevelLimit, false},
        {"ReputationLevelLimit", g.__isset.ReputationLevelLimit, false},
        {"HardModeLevelLimit", g.__isset.HardModeLevelLimit, false},
        {"EventModeLevelLimit", g.__isset.EventModeLevelLimit, false},
        {"EventModeLastNormalIdLimit", g.__isset.EventModeLastNormalIdLimit, false},
        {"TutorialRewardPlayerList", g.__isset.TutorialRewardPlayerList, false},
        {"BreakthroughMoney", g.__isset.BreakthroughMoney, false},
        {"RankUpMoney", g.__isset.RankUpMoney, false},
        {"allAdvanceItem", g.__isset.allAdvanceItem, false},
        {"RankUpJoker", g.__isset.RankUpJoker, false},
        {"AllTrainRoomLevel", g.__isset.AllTrainRoomLevel, false},
        {"AllTrainRoom", g.__isset.AllTrainRoom, false},
        {"DisassemblyDef", g.__isset.DisassemblyDef, false},
        {"MaxFriendsCount", g.__isset.MaxFriendsCount, false},
        {"Achievements", g.__isset.Achievements, false},
        {"PlayersDic", g.__isset.PlayersDic, false},
        {"GoodsDic", g.__isset.GoodsDic, false},
        {"SkillRankDic", g.__isset.SkillRankDic, false},
        {"PlayerRank2MinUserLevelDic", g.__isset.PlayerRank2MinUserLevelDic, false},
        {"FormationSystem", g.__isset.FormationSystem, false},
        {"SkillSystem", g.__isset.SkillSystem, false},
        {"SkillLevelCostDef", g.__isset.SkillLevelCostDef, false},
        {"SkillLockDef", g.__isset.SkillLockDef, false},
        {"MaxFormCount", g.__isset.MaxFormCount, true},
        {"FormRecoverDuration", g.__isset.FormRecoverDuration, true},
        {"FormRate", g.__isset.FormRate, false},
        {"InitCriticalAttack", g.__isset.InitCriticalAttack, false},
        {"FightFormDef", g.__isset.FightFormDef, false},
        {"StimulantCostDef", g.__isset.StimulantCostDef, false},
        {"Exp2BallSoul", g.__isset.Exp2BallSoul, true},
        {"BallSoul2SoftMoney", g.__isset.BallSoul2SoftMoney, true},
        {"GachaFreeDuration", g.__isset.GachaFreeDuration, false},
        {"Gacha4Duration", g.__isset.Gacha4Duration, true},
        {"Gacha5Duration", g.__isset.Gacha5Duration, true},
        {"UsePiecesCount", g.__isset.UsePiecesCount, true},
        {"pvpRobUniformProprity", g.__isset.pvpRobUniformProprity, true},
        {"pvpStimulantRange", g.__isset.pvpStimulantRange, false},
        {"waRewardOnce", g.__isset.waRewardOnce, false},
        {"waRewardAll", g.__isset.waRewardAll, false},
        {"InviteFriendsLimit", g.__isset.InviteFriendsLimit, true},
        {"InvitedRewards", g.__isset.InvitedRewards, false},
        {"InviterRewards", g.__isset.InviterRewards, false},
        {"InviterFPRewardPercent", g.__isset.InviterFPRewardPercent, true},
        {"PaymentPlans", g.__isset.PaymentPlans, false},
        {"ChangeCampCostHardMoney", g.__isset.ChangeCampCostHardMoney, true},
        {"ClearCampCDCostHardMoney", g.__isset.ClearCampCDCostHardMoney, true},
        {"CampWinnerRewards", g.__isset.CampWinnerRewards, false},
        {"CampLoserRewards", g.__isset.CampLoserRewards, false},
        {"CampLoserCDTime", g.__isset.CampLoserCDTime, true},
        {"mapCampRewards", g.__isset.mapCampRewards, false},
        {"RefreshWipeOutCountCost", g.__isset.RefreshWipeOutCountCost, true},
        {"BuyStimulantCost", g.__isset.BuyStimulantCost, true},
        {"StimulantPackSize", g.__isset.StimulantPackSize, true},
        {"UnionRecommendMax", g.__isset.UnionRecommendMax, true},
        {"UnionRecommendMin", g.__isset.UnionRecommendMin, true},
        {"DisassemblyDefNew", g.__isset.DisassemblyDefNew, false},
        {"Id2VipRrivileges", g.__isset.Id2VipRrivileges, false},
    };
}

}  // namespace

// Checks both directions: a default lost from the IDL leaves a flag false where true is expected,
// and a default added to a field turns a flag true where false is expected.
TEST(GlobalVals, PresenceFlagsAreSetExactlyForTheEighteenDefaults) {
    const structGlobalVals g;
    int set = 0;
    for (const FlagCase& c : globalValsFlags(g)) {
        EXPECT_EQ(c.actual, c.expected) << c.field;
        // Counts the expected column, not the flags read from the record, so the total below
        // guards the table itself. A wrong flag is already reported by the line above with its
        // field name.
        set += c.expected ? 1 : 0;
    }
    EXPECT_EQ(set, 18);
    // Pins the number of rows. Without it, a row deleted by mistake would drop its field from the
    // test unnoticed, unless it was one of the eighteen.
    EXPECT_EQ(globalValsFlags(g).size(), 107u);
}

// The flags tell only that a default exists; this test pins the numbers. The last two rows are
// fields without a declared default, GachaFreeDuration and EnergyIncreaseStep, which have to start
// at zero.
TEST(GlobalVals, DefaultValues) {
    const structGlobalVals g;
    // One double column serves both integer and floating-point fields. A double holds integers of
    // this size exactly, and 1.0 too, so the plain equality below needs no tolerance.
    struct ValueCase {
        const char* field;
        double actual;
        double expected;
    };
    // The integer members need the explicit double() because an integer variable inside braces
    // would be a narrowing conversion, which does not compile. Exp2BallSoul and BallSoul2SoftMoney
    // go in without it.
    const ValueCase cases[] = {
        {"MaxFormCount", double(g.MaxFormCount), 10},
        {"FormRecoverDuration", double(g.FormRecoverDuration), 3600},
        {"Exp2BallSoul", g.Exp2BallSoul, 1.0},
        {"BallSoul2SoftMoney", g.BallSoul2SoftMoney, 1.0},
        {"Gacha4Duration", double(g.Gacha4Duration), 9},
        {"Gacha5Duration", double(g.Gacha5Duration), 9},
        {"UsePiecesCount", double(g.UsePiecesCount), 19},
        {"pvpRobUniformProprity", double(g.pvpRobUniformProprity), 10},
        {"InviteFriendsLimit", double(g.InviteFriendsLimit), 10},
        {"InviterFPRewardPercent", double(g.InviterFPRewardPercent), 50},
        {"ChangeCampCostHardMoney", double(g.ChangeCampCostHardMoney), 100},
        {"ClearCampCDCostHardMoney", double(g.ClearCampCDCostHardMoney), 10},
        {"CampLoserCDTime", double(g.CampLoserCDTime), 600},
        {"RefreshWipeOutCountCost", double(g.RefreshWipeOutCountCost), 30},
        {"BuyStimulantCost", double(g.BuyStimulantCost), 10},
        {"StimulantPackSize", double(g.StimulantPackSize), 1},
        {"UnionRecommendMax", double(g.UnionRecommendMax), 3},
        {"UnionRecommendMin", double(g.UnionRecommendMin), 1},
        {"GachaFreeDuration", double(g.GachaFreeDuration), 0},
        {"EnergyIncreaseStep", double(g.EnergyIncreaseStep), 0},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.field;
    }
}

TEST(GlobalVals, AReplyWithoutADefaultedFieldKeepsTheDefault) {
    // Only BuyFormationHardCost and GachaFreeDuration arrive.
    const Bytes bytes = Rec().i32(2, 40).i32(215, 7200).done();
    // The constructor puts the defaults in place before any byte is read. Decoding then writes
    // over the fields that arrive and leaves the others alone, which is why the target must be a
    // fresh record for this result.
    structGlobalVals g;
    Thriftserialize::deserialize(&g, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(g.BuyFormationHardCost, 40);
    // This field has no declared default: it goes from 0 to 7200, and its flag from false to true,
    // through the decoder alone.
    EXPECT_EQ(g.GachaFreeDuration, 7200);
    EXPECT_TRUE(g.__isset.GachaFreeDuration);
    // Ids for these two are not in the bytes, so 10 and 1 can only come from the constructor. A
    // decoder that cleared the record first would give 0 for both.
    EXPECT_EQ(g.MaxFormCount, 10);
    EXPECT_EQ(g.UnionRecommendMin, 1);
    // Neither sent nor defaulted, so its flag stays false. Decoding some fields must not mark the
    // rest as present.
    EXPECT_FALSE(g.__isset.CreateGuildSoftCost);
}

TEST(GlobalVals, MapsAreWrittenInAscendingKeyOrder) {
    structGlobalVals g;
    // costSoft goes in first on purpose: the encoded order can then match the key order, 'H'
    // before 'S', only through sorting and not through insertion. Filling the members directly
    // leaves their __isset flags false, yet the checks below need the maps in the bytes, so
    // encoding must not depend on those flags.
    g.BuySlotCost["costSoft"] = {100, 200};
    g.BuySlotCost["costHard"] = {5};
    // operator[] creates the missing inner maps on the way. The outer key 3 is again inserted
    // before 1, and the result is {1: {9: {-1: 8, 4: 9}}, 3: {2: {1: 7}}}.
    g.DisassemblyDefNew[3][2][1] = 7;
    g.DisassemblyDefNew[1][9][-1] = 8;
    g.DisassemblyDefNew[1][9][4] = 9;
    const Bytes bytes = encode(g);

    EXPECT_LT(offsetOf(bytes, "costHard"), offsetOf(bytes, "costSoft"));
    // Makes the comparison above meaningful: a missing costSoft would have the offset
    // bytes.size(), and costHard would then count as earlier. With both checks passing, both keys
    // are present.
    EXPECT_LT(offsetOf(bytes, "costSoft"), bytes.size());

    // Three nested byte-keyed maps, each level ascending; -1 sorts before 4.
    Bytes outer;
    // Entries of a map are just key then value, with no field headers and no stop byte, so the
    // expected bytes are joined from the innermost map outwards. outer collects the two entries of
    // the top map, key 1 first.
    append(outer, vByte(1));
    Bytes middle1;
    append(middle1, vByte(9));
    // The two innermost entries are FF 00 08 for -1 and 04 00 09 for 4, behind a header of key
    // type, value type and a four-byte count. Keys sort as signed bytes; sorted as unsigned, FF
    // would come after 04 and the run would not match.
    append(middle1, vMap(kByte, kI16, 2, [] {
               Bytes e;
               append(e, vByte(-1));
               append(e, vI16(8));
               append(e, vByte(4));
               append(e, vI16(9));
               return e;
           }()));
    // The value stored under key 1 is itself a map with one entry, key 9, so its header names map
    // as the value type and gives the count 1.
    append(outer, vMap(kByte, kMap, 1, middle1));
    append(outer, vByte(3));
    Bytes middle3;
    append(middle3, vByte(2));
    append(middle3, vMap(kByte, kI16, 1, [] {
               Bytes e;
               append(e, vByte(1));
               append(e, vI16(7));
               return e;
           }()));
    append(outer, vMap(kByte, kMap, 1, middle3));
    // A field header is the type byte and the id with its high byte first: 800 = 3 * 256 + 32, so
    // 03 20. An id above 255 also shows that both bytes of the id are in use.
    Bytes field800{kMap, 0x03, 0x20};
    append(field800, vMap(kByte, kMap, 2, outer));
    // Searching for the run as a whole, header included, checks types, counts and order of all
    // three levels without spelling out the rest of this large record.
    EXPECT_TRUE(contains(bytes, field800));

    // Decodes into a separate record so that nothing of g can leak into the result. Equality then
    // covers both filled maps as well as the fields that only carry their defaults.
    structGlobalVals back;
    Thriftserialize::deserialize(&back, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(back, g);
}

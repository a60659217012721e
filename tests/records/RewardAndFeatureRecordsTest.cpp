// Rewards, goods, guild, shop tables and the feature records: defaults,
// presence flags and the decode rules their screens depend on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordTestUtil.h"
#include "SharedRecordDefaults.h"
#include "advanceItem_types.h"
#include "broadcasting_types.h"
#include "cardPriceExp_types.h"
#include "gamblingBundle_types.h"
#include "gambling_types.h"
#include "goods_types.h"
#include "guild_types.h"
#include "mail_types.h"
#include "rewardBrief_types.h"
#include "reward_types.h"
#include "skillSystem_types.h"
#include "tacticsSystem_types.h"
#include "trainRoomItem_types.h"
#include "winningQuestion_types.h"

using namespace recordtest;
using namespace wire;
namespace ks = kickvale::structs;

namespace {

// The two reward records carry the same fields with the same defaults.
template <class Reward>
std::vector<FlagCase> rewardFlags(const Reward& r) {
    // Being a template, this needs only the same member names in both records, so one table holds
    // for two unrelated types. Ten amounts expect a set flag; Players and Goods have no default
    // value and expect a clear one.
    return {
        {"SoftMoney", r.__isset.SoftMoney, true},
        {"Crystal", r.__isset.Crystal, true},
        {"SkillDrug", r.__isset.SkillDrug, true},
        {"SkillLocker", r.__isset.SkillLocker, true},
        {"HardMoney", r.__isset.HardMoney, true},
        {"Stimulant", r.__isset.Stimulant, true},
        {"Energy", r.__isset.Energy, true},
        {"BallSoul", r.__isset.BallSoul, true},
        {"Joker", r.__isset.Joker, true},
        {"Players", r.__isset.Players, false},
        {"VIP", r.__isset.VIP, true},
        {"Goods", r.__isset.Goods, false},

    };
}

// DropOut is the one row that expects true. The table fits a freshly built Goods, not one that has
// read fields from the wire.
std::vector<FlagCase> goodsFlags(const ks::Goods& g) {
    return {
        {"Id", g.__isset.Id, false},
        {"UniqueID", g.__isset.UniqueID, false},
        {"Name", g.__isset.Name, false},
        {"Brief", g.__isset.Brief, false},
        {"MaxRepeat", g.__isset.MaxRepeat, false},
        {"SellAble", g.__isset.SellAble, false},
        {"RobAble", g.__isset.RobAble, false},
        {"Rank", g.__isset.Rank, false},
        {"Size", g.__isset.Size, false},
        {"TrainValue", g.__isset.TrainValue, false},
        {"MoneyValue", g.__isset.MoneyValue, false},
        {"Category", g.__isset.Category, false},
        {"Group", g.__isset.Group, false},
        {"Package", g.__isset.Package, false},
        {"DropOut", g.__isset.DropOut, true},
        {"Profile", g.__isset.Profile, false},
        {"Quantity", g.__isset.Quantity, false},
        {"GetTime", g.__isset.GetTime, false},
        {"inClubs", g.__isset.inClubs, false},

    };
}

// Seven rows expect true, the same seven fields whose default values
// FreshGuildBaseHasSevenDefaults checks. Giving another field a default means changing both
// places.
std::vector<FlagCase> guildBaseFlags(const ks::structGuildBase& g) {
    return {
        {"Id", g.__isset.Id, false},
        {"Name", g.__isset.Name, false},
        {"Brief", g.__isset.Brief, false},
        {"Symbol", g.__isset.Symbol, true},
        {"ConfirmMethod", g.__isset.ConfirmMethod, false},
        {"MinFans", g.__isset.MinFans, false},
        {"MaxPlayersPerUser", g.__isset.MaxPlayersPerUser, true},
        {"Level", g.__isset.Level, false},
        {"Fans", g.__isset.Fans, false},
        {"Ranking", g.__isset.Ranking, false},
        {"VoteLeague", g.__isset.VoteLeague, false},
        {"CurMembers", g.__isset.CurMembers, false},
        {"MaxMembers", g.__isset.MaxMembers, true},
        {"FormationId", g.__isset.FormationId, false},
        {"CreateTime", g.__isset.CreateTime, false},
        {"State", g.__isset.State, true},
        {"guildChampionshipTeamId", g.__isset.guildChampionshipTeamId, true},
        {"guildChampionshipInstanceId", g.__isset.guildChampionshipInstanceId, true},
        {"guildChampionshipInstanceState", g.__isset.guildChampionshipInstanceState, true},

    };
}

// AdvanceId is the only field without a default, so every other row expects true.
std::vector<FlagCase> advanceFlags(const ks::structAdvanceItem& a) {
    return {
        {"AdvanceId", a.__isset.AdvanceId, false},
        {"CostSoft", a.__isset.CostSoft, true},
        {"CostCrystal", a.__isset.CostCrystal, true},
        {"CountNeed", a.__isset.CountNeed, true},
        {"MinRankNeed", a.__isset.MinRankNeed, true},
        {"MaxRankNeed", a.__isset.MaxRankNeed, true},
        {"UserLevelNeed", a.__isset.UserLevelNeed, true},
        {"LevelNeed", a.__isset.LevelNeed, true},
        {"OfferLevelNeed", a.__isset.OfferLevelNeed, true},
        {"UpRateCurrent", a.__isset.UpRateCurrent, true},
        {"NextAdvance", a.__isset.NextAdvance, true},

    };
}

}  // namespace

TEST(RewardRecords, FreshRewardsFlagEveryAmountButNotTheContainers) {
    // Both records are built directly, without a decode, so this pins what the constructors alone
    // set up.
    expectFlags(rewardFlags(ks::structRewardBrief()));
    expectFlags(rewardFlags(ks::structRewards()));
}

TEST(RewardRecords, EnergyOnlyRewardWritesEverythingElseAsZero) {
    ks::structRewardBrief brief;
    brief.Energy = 5;
    // The whole encoding is compared, so field order, ids and wire types are all pinned: Energy is
    // an i16 and field 11 a byte among i32 amounts, and the ids jump from 11 to 15. Players and
    // Goods are written as empty lists although their flags are clear.
    EXPECT_EQ(encode(brief), Rec()
                                 .i32(1, 0)
                                 .i32(2, 0)
                                 .i32(3, 0)
                                 .i32(4, 0)
                                 .i32(5, 0)
                                 .i32(6, 0)
                                 .i16(7, 5)
                                 .i32(8, 0)
                                 .i32(9, 0)
                                 .list(10, kStruct)
                                 .byte(11, 0)
                                 .list(15, kStruct)
                                 .done());
    ks::structRewards rewards;
    rewards.Energy = 5;
    const Bytes bytes = encode(rewards);
    // Type 0x06 (i16), id 7, value 5: Energy has the same form here as in the brief record.
    EXPECT_TRUE(contains(bytes, {0x06, 0x00, 0x07, 0x00, 0x05}));
    // In this record field 10 is a map (0x0D) and not a list: key type i32, value type struct,
    // then a four-byte count of 0.
    EXPECT_TRUE(contains(bytes, {0x0D, 0x00, 0x0A, kI32, kStruct, 0, 0, 0, 0}));
}

TEST(RewardRecords, BriefPlayersSentAsAMapAreSkipped) {
    ks::structRewardBrief brief;
    brief.Players.resize(1);
    // The 8 marks the old entry, so the test can tell a list that was left alone from one that was
    // cleared or rebuilt.
    brief.Players[0].PlayerId = 8;
    // Field 10 arrives as a map where this record expects a list. Even empty, the map has six
    // bytes to skip: two type codes and a four-byte count. Field 1 follows field 10 on purpose,
    // since fields are matched by id and not by position.
    decodeInto(&brief, Rec().map(10, kI32, kStruct, 0).i32(1, 300).done());
    ASSERT_EQ(brief.Players.size(), 1u);
    EXPECT_EQ(brief.Players[0].PlayerId, 8);
    EXPECT_FALSE(brief.__isset.Players);
    // Reading 300 shows that the reader stood at the right byte after the skipped map.
    EXPECT_EQ(brief.SoftMoney, 300);
}

TEST(RewardRecords, RepeatedCardKeyDecodesIntoOneEntry) {
    // Map entries have no field headers: each is a bare i32 key followed directly by a record with
    // its own stop byte.
    Bytes entries;
    append(entries, vI32(7));
    append(entries, Rec().str(4, "first").i16(6, 20).done());
    append(entries, vI32(7));
    append(entries, Rec().i16(6, 31).done());
    // The header announces 2 entries because two are on the wire, even though both use key 7 and
    // the map ends up with one.
    const auto rewards = decode<ks::structRewards>(Rec().map(10, kI32, kStruct, 2, entries).done());
    ASSERT_EQ(rewards.Players.size(), 1u);
    const ks::Player& card = rewards.Players.at(7);
    // Both entries send field 6, so the later one wins: 20 is replaced by 31. Name was sent by the
    // first entry only and therefore survives.
    EXPECT_EQ(card.Age, 31);
    // The second entry is read into the first one's record.
    EXPECT_EQ(card.Name, "first");
}

TEST(GoodsRecords, FreshGoodsHasOnlyDropOut) {
    const ks::Goods g;
    EXPECT_EQ(g.DropOut, -127);
    EXPECT_TRUE(g.inClubs.empty());
    // The flag of DropOut is set although the value was never sent or assigned.
    expectFlags(goodsFlags(g));
    // Read from the wire without field 65, DropOut stays -127.
    EXPECT_EQ(decode<ks::Goods>(Rec().i32(1, 4001).done()).DropOut, -127);
}

TEST(GoodsRecords, UnknownCategoryTravelsUnchanged) {
    const auto g = decode<ks::Goods>(Rec().i32(50, 99).done());
    // The cast compares the raw number, since 99 has no enumerator to compare with.
    EXPECT_EQ(static_cast<int32_t>(g.Category), 99);
    // The needle is type 0x08, id 0x0032 (50) and value 99, so the number is written back as it
    // came, not replaced by a known category.
    EXPECT_TRUE(contains(encode(g), {0x08, 0x00, 0x32, 0, 0, 0, 99}));
}

TEST(GoodsRecords, GoodsListTravelsAsABlob) {
    ks::structGoodsList list;
    list.GoodsList.resize(2);
    list.GoodsList[0].Id = 1;
    // The two elements differ in different fields, so swapped or merged elements would make the
    // comparison fail.
    list.GoodsList[1].Quantity = 3;
    ks::structGoodsList back;
    // ASSERT stops the test on a failed decode, so that the comparison never looks at a partly
    // filled list.
    ASSERT_TRUE(Thriftserialize::deserializeBinary(Thriftserialize::serializeBinary(list), &back));
    // Id and Quantity were assigned directly, so their flags are clear in list but set in back.
    // The records still have to compare equal by value.
    EXPECT_EQ(back, list);
}

// The flag table at the end checks the other direction too: no field beyond these seven may start
// with its flag set.
TEST(GuildRecords, FreshGuildBaseHasSevenDefaults) {
    const ks::structGuildBase g;
    EXPECT_EQ(g.Symbol, 100);
    EXPECT_EQ(g.MaxPlayersPerUser, 2);
    EXPECT_EQ(g.MaxMembers, 30);
    EXPECT_EQ(g.State, -1);
    EXPECT_EQ(g.guildChampionshipTeamId, -1);
    EXPECT_EQ(g.guildChampionshipInstanceId, -1);
    EXPECT_EQ(g.guildChampionshipInstanceState, -1);
    expectFlags(guildBaseFlags(g));
}

TEST(GuildRecords, EqualityIgnoresPresenceFlags) {
    const ks::structGuildBase fresh;
    // Every field on the wire with its default value sets every flag.
    const ks::structGuildBase decoded = decode<ks::structGuildBase>(defaults::guildBase());
    // These two checks prove that the records really differ in a flag. Without them the equality
    // below could hold simply because the flags agree.
    EXPECT_TRUE(decoded.__isset.Name);
    EXPECT_FALSE(fresh.__isset.Name);
    EXPECT_TRUE(decoded == fresh);

    // One field is changed at a time, starting from fresh again for the second, so each inequality
    // can be blamed on a single field.
    ks::structGuildBase edited = fresh;
    edited.Brief = "New brief";
    EXPECT_TRUE(edited != fresh);
    edited = fresh;
    // The default is -1, so 0 is a real change. An equality operator that leaves out this field
    // would be caught here.
    edited.guildChampionshipInstanceState = 0;
    EXPECT_FALSE(edited == fresh);
}

TEST(TableRecords, AdvanceItemKeepsItsDefaults) {
    // Only AdvanceId is sent; the other values checked below must outlive a decode that does not
    // mention them.
    const ks::structAdvanceItem a = decode<ks::structAdvanceItem>(Rec().i16(1, 4).done());
    EXPECT_EQ(a.AdvanceId, 4);
    EXPECT_EQ(a.CostSoft, 10000);
    EXPECT_EQ(a.CostCrystal, 10);
    EXPECT_EQ(a.MinRankNeed, 6);
    EXPECT_EQ(a.MaxRankNeed, 20);
    EXPECT_EQ(a.UserLevelNeed, 1);
    EXPECT_EQ(a.UpRateCurrent, 1.05);
    // The table is checked on a new record and not on a, because reading field 1 has set the
    // AdvanceId flag in a.
    expectFlags(advanceFlags(ks::structAdvanceItem()));
}

TEST(TableRecords, GridWithAnEmptyRankRow) {
    ks::gridCardExpNeed grid;
    // The empty row sits in the middle, so that dropping it would shift {30} from index 2 to index
    // 1.
    grid.CardExpNeedGrid = {{10, 20}, {}, {30}};
    Bytes rows;
    // Each row is a list of its own: element type, four-byte count, elements. The rows take 5 + 8
    // = 13, 5 and 5 + 4 = 9 bytes. The lambda is there because append returns nothing and cannot
    // be nested in the call.
    append(rows, vList(kI32, 2, [] {
               Bytes e = vI32(10);
               append(e, vI32(20));
               return e;
           }()));
    append(rows, vList(kI32, 0));
    append(rows, vList(kI32, 1, vI32(30)));
    const Bytes bytes = encode(grid);
    EXPECT_EQ(bytes, Rec().list(1, kList, 3, rows).done());
    const auto back = decode<ks::gridCardExpNeed>(bytes);
    // The row count has to be checked before indexing, and it shows that the empty row still takes
    // up its place.
    ASSERT_EQ(back.CardExpNeedGrid.size(), 3u);
    EXPECT_TRUE(back.CardExpNeedGrid[1].empty());
}

TEST(CatalogueRecords, EmptyPassiveMapStillReadsTheActiveMap) {
    ks::SkillSystem skills;
    // A stale entry is planted so that an empty map on the wire has to clear it, not just add
    // nothing.
    skills.PassiveSkills[9].ID = 9;
    // The entry starts with its i16 key, without a field header; the record for that key follows.
    Bytes active = vI16(5);
    append(active, Rec().i16(12, 5).str(16, "dribble").done());
    decodeInto(&skills, Rec().map(1, kI16, kStruct, 0).map(2, kI16, kStruct, 1, active).done());
    EXPECT_TRUE(skills.PassiveSkills.empty());
    // Finding key 5 shows that the map without entries was read to its exact end. The ASSERT also
    // keeps at() below from throwing.
    ASSERT_EQ(skills.ActiveSkills.count(5), 1u);
    EXPECT_EQ(skills.ActiveSkills.at(5).KeyString, "dribble");
}

TEST(CatalogueRecords, TacticKeyAndIdAreKeptApart) {
    // The map key T01 and the ID field T99 differ on purpose. A decoder that copied one over the
    // other would pass if both were the same.
    Bytes entry = vStr("T01");
    append(entry, Rec().str(1, "Wing play").str(101, "T99").done());
    const auto tactics = decode<ks::TacticsSystem>(Rec().map(1, kString, kStruct, 1, entry).done());
    ASSERT_EQ(tactics.Tacticses.count("T01"), 1u);
    EXPECT_EQ(tactics.Tacticses.at("T01").ID, "T99");
}

TEST(FeatureRecords, EnumerationValuesWithoutEnumeratorTravelUnchanged) {
    const auto match = decode<ks::GamblingMatch>(Rec().i32(50, 3).done());
    EXPECT_EQ(static_cast<int32_t>(match.Status), 3);
    EXPECT_TRUE(contains(encode(match), {0x08, 0x00, 0x32, 0, 0, 0, 3}));

    const auto broadcast = decode<ks::ABroadcasting>(Rec().i32(10, 7).done());
    // This compares two decoded values with each other, which would also hold if both were wrong
    // in the same way. The next line pins the actual number.
    EXPECT_EQ(decode<ks::ABroadcasting>(encode(broadcast)).bctType, broadcast.bctType);
    EXPECT_EQ(static_cast<int32_t>(broadcast.bctType), 7);

    // Here the type travels as a single byte and is compared as a plain number, without a cast.
    const auto bundle = decode<kickvale::gamblingBundle::GamblingBundle>(Rec().byte(10, 9).done());
    EXPECT_EQ(bundle.Type, 9);

    // Status has no flag check here; a new match simply has to start at 0 and not at an undefined
    // value.
    EXPECT_EQ(static_cast<int32_t>(ks::GamblingMatch().Status), 0);
}

TEST(FeatureRecords, TrainModeTravelsOnlyAsAByte) {
    ks::structTrainRoomItem room;
    room.TrainMode = ks::TRAIN_MODE::TM_NORMAL;
    // Field 25 comes as an i32 where a byte is expected, so it is skipped and TrainMode keeps the
    // assigned value, 1. EndTime in field 30 shows that all four bytes were passed over.
    decodeInto(&room, Rec().i32(25, 3).i32(30, 1234).done());
    EXPECT_EQ(room.TrainMode, 1);
    EXPECT_FALSE(room.__isset.TrainMode);
    EXPECT_EQ(room.EndTime, 1234);
    // The same number sent as a byte is accepted, so it was the wire type and not the value 3 that
    // made the first attempt fail.
    decodeInto(&room, Rec().byte(25, 3).done());
    EXPECT_EQ(room.TrainMode, ks::TRAIN_MODE::TM_READYCLOSE);
}

TEST(FeatureRecords, AnswersAreWrittenInAscendingId) {
    ks::structQuestion q;
    // Answer 2 is inserted before answer 1, so output in insertion order would fail the byte
    // check.
    q.AnswerMap[2].answerId = 2;
    q.AnswerMap[2].option = "B";
    q.AnswerMap[1].answerId = 1;
    q.AnswerMap[1].option = "A";
    Bytes entries = vI32(1);
    // The two booleans were never set, yet they are expected on the wire as false.
    append(entries, Rec().byte(1, 1).str(4, "A").boolean(10, false).boolean(15, false).done());
    append(entries, vI32(2));
    append(entries, Rec().byte(1, 2).str(4, "B").boolean(10, false).boolean(15, false).done());
    // The needle holds the map header and both entries in one run, so it pins their order as well
    // as their content.
    EXPECT_TRUE(contains(encode(q), vMap(kI32, kStruct, 2, entries)));
}

TEST(FeatureRecords, MailWithoutRewardKeepsAFreshRewardBrief) {
    ks::AMail mail = decode<ks::AMail>(Rec().i32(1, 12).str(10, "Hello").done());
    EXPECT_EQ(mail.id, 12);
    // The flag in the mail says that no reward was sent; the flags inside the nested record are
    // separate and keep their own defaults, ten set and two clear.
    EXPECT_FALSE(mail.__isset.RewardBrief);
    expectFlags(rewardFlags(mail.RewardBrief));
    EXPECT_EQ(mail.RewardBrief, ks::structRewardBrief());
}

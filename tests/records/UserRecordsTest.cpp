// User base, user briefs and teams: defaults, presence flags, field order
// on the wire and teams as encoded blobs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordTestUtil.h"
#include "SharedRecordDefaults.h"
#include "TeamFormation_types.h"
#include "userBriefInfo_types.h"
#include "userbase_types.h"
#include "userteam_types.h"

using namespace recordtest;
using namespace wire;
namespace ks = kickvale::structs;

namespace {

// The last column is the flag expected on a fresh record. Thrift sets it at construction for a
// field with a declared default, and that default may be empty: InviteCode and Name are flagged
// although both hold "". Giving a field a default, or taking one away, therefore changes its row
// here.
std::vector<FlagCase> userbaseFlags(const ks::Userbase& u) {
    return {
        {"Id", u.__isset.Id, false},
        {"InviteCode", u.__isset.InviteCode, true},
        {"Name", u.__isset.Name, true},
        {"Tutorial", u.__isset.Tutorial, true},
        {"VIP", u.__isset.VIP, true},
        {"Level", u.__isset.Level, true},
        {"Exp", u.__isset.Exp, true},
        {"Energy", u.__isset.Energy, true},
        {"EnergyMax", u.__isset.EnergyMax, true},
        {"SoftMoney", u.__isset.SoftMoney, true},
        {"GamblingMoney", u.__isset.GamblingMoney, true},
        {"Crystal", u.__isset.Crystal, true},
        {"SkillDrug", u.__isset.SkillDrug, true},
        {"SkillLocker", u.__isset.SkillLocker, true},
        {"HardMoney", u.__isset.HardMoney, true},
        {"Stimulant", u.__isset.Stimulant, true},
        {"Fans", u.__isset.Fans, true},
        {"BallSoul", u.__isset.BallSoul, true},
        {"Joker", u.__isset.Joker, true},
        {"BagSize", u.__isset.BagSize, true},
        {"BuyBagCount", u.__isset.BuyBagCount, true},
        {"EnergyUpdateTime", u.__isset.EnergyUpdateTime, true},
        {"LastNormalId", u.__isset.LastNormalId, true},
        {"CallingHelpEndTime", u.__isset.CallingHelpEndTime, true},
        {"LastHardId", u.__isset.LastHardId, true},
        {"Reputation", u.__isset.Reputation, true},
        {"ReputationRank", u.__isset.ReputationRank, true},
        {"NextReputationTime", u.__isset.NextReputationTime, true},
        {"HardMoneyBought", u.__isset.HardMoneyBought, true},
        {"AboutRewardReceived", u.__isset.AboutRewardReceived, true},
        {"LastGachaFreeTime", u.__isset.LastGachaFreeTime, true},
        {"Gacha4Count", u.__isset.Gacha4Count, true},
        {"Gacha5Count", u.__isset.Gacha5Count, true},
        {"Profile", u.__isset.Profile, false},
        {"AvatarId", u.__isset.AvatarId, false},
        {"UsePiecesCount", u.__isset.UsePiecesCount, true},
        {"CurServerTime", u.__isset.CurServerTime, false},
        {"ShieldTime", u.__isset.ShieldTime, false},
        {"BuyEnergyCount", u.__isset.BuyEnergyCount, false},
        {"pvpCount", u.__isset.pvpCount, false},
        {"ReputationCount", u.__isset.ReputationCount, false},
        {"BuySoftCount", u.__isset.BuySoftCount, false},
        {"CallHelpCount", u.__isset.CallHelpCount, false},
        {"GachaStatus", u.__isset.GachaStatus, false},
        {"BoostFriendCount", u.__isset.BoostFriendCount, false},
        {"ChapterReward", u.__isset.ChapterReward, false},
        {"Credit", u.__isset.Credit, false},

    };
}

// This list can't be derived from userbaseFlags by picking names: Profile is expected to be
// flagged here and unflagged there.
std::vector<FlagCase> briefBaseFlags(const ks::structUserBriefBase& b) {
    return {
        {"Id", b.__isset.Id, false},
        {"Name", b.__isset.Name, true},
        {"VIP", b.__isset.VIP, true},
        {"Level", b.__isset.Level, true},
        {"SoftMoney", b.__isset.SoftMoney, true},
        {"Fans", b.__isset.Fans, true},
        {"LastNormalId", b.__isset.LastNormalId, true},
        {"LastHardId", b.__isset.LastHardId, true},
        {"ReputationRank", b.__isset.ReputationRank, true},
        {"Profile", b.__isset.Profile, true},
        {"GuildId", b.__isset.GuildId, false},
        {"AvatarId", b.__isset.AvatarId, false},
        {"GuildName", b.__isset.GuildName, false},
        {"GuildFans", b.__isset.GuildFans, false},
        {"cpInstanceId", b.__isset.cpInstanceId, true},
        {"Credit", b.__isset.Credit, false},

    };
}

}  // namespace

TEST(UserRecords, FreshUserbaseHasItsDefaultsAndFlags) {
    // Being const, the record can't be touched by a setter, so what is checked is purely the
    // result of construction.
    const ks::Userbase u;
    EXPECT_TRUE(u.Tutorial);
    EXPECT_EQ(u.Level, 1);
    EXPECT_EQ(u.Energy, 100);
    EXPECT_EQ(u.EnergyMax, 100);
    EXPECT_EQ(u.Fans, 1000);
    EXPECT_EQ(u.BagSize, 25);
    EXPECT_EQ(u.LastNormalId, 101);
    EXPECT_EQ(u.InviteCode, "");
    EXPECT_EQ(u.Name, "");
    // CurServerTime has no flag on a fresh record, yet its value is still defined as zero, so
    // reading it without looking at the flag is allowed.
    EXPECT_EQ(u.CurServerTime, 0);
    expectFlags(userbaseFlags(u));
}

TEST(UserRecords, FreshUserBriefBaseHasItsDefaultsAndFlags) {
    const ks::structUserBriefBase b;
    // Both of these -1 values are declared defaults and carry a flag, unlike GuildId and AvatarId,
    // which start unflagged.
    EXPECT_EQ(b.ReputationRank, -1);
    EXPECT_EQ(b.cpInstanceId, -1);
    EXPECT_EQ(b.Level, 1);
    EXPECT_EQ(b.Fans, 1000);
    expectFlags(briefBaseFlags(b));
}

TEST(UserRecords, GuildIdGoesOnTheWireBeforeAvatarId) {
    ks::structUserBriefBase b;
    // Plain assignment leaves the __isset flags false, and the two fields are written all the
    // same, since Thrift skips unflagged fields only when they are declared optional.
    b.GuildId = 7;
    b.AvatarId = 9;
    const Bytes bytes = encode(b);
    // Each field is the i32 type byte 0x08, a two-byte id and a four-byte value, high byte first.
    // 0x0028 is 40 and 0x0029 is 41, so this is field 40 holding 7 and then field 41 holding 9.
    EXPECT_TRUE(contains(bytes, {0x08, 0x00, 0x28, 0, 0, 0, 7, 0x08, 0x00, 0x29, 0, 0, 0, 9}));

    // A peer writing 41 before 40 gives the same record.
    const Bytes swapped = Rec().i32(41, 9).i32(40, 7).done();
    // The reader goes by the ids in the headers and not by position. The hand-built record has
    // just these two fields; the others keep the defaults that b has as well, which is why full
    // equality can be asked for.
    ks::structUserBriefBase fromSwapped = decode<ks::structUserBriefBase>(swapped);
    // The flags of fields 40 and 41 are set in the decoded record and clear in b. Equality still
    // holds because Thrift compares flags for optional fields only.
    EXPECT_EQ(fromSwapped, b);
    EXPECT_EQ(decode<ks::structUserBriefBase>(bytes), b);
}

TEST(UserRecords, EmptyPositionHoldsMinusOne) {
    // Map entries follow one another without separators: a two-byte key and then an eight-byte
    // value, so 10 bytes a pair.
    Bytes entries;
    append(entries, vI16(10));
    append(entries, vI64(-1));
    append(entries, vI16(150));
    append(entries, vI64(0x00000000FFFFFFFELL));
    // The count of 2 is given by hand and has to match the pairs appended above, since the decoder
    // reads as many pairs as the map header announces.
    const auto pos = decode<ks::Positions>(Rec().map(1, kI16, kI64, 2, entries).done());
    ASSERT_EQ(pos.position2players.size(), 2u);
    EXPECT_EQ(pos.position2players.at(10), -1);
    // Read back exactly as sent; the low 32 bits are the card's id.
    EXPECT_EQ(pos.position2players.at(150), 0xFFFFFFFELL);
    // As a 64-bit number 0xFFFFFFFE is 4294967294; cut to 32 bits the same pattern is -2. Code
    // that wants the card's id has to narrow the value first, because comparing the full one with
    // -2 fails.
    EXPECT_EQ(static_cast<int32_t>(pos.position2players.at(150)), -2);
}

TEST(UserRecords, TeamWithoutFormationsEncodesAnEmptyMap) {
    ks::Userteam team;
    team.Name = "Kale FC";
    team.IsUserTeam = true;
    const Bytes bytes = encode(team);
    // Nothing is left out for being empty or zero. An empty map still costs 9 bytes: a 3-byte
    // header, the key and value types, and a 4-byte count of 0. Fields 10 and 15 go out as plain
    // zeros.
    EXPECT_EQ(bytes, Rec()
                         .map(1, kI32, kStruct)
                         .map(2, kI32, kStruct)
                         .i32(10, 0)
                         .i32(15, 0)
                         .str(20, "Kale FC")
                         .boolean(30, true)
                         .done());

    ks::Userteam held;
    // This leftover entry is the point of decoding into a used record: the empty map on the wire
    // has to clear it. Were empty maps left out when encoding, formation 3 would survive and the
    // held team would be wrong.
    held.Formations[3].FormationId = 3;
    decodeInto(&held, bytes);
    EXPECT_TRUE(held.Formations.empty());
    EXPECT_EQ(held, team);
}

TEST(UserRecords, TeamTravelsAsAnEncodedBlob) {
    ks::Userteam team;
    // Indexing creates the player on first use, and the next line then reaches the same entry. The
    // map key and PlayerId are separate values that the test keeps equal by hand.
    team.Players[55].PlayerId = 55;
    team.Players[55].Name = "Kale";
    team.Formations[2].FormationId = 2;
    team.Formations[2].TeamPositions.position2players[10] = 55;
    team.Formations[2].Captain = 55;
    team.CurrentFormationId = 2;
    const std::string blob = Thriftserialize::serializeBinary(team);
    // The blob is the plain encoding with no length or other frame around it, so bytes from either
    // function can be decoded by the other's counterpart.
    EXPECT_EQ(Bytes(blob.begin(), blob.end()), encode(team));

    ks::Userteam back;
    ASSERT_TRUE(Thriftserialize::deserializeBinary(blob, &back));
    EXPECT_EQ(back, team);

    // An empty blob is no record; the team is left as it was.
    EXPECT_FALSE(Thriftserialize::deserializeBinary(std::string(), &back));
    // Half a blob breaks off after some data has been read. The call has to report false and leave
    // back with the value from the successful decode above.
    EXPECT_FALSE(Thriftserialize::deserializeBinary(blob.substr(0, blob.size() / 2), &back));
    EXPECT_EQ(back, team);
}

TEST(UserRecords, UserBriefInfoNestsGoodsByByteKey) {
    ks::UserBriefInfo info;
    info.UserRankGoods[3][1001].Id = 1001;
    info.UserRankGoods[-2][5].Id = 5;
    // The key 150 and the PlayerId 55 differ on purpose, so a round trip that rebuilt keys from
    // the records would be noticed.
    info.UserPlayersBrief[150].PlayerId = 55;
    // The cast puts in a bare number. Thrift sends an enum as an i32, so 42 has to come back as 42
    // whether or not the enum names it.
    info.UserGoodsBrief[7].Category = static_cast<ks::CategoryType::type>(42);
    const ks::UserBriefInfo back = decode<ks::UserBriefInfo>(encode(info));
    EXPECT_EQ(back, info);
    // The outer key is a signed byte and the map is sorted, so -2 comes before 3. Read as
    // unsigned, it would be 254 and stand last.
    EXPECT_EQ(back.UserRankGoods.begin()->first, -2);
    // DropOut was not assigned above, so -127 is the default of the nested record, carried through
    // two levels of maps.
    EXPECT_EQ(back.UserRankGoods.at(3).at(1001).DropOut, -127);
    EXPECT_EQ(static_cast<int32_t>(back.UserGoodsBrief.at(7).Category), 42);
}

// Player cards: defaults, presence flags and the decode rules the card
// screens rely on.
#include <vector>

#include <gtest/gtest.h>

#include "Player_types.h"
#include "RecordTestUtil.h"

using namespace recordtest;
using namespace wire;
using kickvale::structs::Player;
using kickvale::structs::Skill;

namespace {

// Each row pairs a flag read from p with the value expected of a Player that has just been built.
// The expected column is fixed, so the table does not fit a record that has read or set fields.
// Exactly ten rows expect true: the fields whose default value comes with its flag already set.
std::vector<FlagCase> playerFlags(const Player& p) {
    return {
        {"UniqueID", p.__isset.UniqueID, false},
        {"Nation", p.__isset.Nation, false},
        {"Position", p.__isset.Position, false},
        {"Name", p.__isset.Name, false},
        {"CriticalAttack", p.__isset.CriticalAttack, true},
        {"Age", p.__isset.Age, false},
        {"Property", p.__isset.Property, false},
        {"RankMax", p.__isset.RankMax, false},
        {"Attack", p.__isset.Attack, false},
        {"Defence", p.__isset.Defence, false},
        {"Control", p.__isset.Control, false},
        {"GKAbility", p.__isset.GKAbility, false},
        {"GK", p.__isset.GK, false},
        {"DR", p.__isset.DR, false},
        {"DC", p.__isset.DC, false},
        {"DL", p.__isset.DL, false},
        {"MR", p.__isset.MR, false},
        {"MC", p.__isset.MC, false},
        {"ML", p.__isset.ML, false},
        {"ST", p.__isset.ST, false},
        {"LFR", p.__isset.LFR, false},
        {"RFR", p.__isset.RFR, false},
        {"PassiveSkills", p.__isset.PassiveSkills, false},
        {"ActiveSkills", p.__isset.ActiveSkills, false},
        {"LeadSkills", p.__isset.LeadSkills, false},
        {"LegendSkills", p.__isset.LegendSkills, false},
        {"Height", p.__isset.Height, false},
        {"Weight", p.__isset.Weight, false},
        {"TrainValue", p.__isset.TrainValue, false},
        {"MoneyValue", p.__isset.MoneyValue, false},
        {"Brief", p.__isset.Brief, false},
        {"Rank", p.__isset.Rank, false},
        {"Level", p.__isset.Level, false},
        {"Exp", p.__isset.Exp, false},
        {"UpRate", p.__isset.UpRate, true},
        {"BT", p.__isset.BT, true},
        {"Advance", p.__isset.Advance, true},
        {"Form", p.__isset.Form, true},
        {"FormTime", p.__isset.FormTime, true},
        {"Stamia", p.__isset.Stamia, true},
        {"FormCount", p.__isset.FormCount, true},
        {"AntiCriticalAttack", p.__isset.AntiCriticalAttack, true},
        {"CriticalAttackRate", p.__isset.CriticalAttackRate, true},
        {"AttackBase", p.__isset.AttackBase, false},
        {"DefenceBase", p.__isset.DefenceBase, false},
        {"ControlBase", p.__isset.ControlBase, false},
        {"GKAbilityBase", p.__isset.GKAbilityBase, false},
        {"Profile", p.__isset.Profile, false},
        {"UserId", p.__isset.UserId, false},
        {"MaxPassiveSkills", p.__isset.MaxPassiveSkills, false},
        {"MaxActiveSkills", p.__isset.MaxActiveSkills, false},
        {"MaxLeadSkills", p.__isset.MaxLeadSkills, false},
        {"MaxLegendSkills", p.__isset.MaxLegendSkills, false},
        {"PlayerId", p.__isset.PlayerId, false},
        {"Joker", p.__isset.Joker, false},

    };
}

}  // namespace

TEST(PlayerRecords, EmptyRecordLeavesExactlyTheTenDefaults) {
    // The single zero byte is the stop marker, so no field arrives and the values below can only
    // come from construction.
    const Player p = decode<Player>({0x00});
    // The comparison is exact although 0.01 has no exact binary form. It holds because both sides
    // are the double nearest to 0.01; a default worked out by arithmetic could miss it by one bit.
    EXPECT_EQ(p.CriticalAttack, 0.01);
    EXPECT_EQ(p.UpRate, 1.0);
    EXPECT_EQ(p.Stamia, 3);
    EXPECT_EQ(p.CriticalAttackRate, 2.0);
    EXPECT_EQ(p.BT, 0);
    EXPECT_EQ(p.Advance, 0);
    EXPECT_EQ(p.Form, 0);
    EXPECT_EQ(p.FormCount, 0);
    EXPECT_EQ(p.FormTime, 0);
    EXPECT_EQ(p.AntiCriticalAttack, 0.0);
    // Ten flags are set here though nothing was on the wire, so for those fields a set flag does
    // not prove that the peer sent them.
    expectFlags(playerFlags(p));
}

TEST(PlayerRecords, AbsentJokerStaysZeroWithItsFlagClear) {
    // A peer that does not know field 75 ends the record after PlayerId.
    const Player p = decode<Player>(Rec().i32(1, 9001).str(4, "Kale").i32(70, 55).done());
    EXPECT_EQ(p.UniqueID, 9001);
    EXPECT_EQ(p.Name, "Kale");
    EXPECT_EQ(p.PlayerId, 55);
    EXPECT_TRUE(p.__isset.PlayerId);
    // The value alone cannot tell an absent Joker from one sent as 0; the clear flag below makes
    // the difference.
    EXPECT_EQ(p.Joker, 0);
    EXPECT_FALSE(p.__isset.Joker);
}

// The needle reads as type 0x08, id 0x0020 (32) and value 0x0C (12), then 0x06 and 0x0021, the
// header of an i16 field 33. That field was not in the input, so this also pins that unset fields
// are written, directly after Rank.
TEST(PlayerRecords, UnknownRankTravelsUnchanged) {
    const Player p = decode<Player>(Rec().i32(32, 12).done());
    EXPECT_EQ(p.Rank, 12);
    // Field 32 as an i32 holding 12, then field 33.
    EXPECT_TRUE(contains(encode(p), {0x08, 0x00, 0x20, 0x00, 0x00, 0x00, 0x0C, 0x06, 0x00, 0x21}));
}

TEST(PlayerRecords, RankMaxWithTheWrongWireTypeIsSkipped) {
    Player p;
    // Plain assignment stores the value but leaves the flag alone. The 4 acts as a marker: a 9
    // afterwards would mean that the mistyped field was taken.
    p.RankMax = 4;
    // RankMax arrives as an i32; the next field is still read.
    decodeInto(&p, Rec().i32(8, 9).dbl(9, kDouble2).done());
    EXPECT_EQ(p.RankMax, 4);
    EXPECT_FALSE(p.__isset.RankMax);
    // Attack comes out right only if the skip consumed exactly the four bytes of the i32. One byte
    // more or less and the header of field 9 would be misread.
    EXPECT_EQ(p.Attack, 2.0);
    EXPECT_TRUE(p.__isset.Attack);
}

TEST(PlayerRecords, SkillListsAreRebuiltFromTheBytes) {
    Player p;
    // Three stale entries are put in first, so that a decoder which appends (five entries) or
    // keeps the old length (three) fails the size check.
    p.PassiveSkills.resize(3);
    Bytes skills;
    append(skills, Rec().i16(1, 301).byte(5, 4).done());
    // This skill leaves out field 5, so its Level must stay 0 and not pick up the 4 of the skill
    // before it.
    append(skills, Rec().i16(1, 302).done());
    // The count of 2 must match the records appended to skills, since nothing else in the list
    // marks its end. Each record carries its own stop byte.
    decodeInto(&p, Rec().list(23, kStruct, 2, skills).list(24, kStruct, 0).done());
    // ASSERT rather than EXPECT, because the lines below index the vector and must not run on a
    // shorter one.
    ASSERT_EQ(p.PassiveSkills.size(), 2u);
    EXPECT_EQ(p.PassiveSkills[0].Id, 301);
    EXPECT_EQ(p.PassiveSkills[0].Level, 4);
    EXPECT_EQ(p.PassiveSkills[1].Id, 302);
    EXPECT_EQ(p.PassiveSkills[1].Level, 0);
    EXPECT_FALSE(p.PassiveSkills[1].__isset.Level);
    EXPECT_TRUE(p.ActiveSkills.empty());
}

// Match records: fresh rounds, penalty lists, the HP map's order and
// matches carried as blobs in match logs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameResult_types.h"
#include "RecordTestUtil.h"
#include "SharedRecordDefaults.h"

using namespace recordtest;
using namespace wire;
namespace ks = kickvale::structs;

namespace {

// Pairs each field's name with its current __isset bit and the bit a fresh round should have. Only
// the six LegendPlayer fields, three attacking and three defending, expect true. Nothing is
// compared here; expectFlags gets the list. The table is kept by hand, so a new field goes
// unchecked until it has a row.
std::vector<FlagCase> roundFlags(const ks::RoundRecord& r) {
    return {
        {"TacticsID", r.__isset.TacticsID, false},
        {"TacticsName", r.__isset.TacticsName, false},
        {"AttackClub", r.__isset.AttackClub, false},
        {"DefendClub", r.__isset.DefendClub, false},
        {"AttackPlayer0", r.__isset.AttackPlayer0, false},
        {"AttackPower0", r.__isset.AttackPower0, false},
        {"AttackSkill0", r.__isset.AttackSkill0, false},
        {"AttackHp0", r.__isset.AttackHp0, false},
        {"Atk0LegendPlayer", r.__isset.Atk0LegendPlayer, true},
        {"Atk0LegendType", r.__isset.Atk0LegendType, false},
        {"AttackCritical0", r.__isset.AttackCritical0, false},
        {"AttackPlayer1", r.__isset.AttackPlayer1, false},
        {"AttackPower1", r.__isset.AttackPower1, false},
        {"AttackSkill1", r.__isset.AttackSkill1, false},
        {"AttackHp1", r.__isset.AttackHp1, false},
        {"Atk1LegendPlayer", r.__isset.Atk1LegendPlayer, true},
        {"Atk1LegendType", r.__isset.Atk1LegendType, false},
        {"AttackCritical1", r.__isset.AttackCritical1, false},
        {"AttackPlayer2", r.__isset.AttackPlayer2, false},
        {"AttackPower2", r.__isset.AttackPower2, false},
        {"AttackSkill2", r.__isset.AttackSkill2, false},
        {"AttackHp2", r.__isset.AttackHp2, false},
        {"Atk2LegendPlayer", r.__isset.Atk2LegendPlayer, true},
        {"Atk2LegendType", r.__isset.Atk2LegendType, false},
        {"AttackCritical2", r.__isset.AttackCritical2, false},
        {"DefendPlayer0", r.__isset.DefendPlayer0, false},
        {"DefendPower0", r.__isset.DefendPower0, false},
        {"DefendSkill0", r.__isset.DefendSkill0, false},
        {"DefendHp0", r.__isset.DefendHp0, false},
        {"Def0LegendPlayer", r.__isset.Def0LegendPlayer, true},
        {"Def0LegendType", r.__isset.Def0LegendType, false},
        {"DefendCritical0", r.__isset.DefendCritical0, false},
        {"DefendPlayer1", r.__isset.DefendPlayer1, false},
        {"DefendPower1", r.__isset.DefendPower1, false},
        {"DefendSkill1", r.__isset.DefendSkill1, false},
        {"DefendHp1", r.__isset.DefendHp1, false},
        {"Def1LegendPlayer", r.__isset.Def1LegendPlayer, true},
        {"Def1LegendType", r.__isset.Def1LegendType, false},
        {"DefendCritical1", r.__isset.DefendCritical1, false},
        {"DefendPlayer2", r.__isset.DefendPlayer2, false},
        {"DefendPower2", r.__isset.DefendPower2, false},
        {"DefendSkill2", r.__isset.DefendSkill2, false},
        {"DefendHp2", r.__isset.DefendHp2, false},
        {"Def2LegendPlayer", r.__isset.Def2LegendPlayer, true},
        {"Def2LegendType", r.__isset.Def2LegendType, false},
        {"DefendCritical2", r.__isset.DefendCritical2, false},
        {"IsAttackWin", r.__isset.IsAttackWin, false},
        {"AttackGkHp", r.__isset.AttackGkHp, false},
        {"DefendGkHp", r.__isset.DefendGkHp, false},
        {"HasShoot", r.__isset.HasShoot, false},
        {"Time", r.__isset.Time, false},

    };
}

}  // namespace

// Thrift starts the __isset bit as true for a field with a default in the IDL. The legend players
// therefore count as set although nobody assigned them, and their value is still 0.
TEST(MatchResultRecords, FreshRoundFlagsOnlyTheLegendPlayers) {
    const ks::RoundRecord r;
    EXPECT_EQ(r.Atk0LegendPlayer, 0);
    EXPECT_EQ(r.Def2LegendPlayer, 0);
    expectFlags(roundFlags(r));
}

// Assigning a member directly leaves its __isset bit alone, while reading it from the wire sets
// the bit. The equality here therefore rests on the values and not on the bits.
TEST(MatchResultRecords, MatchWithoutRoundsRoundTrips) {
    ks::GameResult match;
    match.Score0 = 2;
    match.Score1 = 1;
    match.GameFullTime = 90;
    const ks::GameResult back = decode<ks::GameResult>(encode(match));
    EXPECT_TRUE(back.RoundRecords.empty());
    EXPECT_EQ(back, match);
}

// Keys go in as 5, -2, 3 and must come out as -2, 3, 5, so the bytes do not depend on insertion
// order. The negative key shows that the order is signed.
TEST(MatchResultRecords, InitialHpsAreWrittenInAscendingKey) {
    ks::GameResult match;
    match.InitialHps[5] = 1.0;
    match.InitialHps[-2] = 2.0;
    match.InitialHps[3] = 0.0;
    // Entries are key then value, back to back, in sorted order: -2 with 2.0, 3 with 0.0, 5 with
    // 1.0. The entry whose value is zero is still written.
    Bytes entries = vI32(-2);
    append(entries, vDoubleBits(kDouble2));
    append(entries, vI32(3));
    append(entries, vDoubleBits(kDouble0));
    append(entries, vI32(5));
    append(entries, vDoubleBits(kDouble1));
    // The comparison is byte for byte, so fields nobody touched must appear too: empty lists with
    // their element type, zero integers and zero doubles. A field added to the record or a changed
    // id breaks this expectation.
    EXPECT_EQ(encode(match), Rec()
                                 .list(1, kStruct)
                                 .map(2, kI32, kDouble, 3, entries)
                                 .i16(10, 0)
                                 .i16(20, 0)
                                 .i16(30, 0)
                                 .i16(40, 0)
                                 .i16(41, 0)
                                 .list(50, kStruct)
                                 .list(51, kStruct)
                                 .dbl(60, kDouble0)
                                 .dbl(61, kDouble0)
                                 .done());
}

// The target already holds one round, with legend player 9 and tactics "old", and the incoming
// list also has one round. If the reader reused the old element, the 9 would survive, because the
// wire data never mentions that field.
TEST(MatchResultRecords, RoundsAreReadIntoFreshElements) {
    ks::GameResult match;
    match.RoundRecords.resize(1);
    match.RoundRecords[0].Atk0LegendPlayer = 9;
    match.RoundRecords[0].TacticsID = "old";
    // One round without its legend fields, where two places hold one attacker
    // and the third none.
    const Bytes round =
        Rec().str(10, "T03").i32(40, 77).i32(50, 77).i32(60, -1).boolean(100, true).done();
    Bytes penalties = Rec().i32(10, 77).boolean(20, true).done();
    // Decoding goes into the filled match, not a new one, since only then can old contents leak
    // through. List 51 is left out of the bytes.
    decodeInto(&match, Rec().list(1, kStruct, 1, round).list(50, kStruct, 1, penalties).done());
    ASSERT_EQ(match.RoundRecords.size(), 1u);
    const ks::RoundRecord& r = match.RoundRecords[0];
    EXPECT_EQ(r.TacticsID, "T03");
    EXPECT_EQ(r.Atk0LegendPlayer, 0);
    // The bit is true because of the default in a newly built element, not because the field was
    // read.
    EXPECT_TRUE(r.__isset.Atk0LegendPlayer);
    EXPECT_EQ(r.AttackPlayer0, r.AttackPlayer1);
    EXPECT_EQ(r.AttackPlayer2, -1);
    EXPECT_TRUE(r.IsAttackWin);
    ASSERT_EQ(match.PenaltyRecords0.size(), 1u);
    EXPECT_TRUE(match.PenaltyRecords0[0].Scored);
    EXPECT_TRUE(match.PenaltyRecords1.empty());
}

// Only the second of two rounds is changed, so the first has to survive as a plain default element
// for the second to keep its index. 12.5 has an exact binary form, so comparing doubles with
// equality is sound.
TEST(MatchResultRecords, MatchLogBlobDecodesForReplay) {
    ks::GameResult match;
    match.RoundRecords.resize(2);
    match.RoundRecords[1].Atk1LegendType = "a:20";
    match.RoundRecords[1].DefendGkHp = 12.5;
    match.PenaltyScore0 = 4;
    const std::string blob = Thriftserialize::serializeBinary(match);
    ks::GameResult replay;
    ASSERT_TRUE(Thriftserialize::deserializeBinary(blob, &replay));
    EXPECT_EQ(replay, match);

    // An empty blob and one cut to its first 20 bytes must both be reported as false. They share
    // one target, so the second attempt starts from whatever the first left, and the score of 3
    // must outlast both.
    ks::GameResult untouched;
    untouched.Score0 = 3;
    EXPECT_FALSE(Thriftserialize::deserializeBinary(std::string(), &untouched));
    EXPECT_FALSE(Thriftserialize::deserializeBinary(blob.substr(0, 20), &untouched));
    EXPECT_EQ(untouched.Score0, 3);
}

// A value's position in the list is its only link to a round. If the leading 0.0 were dropped as a
// default, 1.5 would move from index 1 to index 0. All three values are exact in binary, so
// equality needs no tolerance.
TEST(MatchResultRecords, UserActionResultKeepsValuesByRound) {
    ks::UserActionResult r;
    r.ActionEffectValus = {0.0, 1.5, -0.25};
    EXPECT_EQ(decode<ks::UserActionResult>(encode(r)), r);
}

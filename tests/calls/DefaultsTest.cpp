// IDL defaults of the call messages that senders and readers rely on: the
// value a fresh record holds, its presence flag, and that a decode never
// takes either away.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CallsTestSupport.h"
#include "calcMatch_types.h"
#include "getAvatarSystem_types.h"
#include "getBroadcasting_types.h"
#include "getChampionshipMatchLog_types.h"
#include "getChampionshipResults_types.h"
#include "getChampionshipRewardList_types.h"
#include "getChampionshipSchedule_types.h"
#include "getChampionshipVsMap_types.h"
#include "getChampionships_types.h"
#include "getGacha_types.h"
#include "getGuildDetail_types.h"
#include "getLeaderBoard_types.h"
#include "getPvPMatchLog_types.h"
#include "getSymbolSystem_types.h"
#include "getTasks_types.h"
#include "getUserBase_types.h"
#include "getUserBriefPlayers_types.h"
#include "getUserGameData_types.h"
#include "getUserVals_types.h"
#include "getVoteGirlInfo_types.h"
#include "idl/records/Thriftserialize.h"
#include "levelUp_types.h"
#include "rankUp_types.h"
#include "readPvPMatchLog_types.h"
#include "startTrainroom_types.h"
#include "userCamp_types.h"
#include "userGamblingTransaction_types.h"
#include "userQuest_types.h"
#include "voteGuildLeague_types.h"

namespace tr = kickvale::transport;
using wire::hex;

namespace {

struct Seen {
    int64_t value;
    bool isset;
};

// Reads one field of a record that is either fresh or decoded from `wire`.
struct DefaultRow {
    const char* field;
    std::function<Seen(const std::vector<uint8_t>* wire)> read;
    int64_t expectedValue;
    bool expectedIsset;
};

template <class T>
T fresh(const std::vector<uint8_t>* wire) {
    T r;
    if (wire != nullptr)
        Thriftserialize::deserialize(&r, wire->data(), static_cast<int>(wire->size()));
    return r;
}

// FIELD is the member read, FLAG the presence flag that belongs to it.
#define KV_ROW(Type, FIELD, FLAG, value, isset)                                                    \
    DefaultRow {                                                                                   \
#Type "." #FIELD,                                                                                \
        [](const std::vector<uint8_t>* wire) {                                                       \
          Type r = fresh<Type>(wire);                                                                \
          return Seen{static_cast<int64_t>(r.FIELD), static_cast<bool>(r.__isset.FLAG)};             \
        },                                                                                           \
        value, isset \
    }
#define KV_FIELD_ROW(Type, field, value, isset) KV_ROW(Type, field, field, value, isset)

const std::vector<DefaultRow>& defaultRows() {
    static const std::vector<DefaultRow> rows = {
        // IDL defaults the senders rely on, with their presence flags set.
        KV_FIELD_ROW(tr::getGuildDetail::Request, GuildId, -1, true),
        KV_FIELD_ROW(tr::getBroadcasting::Request, IsGlobal, 0, true),
        KV_FIELD_ROW(tr::getAvatarSystem::Request, FreeOnly, 0, true),
        KV_FIELD_ROW(tr::getSymbolSystem::Request, FreeOnly, 0, true),
        KV_FIELD_ROW(tr::getUserBriefPlayers::Request, BriefTeamType,
                     tr::getUserBriefPlayers::BRIEF_TEAM_TYPE::BTT_CURRENT_TEAM, true),
        KV_FIELD_ROW(tr::getUserBriefPlayers::Request, CpInstanceId, 0, true),
        KV_FIELD_ROW(tr::getUserVals::structUserVals, isShowGirlActive, 0, true),
        // Fields without an IDL default start at zero with their flag clear.
        KV_FIELD_ROW(tr::getUserVals::structUserVals, HelpRemainTime, 0, false),
        KV_FIELD_ROW(tr::getUserBase::Request, UserId, 0, false),
        KV_FIELD_ROW(tr::getUserGameData::Response, BlockCountDown, 0, false),
        KV_ROW(tr::userQuest::Request, ClaimQuestReward.IsDefined, ClaimQuestReward, 0, false),
        // The growth requests leave the cheat byte at 0.
        KV_FIELD_ROW(tr::levelUp::Request, Cheat, 0, true),
        KV_FIELD_ROW(tr::rankUp::Request, Cheat, 0, true),
        KV_FIELD_ROW(tr::levelUp::Request, TargetPlayerId, 0, false),
        KV_FIELD_ROW(tr::startTrainroom::Request, TrainMode, 0, false),
        // The match request has no defaults; its user id sits at field 2.
        KV_FIELD_ROW(tr::calcMatch::Request, UserId, 0, false),
        KV_FIELD_ROW(tr::calcMatch::Request, TeamType1, 0, false),
        KV_FIELD_ROW(tr::calcMatch::Response, Stars, 0, false),
        // A plain camp query or rate query leaves the optional value undefined.
        KV_ROW(tr::userCamp::Request, OptNewCampId.IsDefined, OptNewCampId, 0, false),
        KV_FIELD_ROW(tr::userCamp::Request, ClearCDTime, 0, false),
        KV_ROW(tr::userGamblingTransaction::Request, BuyGamblingMoney.IsDefined, BuyGamblingMoney,
               0, false),
        // Attack logs.
        KV_FIELD_ROW(tr::getPvPMatchLog::Request, AttackNotice, 1, true),
        KV_FIELD_ROW(tr::readPvPMatchLog::Request, AttackNotice, 1, true),
        KV_FIELD_ROW(tr::getPvPMatchLog::structPvPMatchLog, beAttack, 1, true),
        KV_FIELD_ROW(tr::getPvPMatchLog::structPvPMatchLog, Revenged, 0, true),
        KV_FIELD_ROW(tr::getPvPMatchLog::structPvPMatchLog, opId, 0, false),
        KV_FIELD_ROW(tr::getLeaderBoard::Request, LeadBoardType, 0, false),
        // Cups: -1 is "no guild", and the ordinary cup is the default kind.
        KV_FIELD_ROW(tr::getChampionships::Request, GuildId, -1, true),
        KV_FIELD_ROW(tr::getChampionships::Request, getType, 0, true),
        KV_FIELD_ROW(tr::getChampionshipVsMap::Request, GuildId, -1, true),
        KV_FIELD_ROW(tr::getChampionshipVsMap::Request, Type, 0, true),
        KV_FIELD_ROW(tr::getChampionshipVsMap::Request, Season, 0, false),
        KV_FIELD_ROW(tr::getChampionshipSchedule::Request, GuildId, -1, true),
        KV_FIELD_ROW(tr::getChampionshipMatchLog::Request, GuildId, -1, true),
        KV_FIELD_ROW(tr::getChampionshipResults::Request, GuildId, -1, true),
        KV_FIELD_ROW(tr::getChampionshipResults::Request, Type, 0, true),
        // The guild-cup vote names the guild itself and has no default.
        KV_FIELD_ROW(tr::voteGuildLeague::Request, GuildId, 0, false),
        KV_FIELD_ROW(tr::getChampionshipResults::ChampionshipMatchResult, Id, 0, true),
        KV_FIELD_ROW(tr::getChampionshipResults::ChampionshipMatchResult, CalcRound, 0, true),
        KV_FIELD_ROW(tr::getChampionshipResults::ChampionshipMatchResult, myScore, 0, true),
        KV_FIELD_ROW(tr::getChampionshipResults::ChampionshipMatchResult, opScore, 0, true),
        KV_FIELD_ROW(tr::getChampionshipResults::ChampionshipMatchResult, opId, 0, false),
        KV_FIELD_ROW(tr::getChampionshipRewardList::ChampionshipReward, HardMoney, 0, true),
        KV_FIELD_ROW(tr::getChampionshipRewardList::ChampionshipReward, Received, 0, true),
        KV_FIELD_ROW(tr::getChampionshipRewardList::ChampionshipReward, ctId, 0, false),
        // Shop and rewards.
        KV_FIELD_ROW(tr::getGacha::Request, IsDirect, 0, true),
        KV_FIELD_ROW(tr::getGacha::Request, GachaId, 0, false),
        KV_FIELD_ROW(tr::getTasks::structRewardInfo, RewardIndex, 0, true),
        KV_FIELD_ROW(tr::getTasks::structRewardInfo, CanReceive, 0, true),
        KV_FIELD_ROW(tr::getVoteGirlInfo::Response, VoteCountLimit, 5, true),
        KV_FIELD_ROW(tr::getVoteGirlInfo::Response, CrtVoteCount, 0, false),
    };
    return rows;
}

}  // namespace

TEST(CallDefaults, FreshRecordsHoldTheIdlDefaults) {
    for (const DefaultRow& row : defaultRows()) {
        SCOPED_TRACE(row.field);
        Seen seen = row.read(nullptr);
        EXPECT_EQ(seen.value, row.expectedValue);
        EXPECT_EQ(seen.isset, row.expectedIsset);
    }
}

TEST(CallDefaults, AnEmptyRecordOnTheWireKeepsThem) {
    // A record that carries no field at all: only the stop byte.
    const std::vector<uint8_t> empty = {0x00};
    for (const DefaultRow& row : defaultRows()) {
        SCOPED_TRACE(row.field);
        Seen seen = row.read(&empty);
        EXPECT_EQ(seen.value, row.expectedValue);
        EXPECT_EQ(seen.isset, row.expectedIsset);
    }
}

TEST(CallDefaults, RepliesWithoutTheDefaultedFieldsKeepTheirDefaults) {
    // A vote-info reply with only Result, Message and CrtVoteCount 2.
    tr::getVoteGirlInfo::Response vote;
    const std::vector<uint8_t> voteWire = hex("03 0001 00  0B 0002 00000000  06 000A 0002  00");
    Thriftserialize::deserialize(&vote, voteWire.data(), static_cast<int>(voteWire.size()));
    EXPECT_EQ(vote.CrtVoteCount, 2);
    EXPECT_TRUE(vote.__isset.CrtVoteCount);
    EXPECT_EQ(vote.VoteCountLimit, 5);
    EXPECT_TRUE(vote.__isset.VoteCountLimit);
    EXPECT_FALSE(vote.__isset.VoteCosts);

    // A match result with opId 9 and the four defaulted fields missing.
    tr::getChampionshipResults::ChampionshipMatchResult result;
    const std::vector<uint8_t> resultWire = hex("08 000C 00000009  00");
    Thriftserialize::deserialize(&result, resultWire.data(), static_cast<int>(resultWire.size()));
    EXPECT_EQ(result.opId, 9);
    EXPECT_TRUE(result.__isset.opId);
    EXPECT_TRUE(result.__isset.Id && result.__isset.CalcRound && result.__isset.myScore &&
                result.__isset.opScore);
    EXPECT_FALSE(result.__isset.opName);

    // An attack log that lacks fields 45 and 50 is a defence log not yet revenged.
    tr::getPvPMatchLog::structPvPMatchLog log;
    const std::vector<uint8_t> logWire = hex("08 0001 00000004  03 001D 02  00");
    Thriftserialize::deserialize(&log, logWire.data(), static_cast<int>(logWire.size()));
    EXPECT_EQ(log.Id, 4);
    EXPECT_EQ(log.myScore, 2);
    EXPECT_TRUE(log.beAttack);
    EXPECT_FALSE(log.Revenged);
}

TEST(CallDefaults, DecodingNeverClearsAPresenceFlag) {
    // A reply that holds only the envelope leaves the defaulted flag set and
    // the payload flags clear.
    std::vector<uint8_t> wire = {0x03, 0x00, 0x01, 0x00, 0x00};
    tr::getUserVals::structUserVals vals;
    tr::getUserVals::Response r;
    Thriftserialize::deserialize(&r, wire.data(), static_cast<int>(wire.size()));
    EXPECT_TRUE(r.__isset.Result);
    EXPECT_FALSE(r.__isset.UserVals);
    EXPECT_TRUE(r.UserVals.__isset.isShowGirlActive);
    EXPECT_EQ(r.UserVals, vals);
}

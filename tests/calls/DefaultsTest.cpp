// IDL defaults that senders rely on, and the presence flags a fresh record
// starts with: true exactly where the IDL gives a default.
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "getAvatarSystem_types.h"
#include "getBroadcasting_types.h"
#include "getGuildDetail_types.h"
#include "getSymbolSystem_types.h"
#include "getUserBase_types.h"
#include "getUserBriefPlayers_types.h"
#include "getUserGameData_types.h"
#include "getUserVals_types.h"
#include "idl/records/Thriftserialize.h"
#include "userQuest_types.h"

namespace tr = kickvale::transport;

namespace {

struct DefaultCase {
    const char* field;
    std::function<int64_t()> value;
    int64_t expectedValue;
    std::function<bool()> flag;
    bool expectedIsset;
};

const std::vector<DefaultCase>& defaultCases() {
    static const std::vector<DefaultCase> cases = {
        {"getGuildDetail GuildId", [] { return tr::getGuildDetail::Request().GuildId; }, -1,
         [] { return bool(tr::getGuildDetail::Request().__isset.GuildId); }, true},
        {"getBroadcasting IsGlobal", [] { return tr::getBroadcasting::Request().IsGlobal ? 1 : 0; },
         0, [] { return bool(tr::getBroadcasting::Request().__isset.IsGlobal); }, true},
        {"getAvatarSystem FreeOnly", [] { return tr::getAvatarSystem::Request().FreeOnly ? 1 : 0; },
         0, [] { return bool(tr::getAvatarSystem::Request().__isset.FreeOnly); }, true},
        {"getSymbolSystem FreeOnly", [] { return tr::getSymbolSystem::Request().FreeOnly ? 1 : 0; },
         0, [] { return bool(tr::getSymbolSystem::Request().__isset.FreeOnly); }, true},
        {"getUserBriefPlayers BriefTeamType",
         [] { return static_cast<int64_t>(tr::getUserBriefPlayers::Request().BriefTeamType); },
         tr::getUserBriefPlayers::BRIEF_TEAM_TYPE::BTT_CURRENT_TEAM,
         [] { return bool(tr::getUserBriefPlayers::Request().__isset.BriefTeamType); }, true},
        {"getUserBriefPlayers CpInstanceId",
         [] { return tr::getUserBriefPlayers::Request().CpInstanceId; }, 0,
         [] { return bool(tr::getUserBriefPlayers::Request().__isset.CpInstanceId); }, true},
        {"structUserVals isShowGirlActive",
         [] { return tr::getUserVals::structUserVals().isShowGirlActive ? 1 : 0; }, 0,
         [] { return bool(tr::getUserVals::structUserVals().__isset.isShowGirlActive); }, true},
        // Fields without an IDL default start at zero with their flag clear.
        {"structUserVals HelpRemainTime",
         [] { return tr::getUserVals::structUserVals().HelpRemainTime; }, 0,
         [] { return bool(tr::getUserVals::structUserVals().__isset.HelpRemainTime); }, false},
        {"getUserBase UserId", [] { return tr::getUserBase::Request().UserId; }, 0,
         [] { return bool(tr::getUserBase::Request().__isset.UserId); }, false},
        {"getUserGameData BlockCountDown",
         [] { return tr::getUserGameData::Response().BlockCountDown; }, 0,
         [] { return bool(tr::getUserGameData::Response().__isset.BlockCountDown); }, false},
        {"userQuest ClaimQuestReward.IsDefined",
         [] { return tr::userQuest::Request().ClaimQuestReward.IsDefined ? 1 : 0; }, 0,
         [] { return bool(tr::userQuest::Request().__isset.ClaimQuestReward); }, false},
    };
    return cases;
}

}  // namespace

TEST(CallDefaults, ValuesAndPresenceFlagsAtConstruction) {
    for (const DefaultCase& c : defaultCases()) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.value(), c.expectedValue);
        EXPECT_EQ(c.flag(), c.expectedIsset);
    }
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

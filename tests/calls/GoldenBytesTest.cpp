// Hand-computed bytes of default requests, one row per envelope form and a
// few rows whose IDL defaults the senders rely on.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CallsTestSupport.h"
#include "confirmJoinGuild_types.h"
#include "getAnnouncements_types.h"
#include "getBroadcasting_types.h"
#include "getGlobalVals_types.h"
#include "getGuildDetail_types.h"
#include "getTutorialFlags_types.h"
#include "getUserBase_types.h"
#include "getUserBriefPlayers_types.h"
#include "getUserLoginInfo_types.h"
#include "getUserProfileFromGUID_types.h"
#include "getUserVals_types.h"
#include "promoteGuildManager_types.h"
#include "readMail_types.h"
#include "setTutorialFlags_types.h"
#include "userQuest_types.h"

namespace tr = kickvale::transport;
using callstest::kDefaultClientInfo;
using wire::encode;
using wire::hex;

namespace {

struct GoldenCase {
    const char* name;
    std::function<std::vector<uint8_t>()> encodeDefault;
    std::string expected;
};

template <class T>
std::function<std::vector<uint8_t>()> defaultOf() {
    return [] { return encode(T()); };
}

const std::string kClientInfoField = std::string("0C 0001 ") + kDefaultClientInfo;
// ClientInfo at 1, UserId at 5.
const std::string kEnvelope = kClientInfoField + " 08 0005 00000000";
// ClientInfo at 1, UserId at 2.
const std::string kEnvelopeUserId2 = kClientInfoField + " 08 0002 00000000";

const std::vector<GoldenCase>& goldenCases() {
    static const std::vector<GoldenCase> cases = {
        {"getUserBase: standard envelope", defaultOf<tr::getUserBase::Request>(),
         kEnvelope + " 00"},
        {"readMail: envelope alone", defaultOf<tr::readMail::Request>(), kEnvelope + " 00"},
        {"getUserVals: UserId at 2", defaultOf<tr::getUserVals::Request>(),
         kEnvelopeUserId2 + " 00"},
        {"getGlobalVals: UserId at 2, own field 5", defaultOf<tr::getGlobalVals::Request>(),
         kEnvelopeUserId2 + " 0B 0005 00000000 00"},
        {"getUserProfileFromGUID: ClientInfo without UserId",
         defaultOf<tr::getUserProfileFromGUID::Request>(),
         kClientInfoField + " 0B 0005 00000000  08 000A 00000000  00"},
        {"getUserLoginInfo: neither ClientInfo nor UserId",
         defaultOf<tr::getUserLoginInfo::Request>(), "0F 0005 08 00000000  00"},
        {"getTutorialFlags (23000): envelope only", defaultOf<tr::getTutorialFlags::Request>(),
         kEnvelope + " 00"},
        {"setTutorialFlags (23001): envelope and flags", defaultOf<tr::setTutorialFlags::Request>(),
         kEnvelope + " 0B 000A 00000000 00"},
        {"getGuildDetail: GuildId -1", defaultOf<tr::getGuildDetail::Request>(),
         kEnvelope + " 08 000A FFFFFFFF 00"},
        {"getBroadcasting: IsGlobal false", defaultOf<tr::getBroadcasting::Request>(),
         kEnvelope + " 02 000A 00 00"},
        {"getUserBriefPlayers: current team, instance 0",
         defaultOf<tr::getUserBriefPlayers::Request>(),
         kEnvelope + " 08 000A 00000000  08 000F 00000000  00"},
        {"userQuest: both options undefined", defaultOf<tr::userQuest::Request>(),
         kEnvelope +
             " 0C 000A 08 000A 00000000 02 0014 00 00  0C 0014 08 000A 00000000 02 0014 00 00  00"},
        {"getAnnouncements: no ids held, an empty map", defaultOf<tr::getAnnouncements::Request>(),
         kEnvelope + " 0D 000A 08 08 00000000 00"},
        {"confirmJoinGuild: ACCEPT is 1",
         [] {
             tr::confirmJoinGuild::Request r;
             r.UserIdConfirm = 8;
             r.GuildId = 3;
             r.ConfirmResult = tr::confirmJoinGuild::CONFIRM_RESULT::ACCEPT;
             return encode(r);
         },
         kEnvelope + " 08 000A 00000008  08 000F 00000003  08 0014 00000001  00"},
        {"promoteGuildManager: DEGRADE is 0",
         [] {
             tr::promoteGuildManager::Request r;
             r.PromoteResult = tr::promoteGuildManager::PROMOTE_RESULT::DEGRADE;
             return encode(r);
         },
         kEnvelope + " 08 000A 00000000  08 000F 00000000  08 0014 00000000  00"},
    };
    return cases;
}

}  // namespace

TEST(CallGoldenBytes, DefaultRequestsEncodeAsComputed) {
    for (const GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.encodeDefault(), hex(c.expected));
    }
}

TEST(CallGoldenBytes, FilledEnvelopeKeepsBothUserIds) {
    // The brief-base request names the user asked about in field 5 while the
    // client info still carries the sender.
    tr::getUserBase::Request r;
    r.ClientInfo.Token = "t";
    r.ClientInfo.UserId = 77;
    r.UserId = 1234;
    std::string expected =
        std::string("0C 0001 0B 0001 00000001 74  0B 0002 00000000  08 0003 0000004D") +
        "  0B 000A 00000000  0B 000F 00000000  0B 0064 00000000  0B 00C8 00000000  00" +
        "  08 0005 000004D2  00";
    EXPECT_EQ(encode(r), hex(expected));
}

TEST(CallGoldenBytes, LoginInfoReplyHasNoMessageField) {
    tr::getUserLoginInfo::Response r;
    EXPECT_EQ(encode(r), hex("03 0001 00  0D 000A 08 0C 00000000  00"));
    // A Message on the wire is an undeclared id and is skipped.
    std::vector<uint8_t> wire = hex("03 0001 05  0B 0002 00000002 6869  00");
    tr::getUserLoginInfo::Response back;
    Thriftserialize::deserialize(&back, wire.data(), static_cast<int>(wire.size()));
    EXPECT_EQ(back.Result, 5);
    EXPECT_TRUE(back.__isset.Result);
    EXPECT_FALSE(back.__isset.UserLoginInfoDic);
}

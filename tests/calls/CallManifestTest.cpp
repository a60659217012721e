// The call manifest: every listed message round-trips, ids are unique, the
// hosts hold the services the endpoint table expects, every IDL unit of the
// calls folder is reachable from it, and the services whose messages are not
// simply their own (shared and borrowed types, a call without a reply record,
// scripts without a message, units without an id) are listed as they are.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <gtest/gtest.h>

#include "CallsTestSupport.h"
#include "callHelp_types.h"
#include "getAvatarSystem_types.h"
#include "getCampLeaderBoard_types.h"
#include "getTasks_types.h"
#include "getTutorialFlags_types.h"
#include "getUserBase_types.h"
#include "idl/calls/CallManifest.h"
#include "receiveOnlineRewards_types.h"
#include "receiveTaskRewards_types.h"
#include "searchOpConfirm_types.h"
#include "setTutorialFlags_types.h"
#include "userCamp_types.h"

namespace tr = kickvale::transport;
using wire::encode;

namespace {

// Makes the default record, encodes it, decodes the bytes into a fresh
// record and checks that both records and both encodings agree.
void expectRoundTrip(const MessageCodec& codec) {
    SCOPED_TRACE(codec.typeName);
    std::unique_ptr<CallMessage> fresh = codec.make();
    // The assertion guards the dereferences below, but it leaves just this helper; the calling
    // loop carries on with its next message.
    ASSERT_NE(fresh, nullptr);
    // The message must report the type its codec names, because the per-service rows further down
    // judge a codec by its type.
    EXPECT_EQ(fresh->type(), *codec.type);
    std::string bytes = fresh->encode();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\0') << "a record ends with its stop byte";
    std::unique_ptr<CallMessage> back = codec.decode(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                     static_cast<int>(bytes.size()));
    // Comparing the records shows that no value was lost; comparing the bytes as well shows that
    // encoding the decoded copy is repeatable.
    EXPECT_TRUE(back->equals(*fresh));
    EXPECT_EQ(back->encode(), bytes);
}

// Returns the unit names without their extension, so getTasks.thrift becomes getTasks. A folder
// that cannot be opened gives an empty set, which the caller has to treat as a failure.
std::set<std::string> unitFilesInCallsFolder() {
    std::set<std::string> names;
    std::string dir = std::string(KV_SOURCE_DIR) + "/idl/calls";
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        const std::string ext = ".thrift";
        // The size test comes first so that the subtraction of unsigned sizes cannot wrap for
        // short names such as "." and "..".
        if (n.size() > ext.size() && n.compare(n.size() - ext.size(), ext.size(), ext) == 0) {
            names.insert(n.substr(0, n.size() - ext.size()));
        }
    }
    closedir(d);
    return names;
}

// The message columns are predicates instead of type names, so a row can demand a certain record
// or demand that there is none.
struct RowCase {
    int32_t serviceId;
    // Null where the row only checks the message types.
    const char* path;
    std::function<bool(const MessageCodec&)> request;
    std::function<bool(const MessageCodec&)> response;
};

template <class T>
std::function<bool(const MessageCodec&)> isA() {
    // Presence is tested first, so an absent message yields false without its type being asked
    // for.
    return [](const MessageCodec& c) { return c.present() && c.is<T>(); };
}

bool absent(const MessageCodec& c) { return !c.present(); }

}  // namespace

// A listed service may lack a request or a response, and the missing side is passed over. A unit
// without a service must at least have a request.
TEST(CallManifest, EveryMessageRoundTripsFromItsDefault) {
    const CallManifest& m = CallManifest::shared();
    for (const CallEntry& e : m.entries()) {
        SCOPED_TRACE("service " + std::to_string(e.serviceId) + " " + e.pathName);
        if (e.request.present()) expectRoundTrip(e.request);
        if (e.response.present()) expectRoundTrip(e.response);
    }
    for (const CallUnit& u : m.unitsWithoutService()) {
        SCOPED_TRACE(u.name);
        ASSERT_TRUE(u.request.present());
        expectRoundTrip(u.request);
        if (u.response.present()) expectRoundTrip(u.response);
    }
}

TEST(CallManifest, ServiceIdsAreUnique) {
    std::map<int32_t, int> seen;
    // Counting in a map, where a new id starts at 0, lets the loop below name each id that occurs
    // twice instead of stopping at the first.
    for (const CallEntry& e : CallManifest::shared().entries()) ++seen[e.serviceId];
    for (const auto& kv : seen)
        EXPECT_EQ(kv.second, 1) << "service " << kv.first << " is listed twice";
}

// The numbers are exact, 176 services over the three hosts, so adding or removing one means
// changing its count here, and moving one between hosts changes two.
TEST(CallManifest, HostsHoldTheEndpointTablesServices) {
    std::map<CallHost, int> perHost;
    for (const CallEntry& e : CallManifest::shared().entries()) ++perHost[e.host];
    EXPECT_EQ(perHost[CallHost::Login], 12);
    EXPECT_EQ(perHost[CallHost::Account], 6);
    EXPECT_EQ(perHost[CallHost::Game], 158);
}

// Works from the files to the manifest: the call names of requests, responses and units go into
// one set, and each file name must be in it. Services that share a message add the same name again
// without harm.
TEST(CallManifest, EveryUnitFileIsReachable) {
    std::set<std::string> calls;
    const CallManifest& m = CallManifest::shared();
    for (const CallEntry& e : m.entries()) {
        if (e.request.present()) calls.insert(e.request.call);
        if (e.response.present()) calls.insert(e.response.call);
    }
    for (const CallUnit& u : m.unitsWithoutService()) calls.insert(u.request.call);
    std::set<std::string> files = unitFilesInCallsFolder();
    // Without this an unreadable folder would leave the loop with nothing to check and the test
    // would pass.
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files)
        EXPECT_EQ(calls.count(f), 1u) << f << ".thrift is in no manifest row";
}

// The rows show the folder changing with the host: /ferv, /ferv_login_server and /vrx_account.
// Negative ids are valid keys, as -1 shows, so a lookup reports a missing id by a null pointer and
// not by a special number.
TEST(CallManifest, PathsFollowTheHostFolders) {
    struct PathCase {
        int32_t id;
        const char* path;
    };
    const std::vector<PathCase> cases = {
        {17, "/ferv/getUserBase.php"},         {306, "/ferv/getHelpRemainTime.php"},
        {-1, "/ferv/debugUserGameData.php"},   {80000, "/ferv_login_server/userVisitLog.php"},
        {2001, "/vrx_account/login.php"},      {1500, "/ferv/heartBeat.php"},
        {23000, "/ferv/getTutorialFlags.php"},
    };
    for (const PathCase& c : cases) {
        const CallEntry* e = CallManifest::shared().find(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->path(), c.path);
    }
    EXPECT_EQ(CallManifest::shared().find(6), nullptr);
}

// Two ids may share a path and both messages, as 47 and 1300 do, and a service may exist with
// neither message, as 42 does. Pairing a request with a reply by name alone would get rows such as
// 22002 and 1306 wrong.
TEST(CallManifest, SharedAndBorrowedMessagesPerService) {
    const std::vector<RowCase> cases = {
        {305, nullptr, isA<tr::callHelp::Request>(), isA<tr::callHelp::Response>()},
        {306, nullptr, isA<tr::callHelp::Request>(), isA<tr::callHelp::Response>()},
        // The tutorial pair's messages are named by namespace, not by file.
        {23000, nullptr, isA<tr::getTutorialFlags::Request>(),
         isA<tr::getTutorialFlags::Response>()},
        {23001, nullptr, isA<tr::setTutorialFlags::Request>(),
         isA<tr::setTutorialFlags::Response>()},
        {22001, "/ferv/userCamp.php", isA<tr::userCamp::Request>(), isA<tr::userCamp::Response>()},
        // The leaderboard is asked with a plain camp query.
        {22002, "/ferv/getCampLeaderBoard.php", isA<tr::userCamp::Request>(),
         isA<tr::getCampLeaderBoard::Response>()},
        // Decoded with the task-reward reply.
        {1306, "/ferv/receiveOnlineRewards.php", isA<tr::receiveOnlineRewards::Request>(),
         isA<tr::receiveTaskRewards::Response>()},
        {47, "/ferv/getTasks.php", isA<tr::getTasks::Request>(), isA<tr::getTasks::Response>()},
        {1300, "/ferv/getTasks.php", isA<tr::getTasks::Request>(), isA<tr::getTasks::Response>()},
        {101, "/ferv/searchOpConfirm.php", isA<tr::searchOpConfirm::Request>(), absent},
        {7003, "/ferv/setTrainroomPlayer.php", absent, absent},
        {42, "/ferv/matchBegin.php", absent, absent},
        {44, "/ferv/matchEnd.php", absent, absent},
        {507, "/ferv/setChampionFormation.php", absent, absent},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.serviceId);
        const CallEntry* e = CallManifest::shared().find(c.serviceId);
        ASSERT_NE(e, nullptr);
        if (c.path != nullptr) {
            EXPECT_EQ(e->path(), c.path);
        }
        EXPECT_TRUE(c.request(e->request)) << e->request.typeName;
        EXPECT_TRUE(c.response(e->response)) << e->response.typeName;
    }
    // The name is fully qualified, which keeps the many records called Request apart in traces and
    // failures.
    EXPECT_EQ(CallManifest::shared().find(23000)->request.typeName,
              "kickvale::transport::getTutorialFlags::Request");
}

TEST(CallManifest, TestServerDecodesARequestByServiceId) {
    tr::getUserBase::Request sent;
    sent.ClientInfo.Token = "tok";
    sent.UserId = 42;
    std::vector<uint8_t> body = wire::encode(sent);
    const CallManifest& m = CallManifest::shared();
    std::unique_ptr<CallMessage> got =
        m.decodeRequest(17, body.data(), static_cast<int>(body.size()));
    const tr::getUserBase::Request* r = got->as<tr::getUserBase::Request>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r, sent);
    // Asking for a type the message does not hold gives null instead of a wrong cast, so callers
    // can probe for a type.
    EXPECT_EQ(got->as<tr::getUserBase::Response>(), nullptr);
    EXPECT_NE(got->describe().find("UserId=42"), std::string::npos) << got->describe();

    std::unique_ptr<CallMessage> reply = m.makeResponse(1600);
    // Points into the record owned by reply, so the value set through it is what encode writes out
    // and what equals later compares.
    auto* avatars = reply->as<tr::getAvatarSystem::Response>();
    ASSERT_NE(avatars, nullptr);
    avatars->Result = 3;
    std::string wire = reply->encode();
    std::unique_ptr<CallMessage> decoded = m.decodeResponse(
        1600, reinterpret_cast<const uint8_t*>(wire.data()), static_cast<int>(wire.size()));
    EXPECT_TRUE(decoded->equals(*reply));
    // A changed field, or a message of another type, is not equal.
    avatars->Result = 4;
    // decoded is a separate record that still holds 3, so changing the original to 4 makes the two
    // differ.
    EXPECT_FALSE(decoded->equals(*reply));
    EXPECT_FALSE(decoded->equals(*m.makeResponse(17)));
}

// Both causes give the same exception: 6 is in no row, while 1500 and -1 are listed but have no
// response message. The single zero byte is a complete empty record, so the body cannot be what is
// refused.
TEST(CallManifest, UnknownServiceOrMissingMessageThrows) {
    const CallManifest& m = CallManifest::shared();
    uint8_t stop = 0;
    EXPECT_THROW(m.decodeRequest(6, &stop, 1), std::out_of_range);
    EXPECT_THROW(m.makeResponse(1500), std::out_of_range);
    EXPECT_THROW(m.decodeResponse(-1, &stop, 1), std::out_of_range);
}

TEST(CallManifest, UnitsWithoutAServiceAreListed) {
    std::set<std::string> units;
    for (const CallUnit& u : CallManifest::shared().unitsWithoutService()) units.insert(u.name);
    EXPECT_EQ(units.count("preRankUp"), 1u);
    EXPECT_EQ(units.count("getRank"), 1u);
}

// Service 101 does have a request, so a missing reply is no sign of an unknown id; 7003 has
// neither message.
TEST(CallManifest, NoReplyRecordForTheOpponentConfirmation) {
    const uint8_t stop = 0;
    EXPECT_THROW(CallManifest::shared().makeResponse(101), std::out_of_range);
    EXPECT_THROW(CallManifest::shared().decodeResponse(101, &stop, 1), std::out_of_range);
    EXPECT_THROW(CallManifest::shared().makeResponse(7003), std::out_of_range);
}

// The binary protocol carries field ids and types but no names, so what is sent as Reward arrives
// as Rewards.
TEST(CallManifest, OnlineRewardReplyReadsAsATaskRewardReply) {
    tr::receiveOnlineRewards::Response sent;
    sent.Result = 0;
    sent.Reward.HardMoney = 50;
    sent.Reward.Energy = 4;
    const std::vector<uint8_t> body = encode(sent);
    std::unique_ptr<CallMessage> got =
        CallManifest::shared().decodeResponse(1306, body.data(), static_cast<int>(body.size()));
    const auto* reply = got->as<tr::receiveTaskRewards::Response>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->Rewards, sent.Reward);
    // The flag shows that the field was really read from the body and not merely left at its
    // default.
    EXPECT_TRUE(reply->__isset.Rewards);
}

TEST(CallManifest, LeaderboardServerSkipsTheCampQueryField) {
    // What the client sends to 22002: a camp query whose field 10 is a record.
    tr::userCamp::Request query;
    query.UserId = 9;
    const std::vector<uint8_t> body = encode(query);

    // A test server reads it with the manifest's request type, as sent.
    std::unique_ptr<CallMessage> asSent =
        CallManifest::shared().decodeRequest(22002, body.data(), static_cast<int>(body.size()));
    ASSERT_NE(asSent->as<tr::userCamp::Request>(), nullptr);
    EXPECT_EQ(*asSent->as<tr::userCamp::Request>(), query);

    // Read as the leaderboard's own request, field 10 has the wrong wire type
    // for OnlySelf and is skipped; the envelope still arrives.
    tr::getCampLeaderBoard::Request own;
    // Skipping steps over the whole nested record in field 10, which keeps the reader in place for
    // the fields after it.
    Thriftserialize::deserialize(&own, body.data(), static_cast<int>(body.size()));
    EXPECT_EQ(own.UserId, 9);
    EXPECT_FALSE(own.OnlySelf);
    // OnlySelf would be false either way; the unset flag is what tells a skipped field from a
    // false that was sent.
    EXPECT_FALSE(own.__isset.OnlySelf);
}

// The scripted game world: the servers answer from the world's state, a
// change of the state shows in the next answer, scripts and faults come
// first, requests are read back decoded, and added services answer too.
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "getFriends_types.h"
#include "getGuildDetail_types.h"
#include "getServerList_types.h"
#include "getUserBase_types.h"
#include "getUserBriefBase_types.h"
#include "getUserGameData_types.h"
#include "idl/records/Thriftserialize.h"
#include "tools/testserver/GameWorld.h"
#include "userVisitLog_types.h"

using testserver::GameWorld;
using testserver::Reply;
using testserver::WorldState;

namespace {

namespace tr = kickvale::transport;

// Each test runs on a fixture object of its own, so it starts with a fresh world and no edit,
// script or recorded call carries over from another test. Tests go through real HTTP: post()
// encodes and sends, decode() reads the body back.
class GameWorldTest : public ::testing::Test {
protected:
    // Posts the request to the service's path; "" when the call failed.
    template <class Request>
    std::string post(int32_t serviceId, const Request& request, int* status = nullptr) {
        httplib::Client client("127.0.0.1", world.server().port());
        // The client already holds host and port, so the base URL is cut off the front and only
        // the path is left. This relies on urlFor() beginning with baseUrl().
        const std::string path = world.urlFor(serviceId).substr(world.baseUrl().size());
        auto result = client.Post(path, Thriftserialize::serializeBinary(request), "text/xml");
        // On this way out status stays as the caller set it, so callers start it at a value that
        // no answer has.
        if (!result) return std::string();
        if (status != nullptr) *status = result->status;
        return result->body;
    }
    template <class Response>
    Response decode(const std::string& body) {
        // Decoding starts from a default-built record, and the empty body of a failed post passes
        // through here too. An expectation on a field with a non-default value is what shows that
        // a real answer arrived.
        Response response;
        Thriftserialize::deserialize(&response, reinterpret_cast<const uint8_t*>(body.data()),
                                     static_cast<int>(body.size()));
        return response;
    }

    GameWorld world;
};

TEST_F(GameWorldTest, AnswersFromTheStateAndFollowsItsChanges) {
    tr::getUserBase::Request request;
    request.__set_UserId(GameWorld::kUserId);
    auto first = decode<tr::getUserBase::Response>(post(17, request));
    EXPECT_EQ(first.Result, 0);
    EXPECT_EQ(first.UserBase.Id, GameWorld::kUserId);
    EXPECT_EQ(first.UserBase.Name, "Tester");

    // The edit changes the state the running server answers from, so the next call must see 777
    // without a restart.
    world.edit([](WorldState& state) { state.user.__set_HardMoney(777); });
    auto second = decode<tr::getUserBase::Response>(post(17, request));
    EXPECT_EQ(second.UserBase.HardMoney, 777);

    // No user id is set here, and another service must still show the 777 just written, so both
    // services read the one state.
    tr::getUserGameData::Request gameData;
    auto data = decode<tr::getUserGameData::Response>(post(20, gameData));
    EXPECT_EQ(data.UserBaseInfo.HardMoney, 777);
    EXPECT_EQ(data.UserTeam.Name, "Tester FC");

    // The login host is served too: the server list names this server.
    auto servers = decode<tr::getServerList::Response>(post(3000, tr::getServerList::Request()));
    // Asserted first because operator[] below would insert a default entry for a missing id and
    // hide the reason for the failure.
    ASSERT_EQ(servers.ServerList.count(GameWorld::kServerId), 1u);
    EXPECT_EQ(servers.ServerList[GameWorld::kServerId].Host, world.baseUrl());
    EXPECT_EQ(servers.DefaultServerId, GameWorld::kServerId);
}

TEST_F(GameWorldTest, CallsAboutOtherUsersAndGuildsAnswerByTheirIds) {
    // The two ids the world knows give Result 0 with their name; 4242 belongs to nobody and gives
    // Result 1 with an empty name.
    struct Case {
        int32_t userId;
        int8_t result;
        const char* name;
    } cases[] = {
        {GameWorld::kOtherUserId, 0, "Rival"},
        {GameWorld::kUserId, 0, "Tester"},
        {4242, 1, ""},
    };
    for (const Case& c : cases) {
        tr::getUserBriefBase::Request request;
        request.__set_UserId(c.userId);
        auto reply = decode<tr::getUserBriefBase::Response>(post(1603, request));
        EXPECT_EQ(reply.Result, c.result) << c.userId;
        EXPECT_EQ(reply.UserBriefBase.Name, c.name) << c.userId;
    }

    tr::getGuildDetail::Request guild;
    // A request without a guild id asks for the user's own guild, and the user starts in none,
    // hence Result 1.
    EXPECT_EQ(decode<tr::getGuildDetail::Response>(post(800, guild)).Result, 1);
    // Membership and the guild's data change in one edit; the same request object then succeeds.
    world.edit([](WorldState& state) {
        state.inGuild = true;
        state.guild.GuildBase.__set_Id(77);
        state.guild.GuildBase.__set_Name("Lions");
    });
    auto own = decode<tr::getGuildDetail::Response>(post(800, guild));
    EXPECT_EQ(own.Result, 0);
    EXPECT_EQ(own.GuildDetail.GuildBase.Name, "Lions");
    // Being in guild 77 does not help here: an id other than the own guild's is refused with
    // Result 1.
    guild.__set_GuildId(78);
    EXPECT_EQ(decode<tr::getGuildDetail::Response>(post(800, guild)).Result, 1);

    auto friends = decode<tr::getFriends::Response>(post(304, tr::getFriends::Request()));
    ASSERT_EQ(friends.Friends.size(), 1u);
    EXPECT_EQ(friends.Friends[0].Id, GameWorld::kOtherUserId);
}

TEST_F(GameWorldTest, ScriptsAndFaultsComeBeforeTheWorldsAnswerOnce) {
    // Both entries wait for service 17 and are used in the order they were added: the first call
    // gets -5, the second the 500, the third the world's own answer.
    world.scriptResult(17, -5, "not now");
    world.script(17, Reply::withStatus(500));
    tr::getUserBase::Request request;
    auto scripted = decode<tr::getUserBase::Response>(post(17, request));
    EXPECT_EQ(scripted.Result, -5);
    EXPECT_EQ(scripted.Message, "not now");
    // Zero is no HTTP status, so a call that never reached the server cannot be taken for the
    // scripted 500.
    int status = 0;
    post(17, request, &status);
    EXPECT_EQ(status, 500);
    // Used up: the world answers again.
    EXPECT_EQ(decode<tr::getUserBase::Response>(post(17, request)).UserBase.Id, GameWorld::kUserId);
}

TEST_F(GameWorldTest, RequestsReadBackDecodedPerService) {
    tr::userVisitLog::Request log;
    // A negative number and a text with line breaks must come back exactly as they were sent.
    log.__set_Step(-2048);
    log.__set_Comment("url\n========\nbody");
    post(80000, log);
    tr::getUserBase::Request base;
    base.__set_UserId(5);
    post(17, base);

    auto logs = world.requests<tr::userVisitLog::Request>(80000);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].Step, -2048);
    EXPECT_EQ(logs[0].Comment, "url\n========\nbody");
    // at(0) throws on an empty list, which fails the test instead of reading past the end.
    EXPECT_EQ(world.requests<tr::getUserBase::Request>(17).at(0).UserId, 5);
    EXPECT_EQ(world.callsTo(17).size(), 1u);
    // A request read as another call's type is not that call.
    EXPECT_TRUE(world.requests<tr::getUserBase::Request>(80000).empty());
}

TEST_F(GameWorldTest, AddedServicesAnswerAndBadRequestsAreRefused) {
    EXPECT_FALSE(world.answers(1604));
    // Service 17 already has an answer, and this one takes its place. The handler gets the decoded
    // request, a response to fill and the world's state; with UserId 1 the returned id is kUserId
    // + 1, which proves that both inputs reach it.
    world.answer<tr::getUserBase::Request, tr::getUserBase::Response>(
        17, [](const tr::getUserBase::Request& request, tr::getUserBase::Response& response,
               WorldState& state) {
            response.__set_Result(2);
            response.UserBase.__set_Id(request.UserId + state.user.Id);
        });
    tr::getUserBase::Request request;
    request.__set_UserId(1);
    auto replaced = decode<tr::getUserBase::Response>(post(17, request));
    EXPECT_EQ(replaced.Result, 2);
    EXPECT_EQ(replaced.UserBase.Id, GameWorld::kUserId + 1);

    httplib::Client client("127.0.0.1", world.server().port());
    // The length 7 is given because the bytes contain zeros: built from the bare literal, the
    // string would end at the first one.
    auto bad = client.Post("/ferv/getUserBase.php", std::string("\x0b\x00\x05\x00\x00\x10\x00", 7),
                           "text/xml");
    ASSERT_TRUE(bad);
    // The replaced handler is still in place for this path, yet a body that does not decode gets a
    // 400 and not the handler's answer.
    EXPECT_EQ(bad->status, 400);
}

// The same kind of bytes is read as two unrelated response types, so a result and a message can be
// sent without knowing which reply the caller expects.
TEST_F(GameWorldTest, AnEnvelopeAloneDecodesAsAnyReply) {
    const std::string bytes = GameWorld::envelopeBytes(-100, "http://update.example/app.apk");
    auto base = decode<tr::getUserBase::Response>(bytes);
    EXPECT_EQ(base.Result, -100);
    EXPECT_EQ(base.Message, "http://update.example/app.apk");
    auto guild = decode<tr::getGuildDetail::Response>(GameWorld::envelopeBytes(65, ""));
    EXPECT_EQ(guild.Result, 65);
    EXPECT_TRUE(guild.Message.empty());
}

}  // namespace

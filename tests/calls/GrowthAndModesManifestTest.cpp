// Manifest rows of the growth, match, camp, ladder, cup and shop services
// whose messages are not simply their own: shared and borrowed types, a call
// without a reply record, scripts without a message, units without an id.
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CallsTestSupport.h"
#include "getCampLeaderBoard_types.h"
#include "getTasks_types.h"
#include "idl/calls/CallManifest.h"
#include "receiveOnlineRewards_types.h"
#include "receiveTaskRewards_types.h"
#include "searchOpConfirm_types.h"
#include "userCamp_types.h"

namespace tr = kickvale::transport;
using wire::encode;

namespace {

struct RowCase {
    int32_t serviceId;
    const char* path;
    std::function<bool(const MessageCodec&)> request;
    std::function<bool(const MessageCodec&)> response;
};

template <class T>
std::function<bool(const MessageCodec&)> isA() {
    return [](const MessageCodec& c) { return c.present() && c.is<T>(); };
}

bool absent(const MessageCodec& c) { return !c.present(); }

}  // namespace

TEST(GrowthAndModesManifest, SharedAndBorrowedMessagesPerService) {
    const std::vector<RowCase> cases = {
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
        EXPECT_EQ(e->path(), c.path);
        EXPECT_TRUE(c.request(e->request)) << e->request.typeName;
        EXPECT_TRUE(c.response(e->response)) << e->response.typeName;
    }
}

TEST(GrowthAndModesManifest, UnitsWithoutAServiceAreListed) {
    std::set<std::string> units;
    for (const CallUnit& u : CallManifest::shared().unitsWithoutService()) units.insert(u.name);
    EXPECT_EQ(units.count("preRankUp"), 1u);
    EXPECT_EQ(units.count("getRank"), 1u);
}

TEST(GrowthAndModesManifest, NoReplyRecordForTheOpponentConfirmation) {
    const uint8_t stop = 0;
    EXPECT_THROW(CallManifest::shared().makeResponse(101), std::out_of_range);
    EXPECT_THROW(CallManifest::shared().decodeResponse(101, &stop, 1), std::out_of_range);
    EXPECT_THROW(CallManifest::shared().makeResponse(7003), std::out_of_range);
}

TEST(GrowthAndModesManifest, OnlineRewardReplyReadsAsATaskRewardReply) {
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
    EXPECT_TRUE(reply->__isset.Rewards);
}

TEST(GrowthAndModesManifest, LeaderboardServerSkipsTheCampQueryField) {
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
    Thriftserialize::deserialize(&own, body.data(), static_cast<int>(body.size()));
    EXPECT_EQ(own.UserId, 9);
    EXPECT_FALSE(own.OnlySelf);
    EXPECT_FALSE(own.__isset.OnlySelf);
}

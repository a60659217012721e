// The manager's own rules: ids, pending counts per name key, duplicate skip,
// request bodies and headers, client choice, cancel, and what happens to a
// request that cannot be queued.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "getUserBase_types.h"
#include "quorvel/net/HttpManager.h"
#include "tools/testserver/GameServer.h"

using QuorvelLib::HttpManager;
using testserver::GameServer;
using testserver::Reply;

namespace {

// Drives a manager against a loopback game server and checks both ends: the record the manager
// keeps for an id, and the calls the server saw. A send returns an id at once. Its record stays
// pending until the test pumps frames, which hand over what the workers fetched, and it stays
// counted under its name key until it is popped. Tests that depend on a queue first hold a
// client's single worker with a delayed reply, then wait until the queue has the expected length.
// The later tests cover client choice, cancelling, a stopped client, time-outs and the pace of
// delivery.
class HttpManagerTest : public ::testing::Test {
protected:
    // Pumps until the record leaves the pending state, so true means the request ended, not that
    // it succeeded. An id without a record gives false at once. The shared pointer keeps the
    // record alive for the lambda even if the manager drops it while pumping.
    bool settle(long long id) {
        std::shared_ptr<HttpResponce> record = manager.peekResponce(id);
        if (!record) return false;
        return nettest::pumpManager(manager,
                                    [&] { return record->getstate() != HttpResponceStatePending; });
    }

    // Declared before the manager, so it is destroyed after it: members go in reverse order, and
    // the manager's requests lose their server last.
    GameServer server;
    HttpManager manager;
};

// The last argument turns on the duplicate skip. Ids run 0, 1, 2, 3 over the four accepted sends,
// and the two refused ones return -1 without using up a number.
TEST_F(HttpManagerTest, IdsCountUpAndARefusedDuplicateTakesNone) {
    std::string url = server.urlFor(17);
    EXPECT_EQ(manager.sendPostRequest("a", url, 0, nullptr, nullptr, true), 0);
    EXPECT_EQ(manager.sendPostRequest("b", url, 0, nullptr, nullptr, true), 1);
    EXPECT_EQ(manager.sendPostRequest("a", url, 0, nullptr, nullptr, true), -1);
    EXPECT_EQ(manager.sendPostRequest("c", url, 0, nullptr, nullptr, true), 2);
    EXPECT_EQ(manager.getPendingCount("a"), 1);

    // Only id 0 is pumped for, because the rule under test is about the record of "a". Its end
    // alone must not free the name key.
    ASSERT_TRUE(settle(0));
    // Finished but not yet popped: still pending for the skip rule.
    EXPECT_EQ(manager.sendPostRequest("a", url, 0, nullptr, nullptr, true), -1);
    // Popping is what brings the count for "a" down to zero. The next send is then accepted and
    // gets 3, the number after "c".
    manager.popResponce(0);
    EXPECT_FALSE(manager.checkExists("a"));
    EXPECT_EQ(manager.sendPostRequest("a", url, 0, nullptr, nullptr, true), 3);
}

TEST_F(HttpManagerTest, SendsWithoutSkipAreCountedEachTime) {
    std::string url = server.urlFor(17);
    // With the skip argument left at its default, an equal name key is no reason to refuse, so
    // both sends get an id.
    long long first = manager.sendPostRequest("same", url, 0);
    long long second = manager.sendPostRequest("same", url, 0);
    EXPECT_NE(first, -1);
    EXPECT_NE(second, -1);
    EXPECT_EQ(manager.getPendingCount("same"), 2);
    // Nothing has been pumped here, so the record is popped before its reply is handed over. Each
    // pop takes one off the count, from 2 to 1 to none.
    manager.popResponce(first);
    EXPECT_EQ(manager.getPendingCount("same"), 1);
    manager.popResponce(second);
    EXPECT_FALSE(manager.checkExists("same"));
    // Popping an unknown id changes nothing.
    EXPECT_FALSE(manager.popResponce(999));
}

// Parameters are joined as key=value with & between them, unless one is named "binary": its value
// then becomes the whole body and the other parameters are left out.
TEST_F(HttpManagerTest, BodiesFromParameters) {
    struct Case {
        HttpManager::Params params;
        std::string body;
    };
    // The binary value is built with an explicit length of 4, since its first byte is zero and a
    // plain literal would end there as an empty string.
    const Case cases[] = {
        {{{"ServerId", "3"}, {"UserId", "7"}}, "ServerId=3&UserId=7"},
        {{{"a", "1"}, {"binary", std::string("\x00\x01zz", 4)}, {"z", "2"}},
         std::string("\x00\x01zz", 4)},
        {{{"k", "a b&c"}}, "k=a b&c"},  // nothing is escaped
    };
    for (const Case& c : cases) {
        // Each request is settled before the next is sent, so the server's call list has the same
        // order as the cases and can be compared by index.
        long long id = manager.sendPostRequest("form", server.urlFor(1500), 0, &c.params);
        ASSERT_TRUE(settle(id));
        manager.popResponce(id);
    }
    auto calls = server.calls();
    // An assertion that stops the test, because the lines below index three calls.
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(calls[i].body, cases[i].body);
    // "ServerId=3" is 10 bytes, the & is 1 and "UserId=7" is 8, so 19 in all, with no terminator
    // or trailing separator.
    EXPECT_EQ(calls[0].body.size(), 19u);
}

// Extras are laid over the parameters, so for a key in both, UserId here, "extra" replaces "9".
// The record can be read right after the send, without pumping.
TEST_F(HttpManagerTest, KeyValuesHoldParametersThenExtras) {
    HttpManager::Params params{{"ServerId", "0"}, {"UserId", "9"}};
    HttpManager::Params extras{{"UserId", "extra"}, {"exid", "5"}};
    long long id = manager.sendPostRequest("form", server.urlFor(1500), 0, &params, &extras);
    auto record = manager.peekResponce(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getKeyValues().at("ServerId"), "0");
    EXPECT_EQ(record->getKeyValues().at("UserId"), "extra");
    EXPECT_EQ(record->getKeyValues().at("exid"), "5");
    EXPECT_EQ(record->getUrl(), server.urlFor(1500));
    EXPECT_EQ(record->getNameKey(), "form");
}

// The scripted clock comes back as plain decimal text, not as an encoded message, so the body is
// compared as a string.
TEST_F(HttpManagerTest, HeartbeatFormGetsTheServerClock) {
    server.setHeartbeatTime(1700000000);
    HttpManager::Params params{{"ServerId", "0"}, {"UserId", "42"}};
    long long id = manager.sendPostRequest("service 1500", server.urlFor(1500), 0, &params);
    ASSERT_TRUE(settle(id));
    // The popped record is returned to the caller, so its body can still be read once the manager
    // has let go of it.
    auto record = manager.popResponce(id);
    EXPECT_EQ(std::string(record->getBody().begin(), record->getBody().end()), "1700000000");
    auto calls = server.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].form.at("UserId"), "42");
    EXPECT_EQ(calls[0].form.at("ServerId"), "0");
    // No header line of our own: the library's form type.
    EXPECT_EQ(calls[0].header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpManagerTest, CallMessageTravelsAsItsEncodingUnderTextXml) {
    kickvale::transport::getUserBase::Request request;
    request.ClientInfo.Token = "t0k";
    request.ClientInfo.Version = "1.0.6";
    request.UserId = 77;
    // The caller gives a service number and no name key; the manager forms "service 17" from it,
    // and that is also the key the duplicate skip uses.
    long long id = manager.sendBinaryRequest(17, server.urlFor(17), 0, request);
    auto record = manager.peekResponce(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getNameKey(), "service 17");
    ASSERT_TRUE(settle(id));
    auto calls = server.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].header("Content-Type"), "text/xml");
    EXPECT_EQ(calls[0].serviceId, 17);
    // The server decodes the body itself, so this fails with its decode error if the bytes that
    // travelled are not a valid message for the service.
    ASSERT_TRUE(calls[0].request) << calls[0].decodeError;
    const auto* decoded = calls[0].request->as<kickvale::transport::getUserBase::Request>();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->UserId, 77);
    EXPECT_EQ(decoded->ClientInfo.Token, "t0k");
    // The default reply decodes as the service's Response.
    kickvale::transport::getUserBase::Response reply;
    // A failed decode would write an "errorurl" entry into the key values, so a count of zero
    // below shows that Result came from the reply itself.
    record->deserialize(&reply);
    EXPECT_EQ(reply.Result, 0);
    EXPECT_EQ(record->getKeyValues().count("errorurl"), 0u);
}

// Four accepted sends share client 0, whose one worker takes them in order, so calls 0 to 3 are
// first, plain, once and after.
TEST_F(HttpManagerTest, HeadersBelongToOneRequest) {
    kickvale::transport::getUserBase::Request request;
    long long first = manager.sendBinaryRequest(17, server.urlFor(17), 0, request, nullptr, true);
    // Refused as a duplicate: its header line must not reach the next request.
    EXPECT_EQ(manager.sendBinaryRequest(17, server.urlFor(17), 0, request, nullptr, true), -1);
    long long plain = manager.sendPostRequest("plain", server.urlFor(1500), 0);
    // A line set by hand applies to the next send only: "once" carries it and "after" does not.
    manager.setHeaders("X-Once: 1");
    long long once = manager.sendGetRequest("once", server.urlFor(1606), 0);
    long long after = manager.sendGetRequest("after", server.urlFor(1606), 0);
    for (long long id : {first, plain, once, after}) ASSERT_TRUE(settle(id));
    auto calls = server.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].header("Content-Type"), "text/xml");
    EXPECT_NE(calls[1].header("Content-Type"), "text/xml");
    EXPECT_EQ(calls[2].header("X-Once"), "1");
    EXPECT_FALSE(calls[3].hasHeader("X-Once"));
}

// Remembers where the transfer's reply body lies when it is handed over.
class BodyWatchingManager : public HttpManager {
public:
    // The address is noted before the base method runs, because that method takes the body out of
    // the response.
    void onHttpRequestCompleted(HttpWorkerClient* sender, HttpTransferResponse* response) override {
        handed = response->getResponseData().data();
        HttpManager::onHttpRequestCompleted(sender, response);
    }
    // Used for its address only. It is compared with the record's buffer and not read through.
    const unsigned char* handed = nullptr;
};

// A moved vector keeps its buffer, while a copy made next to the original would lie at another
// address. Equal pointers therefore show that the 64 KiB body was handed on, not duplicated.
TEST(HttpManagerReplies, TheRecordTakesOverTheReplyBodyWithoutACopy) {
    GameServer server;
    BodyWatchingManager manager;
    const std::string body(64 * 1024, 'r');
    server.script(17, Reply::bytes(body));
    const long long id = manager.sendPostRequest("big", server.urlFor(17), 0);
    std::shared_ptr<HttpResponce> record = manager.peekResponce(id);
    ASSERT_TRUE(record);
    ASSERT_TRUE(nettest::pumpManager(
        manager, [&] { return record->getstate() != HttpResponceStatePending; }));
    ASSERT_EQ(record->getstate(), HttpResponceStateFinished);
    EXPECT_EQ(std::string(record->getBody().begin(), record->getBody().end()), body);
    ASSERT_NE(manager.handed, nullptr);
    EXPECT_EQ(record->getBody().data(), manager.handed);
}

// A request for 0 to 3 gets that client however long its queue is. From 4 up, the least busy of 1
// to 3 is taken, which leaves client 0 out. Below zero, all four compete. Ties go to the lower
// number: -1 with {2, 1, 1, 3} gives 1.
TEST(HttpManagerChoice, ClientChoiceTable) {
    struct Case {
        int requested;
        std::array<int, 4> waiting;
        int chosen;
    };
    const Case cases[] = {
        {0, {5, 0, 0, 0}, 0},  {2, {0, 0, 9, 0}, 2},  {3, {0, 0, 0, 4}, 3},
        {4, {0, 2, 1, 1}, 2},  // the fewest of 1 to 3; ties to the lower
        {7, {0, 0, 0, 0}, 1},  {4, {0, 3, 3, 0}, 3},  {-1, {0, 0, 0, 0}, 0},
        {-1, {2, 1, 1, 3}, 1}, {-5, {1, 1, 1, 0}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpManager::chooseClient(c.requested, c.waiting), c.chosen)
            << "requested " << c.requested;
    }
}

TEST_F(HttpManagerTest, LeastBusyChoiceSeesRealQueues) {
    // Client 1's worker is held by a slow call, so two more wait behind it.
    for (int i = 0; i < 3; ++i) server.script(17, Reply::bytes("slow").delayed(400));
    std::vector<long long> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(manager.sendPostRequest("busy", server.urlFor(17), 1));
    // The worker takes the first request off the queue on its own thread, so the size of 2 has to
    // be waited for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return manager.getClient(1).getQueueSize() == 2; }));
    // The queue itself lists the two waiting ones, oldest first.
    std::vector<long long> queued;
    for (HttpTransferRequest* request : manager.getClient(1).getQueue())
        queued.push_back(request->getGuid());
    // The first id is left out because its request is already running and no longer queued.
    EXPECT_EQ(queued, std::vector<long long>(ids.begin() + 1, ids.end()));
    // Client 1 has two waiting while 2 and 3 have none, so the tie goes to client 2.
    manager.sendPostRequest("any", server.urlFor(1500), 4);
    EXPECT_EQ(manager.getClient(1).getQueueSize(), 2);
    // The outstanding count is checked, not the queue size, since client 2's idle worker may
    // already have taken the request off its queue.
    EXPECT_EQ(manager.getClient(2).getOutstandingCount(), 1);
}

TEST_F(HttpManagerTest, CancelOnTheDownloadClientDropsTheWaitingRequest) {
    testsupport::TempDir dir;
    // The first call holds client 3's worker, so the second one waits.
    server.script(17, Reply::bytes("slow").delayed(300));
    long long running = manager.sendPostRequest("first", server.urlFor(17), 3);
    long long waiting =
        manager.sendDownloadRequest("download x", server.urlFor(1606), dir / "x", 3);
    // One waiting request means the first is already running; cancelling earlier could hit either
    // state.
    ASSERT_TRUE(testsupport::waitUntil([&] { return manager.getClient(3).getQueueSize() == 1; }));
    // The record and the name key are gone at once, without a pump, although the worker has yet to
    // pass over the request.
    manager.cancelRequest(waiting);
    EXPECT_FALSE(manager.peekResponce(waiting));
    EXPECT_FALSE(manager.checkExists("download x"));
    // The one already running is not canceled.
    manager.cancelRequest(running);
    ASSERT_TRUE(settle(running));
    EXPECT_EQ(manager.peekResponce(running)->getstate(), HttpResponceStateFinished);
    // Client 3 must go idle before the call count means anything: only then has the worker got
    // past the cancelled request.
    ASSERT_TRUE(
        nettest::pumpManager(manager, [&] { return manager.getClient(3).isDispatchPaused(); }));
    // The skipped request never reached the server.
    EXPECT_EQ(server.callCount(), 1u);
}

// The second request waits behind a slow one, just as in the download case, yet on client 0 the
// cancel is ignored and the request finishes normally.
TEST_F(HttpManagerTest, CancelLeavesClientZeroAlone) {
    server.script(17, Reply::bytes("slow").delayed(200));
    manager.sendPostRequest("first", server.urlFor(17), 0);
    long long second = manager.sendPostRequest("second", server.urlFor(1500), 0);
    manager.cancelRequest(second);
    ASSERT_TRUE(manager.peekResponce(second));
    ASSERT_TRUE(settle(second));
    EXPECT_EQ(manager.peekResponce(second)->getstate(), HttpResponceStateFinished);
}

// The last argument marks a request whose reply nobody will collect. No one pops such a record, so
// the manager removes it itself and frees the name key.
TEST_F(HttpManagerTest, NoSolveRecordIsDroppedWhenItsTransferEnds) {
    HttpTransferRequest* request = manager.sendRequest("fire and forget", 1, server.urlFor(80000),
                                                       2, nullptr, nullptr, false, true);
    ASSERT_NE(request, nullptr);
    long long id = request->getGuid();
    EXPECT_TRUE(manager.checkExists("fire and forget"));
    // Waits for the record to disappear, not for a state, because the end of the transfer and the
    // removal come together.
    ASSERT_TRUE(nettest::pumpManager(manager, [&] { return !manager.peekResponce(id); }));
    EXPECT_FALSE(manager.checkExists("fire and forget"));
}

// The send still returns an id, as -1 stands for a refused duplicate. The record is failed from
// the start, without a pump, so a caller that polls it sees a failure and does not wait for ever.
TEST_F(HttpManagerTest, RequestThatCannotBeQueuedFails) {
    manager.getClient(1).stop();
    long long id = manager.sendPostRequest("stuck", server.urlFor(17), 1);
    ASSERT_NE(id, -1);
    auto record = manager.peekResponce(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getstate(), HttpResponceStateFailed);
}

// Clients 0 to 2 give up after 40 s in total, while client 3, used for downloads, has 1,800,000
// ms, which is 30 minutes. All four allow 20 s to connect.
TEST(HttpManagerTimeouts, CallClientsAndTheDownloadClientGetTheirTimeouts) {
    HttpManager manager;
    struct Case {
        int client;
        long connectMs, totalMs;
    };
    const Case cases[] = {
        {0, 20000, 40000}, {1, 20000, 40000}, {2, 20000, 40000}, {3, 20000, 1800000}};
    for (const Case& c : cases) {
        EXPECT_EQ(manager.getClient(c.client).getConnectTimeoutMs(), c.connectMs)
            << "client " << c.client;
        EXPECT_EQ(manager.getClient(c.client).getTotalTimeoutMs(), c.totalMs)
            << "client " << c.client;
    }
    EXPECT_EQ(HttpWorkerClient().getConnectTimeoutMs(), 30000)
        << "a bare client keeps 30 s and 60 s";
    EXPECT_EQ(HttpWorkerClient().getTotalTimeoutMs(), 60000);
}

TEST_F(HttpManagerTest, AClientDeliversOneResponsePerFrame) {
    std::vector<long long> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(manager.sendPostRequest("burst", server.urlFor(1500), 2));
    // All three replies must be ready before the first frame; otherwise a frame could pass with
    // nothing to deliver and the counts below would slip.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return manager.getClient(2).getFinishedCount() == 3; }));
    for (size_t frame = 1; frame <= 3; ++frame) {
        manager.dispatchFrame();
        // One worker, so the replies come in the order of the sends.
        for (size_t i = 0; i < ids.size(); ++i) {
            // After frame 1 only request 0 is finished, after frame 2 requests 0 and 1, after
            // frame 3 all of them.
            EXPECT_EQ(manager.peekResponce(ids[i])->getstate() == HttpResponceStateFinished,
                      i < frame)
                << "frame " << frame << ", request " << i;
        }
        // The client pauses its dispatch in the frame that hands over its last reply, not one
        // frame later.
        EXPECT_EQ(manager.getClient(2).isDispatchPaused(), frame == 3);
    }
    EXPECT_EQ(manager.getClient(2).getFinishedCount(), 0);
}

}  // namespace

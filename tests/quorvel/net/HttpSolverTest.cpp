// Reply polling through the shared manager and the engine's frame loop:
// the order hooks run in, ids registered by a hook, solvers destroyed with
// calls in flight or by their own hook, and undecodable replies.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "engine/Director.h"
#include "getUserBase_types.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpSolver.h"
#include "tools/testserver/GameServer.h"

using QuorvelLib::HttpManager;
using QuorvelLib::HttpSolver;
using testserver::GameServer;
using testserver::Reply;

namespace {

// Records every hook call with the frame it came in.
class RecordingSolver : public HttpSolver {
public:
    // One hook call as it happened: frame shows which calls shared a frame, and solvingId is what
    // the solver reported as its current request during the hook.
    struct Event {
        std::string hook;
        std::string nameKey;
        unsigned long frame;
        long long solvingId;
    };

    void solveFinished(HttpResponce* r) override { note("finished", r); }
    void solveFailed(HttpResponce* r) override { note("failed", r); }
    void solveCanceled(HttpResponce* r) override { note("canceled", r); }

    // Despite its name it runs after each of the three hooks, since they all go through note. It
    // may be left empty.
    std::function<void(HttpResponce*)> onFinished;
    std::vector<Event> events;

private:
    // The event is stored before the callback runs, because the callback may destroy this object.
    // Nothing of the object is used after it.
    void note(const char* hook, HttpResponce* r) {
        events.push_back({hook, r->getNameKey(), engine::Director::getInstance()->getTotalFrames(),
                          getSolvingResponceId()});
        if (onFinished) onFinished(r);
    }
};

// Tests share one manager, so a transfer left over from one would change the finished counts and
// record totals of the next. Each test therefore drains all clients before and after itself.
class HttpSolverTest : public ::testing::Test {
protected:
    // The shared manager outlives tests: start and end with every client idle.
    void SetUp() override { ASSERT_TRUE(drain()); }
    void TearDown() override { EXPECT_TRUE(drain()); }
    // Runs engine frames until no client has anything left to dispatch. The result is false if the
    // pump gives up first.
    bool drain() {
        return nettest::pumpFrames([&] {
            for (int i = 0; i < HttpManager::kClientCount; ++i) {
                if (!manager->getClient(i).isDispatchPaused()) return false;
            }
            return true;
        });
    }

    // The manager is the shared one that solvers poll, while the server is new for each test and
    // has its own address and scripts.
    HttpManager* manager = HttpManager::sharedHttpManager();
    GameServer server;

    // A unique name key per test, since the shared manager outlives tests.
    std::string key(const std::string& name) const {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + " " +
               name;
    }
    // Waits without running a frame, so replies pile up undelivered in their client. That lets a
    // test choose the frame in which they arrive.
    bool finishedWaiting(int client, int count) {
        return testsupport::waitUntil(
            [&] { return manager->getClient(client).getFinishedCount() >= count; });
    }
};

// The two requests go to different clients because one client hands over a single reply per frame;
// on the same client they could not finish together.
TEST_F(HttpSolverTest, RepliesFinishedInOneFrameArriveNewestFirst) {
    RecordingSolver solver;
    long long older = manager->sendPostRequest(key("older"), server.urlFor(1500), 0);
    long long newer = manager->sendPostRequest(key("newer"), server.urlFor(1500), 1);
    solver.registerHttpResponce(older);
    solver.registerHttpResponce(newer);
    solver.registerHttpResponce(newer);  // listed once
    ASSERT_TRUE(finishedWaiting(0, 1));
    ASSERT_TRUE(finishedWaiting(1, 1));
    // One frame delivers both replies to their records, and the check after it then finds both
    // finished and goes through the ids from the newest back.
    nettest::frame();
    solver.checkHttpResponces();
    ASSERT_EQ(solver.events.size(), 2u);
    EXPECT_EQ(solver.events[0].nameKey, key("newer"));
    EXPECT_EQ(solver.events[1].nameKey, key("older"));
    EXPECT_EQ(solver.events[0].frame, solver.events[1].frame);
    // Each hook is told which of its requests it handles.
    EXPECT_EQ(solver.events[0].solvingId, newer);
    EXPECT_EQ(solver.events[1].solvingId, older);
    // Outside a hook there is no current request, which reads as -1.
    EXPECT_EQ(solver.getSolvingResponceId(), -1);
    EXPECT_TRUE(solver.getHttpResponceIds().empty());
    EXPECT_FALSE(manager->peekResponce(older));
    // Popped, so the name key accepts a skip send again.
    EXPECT_NE(
        manager->sendPostRequest(key("older"), server.urlFor(1500), 0, nullptr, nullptr, true), -1);
}

// The reply for "early" is already there when the hook registers it, so only the polling rule can
// delay it: an id added during a pass waits for the next one.
TEST_F(HttpSolverTest, IdRegisteredInAHookIsPolledFromTheNextFrame) {
    RecordingSolver solver;
    long long early = manager->sendPostRequest(key("early"), server.urlFor(1500), 0);
    // Finishes "early" without registering it, so the solver does not know of it yet.
    ASSERT_TRUE(nettest::pumpFrames(
        [&] { return manager->peekResponce(early)->getstate() == HttpResponceStateFinished; }));
    long long first = manager->sendPostRequest(key("first"), server.urlFor(1500), 0);
    solver.registerHttpResponce(first);
    solver.onFinished = [&](HttpResponce* r) {
        if (r->getNameKey() == key("first")) solver.registerHttpResponce(early);
    };
    // The check runs once per frame and the loop ends at the first event, which leaves the newly
    // registered id unhandled in the list.
    ASSERT_TRUE(nettest::pumpFrames([&] {
        solver.checkHttpResponces();
        return !solver.events.empty();
    }));
    ASSERT_EQ(solver.events.size(), 1u);
    EXPECT_EQ(solver.getHttpResponceIds(), std::vector<long long>{early});
    nettest::frame();
    solver.checkHttpResponces();
    ASSERT_EQ(solver.events.size(), 2u);
    EXPECT_EQ(solver.events[1].nameKey, key("early"));
    // Exactly one frame later, so the id was neither handled in the same pass nor held back
    // longer.
    EXPECT_EQ(solver.events[1].frame, solver.events[0].frame + 1);
}

// A 500 answer ends in solveFailed and not in solveFinished, so a handler for finished replies
// does not have to check the status.
TEST_F(HttpSolverTest, FailureReachesSolveFailed) {
    RecordingSolver solver;
    server.script(17, Reply::withStatus(500));
    kickvale::transport::getUserBase::Request request;
    solver.registerHttpResponce(manager->sendBinaryRequest(17, server.urlFor(17), 0, request));
    ASSERT_TRUE(nettest::pumpFrames([&] {
        solver.checkHttpResponces();
        return !solver.events.empty();
    }));
    EXPECT_EQ(solver.events[0].hook, "failed");
}

TEST_F(HttpSolverTest, DestroyedSolverGetsNoHookAndLeavesNothingBehind) {
    // The shared manager may hold records of other tests, so the count is compared with this
    // starting value and not with zero.
    size_t before = manager->getResponceCount();
    testsupport::TempDir dir;
    server.script(17, Reply::bytes("late").delayed(200));
    RecordingSolver* solver = new RecordingSolver();
    std::vector<std::string> keys = {key("in flight"), key("queued call"), key("queued download")};
    // Three stages are covered: a call already running against a slow reply, a call queued behind
    // it, and a download on another client.
    solver->registerHttpResponce(manager->sendPostRequest(keys[0], server.urlFor(17), 0));
    solver->registerHttpResponce(
        manager->sendPostRequest(keys[1], server.urlFor(1500), 0, nullptr, nullptr, true));
    solver->registerHttpResponce(
        manager->sendDownloadRequest(keys[2], server.urlFor(1606), dir / "f", 3));
    delete solver;
    // Client 0 still works through its calls after the solver is gone. The test waits for both
    // clients to go idle, so that a late reply has had its chance to leave a record behind.
    ASSERT_TRUE(nettest::pumpFrames([&] { return manager->getClient(0).isDispatchPaused(); }));
    ASSERT_TRUE(nettest::pumpFrames([&] { return manager->getClient(3).isDispatchPaused(); }));
    for (const std::string& k : keys) EXPECT_FALSE(manager->checkExists(k)) << k;
    EXPECT_EQ(manager->getResponceCount(), before);
    // The skip rule no longer blocks the key.
    EXPECT_NE(manager->sendPostRequest(keys[1], server.urlFor(1500), 0, nullptr, nullptr, true),
              -1);
}

// The solver still lists the id when its record is cancelled. On a later check it finds no record
// and drops the id without calling a hook.
TEST_F(HttpSolverTest, CanceledDownloadNeverReachesAHook) {
    testsupport::TempDir dir;
    RecordingSolver solver;
    // A slow call holds client 3's worker, so the download waits behind it.
    server.script(17, Reply::bytes("slow").delayed(200));
    solver.registerHttpResponce(manager->sendPostRequest(key("slow"), server.urlFor(17), 3));
    long long download =
        manager->sendDownloadRequest(key("download"), server.urlFor(1606), dir / "d", 3);
    solver.registerHttpResponce(download);
    manager->cancelRequest(download);
    // Waits for the id list to empty, not for an event, so that the cancelled id is seen to go as
    // well.
    ASSERT_TRUE(nettest::pumpFrames([&] {
        solver.checkHttpResponces();
        return solver.getHttpResponceIds().empty();
    }));
    ASSERT_EQ(solver.events.size(), 1u);
    EXPECT_EQ(solver.events[0].nameKey, key("slow"));
    // No temporary file was created, so the download never began to write.
    EXPECT_FALSE(testsupport::exists(dir / "d.tmp"));
}

// Both replies are ready in the same pass, so when the first hook deletes the solver, a second id
// is still to be handled. The pass must stop there without touching the deleted object.
TEST_F(HttpSolverTest, HookMayDestroyItsOwnSolver) {
    size_t before = manager->getResponceCount();
    auto* solver = new RecordingSolver();
    int hooks = 0;
    solver->onFinished = [&](HttpResponce*) {
        ++hooks;
        delete solver;  // as when a reply handler pops its own screen
    };
    long long a = manager->sendPostRequest(key("a"), server.urlFor(1500), 0);
    long long b = manager->sendPostRequest(key("b"), server.urlFor(1500), 1);
    solver->registerHttpResponce(a);
    solver->registerHttpResponce(b);
    ASSERT_TRUE(finishedWaiting(0, 1));
    ASSERT_TRUE(finishedWaiting(1, 1));
    nettest::frame();
    solver->checkHttpResponces();
    // One hook and not two: the remaining reply is not delivered to the destroyed solver.
    EXPECT_EQ(hooks, 1);
    ASSERT_TRUE(drain());
    // The record that got no hook has been removed too, so both name keys are free again.
    EXPECT_EQ(manager->getResponceCount(), before);
    EXPECT_FALSE(manager->checkExists(key("a")));
    EXPECT_FALSE(manager->checkExists(key("b")));
}

// A reply that arrived but cannot be decoded is not a failed transfer. The finished hook runs, and
// deserialize fills in a fixed result and message and notes the address and the raw text under
// "errorurl" and "errorresponce".
TEST_F(HttpSolverTest, UndecodableRepliesBecomeResult175) {
    struct Case {
        Reply reply;
        std::string errorText;
    };
    // A string field announcing far more bytes than follow, with no zero byte.
    const std::string text("\x0b\x01\x01\x7f\x7f\x7f\x7f<html>busy</html>", 24);
    // An error page from a proxy: its first byte names no field type.
    const std::string page("<html>busy</html>");
    // The empty reply takes the same path as the two unreadable ones, with an empty error text.
    const Case cases[] = {
        {Reply::empty(), ""}, {Reply::bytes(text), text}, {Reply::bytes(page), page}};
    for (const Case& c : cases) {
        server.script(17, c.reply);
        RecordingSolver solver;
        kickvale::transport::getUserBase::Response reply;
        std::map<std::string, std::string> keyValues;
        // The key values are copied after deserialize, because that call is what adds the error
        // entries. The copy is needed since the solver pops the record.
        solver.onFinished = [&](HttpResponce* r) {
            r->deserialize(&reply);
            keyValues = r->getKeyValues();
        };
        kickvale::transport::getUserBase::Request request;
        solver.registerHttpResponce(manager->sendBinaryRequest(17, server.urlFor(17), 0, request));
        ASSERT_TRUE(nettest::pumpFrames([&] {
            solver.checkHttpResponces();
            return !solver.events.empty();
        }));
        EXPECT_EQ(solver.events[0].hook, "finished");
        EXPECT_EQ(reply.Result, -81);
        // The same eight bits read as signed and unsigned: 256 - 81 = 175.
        EXPECT_EQ(static_cast<uint8_t>(reply.Result), 175);
        EXPECT_EQ(reply.Message, "网络状况不佳,请稍后再试!");
        EXPECT_EQ(keyValues["errorurl"], server.urlFor(17));
        EXPECT_EQ(keyValues["errorresponce"], c.errorText);
    }
}

// Needs no server, since the record is built by hand and given its body directly. Of the five
// bytes only the three before the zero are kept, so the final 'c' is lost.
TEST(HttpResponceTest, ErrorTextStopsAtTheFirstZeroByte) {
    HttpResponce record(false, "", "service 17", "http://127.0.0.1:1/ferv/getUserBase.php");
    std::vector<char> body = {'\x0b', 'a', 'b', '\0', 'c'};
    record.setVectorData(body, body.size());
    kickvale::transport::getUserBase::Response reply;
    record.deserialize(&reply);
    EXPECT_EQ(reply.Result, -81);
    // The expected text is split into two literals because a and b are hex digits: written as one,
    // they would be read as part of the \x escape.
    EXPECT_EQ(record.getKeyValues()["errorresponce"],
              "\x0b"
              "ab");
}

}  // namespace

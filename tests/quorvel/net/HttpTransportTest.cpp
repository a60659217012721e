// The worker clients against real loopback servers: what each server
// behaviour becomes for a call and for a resumable download.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "getUserBase_types.h"
#include "quorvel/net/HttpManager.h"
#include "tools/testserver/DownloadServer.h"
#include "tools/testserver/GameServer.h"

using QuorvelLib::HttpManager;
using testserver::DownloadBehaviour;
using testserver::DownloadServer;
using testserver::GameServer;
using testserver::Reply;

namespace {

// Runs the manager's worker clients against loopback servers that misbehave in scripted ways, and
// checks how each behaviour ends. Calls go through a table, one fresh server and manager per row,
// and must end finished with the whole body or failed with an empty one. Downloads go to client 3,
// which collects bytes in a ".tmp" file beside the target. What that file holds beforehand decides
// whether the client asks for a range, for the whole file or for nothing, and the tests check
// which of the partial and final files remain.
constexpr int kService = 17;  // getUserBase

// One row of the table. A failed row expects an empty body, so bytes that arrived before the
// failure must not show up in the record.
struct CallCase {
    const char* name;
    // A function and not a Reply, so the reply is built when the row runs and not while the table
    // is set up.
    std::function<Reply()> reply;
    int requestType;  // 0 GET, 1 POST
    // Sends the request to an address where nothing answers; the row's reply is then not used.
    bool deadServer;
    HttpResponceState expected;
    std::string expectedBody;
};

class CallOutcomeTest : public ::testing::TestWithParam<CallCase> {};

// Each row has its own server and manager, so a script or time-out from one row cannot reach
// another.
TEST_P(CallOutcomeTest, ServerBehaviourGivesOutcome) {
    const CallCase& c = GetParam();
    GameServer server;
    HttpManager manager;
    // Short time-outs keep the time-out case quick.
    manager.getClient(0).setTimeoutsMs(2000, 600);
    std::string url = c.deadServer ? nettest::deadUrl() : server.urlFor(kService);
    // The script is set before the send, because the worker may contact the server as soon as the
    // request is queued.
    if (!c.deadServer) server.script(kService, c.reply());
    kickvale::transport::getUserBase::Request message;
    message.UserId = 5;
    // Under the key "binary" the encoded message becomes the whole body, with no key=value form
    // around it.
    HttpManager::Params params{{"binary", Thriftserialize::serializeBinary(message)}};
    // Uses the general send because the row chooses between GET and POST. The skip and no-solve
    // flags are both off, so the record stays until the test has read it.
    HttpTransferRequest* request =
        manager.sendRequest("service 17", c.requestType, url, 0, &params, nullptr, false, false);
    ASSERT_NE(request, nullptr);
    long long id = request->getGuid();
    // Holding the record here keeps it readable after the pump, whatever the manager does with its
    // own reference.
    std::shared_ptr<HttpResponce> record = manager.peekResponce(id);
    ASSERT_TRUE(nettest::pumpManager(
        manager, [&] { return record->getstate() != HttpResponceStatePending; }));
    EXPECT_EQ(record->getstate(), c.expected);
    std::string body(record->getBody().begin(), record->getBody().end());
    EXPECT_EQ(body, c.expectedBody);
}

// 303 bytes: a long run that compresses well, so the length on the wire differs clearly from the
// decoded one, and a distinct ending that shows a body cut short.
std::string fullBody() { return std::string(300, 'r') + "end"; }

// A 302 with the given target and no content of its own, so a client that does not follow it has
// nothing to return.
Reply withRedirect(const std::string& location) {
    Reply r = Reply::withStatus(302);
    r.headers.emplace_back("Location", location);
    return r;
}

// Of the answers, 200 and 206 count as success even with an empty body. The short body announces
// 100 bytes and closes after 60. The late reply takes 3000 ms, longer than either time-out set for
// the client. The refused POST redirect points to a service the server does have, so the failure
// comes from not following it. Row names become test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, CallOutcomeTest,
    ::testing::Values(
        CallCase{"ok200", [] { return Reply::bytes(fullBody()); }, 1, false,
                 HttpResponceStateFinished, fullBody()},
        CallCase{"partial206", [] { return Reply::bytes(fullBody(), 206); }, 1, false,
                 HttpResponceStateFinished, fullBody()},
        CallCase{"notFound404", [] { return Reply::withStatus(404); }, 1, false,
                 HttpResponceStateFailed, ""},
        CallCase{"serverError500", [] { return Reply::withStatus(500); }, 1, false,
                 HttpResponceStateFailed, ""},
        CallCase{"bodyShorterThanLength",
                 [] { return Reply::bytes(std::string(100, 'x')).closedAfter(60); }, 1, false,
                 HttpResponceStateFailed, ""},
        CallCase{"connectFailure", [] { return Reply(); }, 1, true, HttpResponceStateFailed, ""},
        CallCase{"timeOut", [] { return Reply::bytes("late").delayed(3000); }, 1, false,
                 HttpResponceStateFailed, ""},
        // Compressed on the wire: the announced length is the compressed one.
        CallCase{"gzip", [] { return Reply::bytes(fullBody()).gzipped(); }, 1, false,
                 HttpResponceStateFinished, fullBody()},
        CallCase{"gzipGet", [] { return Reply::bytes(fullBody()).gzipped(); }, 0, false,
                 HttpResponceStateFinished, fullBody()},
        CallCase{"emptyBody", [] { return Reply::empty(); }, 1, false, HttpResponceStateFinished,
                 ""},
        // Calls do not follow redirects; GETs never leave http and https.
        CallCase{"postRedirectNotFollowed", [] { return withRedirect("/ferv/getUserBase.php"); }, 1,
                 false, HttpResponceStateFailed, ""},
        CallCase{"getRedirectToFileRefused", [] { return withRedirect("file:///etc/passwd"); }, 0,
                 false, HttpResponceStateFailed, ""}),
    [](const ::testing::TestParamInfo<CallCase>& row) { return std::string(row.param.name); });

TEST(HttpTransport, RedirectLoopStopsAfterFiveHops) {
    GameServer server;
    HttpManager manager;
    // Ten hops are scripted, more than the client may follow, so the loop has to be ended by the
    // client's limit and not by the script running out.
    for (int i = 0; i < 10; ++i) {
        Reply hop = Reply::withStatus(302);
        hop.headers.emplace_back("Location", "/ferv/getUserBase.php");
        server.script(kService, hop);
    }
    long long id = manager.sendGetRequest("loop", server.urlFor(kService), 0);
    std::shared_ptr<HttpResponce> record = manager.peekResponce(id);
    ASSERT_TRUE(nettest::pumpManager(
        manager, [&] { return record->getstate() != HttpResponceStatePending; }));
    EXPECT_EQ(record->getstate(), HttpResponceStateFailed);
    // The first request and five redirects.
    EXPECT_EQ(server.callCount(), 6u);
}

// Each address is tried as GET, as POST and as a download, since these set up their transfers
// differently and each has to refuse the scheme.
TEST(HttpTransport, OnlyHttpAndHttpsUrlsAreFetched) {
    testsupport::TempDir dir;
    const std::string secret = dir / "secret.txt";
    // The file really exists and can be read, so a client that accepted file addresses would
    // finish with this text and fail the test.
    testsupport::writeText(secret, "not for the network");
    HttpManager manager;
    const std::string urls[] = {"file://" + secret, "ftp://127.0.0.1:1/x", "dict://127.0.0.1:1/x"};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        for (int type : {0, 1}) {
            HttpTransferRequest* request =
                manager.sendRequest("scheme", type, url, 0, nullptr, nullptr, false, false);
            ASSERT_NE(request, nullptr);
            std::shared_ptr<HttpResponce> record = manager.peekResponce(request->getGuid());
            ASSERT_TRUE(nettest::pumpManager(
                manager, [&] { return record->getstate() != HttpResponceStatePending; }));
            EXPECT_EQ(record->getstate(), HttpResponceStateFailed);
            // A refused address must leave no content behind, not only a failed state.
            EXPECT_TRUE(record->getBody().empty());
        }
        // The download starts with a size request, another way for a foreign scheme to be
        // contacted, and the target must not appear even for the file that exists.
        long long id = manager.sendDownloadRequest("scheme download", url, dir / "copy.txt", 3);
        std::shared_ptr<HttpResponce> record = manager.peekResponce(id);
        ASSERT_TRUE(nettest::pumpManager(
            manager, [&] { return record->getstate() != HttpResponceStatePending; }));
        EXPECT_EQ(record->getstate(), HttpResponceStateFailed);
        EXPECT_FALSE(testsupport::exists(dir / "copy.txt"));
    }
}

// ---- Downloads -------------------------------------------------------------

constexpr size_t kFileSize = 5000;

// Serves one 5000-byte file with a known pattern. Tests prepare the partial file or the server's
// behaviour first and then download, because the client looks at the partial file when the
// transfer starts.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = DownloadServer::patternBytes(kFileSize);
        server.addFile("/pack.zip", content);
        local = dir / "pack.zip";
        // The client's own name for an unfinished download. Writing to this path before a download
        // plays the part of an earlier try that was cut off.
        temp = local + ".tmp";
    }

    // Sends one download and blocks until it ends, in success or failure. The caller checks the
    // state.
    std::shared_ptr<HttpResponce> download() {
        long long id =
            manager.sendDownloadRequest("download pack", server.urlFor("/pack.zip"), local, 3);
        std::shared_ptr<HttpResponce> record = manager.peekResponce(id);
        // A non-stopping check, because the stopping form only compiles in functions that return
        // void. After a failed pump the record is still returned, pending.
        EXPECT_TRUE(nettest::pumpManager(
            manager, [&] { return record->getstate() != HttpResponceStatePending; }));
        return record;
    }

    DownloadServer server;
    HttpManager manager;
    testsupport::TempDir dir;
    std::string content;
    std::string local;
    std::string temp;
};

// The old file at the target must be replaced whole, and the temporary file must be gone once the
// content is in place.
TEST_F(DownloadTest, FreshDownloadLandsAtTheLocalPath) {
    testsupport::writeText(local, "old file");
    auto record = download();
    EXPECT_EQ(record->getstate(), HttpResponceStateFinished);
    EXPECT_EQ(testsupport::readText(local), content);
    EXPECT_FALSE(testsupport::exists(temp));
    EXPECT_FLOAT_EQ(record->getProgressPercent(), 100.0f);
    ASSERT_EQ(server.transfers().size(), 1u);
    // An empty range means the whole file was asked for, as there was no partial file to go on
    // from.
    EXPECT_EQ(server.transfers()[0].range, "");
}

// The partial already has the 5000 bytes the HEAD answer announces, so it is moved into place and
// no GET is sent.
TEST_F(DownloadTest, CompletePartialFileNeedsNoTransfer) {
    testsupport::writeText(temp, content);
    auto record = download();
    EXPECT_EQ(record->getstate(), HttpResponceStateFinished);
    EXPECT_EQ(testsupport::readText(local), content);
    EXPECT_FALSE(testsupport::exists(temp));
    EXPECT_TRUE(server.transfers().empty());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "HEAD");
}

// With 6000 bytes held against 5000 on the server, the partial cannot be a beginning of this file.
// It is thrown away and the request carries no range.
TEST_F(DownloadTest, PartialLargerThanRemoteStartsAgain) {
    testsupport::writeText(temp, std::string(kFileSize + 1000, 'z'));
    auto record = download();
    EXPECT_EQ(record->getstate(), HttpResponceStateFinished);
    EXPECT_EQ(testsupport::readText(local), content);
    ASSERT_EQ(server.transfers().size(), 1u);
    EXPECT_EQ(server.transfers()[0].range, "");
}

TEST_F(DownloadTest, ResumesFromThePartialFileWithProgress) {
    testsupport::writeText(temp, content.substr(0, 1000));
    // The missing 4000 bytes come in pieces of 500, so 8 pieces with 20 ms delays, slow enough for
    // the pump to see progress values on the way.
    DownloadBehaviour slow;
    slow.trickleBytes = 500;
    slow.trickleDelayMs = 20;
    server.setBehaviour("/pack.zip", slow);
    // Does not use download(), because the progress has to be sampled while the transfer is still
    // running.
    long long id =
        manager.sendDownloadRequest("download pack", server.urlFor("/pack.zip"), local, 3);
    std::shared_ptr<HttpResponce> record = manager.peekResponce(id);
    std::vector<float> seen;
    ASSERT_TRUE(nettest::pumpManager(manager, [&] {
        seen.push_back(record->getProgressPercent());
        return record->getstate() != HttpResponceStatePending;
    }));
    EXPECT_EQ(record->getstate(), HttpResponceStateFinished);
    EXPECT_EQ(testsupport::readText(local), content);
    ASSERT_EQ(server.transfers().size(), 1u);
    // 1000 bytes are held, at offsets 0 to 999, so the first one missing is at offset 1000.
    EXPECT_EQ(server.transfers()[0].range, "bytes=1000-");
    // Progress counts the bytes already held: it never reads below 20 once the
    // transfer reports, and it passes through values in between.
    bool between = false;
    // The 1000 bytes held are 20 percent of 5000. Zero is skipped because samples taken before the
    // transfer reports still read zero.
    for (float p : seen) {
        if (p == 0.0f) continue;
        EXPECT_GE(p, 20.0f);
        EXPECT_LE(p, 100.0f);
        between = between || (p > 20.0f && p < 100.0f);
    }
    EXPECT_TRUE(between);
}

// When the server says the file does not exist, the bytes already held belong to nothing that can
// be completed, so the partial goes and no target is created.
TEST_F(DownloadTest, NotFoundDeletesThePartialFile) {
    testsupport::writeText(temp, content.substr(0, 1000));
    DownloadBehaviour missing;
    missing.notFound = true;
    server.setBehaviour("/pack.zip", missing);
    auto record = download();
    EXPECT_EQ(record->getstate(), HttpResponceStateFailed);
    EXPECT_FALSE(testsupport::exists(temp));
    EXPECT_FALSE(testsupport::exists(local));
}

TEST_F(DownloadTest, CutWithoutLengthKeepsThePartialAndTheNextTryResumes) {
    DownloadBehaviour cut;
    // Only the GET answer lacks its length; the HEAD answer still gives it, as noLengthOnHead is
    // left unset.
    cut.noLength = true;
    cut.cutAfter = 2000;
    server.setBehaviour("/pack.zip", cut);
    auto first = download();
    EXPECT_EQ(first->getstate(), HttpResponceStateFailed);
    // All 2000 bytes received before the cut stay on disk unchanged, which is what makes the next
    // try a resume.
    EXPECT_EQ(testsupport::readText(temp), content.substr(0, 2000));

    // Default behaviour puts the server back in order for the second try.
    server.setBehaviour("/pack.zip", DownloadBehaviour());
    auto second = download();
    EXPECT_EQ(second->getstate(), HttpResponceStateFinished);
    EXPECT_EQ(testsupport::readText(local), content);
    ASSERT_EQ(server.transfers().size(), 2u);
    // The list covers both tries, so index 1 is the second one, which continues at the 2000 bytes
    // kept.
    EXPECT_EQ(server.transfers()[1].range, "bytes=2000-");
}

// The same cut at 2000 bytes as in the previous test, but with the length announced in the GET
// answer. Here the partial is deleted, so the next try would start from the beginning.
TEST_F(DownloadTest, CutAfterTheLengthWasAnnouncedDropsThePartial) {
    DownloadBehaviour cut;
    cut.cutAfter = 2000;
    server.setBehaviour("/pack.zip", cut);
    auto record = download();
    EXPECT_EQ(record->getstate(), HttpResponceStateFailed);
    EXPECT_FALSE(testsupport::exists(temp));
}

TEST_F(DownloadTest, WholeFileAnswerToARangeReplacesThePartial) {
    // Bytes that are not the file's: appending to them would corrupt it.
    testsupport::writeText(temp, std::string(1000, 'q'));
    DownloadBehaviour noRanges;
    // The client asks for bytes from 1000 on and gets the file from its start. It has to notice
    // this and overwrite: appending would give 6000 bytes beginning with 1000 times 'q'.
    noRanges.ignoreRange = true;
    server.setBehaviour("/pack.zip", noRanges);
    auto record = download();
    EXPECT_EQ(record->getstate(), HttpResponceStateFinished);
    EXPECT_EQ(testsupport::readText(local), content);
    ASSERT_EQ(server.transfers().size(), 1u);
    EXPECT_EQ(server.transfers()[0].range, "bytes=1000-");
}

// No answer came, so nothing is known against the partial file, and it must survive for a later
// try. This is the opposite of the not-found case.
TEST_F(DownloadTest, ConnectFailureKeepsThePartialFile) {
    testsupport::writeText(temp, content.substr(0, 1000));
    long long id = manager.sendDownloadRequest("download pack", nettest::deadUrl(), local, 3);
    std::shared_ptr<HttpResponce> record = manager.peekResponce(id);
    ASSERT_TRUE(nettest::pumpManager(
        manager, [&] { return record->getstate() != HttpResponceStatePending; }));
    EXPECT_EQ(record->getstate(), HttpResponceStateFailed);
    EXPECT_EQ(testsupport::readText(temp), content.substr(0, 1000));
}

TEST_F(DownloadTest, ServerWithoutLengthsStillCompletes) {
    DownloadBehaviour noLength;
    // Neither HEAD nor GET gives a length, so the client has no size to compare with and must
    // still accept the file as complete.
    noLength.noLength = true;
    noLength.noLengthOnHead = true;
    server.setBehaviour("/pack.zip", noLength);
    auto record = download();
    EXPECT_EQ(record->getstate(), HttpResponceStateFinished);
    EXPECT_EQ(testsupport::readText(local), content);
}

}  // namespace

// One worker client on its own: what it makes of a reply, played raw from
// memory or sent by a loopback server, and the caps on what a reply may cost
// (memory for a call, disk for a download).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/net/HttpTransfer.h"
#include "quorvel/net/HttpWorkerClient.h"
#include "tools/testserver/CannedConnections.h"
#include "tools/testserver/DownloadServer.h"
#include "tools/testserver/GameServer.h"

using testserver::CannedConnections;

namespace {

// Holds copies of what the completion saw, so a test can compare them after the response is gone.
// done turns true only inside the completion and is what ends the wait in runOn; status starts at
// -1, so it differs from any HTTP status when no reply came.
struct Delivered {
    bool done = false;
    bool succeeded = false;
    int status = -1;
    std::string error;
    std::string body;
};

// Sends one request through the client and steps it until the reply comes.
Delivered runOn(HttpWorkerClient& client, int type, const std::string& url,
                const std::shared_ptr<HttpResponce>& record = nullptr) {
    Delivered delivered;
    auto* request = new HttpTransferRequest();
    request->setRequestType(type);
    request->setUrl(url);
    // Only the download tests pass a record. The request then takes its target path from it, so
    // the two agree on where the file goes; without a record no path is set and the reply is read
    // from the response's data.
    if (record) {
        request->setResponce(record);
        request->setLocalFilePath(record->getLocalFilePath());
    }
    request->setCompletion([&delivered](HttpWorkerClient*, HttpTransferResponse* response) {
        delivered.done = true;
        delivered.succeeded = response->isSucceed();
        delivered.status = response->getResponseCode();
        delivered.error = response->getErrorBuffer();
        const auto& body = response->getResponseData();
        // Copying by range rather than through a C string keeps zero bytes, which a reply may
        // contain.
        delivered.body.assign(body.begin(), body.end());
    });
    EXPECT_TRUE(client.send(request));
    // Gives up this function's own reference; the request is not touched again from here.
    request->release();
    // The predicate does the stepping itself. The completion is delivered from dispatchStep, so a
    // wait that only looked at done would run into its time limit.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        client.dispatchStep();
        return delivered.done;
    }));
    return delivered;
}

// Encodes a body with HTTP chunked framing: pieces of at most 7 bytes, each behind its size in
// hex, then a chunk of size zero as the end mark. A body of 38 bytes gives five chunks of 7 and
// one of 3; an empty body gives the end mark alone. Sizes come from the string's length, so gzip
// data with zero bytes passes through whole.
std::string chunked(const std::string& body) {
    std::string out;
    for (size_t at = 0; at < body.size(); at += 7) {
        const std::string piece = body.substr(at, 7);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// Each case gives one raw reply to a new client, so no connection or state carries over. A failed
// case must deliver an empty body even where bytes did arrive, as with "short" sent under a length
// of 99 or "no" under status 500. In the gzip case the chunks wrap the compressed bytes, so the
// client has to undo the chunking first and inflate afterwards.
TEST(HttpWorkerClientTest, RawRepliesAreReadAsAServersAre) {
    const std::string body = "a reply body that spans several chunks";
    const std::string gzipped = testserver::gzipBytes(body);
    struct Case {
        const char* name;
        std::string reply;
        bool succeeded;
        std::string body;
    } cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 38\r\n\r\n" + body, true, body},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(body), true,
         body},
        {"gzip and chunked",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
             chunked(gzipped),
         true, body},
        {"closed before the length", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\nshort", false,
         ""},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         ""},
        {"not http", "garbage\r\n\r\n", false, ""},
        {"nothing", "", false, ""},
        {"error status", "HTTP/1.1 500 Oops\r\nContent-Length: 2\r\n\r\nno", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpWorkerClient client;
        CannedConnections replies({c.reply});
        // The URL's host is only a name here; the route leads the client to the canned connection
        // instead.
        client.setConnectTo(replies.route());
        const Delivered delivered = runOn(client, HttpTransferRequest::kTypePost,
                                          "http://game.example/ferv/getUserBase.php");
        EXPECT_EQ(delivered.succeeded, c.succeeded) << delivered.error;
        EXPECT_EQ(delivered.body, c.body);
        // One connection for every case, failures included: a broken reply must not make the
        // client ask again.
        EXPECT_EQ(replies.opened(), 1u);
    }
}

TEST(HttpWorkerClientTest, AReplyPastTheCallCapFailsAndIsDropped) {
    // 16 * 1024 * 1024 is 16777216, the number looked for in the error text below. A change of the
    // cap has to change both.
    EXPECT_EQ(HttpWorkerClient::kMaxBodySize, 16u * 1024u * 1024u);
    // An endless body from a server, and a small gzip stream that inflates
    // past the cap.
    testserver::GameServer server;
    // The script is filed under 17, and urlFor(17) below leads to it.
    server.script(17, testserver::Reply::endless());
    const std::string bomb = testserver::gzipBytes(std::string(17u * 1024u * 1024u, '\0'));
    // The 17 MiB of zeros must travel as less than 64 KiB. The announced length is then far below
    // the cap, so only a count of the inflated bytes can stop this reply.
    ASSERT_LT(bomb.size(), 64u * 1024u);
    CannedConnections replies({"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                               std::to_string(bomb.size()) + "\r\n\r\n" + bomb});
    for (bool fromServer : {true, false}) {
        SCOPED_TRACE(fromServer ? "endless body" : "gzip bomb");
        HttpWorkerClient client;
        // Only the canned reply needs the route; the game server is reached by its own URL.
        if (!fromServer) client.setConnectTo(replies.route());
        const Delivered delivered =
            runOn(client, HttpTransferRequest::kTypePost,
                  fromServer ? server.urlFor(17) : "http://game.example/ferv/x.php");
        EXPECT_FALSE(delivered.succeeded);
        EXPECT_NE(delivered.error.find("larger than 16777216 bytes"), std::string::npos)
            << delivered.error;
        EXPECT_TRUE(delivered.body.empty());
    }
}

// The headless runner fences the clients before each frame: a transfer that
// ends after the fence waits for the next one, so when a reply reaches the
// client does not hang on how fast the worker was.
TEST(HttpWorkerClientTest, AFencedClientDeliversOnlyWhatFinishedBeforeTheFence) {
    HttpWorkerClient client;
    CannedConnections replies({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
                               "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
    client.setConnectTo(replies.route());
    // Fenced while nothing has finished, so both replies requested below end behind this fence.
    client.fenceFinished();
    int delivered = 0;
    auto send = [&] {
        auto* request = new HttpTransferRequest();
        request->setRequestType(HttpTransferRequest::kTypePost);
        request->setUrl("http://game.example/ferv/getUserBase.php");
        request->setCompletion([&](HttpWorkerClient*, HttpTransferResponse*) { ++delivered; });
        EXPECT_TRUE(client.send(request));
        request->release();
    };
    send();
    send();
    // Waits without calling dispatchStep, so both transfers finish but neither can be delivered.
    // After this only the fence can hold them back, and the zero checked next does not depend on
    // timing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return client.getRunningCount() == 0; }));
    ASSERT_EQ(client.getFinishedCount(), 2);
    client.dispatchStep();
    EXPECT_EQ(delivered, 0);
    client.fenceFinished();
    // Still one a step, both behind the new fence.
    client.dispatchStep();
    EXPECT_EQ(delivered, 1);
    client.dispatchStep();
    EXPECT_EQ(delivered, 2);
    // Delivered requests leave the outstanding count, so it is back to zero once both completions
    // have run.
    EXPECT_EQ(client.getOutstandingCount(), 0);
}

// Serves one file of 5000 bytes and gives each test a temporary directory to download into. The
// limits in the tests are picked around that size: 4000 and 4096 lie below it, 5000 meets it
// exactly. Every record names the same local path, so a case that leaves a file there would
// disturb the next one.
class DownloadCapTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.addFile("/pack.zip", testserver::DownloadServer::patternBytes(5000));
        local = dir / "pack.zip";
    }
    // Makes a fresh record for each download, so a bound set on one does not reach another. It
    // reads local, which SetUp fills.
    std::shared_ptr<HttpResponce> record() {
        return std::make_shared<HttpResponce>(false, local, "download", server.urlFor("/pack.zip"));
    }

    testserver::DownloadServer server;
    testsupport::TempDir dir;
    std::string local;
};

// The body never ends, so the client has to stop by a size it knew beforehand. With a length on
// the HEAD reply that size is 5000, and the far larger client limit plays no part. Without one the
// client limit itself becomes the expected size, 64 * 1024 = 65536.
TEST_F(DownloadCapTest, AnEndlessBodyStopsAtTheSizeTheDownloadExpects) {
    struct Case {
        const char* name;
        bool lengthOnHead;
        long long cap;
        const char* error;
    } cases[] = {
        {"the probe's length", true, HttpWorkerClient::kMaxDownloadSize,
         "past its expected size of 5000 bytes"},
        {"nothing known: the cap", false, 64 * 1024, "past its expected size of 65536 bytes"},
    };
    EXPECT_EQ(HttpWorkerClient::kMaxDownloadSize, 256ll * 1024 * 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::DownloadBehaviour endless;
        endless.endless = true;
        endless.noLengthOnHead = !c.lengthOnHead;
        server.setBehaviour("/pack.zip", endless);
        HttpWorkerClient client;
        client.setDownloadSizeLimit(c.cap);
        auto download = record();
        const Delivered delivered =
            runOn(client, HttpTransferRequest::kTypeDownload, server.urlFor("/pack.zip"), download);
        EXPECT_FALSE(delivered.succeeded);
        EXPECT_NE(delivered.error.find(c.error), std::string::npos) << delivered.error;
        // A stopped download must leave neither the finished file nor its partial temporary file.
        EXPECT_FALSE(testsupport::exists(local));
        EXPECT_FALSE(testsupport::exists(download->getDownloadTempFile()));
    }
}

// Here the bound sits on the record, not on the client, and it holds even against an announced
// length. If the probe reports 5000 against a bound of 4096, the error names the bound, whether
// the body ends or not. If no length is known, the bound takes the place of the expected size and
// the error says so. A bound of 5000 lets the 5000 bytes through, so the limit is inclusive.
TEST_F(DownloadCapTest, AHostSendingMoreThanTheCallersBoundFailsAtTheBound) {
    struct Case {
        const char* name;
        bool endless;
        bool lengthOnHead;
        bool noLength;
        long long bound;
        bool succeeds;
        const char* error;
    } cases[] = {
        {"announced larger than the bound", false, true, false, 4096, false,
         "past its bound of 4096"},
        {"endless, no length anywhere", true, false, true, 4096, false,
         "past its expected size of 4096"},
        {"endless under an honest probe", true, true, false, 4096, false, "past its bound of 4096"},
        {"a length the bound allows", false, true, false, 5000, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::DownloadBehaviour behaviour;
        behaviour.endless = c.endless;
        behaviour.noLengthOnHead = !c.lengthOnHead;
        behaviour.noLength = c.noLength;
        server.setBehaviour("/pack.zip", behaviour);
        HttpWorkerClient client;
        auto download = record();
        download->setDownloadLimit(c.bound);
        const Delivered delivered =
            runOn(client, HttpTransferRequest::kTypeDownload, server.urlFor("/pack.zip"), download);
        EXPECT_EQ(delivered.succeeded, c.succeeds) << delivered.error;
        if (c.succeeds) {
            EXPECT_EQ(testsupport::readText(local), testserver::DownloadServer::patternBytes(5000));
            // Clears the path shared by all cases, since a failing case checks that no file is
            // there.
            std::remove(local.c_str());
            continue;
        }
        EXPECT_NE(delivered.error.find(c.error), std::string::npos) << delivered.error;
        EXPECT_FALSE(testsupport::exists(local));
        EXPECT_FALSE(testsupport::exists(download->getDownloadTempFile()));
    }
}

// The client limit only stands in for an unknown size: 5000 bytes pass a limit of 4000 because the
// probe announced them. A bound on the record is stricter and would refuse the same file.
TEST_F(DownloadCapTest, ALengthThatTheBodyKeepsCompletes) {
    HttpWorkerClient client;
    client.setDownloadSizeLimit(4000);  // below the file, but the probe tells its size
    const Delivered delivered =
        runOn(client, HttpTransferRequest::kTypeDownload, server.urlFor("/pack.zip"), record());
    EXPECT_TRUE(delivered.succeeded) << delivered.error;
    EXPECT_EQ(testsupport::readText(local), testserver::DownloadServer::patternBytes(5000));
}

}  // namespace

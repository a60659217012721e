// The loopback servers themselves: they stop on their own, record what they
// could not decode, and answer ranges and HEAD as the download tests expect.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "tools/testserver/DownloadServer.h"
#include "tools/testserver/GameServer.h"

using testserver::DownloadServer;
using testserver::GameServer;
using testserver::LoopbackServer;

namespace {

TEST(LoopbackServers, StopOnTheirOwnWhenIdle) {
    LoopbackServer::Limits limits;
    limits.idle = std::chrono::milliseconds(100);
    GameServer server(limits);
    EXPECT_TRUE(server.isRunning());
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.isRunning() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(server.isRunning());
}

TEST(LoopbackServers, GameServerRecordsARequestThatDoesNotDecode) {
    GameServer server;
    httplib::Client client("127.0.0.1", server.port());
    // A string field whose length runs past the body.
    auto result = client.Post("/ferv/getUserBase.php",
                              std::string("\x0b\x00\x05\x00\x00\x10\x00", 7), "text/xml");
    ASSERT_TRUE(result);
    ASSERT_EQ(server.callCount(), 1u);
    auto call = server.calls()[0];
    EXPECT_EQ(call.serviceId, 17);
    EXPECT_FALSE(call.request);
    EXPECT_FALSE(call.decodeError.empty());
    EXPECT_EQ(call.header("Content-Type"), "text/xml");
}

TEST(LoopbackServers, UnknownPathIsNotFound) {
    GameServer server;
    httplib::Client client("127.0.0.1", server.port());
    auto result = client.Post("/ferv/noSuchScript.php", "x", "text/xml");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
}

TEST(LoopbackServers, DownloadServerAnswersHeadAndRanges) {
    DownloadServer server;
    const std::string file = DownloadServer::patternBytes(100);
    server.addFile("/f.bin", file);
    httplib::Client client("127.0.0.1", server.port());

    auto head = client.Head("/f.bin");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), "100");

    struct Case {
        const char* range;
        int status;
        std::string body;
        const char* contentRange;
    };
    const Case cases[] = {
        {"bytes=40-", 206, file.substr(40), "bytes 40-99/100"},
        {"bytes=10-19", 206, file.substr(10, 10), "bytes 10-19/100"},
        {"bytes=100-", 416, "", "bytes */100"},
    };
    for (const Case& c : cases) {
        auto result = client.Get("/f.bin", {{"Range", c.range}});
        ASSERT_TRUE(result) << c.range;
        EXPECT_EQ(result->status, c.status) << c.range;
        EXPECT_EQ(result->body, c.body) << c.range;
        EXPECT_EQ(result->get_header_value("Content-Range"), c.contentRange) << c.range;
    }

    testserver::DownloadBehaviour ignore;
    ignore.ignoreRange = true;
    server.setBehaviour("/f.bin", ignore);
    auto whole = client.Get("/f.bin", {{"Range", "bytes=40-"}});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, file);
}

}  // namespace

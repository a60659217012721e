// The loopback servers themselves: they stop on their own, record what they
// could not decode, answer ranges and HEAD as the download tests expect, and
// answer every request on a connection however slowly the client sends it.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/FrameDriver.h"
#include "tools/testserver/DownloadServer.h"
#include "tools/testserver/GameServer.h"

using testserver::DownloadServer;
using testserver::GameServer;
using testserver::LoopbackServer;

namespace {

// A client connection written by hand, so a test decides when each byte goes
// out and sees exactly what comes back on the one connection.
class RawConnection {
public:
    // A failed connect does not throw: it is kept in m_connected, which tests ask for through
    // connected().
    explicit RawConnection(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port goes into the address in network byte order, hence htons.
        address.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        // A receive gives up after ten seconds, so a server that never answers shows as status 0
        // from readStatus() instead of hanging the test.
        timeval timeout{10, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    }
    ~RawConnection() { ::close(m_fd); }
    // The object owns its descriptor and closes it at the end; a copy would close the same number
    // a second time.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return m_connected; }

    bool send(const std::string& bytes) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, where SIGPIPE
        // would end the whole test process. A send that takes only part of the bytes counts as
        // failed too.
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

    // The status of the next answer, its body skipped; 0 when the connection
    // ends or resets first.
    int readStatus() {
        size_t headerEnd;
        // Bytes left over from an earlier receive are searched first, so the socket is read only
        // while the end of the headers is still outstanding.
        while ((headerEnd = m_input.find("\r\n\r\n")) == std::string::npos) {
            if (!fill()) return 0;
        }
        std::string head = m_input.substr(0, headerEnd);
        size_t length = 0;
        // The field name is matched in exactly this spelling, and 16 is its length with colon and
        // space. Without the field the body counts as empty.
        size_t field = head.find("Content-Length: ");
        if (field != std::string::npos)
            length = std::strtoul(head.c_str() + field + 16, nullptr, 10);
        // The 4 stands for the blank line that ends the headers. With headerEnd at 50 and a length
        // of 5, the answer is complete at 59 bytes.
        while (m_input.size() < headerEnd + 4 + length) {
            if (!fill()) return 0;
        }
        // Only this answer is removed; bytes behind it stay for the next readStatus() or make
        // endsInOrder() false.
        m_input.erase(0, headerEnd + 4 + length);
        // The status number starts right after the nine characters compared, so "HTTP/1.1 404 Not
        // Found" gives 404. Any other opening gives 0.
        return head.compare(0, 9, "HTTP/1.1 ") == 0 ? std::atoi(head.c_str() + 9) : 0;
    }

    // True when the server ended the connection in order (no reset) and sent
    // nothing more.
    bool endsInOrder() {
        char byte;
        // recv returns 0 only for an orderly close. A reset or the timeout gives -1, and a stray
        // byte gives 1, so both count as false, as do unread bytes in m_input.
        return m_input.empty() && ::recv(m_fd, &byte, 1, 0) == 0;
    }

private:
    // Adds whatever one receive brings, up to 4096 bytes, to m_input. False covers a closed
    // connection, an error and the timeout alike.
    bool fill() {
        char piece[4096];
        ssize_t n = ::recv(m_fd, piece, sizeof(piece), 0);
        if (n <= 0) return false;
        m_input.append(piece, static_cast<size_t>(n));
        return true;
    }

    int m_fd;
    bool m_connected = false;
    // Received bytes that no readStatus() has consumed yet; they live from one call to the next
    // because one receive may hold parts of two answers.
    std::string m_input;
};

// The length is counted from the body, so the headers fit it even when it is empty. No Connection
// header is sent, and HTTP/1.1 then keeps the connection open for the next request.
std::string postTo(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(LoopbackServers, StopOnTheirOwnWhenIdle) {
    LoopbackServer::Limits limits;
    // A tenth of a second without a request is enough to end this server; the test itself never
    // asks it to stop.
    limits.idle = std::chrono::milliseconds(100);
    GameServer server(limits);
    EXPECT_TRUE(server.isRunning());
    EXPECT_TRUE(testsupport::waitUntil([&server] { return !server.isRunning(); },
                                       std::chrono::seconds(5), {}, std::chrono::milliseconds(10)));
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
    // The call is recorded although its body was unusable: the service id is still filled, the
    // request is not, and decodeError says why. The raw headers remain available.
    EXPECT_FALSE(call.request);
    EXPECT_FALSE(call.decodeError.empty());
    EXPECT_EQ(call.header("Content-Type"), "text/xml");
}

TEST(LoopbackServers, GameServerHandsOutTheCallsSinceAPoint) {
    GameServer server;
    httplib::Client client("127.0.0.1", server.port());
    // The bodies differ in length so that each recorded call can be told apart. Only the exchange
    // has to succeed here, whatever status comes back.
    for (const char* body : {"a", "bb", "ccc"}) {
        ASSERT_TRUE(client.Post("/ferv/getUserBase.php", std::string(body), "text/xml"));
    }
    ASSERT_EQ(server.callCount(), 3u);
    // The point is an index into the recorded calls: 2 of 3 leaves only the last. An index equal
    // to the count, 3, or past it, 7, gives an empty list and no error.
    const struct {
        size_t first;
        std::vector<std::string> bodies;
    } rows[] = {{0, {"a", "bb", "ccc"}}, {2, {"ccc"}}, {3, {}}, {7, {}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.first);
        std::vector<std::string> bodies;
        for (const auto& call : server.callsSince(r.first)) bodies.push_back(call.body);
        EXPECT_EQ(bodies, r.bodies);
    }
}

TEST(LoopbackServers, UnknownPathIsNotFound) {
    GameServer server;
    httplib::Client client("127.0.0.1", server.port());
    auto result = client.Post("/ferv/noSuchScript.php", "x", "text/xml");
    // The result is false only when the exchange itself failed; a 404 is still a result, so its
    // status can be checked next.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
}

// Each server in turn, by a factory, so one table covers both.
struct ServerCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Every
    // call builds a new server, so no test depends on what another one did to it.
    std::unique_ptr<LoopbackServer> (*make)();
};

const ServerCase kServers[] = {
    {"game", [] { return std::unique_ptr<LoopbackServer>(new GameServer()); }},
    {"download", [] { return std::unique_ptr<LoopbackServer>(new DownloadServer()); }},
};

TEST(LoopbackServers, AnswerEveryBodySentToAnUnknownPathOverOneConnection) {
    for (const ServerCase& each : kServers) {
        std::unique_ptr<LoopbackServer> server = each.make();
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.connected()) << each.name;
        // Body lengths run from 0 to 6 and start over: request 6 carries six bytes, request 7
        // none. An unread body would become the start of the next request and spoil its status,
        // and the many rounds give that a chance to show.
        for (int i = 0; i < 200; ++i) {
            // Asserted, not expected, because after one lost answer the later statuses would no
            // longer belong to their requests.
            ASSERT_TRUE(connection.send(postTo("/ferv/noSuchScript.php", std::string(i % 7, 'x'))))
                << each.name << " request " << i;
            ASSERT_EQ(connection.readStatus(), 404) << each.name << " request " << i;
        }
    }
}

TEST(LoopbackServers, WaitForAClientThatIsSlowToSend) {
    // A busy machine can hold a client back between its connect and its
    // request, and between one request and the next on the same connection.
    for (const ServerCase& each : kServers) {
        std::unique_ptr<LoopbackServer> server = each.make();
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.connected()) << each.name;
        for (int i = 0; i < 2; ++i) {
            // The first pause falls between connect and request, the second between two requests
            // on the open connection, so one loop covers both waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_TRUE(connection.send(postTo("/unknown", "body"))) << each.name;
            EXPECT_EQ(connection.readStatus(), 404) << each.name << " request " << i;
        }
    }
}

TEST(LoopbackServers, AnswerEveryConnectionOfABurst) {
    // A few hundred clients connect at once, far more than the library's
    // own accept queue holds, and send only once all are connected: each
    // connection is accepted, waits for its request however long the others
    // take to connect, and is answered.
    constexpr int kConnections = 500;
    for (const ServerCase& each : kServers) {
        SCOPED_TRACE(each.name);
        std::unique_ptr<LoopbackServer> server = each.make();
        std::mutex mutex;
        std::condition_variable allConnected;
        int connected = 0;
        // A slot still at -1 means its client never finished, while 0 means that connecting,
        // sending or reading failed. Each thread writes only its own slot, so the vector needs no
        // lock.
        std::vector<int> statuses(kConnections, -1);
        std::vector<std::thread> clients;
        for (int i = 0; i < kConnections; ++i) {
            // The index is captured by value because the loop goes on changing it; everything else
            // is shared by reference and outlives the threads, which are joined below.
            clients.emplace_back([&, i] {
                RawConnection connection(server->port());
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    // Counted even when the connect failed. Otherwise the count would never reach
                    // kConnections and all the other clients would wait forever; the failure shows
                    // later as status 0.
                    ++connected;
                    allConnected.notify_all();
                    // Waiting releases the mutex so that the others can count themselves. The last
                    // client finds the condition true and does not wait.
                    allConnected.wait(lock, [&] { return connected == kConnections; });
                }
                // The lock is gone by now, so the clients send and read at the same time and the
                // burst stays a burst.
                statuses[static_cast<size_t>(i)] =
                    connection.connected() && connection.send(postTo("/unknown", "burst"))
                        ? connection.readStatus()
                        : 0;
            });
        }
        // Joining comes before the statuses are read, and before the server goes away at the end
        // of this round.
        for (std::thread& client : clients) client.join();
        int answered = 0;
        for (int i = 0; i < kConnections; ++i) {
            EXPECT_EQ(statuses[static_cast<size_t>(i)], 404) << "connection " << i;
            answered += statuses[static_cast<size_t>(i)] == 404 ? 1 : 0;
        }
        // A total next to the per-connection checks tells at a glance how much of the burst was
        // lost.
        EXPECT_EQ(answered, kConnections);
    }
}

TEST(LoopbackServers, ReadTheBodyOfARequestThatIsNotExpectedToHaveOne) {
    // Left unread, a body that arrives after its headers would be parsed as
    // the next request.
    for (const ServerCase& each : kServers) {
        std::unique_ptr<LoopbackServer> server = each.make();
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.connected()) << each.name;
        for (int i = 0; i < 3; ++i) {
            // The headers announce five bytes and go out alone; the pause below makes it likely
            // that "hello" reaches the server in a separate read. Three rounds let a leftover body
            // spoil a following request.
            ASSERT_TRUE(connection.send(
                "GET /missing.bin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\n"))
                << each.name;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(connection.send("hello")) << each.name;
            EXPECT_EQ(connection.readStatus(), 404) << each.name << " request " << i;
        }
    }
}

TEST(LoopbackServers, AnswerARequestSentInPieces) {
    GameServer server;
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.connected());
    const std::string request = postTo("/ferv/noSuchScript.php", std::string(3000, 'y'));
    // The headers take 103 bytes, so the request of 3103 bytes goes out in four pieces: the first
    // holds all headers and 897 bytes of body, the last only 103 bytes.
    for (size_t at = 0; at < request.size(); at += 1000) {
        ASSERT_TRUE(connection.send(request.substr(at, 1000)));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(connection.readStatus(), 404);
    // A request to an unknown path is recorded as well, and as one call however many pieces it
    // came in.
    ASSERT_EQ(server.callCount(), 1u);
    EXPECT_EQ(server.calls()[0].body, std::string(3000, 'y'));
}

TEST(LoopbackServers, StopWithoutWaitingForAnIdleConnection) {
    LoopbackServer::Limits limits;
    // Far longer than the five seconds allowed below: a server that sat out the keep-alive time of
    // the open connection would fail the test.
    limits.keepAliveSeconds = 60;
    // Held by pointer so that the server can be destroyed in the middle of the test while the
    // client's connection stays open.
    auto server = std::make_unique<GameServer>(limits);
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.send(postTo("/unknown", "")));
    // Reading the answer first leaves the connection idle and m_input empty, which endsInOrder()
    // needs at the end.
    ASSERT_EQ(connection.readStatus(), 404);
    auto start = std::chrono::steady_clock::now();
    server.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(connection.endsInOrder());
}

TEST(LoopbackServers, DownloadServerAnswersHeadAndRanges) {
    DownloadServer server;
    // The expected bodies below are cut from this same string, so a range that starts one byte off
    // does not go unnoticed.
    const std::string file = DownloadServer::patternBytes(100);
    server.addFile("/f.bin", file);
    httplib::Client client("127.0.0.1", server.port());

    auto head = client.Head("/f.bin");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    // HEAD must announce the length of the file although it sends no body.
    EXPECT_EQ(head->get_header_value("Content-Length"), "100");

    struct Case {
        const char* range;
        int status;
        std::string body;
        const char* contentRange;
    };
    // Range ends are inclusive: from 40 to the end of 100 bytes is 40-99, sixty bytes, and 10-19
    // is ten. Position 100 lies one past the last byte, so it gets 416 and a Content-Range that
    // names only the size.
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
    // With this set the Range header has no effect: the client gets the whole file, and only the
    // 200 in place of 206 tells it so.
    ignore.ignoreRange = true;
    server.setBehaviour("/f.bin", ignore);
    auto whole = client.Get("/f.bin", {{"Range", "bytes=40-"}});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, file);
}

}  // namespace

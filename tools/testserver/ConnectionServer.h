// The HTTP server under the loopback servers: the library's request parsing
// and routing, with each connection run here instead of by the library.
//
// The library's own connection loop waits for a connection's first request
// only as long as the keep-alive time (a few milliseconds when tests set it
// to 0), so a client that is slow to send on a busy machine finds its
// connection closed unanswered. Here a connection waits for its first
// request and for the rest of a request it has begun until the client or a
// stop ends it, however long a busy machine holds the client back, and an
// answer is written as slowly as the client reads it; between
// requests it stays open until the client, the keep-alive time or a stop
// ends it. A request is read in full before it is answered, and the
// connection is closed gracefully (our side first, then what the client
// still sends is read), so a client never reads a reset instead of its
// answer.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

#include <httplib.h>

namespace testserver {

class ConnectionServer : public httplib::Server {
public:
    ConnectionServer();
    ~ConnectionServer() override;

    // Binds 127.0.0.1 on a port the system picks, with an accept queue as
    // long as the system allows: the library's own is five, and a burst of
    // connections past it waits for the client's retries, seconds apart.
    // Returns the port, or -1.
    int bindLoopbackPort();

    // Ends every connection's waits at once and refuses further requests;
    // the connections then close. Call it before stop().
    void closeConnections();

private:
    ConnectionServer(const ConnectionServer&) = delete;
    ConnectionServer& operator=(const ConnectionServer&) = delete;

    bool process_and_close_socket(socket_t sock) override;

    // Readable once closeConnections() ran.
    int m_wakeFd = -1;
    std::atomic<bool> m_closing{false};
};

}  // namespace testserver

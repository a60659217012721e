// Replies played raw from memory: a listener on 127.0.0.1 that gives every
// connection the next reply's bytes, exactly as given, and then the end of
// the stream. Past the last reply a connection gets the end of the stream at
// once. Nothing parses the request or shapes the reply, so tests and the
// fuzz harness can put any bytes in front of a transfer client (pointed here
// with HttpWorkerClient::setConnectTo(route())).
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testserver {

class CannedConnections {
public:
    CannedConnections();
    explicit CannedConnections(std::vector<std::string> replies);
    // Stops listening and closes every connection.
    ~CannedConnections();
    CannedConnections(const CannedConnections&) = delete;
    CannedConnections& operator=(const CannedConnections&) = delete;

    // The replies for the next connections; the connections of earlier
    // replies are closed.
    void play(std::vector<std::string> replies);
    // "::127.0.0.1:<port>": any host and port, here.
    std::string route() const;
    // Connections accepted since the last play().
    size_t opened() const;

private:
    void serve();
    void closeConnections();

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    // Held while a reply goes out, so that play() never closes a connection
    // in use.
    std::mutex sendMutex_;
    mutable std::mutex mutex_;
    std::vector<std::string> replies_;
    size_t next_ = 0;
    // Kept open until the next play(): closing a socket with the request
    // still unread in it would reset the connection under the client's read.
    std::vector<int> connections_;
};

}  // namespace testserver

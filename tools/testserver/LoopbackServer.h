// Base of the loopback test servers: an HTTP server on 127.0.0.1 with a port
// picked by the system, served from its own thread, that stops when it is
// destroyed and, when limits are set, by itself after an overall time or a
// spell without requests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace testserver {

class ConnectionServer;

class LoopbackServer {
public:
    struct Limits {
        // Zero: none. In-process servers have none by default, since a busy
        // machine can stretch any run or any pause between two requests past
        // a limit of wall time; a standalone server sets both.
        std::chrono::milliseconds overall{0};
        std::chrono::milliseconds idle{0};
        // How long an idle client connection is kept open; a stop closes
        // idle connections at once. Longer than libcurl keeps a connection
        // for reuse (118 s), so the client is always the one that closes
        // it: a request never goes out on a connection the server is closing.
        int keepAliveSeconds = 300;
    };

    LoopbackServer();
    explicit LoopbackServer(Limits limits);
    virtual ~LoopbackServer();

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    bool isRunning() const;
    // Stops serving and waits for the server's threads; safe to call twice.
    void stop();

protected:
    httplib::Server& http();
    // Binds and starts serving; call once the handlers are registered.
    // Throws std::runtime_error when no port can be bound.
    void start();
    // Waits up to the given time; returns false early when the server stops,
    // so a scripted delay never holds up the shutdown.
    bool pause(std::chrono::milliseconds duration);
    // Marks activity for the idle limit.
    void touch();

private:
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void watch();

    Limits m_limits;
    std::unique_ptr<ConnectionServer> m_http;
    int m_port = -1;
    std::thread m_serveThread;
    std::thread m_watchThread;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopSignal;
    bool m_stopping = false;
    std::chrono::steady_clock::time_point m_lastActivity;
};

}  // namespace testserver

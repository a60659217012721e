/*
 * Runs an HTTP server on two threads, one serving and one watching the time limits. start binds
 * the port, notes the first activity and launches both; touch moves the idle limit on. Whether a
 * limit passes or stop is called, the same flag and condition variable end the watcher and wake
 * handlers waiting in pause. The mutex guards the flag and the last activity.
 */
#include "tools/testserver/LoopbackServer.h"

#include <algorithm>
#include <stdexcept>

#include <httplib.h>

#include "tools/testserver/ConnectionServer.h"

namespace testserver {

LoopbackServer::LoopbackServer() : LoopbackServer(Limits()) {}

// The limits are only stored here; their time starts to run in start.
LoopbackServer::LoopbackServer(Limits limits)
    : m_limits(limits), m_http(std::make_unique<ConnectionServer>()) {
    m_http->set_keep_alive_timeout(limits.keepAliveSeconds);
    // Headers and body go out in separate writes; without this the body waits
    // for the client's delayed acknowledgement.
    m_http->set_tcp_nodelay(true);
    // A kept connection serves any number of requests.
    m_http->set_keep_alive_max_count(1 << 20);
    m_http->set_read_timeout(5, 0);
    m_http->set_write_timeout(5, 0);
}

LoopbackServer::~LoopbackServer() { stop(); }

httplib::Server& LoopbackServer::http() { return *m_http; }

std::string LoopbackServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

bool LoopbackServer::isRunning() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_stopping && m_serveThread.joinable();
}

// Call it once per object, since assigning over a running std::thread ends the process. When
// binding fails it throws before a thread exists.
void LoopbackServer::start() {
    m_port = m_http->bindLoopbackPort();
    if (m_port <= 0) throw std::runtime_error("cannot bind a loopback port");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set before the watcher starts; an unset time point would make the idle limit look long
        // past.
        m_lastActivity = std::chrono::steady_clock::now();
    }
    m_serveThread = std::thread([this] { m_http->listen_after_bind(); });
    m_watchThread = std::thread([this] { watch(); });
    // Serving has begun once the server reports it is running.
    while (!m_http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::watch() {
    using Clock = std::chrono::steady_clock;
    const bool overall = m_limits.overall.count() > 0;
    const bool idle = m_limits.idle.count() > 0;
    const auto deadline = Clock::now() + m_limits.overall;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (!overall && !idle) {
            m_stopSignal.wait(lock);
            continue;
        }
        const auto now = Clock::now();
        const auto idleEnd = m_lastActivity + m_limits.idle;
        if ((overall && now >= deadline) || (idle && now >= idleEnd)) break;
        // Sleeps until the nearer limit. touch doesn't wake it: with an idle limit of 1000 ms and
        // a touch at 600, it wakes at 1000, finds the new end at 1600 and sleeps again.
        m_stopSignal.wait_until(lock, !idle ? deadline : !overall ? idleEnd
                                                                  : std::min(deadline, idleEnd));
    }
    m_stopping = true;
    // Handlers waking in pause need this mutex, so it is released before the server is closed.
    lock.unlock();
    m_stopSignal.notify_all();
    m_http->closeConnections();
    m_http->stop();
}

// Joins both threads, so it must not be called from either of them. The joinable checks let it run
// again, or without a start.
void LoopbackServer::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    if (m_watchThread.joinable()) m_watchThread.join();
    m_http->closeConnections();
    m_http->stop();
    if (m_serveThread.joinable()) m_serveThread.join();
}

bool LoopbackServer::pause(std::chrono::milliseconds duration) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_stopSignal.wait_for(lock, duration, [this] { return m_stopping; });
}

void LoopbackServer::touch() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastActivity = std::chrono::steady_clock::now();
}

}  // namespace testserver

#include "tools/testserver/ConnectionServer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testserver {

namespace {

using Clock = std::chrono::steady_clock;

int toMilliseconds(time_t seconds, time_t microseconds) {
    return static_cast<int>(seconds * 1000 + microseconds / 1000);
}

enum class Wait { Ready, TimedOut, Woken, Failed };

// A wait that only the peer or a stop ends.
constexpr int kUntilPeerOrStop = -1;

// Waits for events on the socket, or for the wake descriptor; a negative
// time-out waits without limit.
Wait waitFor(int sock, int wakeFd, short events, int timeoutMs) {
    pollfd fds[2] = {{sock, events, 0}, {wakeFd, POLLIN, 0}};
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        int n = ::poll(fds, 2, timeoutMs < 0 ? -1 : std::max(left, 0));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Wait::Failed;
        if (fds[1].revents != 0) return Wait::Woken;
        if (n == 0) return Wait::TimedOut;
        // A hang-up or an error still lets the next read or write report it.
        return Wait::Ready;
    }
}

// A connection's socket as the library's parser reads and writes it, with
// a read buffer of its own and every wait cut short by the wake descriptor.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(int sock, int wakeFd, int readTimeoutMs, int writeTimeoutMs)
        : m_sock(sock),
          m_wakeFd(wakeFd),
          m_readTimeoutMs(readTimeoutMs),
          m_writeTimeoutMs(writeTimeoutMs) {}

    bool is_readable() const override {
        return buffered() > 0 || waitFor(m_sock, m_wakeFd, POLLIN, m_readTimeoutMs) == Wait::Ready;
    }

    bool is_writable() const override {
        return waitFor(m_sock, m_wakeFd, POLLOUT, m_writeTimeoutMs) == Wait::Ready && !peerClosed();
    }

    ssize_t read(char* ptr, size_t size) override {
        if (buffered() == 0) {
            if (waitFor(m_sock, m_wakeFd, POLLIN, m_readTimeoutMs) != Wait::Ready) return -1;
            ssize_t n;
            do {
                n = ::recv(m_sock, m_buffer, sizeof(m_buffer), 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0) return n;
            m_begin = 0;
            m_end = static_cast<size_t>(n);
        }
        size_t n = std::min(size, buffered());
        std::memcpy(ptr, m_buffer + m_begin, n);
        m_begin += n;
        m_consumed += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (waitFor(m_sock, m_wakeFd, POLLOUT, m_writeTimeoutMs) != Wait::Ready) return -1;
        ssize_t n;
        do {
            n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (::getpeername(m_sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            describe(address, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        if (::getsockname(m_sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            describe(address, ip, port);
    }

    socket_t socket() const override { return m_sock; }

    // Bytes handed to the parser so far.
    size_t consumed() const { return m_consumed; }
    size_t buffered() const { return m_end - m_begin; }

    // True once the client has closed its side and nothing it sent is left.
    bool peerClosed() const {
        if (buffered() > 0) return false;
        char byte;
        ssize_t n = ::recv(m_sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n == 0;
    }

    // Reads and drops the given number of body bytes.
    bool skip(size_t count, std::string* into) {
        char piece[4096];
        while (count > 0) {
            ssize_t n = read(piece, std::min(count, sizeof(piece)));
            if (n <= 0) return false;
            if (into != nullptr) into->append(piece, static_cast<size_t>(n));
            count -= static_cast<size_t>(n);
        }
        return true;
    }

private:
    static void describe(const sockaddr_storage& address, std::string& ip, int& port) {
        char text[INET6_ADDRSTRLEN] = {};
        if (address.ss_family == AF_INET) {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
            ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
            port = ntohs(v4.sin_port);
        } else if (address.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
            port = ntohs(v6.sin6_port);
        }
        ip = text;
    }

    int m_sock;
    int m_wakeFd;
    int m_readTimeoutMs;
    int m_writeTimeoutMs;
    char m_buffer[16 * 1024];
    size_t m_begin = 0;
    size_t m_end = 0;
    size_t m_consumed = 0;
};

// The methods whose body the library reads before routing.
bool libraryReadsBody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "PRI" ||
           method == "DELETE";
}

// One thread per connection: an idle kept connection then never holds up a
// new one, as it would in a fixed pool.
class ConnectionThreads : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        reapFinished();
        m_threads.emplace_back();
        Entry& entry = m_threads.back();
        entry.thread = std::thread([&entry, fn = std::move(fn)] {
            fn();
            entry.done = true;
        });
    }

    void shutdown() override {
        std::list<Entry> threads;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            threads.swap(m_threads);
        }
        for (Entry& entry : threads) entry.thread.join();
    }

private:
    struct Entry {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void reapFinished() {
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            if (it->done) {
                it->thread.join();
                it = m_threads.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::list<Entry> m_threads;
};

}  // namespace

ConnectionServer::ConnectionServer() : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    new_task_queue = [] { return new ConnectionThreads(); };
}

ConnectionServer::~ConnectionServer() {
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void ConnectionServer::closeConnections() {
    if (m_closing.exchange(true)) return;
    uint64_t one = 1;
    // The counter is never read back, so every later wait sees it readable.
    ssize_t written = ::write(m_wakeFd, &one, sizeof(one));
    (void)written;
}

int ConnectionServer::bindLoopbackPort() {
    const int port = bind_to_any_port("127.0.0.1");
    // A second listen() on a listening socket sets its queue's length.
    if (port > 0 && ::listen(svr_sock_, SOMAXCONN) != 0) return -1;
    return port;
}

bool ConnectionServer::process_and_close_socket(socket_t sock) {
    const int readTimeoutMs = toMilliseconds(read_timeout_sec_, read_timeout_usec_);
    // A request is waited for until the client sends it or goes away, and
    // an answer until the client reads it or goes away.
    ConnectionStream stream(sock, m_wakeFd, kUntilPeerOrStop, kUntilPeerOrStop);
    const int keepAliveMs = static_cast<int>(keep_alive_timeout_sec_ * 1000);
    bool clean = true;
    bool first = true;
    while (!m_closing) {
        // The first request is waited for until it comes; later ones as
        // long as a connection may stay idle.
        if (stream.buffered() == 0) {
            Wait wait = waitFor(sock, m_wakeFd, POLLIN, first ? kUntilPeerOrStop : keepAliveMs);
            if (wait != Wait::Ready || stream.peerClosed()) break;
        }
        first = false;

        bool parsed = false;
        bool bodyRead = true;
        size_t bodyEnd = 0;
        bool connectionClosed = false;
        bool ok = process_request(stream, false, connectionClosed, [&](httplib::Request& request) {
            parsed = true;
            long long length = 0;
            std::string declared = request.get_header_value("Content-Length");
            if (!declared.empty()) length = std::strtoll(declared.c_str(), nullptr, 10);
            bool chunked =
                strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0;
            if (libraryReadsBody(request.method)) {
                // Checked once the library has answered.
                bodyEnd = stream.consumed() + static_cast<size_t>(std::max(length, 0LL));
            } else if (chunked) {
                // A chunked body the library would leave unread: the
                // connection ends after this answer.
                bodyRead = false;
            } else if (length > 0) {
                // The library would answer without reading this body; it is
                // read first so that it cannot become the next request.
                bodyRead = stream.skip(static_cast<size_t>(length), &request.body);
            }
        });
        if (!ok || !parsed || !bodyRead || stream.consumed() < bodyEnd) {
            clean = false;
            break;
        }
        if (connectionClosed) break;
    }

    // Our side closes first; then whatever the client still sends is read,
    // since closing a socket with unread bytes resets the connection and the
    // client could lose the answer it has not read yet.
    ::shutdown(sock, SHUT_WR);
    char sink[4096];
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(readTimeoutMs);
    for (;;) {
        ssize_t n = ::recv(sock, sink, sizeof(sink), MSG_DONTWAIT);
        if (n > 0) continue;
        if (n == 0 || errno != EAGAIN || clean) break;
        // After a broken request the client may still be sending; wait for
        // its end, but never past a read's time-out or a stop.
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        if (left <= 0 || waitFor(sock, m_wakeFd, POLLIN, left) != Wait::Ready) break;
    }
    ::close(sock);
    return clean;
}

}  // namespace testserver

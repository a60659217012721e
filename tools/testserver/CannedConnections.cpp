/*
 * Accepts loopback connections on a thread of its own and serves them one after another. For each
 * it takes the next reply, sends it and shuts down the sending side, but keeps the descriptor
 * until play() or the destructor closes it. Where both locks are needed, sendMutex_ is taken
 * before mutex_, and that order must hold everywhere.
 */
#include "tools/testserver/CannedConnections.h"

#include <cerrno>
#include <stdexcept>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testserver {

namespace {

// send() may take part of the bytes, so the loop carries on from the offset reached. MSG_NOSIGNAL
// turns a closed peer into an error instead of a SIGPIPE that would end the process.
void sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // The client has gone (it stopped reading a body past its cap).
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

CannedConnections::CannedConnections() : CannedConnections(std::vector<std::string>()) {}

CannedConnections::CannedConnections(std::vector<std::string> replies)
    : replies_(std::move(replies)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // A constructor that throws gets no destructor call, so the socket is closed here.
        if (listener_ >= 0) ::close(listener_);
        throw std::runtime_error("no loopback port for canned replies");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&CannedConnections::serve, this);
}

CannedConnections::~CannedConnections() {
    stopping_.store(true);
    // The thread must end before the listener is closed under it; its poll wakes within about 20
    // ms to see the flag.
    thread_.join();
    ::close(listener_);
    closeConnections();
}

void CannedConnections::play(std::vector<std::string> replies) {
    std::lock_guard<std::mutex> sending(sendMutex_);
    // closeConnections locks mutex_ itself, so it has to run before the lock below is taken.
    closeConnections();
    std::lock_guard<std::mutex> lock(mutex_);
    replies_ = std::move(replies);
    next_ = 0;
}

std::string CannedConnections::route() const { return "::127.0.0.1:" + std::to_string(port_); }

size_t CannedConnections::opened() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return next_;
}

void CannedConnections::closeConnections() {
    std::vector<int> open;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open.swap(connections_);
    }
    for (int fd : open) ::close(fd);
}

void CannedConnections::serve() {
    while (!stopping_.load()) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        // Taken before the accept, so play() cannot swap the replies between accepting a
        // connection and answering it.
        std::lock_guard<std::mutex> sending(sendMutex_);
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::string reply;
        bool have = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_ < replies_.size()) {
                reply = replies_[next_];
                have = true;
            }
            // Counts past the last reply too: three connections against two replies make opened()
            // return 3.
            ++next_;
            connections_.push_back(fd);
        }
        if (have) sendAll(fd, reply);
        ::shutdown(fd, SHUT_WR);
    }
}

}  // namespace testserver

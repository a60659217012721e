/*
 * Runs a WebSocket server on loopback, plain or over TLS, with one network thread that drives all
 * sessions. An accepted socket becomes a Session, which goes through its handshakes and then
 * loops: read a frame, record it, run the script, queue the script's frames. Calls from outside
 * reach the sessions by posting work to the network thread. Settings and records pass between
 * threads under the state's mutex, and the counters are atomic. The destructor joins the thread
 * before the state can go, because handlers refer to it by plain pointer or reference.
 */
#include "tools/testserver/ChatServer.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "idl/records/Thriftserialize.h"

namespace testserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

// Sets just the bytes, in Thrift's binary form; the other fields of the frame keep their defaults.
ChatFrame ChatFrame::of(const kickvale::structs::ChatRequest& record) {
    ChatFrame frame;
    frame.bytes = Thriftserialize::serializeBinary(record);
    return frame;
}

// Hides whether a session is plain or TLS, so one list can hold both kinds. The server makes its
// calls to sessions on the network thread, which is why sessions need no lock for their own
// fields.
class SessionBase {
public:
    virtual ~SessionBase() = default;
    virtual void send(std::shared_ptr<const ChatFrame> frame) = 0;
    virtual void flood(int count, std::function<ChatFrame(int)> make) = 0;
    virtual void close() = 0;
    virtual void abort() = 0;
    virtual bool isOpen() const = 0;
};

// The mutex guards the handshake settings, the stall flag, the script, the received records, the
// undecoded count and the close codes. Ended sessions stay in the list until the server is
// destroyed, so calls on a session have to cope with one that is no longer open.
struct ChatServer::State {
    // Declared first so that it is destroyed last: the acceptor and the sessions' sockets and
    // timers depend on it.
    asio::io_context ioc;
    tcp::acceptor acceptor{ioc};
    std::unique_ptr<asio::ssl::context> tls;
    std::thread thread;
    // Network thread only.
    std::vector<std::shared_ptr<SessionBase>> sessions;

    mutable std::mutex mutex;
    Handshake handshake = Handshake::Accept;
    std::chrono::milliseconds handshakeDelay{0};
    bool stall = false;
    Script script;
    std::vector<kickvale::structs::ChatRequest> received;
    int undecoded = 0;
    std::atomic<int> connections{0};
    std::atomic<int> opened{0};
    std::atomic<int> open{0};
    std::atomic<int> closedByClient{0};
    std::atomic<int> sent{0};
    std::atomic<int> answered{0};
    std::atomic<int> unwritten{0};
    std::vector<int> closeCodes;

    void accept();
};

namespace {

// One connection, over a bare TCP stream or a TLS stream. Each pending operation holds a shared
// pointer to the session, so it stays alive until its handlers have run or been dropped.
template <bool Secure>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Secure>> {
    using Next =
        std::conditional_t<Secure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

public:
    // The extra arguments go on to the stream: the socket alone, or the socket and the TLS
    // context.
    template <class... Args>
    Session(ChatServer::State& server, int number, Args&&... args)
        : server_(server), number_(number), timer_(server.ioc), ws_(std::forward<Args>(args)...) {}

    // Needs a shared owner already in place for shared_from_this, so it cannot be called from the
    // constructor.
    void start() {
        auto self = this->shared_from_this();
        if constexpr (Secure) {
            ws_.next_layer().async_handshake(asio::ssl::stream_base::server,
                                             [self](const beast::error_code& ec) {
                                                 if (ec) return self->abort();
                                                 self->websocketHandshake();
                                             });
        } else {
            websocketHandshake();
        }
    }

    // The front of the queue is the frame being written. A write starts just when the queue goes
    // from empty to one, since the stream allows one write at a time: of three frames sent in a
    // row, the first starts writing and the other two wait for its handler.
    void send(std::shared_ptr<const ChatFrame> frame) override {
        if (!open_) return;
        ++server_.unwritten;
        queue_.push_back(std::move(frame));
        if (queue_.size() == 1) writeNext();
    }

    // Frames are made one at a time as the queue drains, so a large count does not fill memory. If
    // frames are waiting, the flood starts after them. A count of 3 calls make with 0, 1 and 2; a
    // new flood drops what is left of the old one and counts from 0 again.
    void flood(int count, std::function<ChatFrame(int)> make) override {
        if (!open_ || count <= 0) return;
        floodLeft_ = count;
        floodNext_ = 0;
        floodMake_ = std::move(make);
        if (queue_.empty()) refill();
    }

    // closing_ blocks a second async_close, as open_ stays true until ended() runs.
    void close() override {
        if (!open_ || closing_) return;
        closing_ = true;
        auto self = this->shared_from_this();
        ws_.async_close(websocket::close_code::normal,
                        [self](const beast::error_code&) { self->ended(); });
    }

    // Drops the socket without a WebSocket closing handshake. Operations cut off by this report an
    // error and may call abort() or ended() again, which ended_ turns into a no-op for the
    // counters.
    void abort() override {
        timer_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        ended();
    }

    bool isOpen() const override { return open_; }

private:
    void websocketHandshake() {
        ChatServer::Handshake mode;
        std::chrono::milliseconds delay;
        {
            // The settings are copied here, so a later setHandshake affects connections that have
            // not yet reached this point.
            std::lock_guard<std::mutex> lock(server_.mutex);
            mode = server_.handshake;
            delay = server_.handshakeDelay;
        }
        auto self = this->shared_from_this();
        if (mode == ChatServer::Handshake::Refuse) {
            // The request is read as plain HTTP below the WebSocket layer, so that it can be
            // answered with a 403 instead of an upgrade.
            http::async_read(ws_.next_layer(), buffer_, request_,
                             [self](const beast::error_code& ec, std::size_t) {
                                 if (ec) return self->abort();
                                 self->refuse();
                             });
            return;
        }
        if (mode == ChatServer::Handshake::Slow) {
            timer_.expires_after(delay);
            timer_.async_wait([self](const beast::error_code& ec) {
                // An error means the timer was cancelled by abort(), which has already ended the
                // session.
                if (ec) return;
                self->acceptNow();
            });
            return;
        }
        acceptNow();
    }

    void refuse() {
        response_.result(http::status::forbidden);
        response_.version(request_.version());
        response_.set(http::field::connection, "close");
        response_.prepare_payload();
        auto self = this->shared_from_this();
        // The session is dropped whether or not the write worked. The response is a member because
        // it must outlive this function while the write is pending.
        http::async_write(ws_.next_layer(), response_,
                          [self](const beast::error_code&, std::size_t) { self->abort(); });
    }

    void acceptNow() {
        // A message over 8 * 1024 * 1024 = 8388608 bytes makes the read fail, which ends the
        // session.
        ws_.read_message_max(8 * 1024 * 1024);
        auto self = this->shared_from_this();
        ws_.async_accept([self](const beast::error_code& ec) {
            if (ec) return self->abort();
            // Set after a completed upgrade, so refused or failed handshakes count as connections
            // but not as opened.
            self->open_ = true;
            ++self->server_.opened;
            ++self->server_.open;
            self->read();
        });
    }

    void read() {
        auto self = this->shared_from_this();
        ws_.async_read(buffer_, [self](const beast::error_code& ec, std::size_t) {
            if (ec) {
                // This error stands for a finished closing handshake, so a connection that just
                // breaks off is not counted. The code is kept separately, when the peer's close
                // frame carried one.
                if (ec == websocket::error::closed) ++self->server_.closedByClient;
                if (self->ws_.reason().code != websocket::close_code::none) {
                    std::lock_guard<std::mutex> lock(self->server_.mutex);
                    self->server_.closeCodes.push_back(static_cast<int>(self->ws_.reason().code));
                }
                return self->ended();
            }
            self->onFrame();
        });
    }

    void onFrame() {
        const std::string bytes = beast::buffers_to_string(buffer_.data());
        // async_read appends to the buffer, so the old frame must be cleared before the next read
        // or the two would run together.
        buffer_.consume(buffer_.size());
        kickvale::structs::ChatRequest request;
        const bool decoded = Thriftserialize::deserializeFresh(
            &request, reinterpret_cast<const uint8_t*>(bytes.data()),
            static_cast<int>(bytes.size()));
        ChatServer::Script script;
        bool stall = false;
        {
            std::lock_guard<std::mutex> lock(server_.mutex);
            if (decoded)
                server_.received.push_back(request);
            else
                ++server_.undecoded;
            // The script is copied and then called without the lock, so it may use methods such as
            // received() or setScript() that take the same mutex.
            script = server_.script;
            stall = server_.stall;
        }
        if (script) {
            for (ChatFrame& frame : script(request, decoded, number_))
                send(std::make_shared<const ChatFrame>(std::move(frame)));
        }
        // Counts the frame once the script's answers are queued; they need not be written yet.
        ++server_.answered;
        // Without a new read the session takes in no more frames. Clearing the flag later does not
        // restart a session that has stalled, as reading resumes from here alone.
        if (!stall) read();
    }

    // Expects a frame in the queue and no write under way. The frame is popped after its write,
    // because asio::buffer points at its bytes without copying them.
    void writeNext() {
        auto self = this->shared_from_this();
        auto written = [self](const beast::error_code& ec, std::size_t) {
            if (ec) return self->abort();
            ++self->server_.sent;
            --self->server_.unwritten;
            self->queue_.pop_front();
            if (!self->queue_.empty())
                self->writeNext();
            else
                self->refill();
        };
        // Raw bytes go to the layer below with no WebSocket framing, so a script can send
        // malformed or partial frames.
        if (queue_.front()->raw) {
            asio::async_write(ws_.next_layer(), asio::buffer(queue_.front()->bytes), written);
            return;
        }
        ws_.text(queue_.front()->text);
        ws_.async_write(asio::buffer(queue_.front()->bytes), written);
    }

    // The next frame of a flood, once the queue has run dry.
    void refill() {
        if (floodLeft_ <= 0 || !open_) return;
        --floodLeft_;
        ++server_.unwritten;
        queue_.push_back(std::make_shared<const ChatFrame>(floodMake_(floodNext_++)));
        writeNext();
    }

    // Several handlers can arrive here for one session, and ended_ lets the first do the
    // bookkeeping. Frames still queued come off the unwritten count, the one in flight included:
    // with three in the queue it drops by 3. The open count falls just for a session that had
    // opened.
    void ended() {
        if (ended_) return;
        ended_ = true;
        if (open_) --server_.open;
        open_ = false;
        server_.unwritten -= static_cast<int>(queue_.size());
        queue_.clear();
    }

    ChatServer::State& server_;
    int number_;
    asio::steady_timer timer_;
    websocket::stream<Next> ws_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
    std::deque<std::shared_ptr<const ChatFrame>> queue_;
    bool open_ = false;
    bool closing_ = false;
    bool ended_ = false;
    int floodLeft_ = 0;
    int floodNext_ = 0;
    std::function<ChatFrame(int)> floodMake_;
};

}  // namespace

// Keeps one accept pending and renews it after each connection. An error ends the chain, which is
// how closing the acceptor stops it. Connection numbers start at 1.
void ChatServer::State::accept() {
    acceptor.async_accept([this](const beast::error_code& ec, tcp::socket socket) {
        if (ec) return;
        const int number = ++connections;
        std::shared_ptr<SessionBase> session;
        if (tls) {
            auto s = std::make_shared<Session<true>>(*this, number, std::move(socket), *tls);
            session = s;
            s->start();
        } else {
            auto s = std::make_shared<Session<false>>(*this, number, std::move(socket));
            session = s;
            s->start();
        }
        sessions.push_back(session);
        accept();
    });
}

ChatServer::ChatServer(bool tls) : state_(std::make_shared<State>()) {
    // The context has to be ready before the first accept, since its presence decides between TLS
    // and plain sessions and is read without a lock.
    if (tls) {
        certificate_ = TestCertificate::make();
        state_->tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        state_->tls->use_certificate_chain(
            asio::buffer(certificate_.certificatePem.data(), certificate_.certificatePem.size()));
        state_->tls->use_private_key(
            asio::buffer(certificate_.privateKeyPem.data(), certificate_.privateKeyPem.size()),
            asio::ssl::context::pem);
    }
    // Port 0 lets the system choose a free port, which is read back after the bind.
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    state_->acceptor.open(endpoint.protocol());
    state_->acceptor.set_option(asio::socket_base::reuse_address(true));
    state_->acceptor.bind(endpoint);
    state_->acceptor.listen();
    port_ = state_->acceptor.local_endpoint().port();
    // Queued before the thread starts, as run() returns at once when the context has no work.
    state_->accept();
    State* raw = state_.get();
    state_->thread = std::thread([raw] { raw->ioc.run(); });
}

ChatServer::~ChatServer() {
    State* raw = state_.get();
    // The sessions belong to the network thread, so they are torn down there. stop() then makes
    // run() return and lets the join finish.
    asio::post(raw->ioc, [raw] {
        beast::error_code ignored;
        raw->acceptor.close(ignored);
        for (auto& session : raw->sessions) session->abort();
        raw->sessions.clear();
        raw->ioc.stop();
    });
    raw->thread.join();
}

std::string ChatServer::url(const std::string& path) const {
    return std::string(state_->tls ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port_) + path;
}

// The delay matters in Slow mode alone; other modes ignore it.
void ChatServer::setHandshake(Handshake mode, std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->handshake = mode;
    state_->handshakeDelay = delay;
}

void ChatServer::setStallAfterFirstFrame(bool stall) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stall = stall;
}

void ChatServer::setScript(Script script) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->script = std::move(script);
}

// Returns before the frame is sent. The sessions share one copy of it, and those that are not open
// at that moment skip it.
void ChatServer::push(const ChatFrame& frame) {
    auto shared = std::make_shared<const ChatFrame>(frame);
    State* raw = state_.get();
    asio::post(raw->ioc, [raw, shared] {
        for (auto& session : raw->sessions) session->send(shared);
    });
}

// Each open session numbers its frames from 0 by itself, and make runs on the network thread.
void ChatServer::flood(int count, std::function<ChatFrame(int)> make) {
    State* raw = state_.get();
    asio::post(raw->ioc, [raw, count, make] {
        for (auto& session : raw->sessions) session->flood(count, make);
    });
}

void ChatServer::closeAll() {
    State* raw = state_.get();
    asio::post(raw->ioc, [raw] {
        for (auto& session : raw->sessions) session->close();
    });
}

// The counters are read one by one without the mutex, so two of them need not describe the same
// moment.
int ChatServer::connectionCount() const { return state_->connections.load(); }
int ChatServer::openedCount() const { return state_->opened.load(); }
int ChatServer::openCount() const { return state_->open.load(); }
int ChatServer::closedByClientCount() const { return state_->closedByClient.load(); }
int ChatServer::sentCount() const { return state_->sent.load(); }
int ChatServer::answeredCount() const { return state_->answered.load(); }
int ChatServer::unwrittenCount() const { return state_->unwritten.load(); }

std::vector<int> ChatServer::closeCodes() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->closeCodes;
}

std::vector<kickvale::structs::ChatRequest> ChatServer::received() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->received;
}

int ChatServer::undecodedCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->undecoded;
}

// Polls about every 2 ms on a clock that does not jump with the system time. The check after the
// loop means a limit of zero still tests the condition once. No lock is held around done(), so it
// may call the getters above.
bool ChatServer::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace testserver

/*
 * Runs a WebSocket client whose network work happens on one thread per socket, while its delegate
 * is called on the main thread. init parses the URL, builds a plain or TLS connection and starts
 * the thread, which resolves, connects, shakes hands and then reads in a loop. Events go into a
 * locked inbox that a scheduled drain empties in portions each frame; a full inbox pauses the
 * reader. In the other direction, send and close post work to the network thread's context. The
 * atomic ready state is shared by both sides, and the destructor detaches the delegate, aborts and
 * joins the thread.
 */
#include "engine/WebSocket.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/PromptTeardownStream.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// The host is kept without the brackets of an IPv6 address, the port is decimal text, and the
// target starts with a slash.
struct ParsedUrl {
    bool secure = false;
    std::string host;
    std::string port;
    std::string target;
};

bool parseUrl(const std::string& url, ParsedUrl& out) {
    std::string rest;
    if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else if (url.rfind("wss://", 0) == 0) {
        out.secure = true;
        rest = url.substr(6);
    } else {
        return false;
    }
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    out.target = slash == std::string::npos ? "/" : rest.substr(slash);
    // User names and passwords before the host are not supported, so an @ in the authority is
    // refused instead of ending up in the host name.
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string port;
    // An IPv6 address contains colons itself, so the port is looked for only after the closing
    // bracket: "[::1]:9000" gives host ::1 and port 9000. Anything but a colon after the bracket
    // is refused.
    if (authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        out.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            port = authority.substr(close + 2);
        }
    } else {
        const size_t colon = authority.find(':');
        out.host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
    }
    if (out.host.empty()) return false;
    if (port.empty()) port = out.secure ? "443" : "80";
    // Limiting the text to five digits first keeps std::stoi from throwing on bad or huge input.
    // 65536 gets past this line and is stopped by the range check below.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    if (std::stoi(port) < 1 || std::stoi(port) > 65535) return false;
    out.port = port;
    // Refuses spaces and control characters, which would break up the HTTP request line the target
    // is placed in. The cast matters where char is signed: bytes from 0x80 up would otherwise be
    // negative and be refused too.
    for (char c : out.target)
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return false;
    return true;
}

// Parses without throwing and without a name lookup. The TLS step uses the answer to choose
// between matching an address and matching a name in the certificate.
bool isIpLiteral(const std::string& host) {
    boost::system::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

// The order matters: an oversized message is also an error of the WebSocket category, so it must
// be tested before the category check or it would be reported as Protocol. Whatever matches
// nothing counts as a connection failure.
WebSocket::ErrorCode classify(const beast::error_code& ec) {
    if (ec == beast::error::timeout) return WebSocket::ErrorCode::TimeOut;
    if (ec == websocket::error::buffer_overflow || ec == websocket::error::message_too_big)
        return WebSocket::ErrorCode::MessageTooBig;
    if (ec.category() == asio::error::get_ssl_category() ||
        ec.category() == asio::ssl::error::get_stream_category())
        return WebSocket::ErrorCode::TlsFailure;
    if (ec.category() == websocket::make_error_code(websocket::error::closed).category())
        return WebSocket::ErrorCode::Protocol;
    return WebSocket::ErrorCode::ConnectionFailure;
}

// A local static is built on first use, so the path can be set even while other globals are still
// being constructed. Hold this mutex for every access to caFilePath.
std::mutex& caMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& caFilePath() {
    static std::string path;
    return path;
}

// What the main thread's callbacks need: the socket while it lives.
struct Target {
    WebSocket* owner = nullptr;
    WebSocket::Delegate* delegate = nullptr;
};

// One callback for the main thread.
struct Event {
    enum class Kind { Open, Message, Error, Close };
    Kind kind = Kind::Open;
    std::string bytes;
    bool binary = true;
    WebSocket::ErrorCode code = WebSocket::ErrorCode::ConnectionFailure;
};

// The callbacks on their way to the main thread, in the order they
// happened. Messages count against the bound; when it is reached the reader
// stops until the main thread has taken some, so the peer is held back by
// TCP and nothing received is dropped. The main thread takes a few messages
// per frame, so a burst is handed on over several frames.
struct Inbox {
    // Guards the queue, its counters and the two flags. resumeReading is not covered: it is set
    // before the network thread starts and is called on the main thread.
    mutable std::mutex mutex;
    std::deque<Event> events;
    std::size_t bytes = 0;
    std::size_t messages = 0;
    // True while a drain is scheduled, so a burst of events asks the scheduler for one drain and
    // not one per event.
    bool drainPosted = false;
    bool readingHeld = false;
    // Set once by init: starts the reader again on the network thread.
    std::function<void()> resumeReading;

    // Call with the mutex held. The test follows the adding of a message, so the byte total may
    // pass its bound by up to one message.
    bool full() const {
        return messages >= WebSocket::kMaxQueuedMessages || bytes >= WebSocket::kMaxQueuedBytes;
    }
};

// What both threads share: the ready state and the road to the main thread.
struct Core {
    // init stores Connecting, the handshake moves that to Open, close() moves either to Closing,
    // and the connection's end stores Closed. Both threads write it, so the steps that could race
    // use compare-exchange.
    std::atomic<int> state{static_cast<int>(WebSocket::State::Closed)};
    std::shared_ptr<Target> target;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    Scheduler* scheduler = nullptr;

    // Network thread. True when the reader may go on reading.
    bool post(Event event) {
        std::lock_guard<std::mutex> lock(inbox->mutex);
        return postLocked(std::move(event));
    }

    // Network thread: the connection's last callbacks, queued before the
    // closed state shows, so that whoever sees the state closed finds them
    // queued and their hand-over already asked of the next frame. The state
    // read takes no lock: stored first, it could be seen while this thread
    // was held before the queueing, and frames would pass without them.
    void postEnd(std::vector<Event> last) {
        std::lock_guard<std::mutex> lock(inbox->mutex);
        for (Event& event : last) postLocked(std::move(event));
        state.store(static_cast<int>(WebSocket::State::Closed));
    }

    // Needs the inbox mutex held. The event is queued even when the answer is false: the message
    // that fills the queue is kept, and only the read after it waits. Open, Error and Close are
    // not counted, so they get in whatever the load.
    bool postLocked(Event event) {
        if (event.kind == Event::Kind::Message) {
            inbox->bytes += event.bytes.size();
            ++inbox->messages;
        }
        inbox->events.push_back(std::move(event));
        if (!inbox->drainPosted) {
            inbox->drainPosted = true;
            scheduleDrain(scheduler, target, inbox);
        }
        if (!inbox->full()) return true;
        inbox->readingHeld = true;
        return false;
    }

    // The lambda owns target and inbox, so it can run after the socket is destroyed. postLocked
    // calls this with the inbox locked, so the scheduler must queue the function; run on the spot,
    // drain would lock the same mutex again.
    static void scheduleDrain(Scheduler* scheduler, std::shared_ptr<Target> target,
                              std::shared_ptr<Inbox> inbox) {
        scheduler->performFunctionInMainThread(
            [scheduler, target, inbox] { drain(scheduler, target, inbox); });
    }

    // Main thread: hands this frame's share of the callbacks on.
    static void drain(Scheduler* scheduler, const std::shared_ptr<Target>& target,
                      const std::shared_ptr<Inbox>& inbox) {
        // A destroyed socket drops what is left.
        if (target->owner == nullptr) return;
        // Events are moved here under the lock and delivered after it is released, since a
        // callback may call getQueuedBytes or another getter that takes the same mutex.
        std::vector<Event> batch;
        bool resume = false;
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(inbox->mutex);
            std::size_t messages = 0;
            std::size_t bytes = 0;
            while (!inbox->events.empty()) {
                Event& next = inbox->events.front();
                if (next.kind == Event::Kind::Message) {
                    // The first message always passes, even if it alone exceeds the byte limit;
                    // otherwise it would block the queue for good. With a limit of 100 bytes,
                    // messages of 60 and 60 take two frames. Stopping at the front also keeps a
                    // Close behind the messages that came before it.
                    if (messages == WebSocket::kMessagesPerFrame ||
                        (messages > 0 && bytes + next.bytes.size() > WebSocket::kBytesPerFrame))
                        break;
                    ++messages;
                    bytes += next.bytes.size();
                    inbox->bytes -= next.bytes.size();
                    --inbox->messages;
                }
                batch.push_back(std::move(next));
                inbox->events.pop_front();
            }
            if (inbox->readingHeld && !inbox->full()) {
                inbox->readingHeld = false;
                resume = true;
            }
            more = !inbox->events.empty();
            inbox->drainPosted = more;
        }
        // Scheduled before any callback runs, because the loop below can return early and
        // drainPosted already promises another drain.
        if (more) scheduleDrain(scheduler, target, inbox);
        for (const Event& event : batch) {
            // The delegate may destroy the socket from any callback.
            if (target->owner == nullptr || target->delegate == nullptr) return;
            WebSocket* ws = target->owner;
            WebSocket::Delegate& delegate = *target->delegate;
            switch (event.kind) {
                case Event::Kind::Open:
                    delegate.onOpen(ws);
                    break;
                case Event::Kind::Message: {
                    // The data points into the batch and is valid only during onMessage; a
                    // delegate that needs it longer must copy it.
                    WebSocket::Data data;
                    data.bytes = event.bytes.data();
                    data.len = event.bytes.size();
                    data.isBinary = event.binary;
                    delegate.onMessage(ws, data);
                    break;
                }
                case Event::Kind::Error:
                    delegate.onError(ws, event.code);
                    break;
                case Event::Kind::Close:
                    delegate.onClose(ws);
                    break;
            }
        }
        // Only once this frame's share has been handed on, so that the
        // queue and the share together stay within the bound and a frame.
        if (resume && target->owner != nullptr) inbox->resumeReading();
    }
};

// Lets Impl hold the plain and the TLS variant through one pointer. The other threads never call
// it directly but post to the context.
class Connection {
public:
    virtual ~Connection() = default;
    // All four run on the network thread.
    virtual void start() = 0;
    virtual void write(std::shared_ptr<const std::string> bytes, bool binary) = 0;
    virtual void beginClose() = 0;
    virtual void abort() = 0;
    // The main thread has taken messages from a full queue.
    virtual void resumeReading() = 0;
};

// The chain is start, onResolve, onConnect, handshake, onHandshake, then read and onRead in turn.
// The handlers capture a bare this, which holds because Impl owns the object and the thread is
// joined before Impl goes. One thread runs them all, so the members need no lock. Each handler
// tests ended_ first, as cancelled operations still report back.
template <bool Secure>
class ConnectionT : public Connection {
    using Transport =
        std::conditional_t<Secure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;
    using Next = PromptTeardownStream<Transport>;

public:
    // The extra arguments build the stream: the context alone for a plain connection, the context
    // and the TLS settings for a secure one.
    template <class... Args>
    ConnectionT(Core& core, ParsedUrl url, std::vector<std::string> protocols,
                asio::io_context& ioc, Args&&... args)
        : core_(core),
          ioc_(ioc),
          url_(std::move(url)),
          protocols_(std::move(protocols)),
          resolver_(ioc),
          ws_(std::forward<Args>(args)...) {}

    void start() override {
        resolver_.async_resolve(url_.host, url_.port,
                                [this](const beast::error_code& ec, tcp::resolver::results_type r) {
                                    onResolve(ec, std::move(r));
                                });
    }

    // Beast permits one write at a time, so the front of the queue is the message being sent. A
    // write starts here only if the queue was empty; otherwise writeNext goes on from the
    // completion handler.
    void write(std::shared_ptr<const std::string> bytes, bool binary) override {
        if (ended_) return;
        queue_.emplace_back(std::move(bytes), binary);
        if (queue_.size() == 1) writeNext();
    }

    // Before the handshake is done there is nobody to send a close frame to, so the connection
    // just ends. Afterwards a closing handshake runs, and an abort during it is not passed on as
    // an error because the close was asked for here.
    void beginClose() override {
        if (ended_) return;
        if (!opened_) {
            finish(beast::error_code());
            return;
        }
        if (closing_) return;
        closing_ = true;
        ws_.async_close(websocket::close_code::normal, [this](const beast::error_code& ec) {
            finish(ec == asio::error::operation_aborted ? beast::error_code() : ec);
        });
    }

    void abort() override {
        resolver_.cancel();
        finish(beast::error_code());
    }

    // The request is posted from the main thread and may arrive after the connection has ended,
    // hence the check.
    void resumeReading() override {
        if (ended_ || !opened_) return;
        read();
    }

private:
    void onResolve(const beast::error_code& ec, tcp::resolver::results_type results) {
        if (ended_) return;
        if (ec) return finish(ec);
        // One deadline covers the whole connect, in which the resolved addresses are tried in
        // turn.
        beast::get_lowest_layer(ws_).expires_after(
            std::chrono::seconds(WebSocket::kHandshakeSeconds));
        beast::get_lowest_layer(ws_).async_connect(
            results, [this](const beast::error_code& e, const tcp::endpoint&) { onConnect(e); });
    }

    void onConnect(const beast::error_code& ec) {
        if (ended_) return;
        if (ec) return finish(ec);
        // A compile-time branch, because the plain stream has no TLS layer for this code to name.
        if constexpr (Secure) {
            beast::ssl_stream<beast::tcp_stream>& tls = ws_.next_layer().next_layer();
            SSL* ssl = tls.native_handle();
            // The certificate must name the host we asked for.
            if (isIpLiteral(url_.host)) {
                X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), url_.host.c_str());
            } else {
                SSL_set1_host(ssl, url_.host.c_str());
                SSL_set_tlsext_host_name(ssl, url_.host.c_str());
            }
            beast::get_lowest_layer(ws_).expires_after(
                std::chrono::seconds(WebSocket::kHandshakeSeconds));
            tls.async_handshake(asio::ssl::stream_base::client, [this](const beast::error_code& e) {
                if (ended_) return;
                if (e) return finish(e);
                handshake();
            });
        } else {
            handshake();
        }
    }

    void handshake() {
        // From here the WebSocket stream keeps its own timeouts; the deadline left over from
        // connecting would otherwise cut off an open connection.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeout;
        timeout.handshake_timeout = std::chrono::seconds(WebSocket::kHandshakeSeconds);
        // A quiet connection is left open without limit, and no pings are sent to probe it.
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        ws_.set_option(timeout);
        ws_.read_message_max(WebSocket::kMaxMessageBytes);
        ws_.binary(true);
        std::string offered;
        // Joins the names in the caller's order, so "a" and "b" become "a, b". With none offered
        // the header is left out.
        for (const std::string& p : protocols_) offered += (offered.empty() ? "" : ", ") + p;
        ws_.set_option(websocket::stream_base::decorator([offered](websocket::request_type& req) {
            if (!offered.empty()) req.set(beast::http::field::sec_websocket_protocol, offered);
        }));
        const std::string hostHeader = url_.host + ":" + url_.port;
        ws_.async_handshake(hostHeader, url_.target,
                            [this](const beast::error_code& ec) { onHandshake(ec); });
    }

    void onHandshake(const beast::error_code& ec) {
        if (ended_) return;
        if (ec) return finish(ec);
        opened_ = true;
        // Only Connecting may become Open. If close() has already stored Closing, a plain store
        // would overwrite it and the delegate would see onOpen after the socket was given up;
        // instead it hears only onClose.
        int expected = static_cast<int>(WebSocket::State::Connecting);
        if (!core_.state.compare_exchange_strong(expected,
                                                 static_cast<int>(WebSocket::State::Open))) {
            // Given up while the handshake ran.
            return finish(beast::error_code());
        }
        Event opened;
        opened.kind = Event::Kind::Open;
        core_.post(std::move(opened));
        read();
    }

    // At most one read is pending: the next starts from onRead, or from resumeReading after a full
    // queue had stopped it.
    void read() {
        ws_.async_read(buffer_, [this](const beast::error_code& ec, std::size_t) { onRead(ec); });
    }

    void onRead(const beast::error_code& ec) {
        if (ended_) return;
        if (ec) {
            // A close frame from the peer, or our own close cancelling the read, is a normal end:
            // the delegate gets onClose without onError.
            const bool orderly = ec == websocket::error::closed ||
                                 (closing_ && ec == asio::error::operation_aborted);
            return finish(orderly ? beast::error_code() : ec);
        }
        Event message;
        message.kind = Event::Kind::Message;
        message.bytes = beast::buffers_to_string(buffer_.data());
        // Describes the message just read, so it has to be taken before the next read starts. The
        // buffer is emptied for the same reason, or the next message would be appended to this
        // one.
        message.binary = ws_.got_binary();
        buffer_.consume(buffer_.size());
        // A full queue holds the reader until the main thread takes messages.
        if (core_.post(std::move(message))) read();
    }

    // The front entry stays queued until its write completes, since the stream reads straight from
    // those bytes. The text or binary mode is set per message because the queue can mix both.
    void writeNext() {
        ws_.binary(queue_.front().second);
        ws_.async_write(asio::buffer(*queue_.front().first),
                        [this](const beast::error_code& ec, std::size_t) {
                            if (ended_) return;
                            if (ec) return finish(ec);
                            queue_.pop_front();
                            if (!queue_.empty()) writeNext();
                        });
    }

    // The end of the connection, once: the socket is shut, the state is
    // closed and the delegate hears of it.
    void finish(const beast::error_code& ec) {
        // Several operations can fail at about the same time, and abort can follow a failure. The
        // first to arrive decides what is reported, and later calls do nothing.
        if (ended_) return;
        ended_ = true;
        queue_.clear();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).close();
        std::vector<Event> last;
        // An aborted operation comes from cancelling on this side and is not reported. For a real
        // failure Error is queued before Close, so the delegate's last callback is onClose.
        if (ec && ec != asio::error::operation_aborted) {
            Event error;
            error.kind = Event::Kind::Error;
            error.code = classify(ec);
            last.push_back(std::move(error));
        }
        Event closed;
        closed.kind = Event::Kind::Close;
        last.push_back(std::move(closed));
        core_.postEnd(std::move(last));
        // Timers of the handshakes may still be pending; nothing that is left
        // matters once the connection has ended, so the thread ends now.
        ioc_.stop();
    }

    // A reference into Impl, which declares its core before the connection and so destroys it
    // afterwards.
    Core& core_;
    asio::io_context& ioc_;
    ParsedUrl url_;
    std::vector<std::string> protocols_;
    tcp::resolver resolver_;
    websocket::stream<Next> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::pair<std::shared_ptr<const std::string>, bool>> queue_;
    bool opened_ = false;
    bool closing_ = false;
    bool ended_ = false;
};

}  // namespace

struct WebSocket::Impl {
    Core core;
    // Starts as true because no thread exists until init.
    std::atomic<bool> threadEnded{true};
    // Declared before the connection: the connection's sockets go first.
    asio::io_context ioc;
    // The context must not run out of work while the reader waits for room
    // in the queue; the connection's end stops it.
    asio::executor_work_guard<asio::io_context::executor_type> work{asio::make_work_guard(ioc)};
    // Stays null for ws URLs. It is declared before the connection so that the TLS streams built
    // on it are destroyed first.
    std::unique_ptr<asio::ssl::context> tls;
    std::unique_ptr<Connection> connection;
    std::thread thread;
};

WebSocket::WebSocket() : impl_(std::make_shared<Impl>()) {}

// Must run on the main thread, where drain reads the owner without a lock. Clearing the owner
// first makes waiting callbacks drop out. The join blocks until the network thread is done; if the
// connection had already ended, the context is stopped, the posted abort does not run and the join
// returns soon.
WebSocket::~WebSocket() {
    if (impl_->core.target) impl_->core.target->owner = nullptr;
    if (impl_->thread.joinable()) {
        Connection* connection = impl_->connection.get();
        asio::post(impl_->ioc, [connection] { connection->abort(); });
        impl_->thread.join();
    }
}

// Works once per socket: after a connection has been made, further calls return false. False means
// no thread was started and no callback will come. Only a pointer to the delegate is kept, so it
// must outlive its use here.
bool WebSocket::init(Delegate& delegate, const std::string& url,
                     const std::vector<std::string>* protocols) {
    if (impl_->connection) return false;
    ParsedUrl parsed;
    if (!parseUrl(url, parsed)) return false;
    Impl& impl = *impl_;
    impl.core.target = std::make_shared<Target>();
    impl.core.target->owner = this;
    impl.core.target->delegate = &delegate;
    impl.core.scheduler = Director::getInstance()->getScheduler();
    std::vector<std::string> offered =
        protocols != nullptr ? *protocols : std::vector<std::string>();
    if (parsed.secure) {
        impl.tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
        // The server's certificate chain must verify, or the TLS handshake fails. The host name is
        // matched separately in onConnect.
        impl.tls->set_verify_mode(asio::ssl::verify_peer);
        boost::system::error_code ec;
        const std::string ca = getCaFile();
        if (ca.empty())
            impl.tls->set_default_verify_paths(ec);
        else
            impl.tls->load_verify_file(ca, ec);
        if (ec) {
            engine::log("WebSocket: the trusted certificates cannot be loaded");
            return false;
        }
        impl.connection = std::make_unique<ConnectionT<true>>(impl.core, parsed, offered, impl.ioc,
                                                              impl.ioc, *impl.tls);
    } else {
        impl.connection =
            std::make_unique<ConnectionT<false>>(impl.core, parsed, offered, impl.ioc, impl.ioc);
    }
    // Set before the thread starts, since onHandshake accepts only Connecting as the state to open
    // from.
    impl.core.state.store(static_cast<int>(State::Connecting));
    impl.threadEnded.store(false);
    // A bare pointer is enough, as the destructor joins the thread before releasing Impl. A shared
    // pointer stored in the inbox would form a cycle through core and keep Impl alive for good.
    Impl* raw = impl_.get();
    // Called from the main thread's drain, which runs only while the socket
    // (and so the context) lives.
    impl.core.inbox->resumeReading = [raw] {
        Connection* connection = raw->connection.get();
        asio::post(raw->ioc, [connection] { connection->resumeReading(); });
    };
    // run returns when finish stops the context; until then the work guard keeps it going even
    // with nothing pending.
    impl.thread = std::thread([raw] {
        raw->connection->start();
        raw->ioc.run();
        raw->threadEnded.store(true);
    });
    return true;
}

WebSocket::State WebSocket::getReadyState() const {
    return static_cast<State>(impl_->core.state.load());
}

// True means the message was accepted, not that it was sent: if the connection ends before the
// posted write runs, the message is dropped. The text is copied because the write happens later on
// the other thread.
bool WebSocket::send(const std::string& text) {
    if (getReadyState() != State::Open) return false;
    auto bytes = std::make_shared<const std::string>(text);
    Connection* connection = impl_->connection.get();
    asio::post(impl_->ioc, [connection, bytes] { connection->write(bytes, false); });
    return true;
}

// Sends a binary message. The length is explicit, so zero bytes in the data are kept.
bool WebSocket::send(const unsigned char* bytes, unsigned int length) {
    if (getReadyState() != State::Open) return false;
    auto copy = std::make_shared<const std::string>(reinterpret_cast<const char*>(bytes), length);
    Connection* connection = impl_->connection.get();
    asio::post(impl_->ioc, [connection, copy] { connection->write(copy, true); });
    return true;
}

// Returns at once; onClose arrives later through a drain. Once the state is Closing, send refuses
// new messages and another close does nothing.
void WebSocket::close() {
    if (!impl_->connection) return;
    int state = impl_->core.state.load();
    if (state != static_cast<int>(State::Open) && state != static_cast<int>(State::Connecting))
        return;
    if (!impl_->core.state.compare_exchange_strong(state, static_cast<int>(State::Closing))) return;
    Connection* connection = impl_->connection.get();
    asio::post(impl_->ioc, [connection] { connection->beginClose(); });
}

// True also before init. The end of the thread does not mean that every callback was delivered;
// hasPendingCallbacks tells whether some are still queued.
bool WebSocket::isThreadEnded() const { return impl_->threadEnded.load(); }

// Counts message bytes still in the inbox. Messages a drain has taken out are no longer included,
// even while their callbacks are running.
std::size_t WebSocket::getQueuedBytes() const {
    std::lock_guard<std::mutex> lock(impl_->core.inbox->mutex);
    return impl_->core.inbox->bytes;
}

std::size_t WebSocket::getQueuedMessages() const {
    std::lock_guard<std::mutex> lock(impl_->core.inbox->mutex);
    return impl_->core.inbox->messages;
}

// Stays true until a drain has brought both counts back below their bounds.
bool WebSocket::isReadingHeld() const {
    std::lock_guard<std::mutex> lock(impl_->core.inbox->mutex);
    return impl_->core.inbox->readingHeld;
}

// Turns false when a drain takes the last events, which is before their callbacks run.
bool WebSocket::hasPendingCallbacks() const {
    std::lock_guard<std::mutex> lock(impl_->core.inbox->mutex);
    return !impl_->core.inbox->events.empty();
}

// Read by init for wss URLs, so a change affects later connections only. An empty path selects the
// default certificate locations of OpenSSL.
void WebSocket::setCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(caMutex());
    caFilePath() = path;
}

// Returns a copy made under the lock, so the caller can use it while another thread sets a new
// path.
std::string WebSocket::getCaFile() {
    std::lock_guard<std::mutex> lock(caMutex());
    return caFilePath();
}

}  // namespace engine

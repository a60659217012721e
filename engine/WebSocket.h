// A WebSocket client: one connection, one network thread of its own, and the
// delegate's callbacks delivered on the main thread through the scheduler.
//
// Addresses are "ws://host[:port][/path]" or "wss://..."; a wss connection
// checks the server's certificate chain and that the certificate names the
// host. Messages larger than kMaxMessageBytes are refused before they are
// handed on: the connection then fails with MessageTooBig. Any other breach
// of the protocol by the peer (a bad opcode or frame, a text frame that is
// not UTF-8) fails it with Protocol. Either way the closing frame carries
// the protocol's code and the connection is shut at once, without waiting
// for the peer.
//
// Received messages wait in a bounded queue for the main thread, which is
// handed at most kMessagesPerFrame of them (and about kBytesPerFrame) each
// frame. While the queue is full the socket is not read, so the peer is held
// back and nothing received is dropped.
//
// Every socket that was initialised ends with exactly one onClose, after an
// onError when it failed. A callback still queued when the socket is
// destroyed is dropped.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebSocket {
public:
    enum class State : int { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

    enum class ErrorCode : int {
        ConnectionFailure = 1,
        TimeOut = 2,
        TlsFailure = 3,
        MessageTooBig = 4,
        Protocol = 5,
    };

    // One received message; the bytes live until the callback returns.
    struct Data {
        const char* bytes = nullptr;
        std::size_t len = 0;
        bool isBinary = true;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket* ws) = 0;
        virtual void onMessage(WebSocket* ws, const Data& data) = 0;
        virtual void onClose(WebSocket* ws) = 0;
        virtual void onError(WebSocket* ws, ErrorCode code) = 0;
    };

    static constexpr std::size_t kMaxMessageBytes = 1024 * 1024;
    // The queue counts as full from either bound on.
    static constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxQueuedMessages = 1000;
    // What one frame hands to the delegate at most: this many messages, and
    // no more bytes than this unless the first message alone is larger.
    static constexpr std::size_t kMessagesPerFrame = 50;
    static constexpr std::size_t kBytesPerFrame = kMaxMessageBytes;
    // How long name lookup with the TCP connect, the TLS handshake, the
    // opening handshake and the closing handshake may each take.
    static constexpr int kHandshakeSeconds = 10;

    WebSocket();
    // Tears the connection down without a closing handshake and waits for
    // the network thread.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting on a new network thread. False for an address that
    // is not ws or wss, or when the socket was initialised already. The
    // delegate must outlive the socket or be replaced by destroying it.
    bool init(Delegate& delegate, const std::string& url,
              const std::vector<std::string>* protocols = nullptr);

    State getReadyState() const;
    // One text frame; false when not open.
    bool send(const std::string& text);
    // One data frame; false when not open.
    bool send(const unsigned char* bytes, unsigned int length);
    // Open: the closing handshake starts. Connecting: the attempt is given
    // up. Otherwise nothing.
    void close();
    // True once the network thread has finished (or never started).
    bool isThreadEnded() const;
    // The messages received and not yet handed on, and their bytes.
    std::size_t getQueuedMessages() const;
    std::size_t getQueuedBytes() const;
    // True while the reader waits for room in the queue.
    bool isReadingHeld() const;
    // True while callbacks (messages, the open, error or close) wait for
    // the main thread.
    bool hasPendingCallbacks() const;

    // The file of trusted certificates for wss; empty means the system's.
    static void setCaFile(const std::string& path);
    static std::string getCaFile();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine

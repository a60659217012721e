// A loopback chat server: WebSocket (plain, or TLS with a certificate made
// at start) on 127.0.0.1 and a port the system picks. It records every frame
// it receives, decoded as a chat record, answers frames through a script,
// pushes frames on demand (records, raw bytes, text frames, floods), closes,
// can refuse or delay the opening handshake or leave a closing handshake
// unanswered, and can break the protocol with bytes of its own making. One
// network thread; every method is thread-safe.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chatMessage_types.h"
#include "tools/testserver/TestCertificate.h"

namespace testserver {

// One frame for the client.
struct ChatFrame {
    std::string bytes;
    bool text = false;
    // The bytes go onto the connection as they stand, not framed: a frame
    // made by hand, broken as a test needs it.
    bool raw = false;

    static ChatFrame of(const kickvale::structs::ChatRequest& record);
};

class ChatServer {
public:
    enum class Handshake {
        Accept,
        // Answers the opening handshake with HTTP 403.
        Refuse,
        // Accepts after the handshake delay.
        Slow,
    };

    // Answers to one received frame (which may not have decoded: then
    // decoded is false and the record empty), for the connection of that
    // number (counting from 1).
    using Script = std::function<std::vector<ChatFrame>(
        const kickvale::structs::ChatRequest& request, bool decoded, int connection)>;

    explicit ChatServer(bool tls = false);
    ~ChatServer();
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    int port() const { return port_; }
    // "ws://127.0.0.1:<port><path>" or "wss://...".
    std::string url(const std::string& path = "/chat") const;
    // The certificate a client must trust (TLS servers only).
    const TestCertificate& certificate() const { return certificate_; }

    void setHandshake(Handshake mode, std::chrono::milliseconds delay = {});
    // From now on a connection reads nothing after its first frame, so a
    // client's closing handshake goes unanswered.
    void setStallAfterFirstFrame(bool stall);
    void setScript(Script script);

    // To every open connection.
    void push(const ChatFrame& frame);
    void push(const kickvale::structs::ChatRequest& record) { push(ChatFrame::of(record)); }
    // To every open connection: count frames made one at a time by make
    // (with their number from 0) as the previous one has been written, so
    // the server holds one at a time however many there are.
    void flood(int count, std::function<ChatFrame(int)> make);
    // Closing handshake on every open connection.
    void closeAll();

    // Accepted TCP connections, connections past the opening handshake,
    // connections open now, and connections the client closed.
    int connectionCount() const;
    int openedCount() const;
    int openCount() const;
    int closedByClientCount() const;
    // Frames written to the connections so far.
    int sentCount() const;
    // Frames received (decoded or not) whose script has run, its answers
    // queued; and frames queued on open connections but not yet written.
    int answeredCount() const;
    int unwrittenCount() const;
    // The close codes of the closing frames the client sent, in order.
    std::vector<int> closeCodes() const;
    // The frames received, in order; frames that did not decode are counted.
    std::vector<kickvale::structs::ChatRequest> received() const;
    int undecodedCount() const;

    // Polls until the predicate holds; false after the time limit, which
    // only a fault reaches, however busy the machine.
    static bool waitFor(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(60));

    struct State;

private:
    std::shared_ptr<State> state_;
    TestCertificate certificate_;
    int port_ = 0;
};

}  // namespace testserver

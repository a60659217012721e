// The engine's WebSocket client against the loopback chat server: plain and
// TLS connections, frames both ways, refused handshakes, oversize frames and
// the closing handshake.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/WebSocket.h"
#include "idl/records/Thriftserialize.h"
#include "support/CallbackRecorder.h"
#include "support/EngineFixture.h"
#include "support/FrameDriver.h"
#include "support/TempDir.h"
#include "tools/testserver/ChatServer.h"

namespace {

namespace ks = kickvale::structs;

// Records the client's callbacks in the order they come, with their arguments as text, so a test
// can compare a whole run with a string such as "open error close".
class RecordingDelegate : public engine::WebSocket::Delegate {
public:
    void onOpen(engine::WebSocket*) override { calls("open"); }
    void onMessage(engine::WebSocket*, const engine::WebSocket::Data& data) override {
        // Copies the bytes by length, since a binary message may contain zeros.
        calls("message", std::string(data.bytes, data.len), data.isBinary);
    }
    void onClose(engine::WebSocket*) override { calls("close"); }
    void onError(engine::WebSocket*, engine::WebSocket::ErrorCode code) override {
        calls("error", static_cast<int>(code));
    }
    // Grows for as long as the delegate lives, so tests that use several sockets in turn clear it
    // between them.
    testsupport::CallbackRecorder calls;
};

// Gives each test one recording delegate and two ways to wait. Callbacks reach the delegate on
// frames, so waiting for them goes through pumpUntil; waits that get only a predicate leave the
// callbacks queued, which several tests depend on.
class ChatServerTest : public testsupport::EngineFixture {
protected:
    // The CA file is set on the WebSocket class and not on one socket, so without this a test's
    // certificate would carry over into the next test.
    void TearDown() override {
        engine::WebSocket::setCaFile("");
        EngineFixture::TearDown();
    }

    // Frames (the main thread's queue) until the predicate holds. The limit
    // is real time, not a count of frames: the socket's own time-outs are
    // real time, and a busy machine runs fewer frames in them.
    bool pumpUntil(const std::function<bool()>& done) {
        return testsupport::waitUntil(done, std::chrono::seconds(60), [this] { frames.step(); });
    }

    // The __set_ calls also mark the fields as present, which decides whether optional ones are
    // written. The id 1 << 40 needs more than 32 bits, so a narrowing on the way would change it.
    static ks::ChatRequest message(const std::string& text) {
        ks::ChatRequest request;
        request.__set_ReqType(ks::REQ_TYPE::REQ_MESSAGE);
        request.__set_Message(text);
        request.__set_MessageId(int64_t(1) << 40);
        return request;
    }

    // Sends the record through the overload for raw bytes, with its length, as a binary message.
    static void sendRecord(engine::WebSocket& ws, const ks::ChatRequest& request) {
        const std::string bytes = Thriftserialize::serializeBinary(request);
        ws.send(reinterpret_cast<const unsigned char*>(bytes.data()),
                static_cast<unsigned int>(bytes.size()));
    }

    RecordingDelegate delegate;
};

TEST_F(ChatServerTest, FramesTravelBothWaysAndTheCloseReachesTheServer) {
    testserver::ChatServer server;
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, server.url()));
    // No frame has run yet: init only starts the attempt, and the connection completes later.
    EXPECT_EQ(ws.getReadyState(), engine::WebSocket::State::Connecting);
    ASSERT_TRUE(pumpUntil([&] {
        // The server, too, has the connection open before it pushes.
        return delegate.calls.count("open") == 1 && server.openCount() == 1;
    }));
    EXPECT_EQ(ws.getReadyState(), engine::WebSocket::State::Open);

    sendRecord(ws, message("hello"));
    // The server receives on its own time, so the test waits before it indexes received(). ASSERT
    // matters here, because an empty list would make the next lines read past its end.
    ASSERT_TRUE(testserver::ChatServer::waitFor([&] { return server.received().size() == 1; }));
    EXPECT_EQ(server.received()[0].Message, "hello");
    EXPECT_EQ(server.received()[0].MessageId, int64_t(1) << 40);

    server.push(message("back"));
    testserver::ChatFrame text;
    text.bytes = "plain words";
    text.text = true;
    server.push(text);
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("message") == 2; }));
    ks::ChatRequest decoded;
    // Call 0 is the open, so call 1 is the first message. Its arguments are the bytes and then the
    // binary flag as text.
    const std::vector<std::string> first = delegate.calls.calls()[1].args;
    ASSERT_TRUE(Thriftserialize::deserializeBinary(first[0], &decoded));
    EXPECT_EQ(decoded.Message, "back");
    EXPECT_EQ(first[1], "true");
    // The second frame was pushed as text, so its flag is "false", and its bytes arrive unchanged.
    EXPECT_EQ(delegate.calls.lastArgs("message"),
              (std::vector<std::string>{"plain words", "false"}));

    ws.close();
    // Closing at once; on a loopback the whole close can be over by the next
    // look, so closed is as good.
    EXPECT_NE(ws.getReadyState(), engine::WebSocket::State::Open);
    EXPECT_NE(ws.getReadyState(), engine::WebSocket::State::Connecting);
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("close") == 1; }));
    EXPECT_EQ(delegate.calls.count("error"), 0u);
    EXPECT_TRUE(testserver::ChatServer::waitFor([&] { return server.closedByClientCount() == 1; }));
    EXPECT_TRUE(testserver::ChatServer::waitFor([&] { return ws.isThreadEnded(); }));
    // After the close, send has to report failure through its result.
    EXPECT_FALSE(ws.send(reinterpret_cast<const unsigned char*>("x"), 1));
}

// The addresses are refused within init, without a frame or a wait: no address at all, another
// scheme, no host, a port above 65535, a user name and a space in the path. The thread counts as
// ended because no connection was begun.
TEST_F(ChatServerTest, AddressesThatAreNotWebSocketsAreRefused) {
    for (const char* url : {"", "http://127.0.0.1/chat", "ws://", "ws://host:99999/x",
                            "ws://user@host/x", "ws://host/a b"}) {
        SCOPED_TRACE(url);
        engine::WebSocket ws;
        EXPECT_FALSE(ws.init(delegate, url));
        EXPECT_TRUE(ws.isThreadEnded());
    }
}

TEST_F(ChatServerTest, TlsConnectsWithTheTrustedCertificateAndFailsWithoutIt) {
    testserver::ChatServer server(true);
    testsupport::TempDir dir;
    testsupport::writeText(dir / "ca.pem", server.certificate().certificatePem);

    {
        // Lives in its own block so that it is gone before the second socket uses the same
        // delegate. No CA file has been set yet, so the server's own certificate cannot be
        // verified.
        engine::WebSocket untrusted;
        ASSERT_TRUE(untrusted.init(delegate, server.url()));
        // The error is recorded before the close, so once the close is there both can be checked.
        ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("close") == 1; }));
        EXPECT_EQ(delegate.calls.count("open"), 0u);
        EXPECT_EQ(delegate.calls.lastArgs("error"),
                  (std::vector<std::string>{
                      std::to_string(static_cast<int>(engine::WebSocket::ErrorCode::TlsFailure))}));
        EXPECT_EQ(server.openedCount(), 0);
    }

    // Without this the close and the error of the first attempt would still be counted during the
    // second.
    delegate.calls.clear();
    // Set before init, so that the attempt started below already finds the certificate.
    engine::WebSocket::setCaFile(dir / "ca.pem");
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, server.url()));
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("open") == 1; }));
    sendRecord(ws, message("secure"));
    ASSERT_TRUE(testserver::ChatServer::waitFor([&] { return server.received().size() == 1; }));
    EXPECT_EQ(server.received()[0].Message, "secure");
}

TEST_F(ChatServerTest, ACertificateForAnotherHostIsRefused) {
    testserver::ChatServer server(true);
    testsupport::TempDir dir;
    testsupport::writeText(dir / "ca.pem", server.certificate().certificatePem);
    engine::WebSocket::setCaFile(dir / "ca.pem");
    // The certificate names 127.0.0.1 and localhost, not this address.
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, "wss://127.0.0.2:" + std::to_string(server.port()) + "/chat"));
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("close") == 1; }));
    EXPECT_EQ(delegate.calls.count("open"), 0u);
    EXPECT_EQ(delegate.calls.count("error"), 1u);
}

TEST_F(ChatServerTest, ARefusedHandshakeEndsInAnErrorAndAClose) {
    testserver::ChatServer server;
    server.setHandshake(testserver::ChatServer::Handshake::Refuse);
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, server.url()));
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("close") == 1; }));
    // The order is part of the check: the error comes first, the close ends the sequence, and no
    // open is reported.
    EXPECT_EQ(delegate.calls.joined(), "error close");
    EXPECT_EQ(ws.getReadyState(), engine::WebSocket::State::Closed);
}

TEST_F(ChatServerTest, AFrameAboveTheLimitFailsTheConnectionWithoutBeingDelivered) {
    testserver::ChatServer server;
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, server.url()));
    ASSERT_TRUE(
        pumpUntil([&] { return delegate.calls.count("open") == 1 && server.openCount() == 1; }));
    testserver::ChatFrame big;
    // 2 MiB, or 2097152 bytes, in one frame; the test needs this to stay above the client's
    // message limit.
    big.bytes.assign(2 * 1024 * 1024, 'x');
    server.push(big);
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("close") == 1; }));
    EXPECT_EQ(delegate.calls.count("message"), 0u);
    EXPECT_EQ(delegate.calls.lastArgs("error"),
              (std::vector<std::string>{
                  std::to_string(static_cast<int>(engine::WebSocket::ErrorCode::MessageTooBig))}));
}

TEST_F(ChatServerTest, ClosingWhileConnectingGivesTheAttemptUp) {
    testserver::ChatServer server;
    // The server holds its answer back for 300 ms, so the close below comes while the socket is
    // still connecting.
    server.setHandshake(testserver::ChatServer::Handshake::Slow, std::chrono::milliseconds(300));
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, server.url()));
    ws.close();
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("close") == 1; }));
    EXPECT_EQ(delegate.calls.count("open"), 0u);
    EXPECT_TRUE(testserver::ChatServer::waitFor([&] { return ws.isThreadEnded(); }));
}

TEST_F(ChatServerTest, CallbacksQueuedForADestroyedSocketAreDropped) {
    testserver::ChatServer server;
    auto ws = std::make_unique<engine::WebSocket>();
    ASSERT_TRUE(ws->init(delegate, server.url()));
    // These waits run no frames. The connection is open on both sides, yet the open callback is
    // still queued for the main thread.
    ASSERT_TRUE(testserver::ChatServer::waitFor([&] { return server.openedCount() == 1; }));
    ASSERT_TRUE(testserver::ChatServer::waitFor(
        [&] { return ws->getReadyState() == engine::WebSocket::State::Open; }));
    // Destroyed before the first frame, so the steps that follow would expose a callback that
    // still referred to the socket.
    ws.reset();
    frames.step(3);
    EXPECT_TRUE(delegate.calls.empty());
}

// A frame of the flood: its number in the first bytes, filled to size.
testserver::ChatFrame numbered(int n, size_t size) {
    testserver::ChatFrame frame;
    frame.bytes = std::to_string(n) + ":";
    // numbered(7, 200) gives "7:" and 198 times f. The size has to leave room for the number and
    // the colon, or resize would cut them off.
    frame.bytes.resize(size, 'f');
    return frame;
}

// Holds the main thread back by running no frames while the server floods the client, then lets
// frames run and checks that each message arrives once and in order. One case has few frames of
// the largest size, the other many small ones.
TEST_F(ChatServerTest, AFloodWhileTheMainThreadIsHeldWaitsInTheBoundedQueueAndNothingIsLost) {
    struct Case {
        const char* name;
        size_t frameSize;
        int count;
        // More than the queue and the system's socket buffers take together,
        // so that the server must be waiting to write.
        bool heldBack;
    };
    const Case cases[] = {
        {"frames of the largest size", engine::WebSocket::kMaxMessageBytes, 40, true},
        {"small frames", 200, 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The delegate is shared by the cases, while the server and the socket are new for each.
        delegate.calls.clear();
        testserver::ChatServer server;
        engine::WebSocket ws;
        ASSERT_TRUE(ws.init(delegate, server.url()));
        ASSERT_TRUE(pumpUntil(
            [&] { return delegate.calls.count("open") == 1 && server.openCount() == 1; }));
        const size_t size = c.frameSize;
        server.flood(c.count, [size](int n) { return numbered(n, size); });
        // No frame runs until the reader has stopped for want of room.
        ASSERT_TRUE(testsupport::waitUntil([&] { return ws.isReadingHeld(); }));
        // The bound leaves room for one whole message beyond the byte limit.
        EXPECT_LE(ws.getQueuedBytes(),
                  engine::WebSocket::kMaxQueuedBytes + engine::WebSocket::kMaxMessageBytes);
        EXPECT_LE(ws.getQueuedMessages(), engine::WebSocket::kMaxQueuedMessages);
        if (c.heldBack) {
            // The server could not write everything, so the client's pause has reached the sender
            // instead of filling memory on the way.
            EXPECT_LT(server.sentCount(), c.count);
            // The frame the server waits to write counts as not written (the
            // server may be between two frames at the first look).
            EXPECT_TRUE(testsupport::waitUntil([&] { return server.unwrittenCount() > 0; }));
        }

        // Each frame hands on a share; the reader goes on as room comes.
        size_t peakBytes = 0;
        ASSERT_TRUE(frames.waitForWithThreads(
            [&] {
                // Sampled at each look, so the bound is also checked while the queue drains and
                // refills, not just at the first stop.
                peakBytes = std::max(peakBytes, ws.getQueuedBytes());
                return delegate.calls.count("message") == static_cast<size_t>(c.count);
            },
            20000, 1))
            << delegate.calls.count("message") << " of " << c.count << " handed on";
        EXPECT_LE(peakBytes,
                  engine::WebSocket::kMaxQueuedBytes + engine::WebSocket::kMaxMessageBytes);
        // The messages have to carry the numbers 0, 1, 2 and so on in sequence, so a lost,
        // repeated or swapped frame stops the test at that place.
        int expected = 0;
        for (const testsupport::CallbackRecorder::Call& call : delegate.calls.calls()) {
            // The recorder also holds the open, which has no number to check.
            if (call.name != "message") continue;
            ASSERT_EQ(call.args[0].size(), size);
            ASSERT_EQ(call.args[0].substr(0, call.args[0].find(':')), std::to_string(expected));
            ++expected;
        }
        EXPECT_EQ(ws.getReadyState(), engine::WebSocket::State::Open);
        EXPECT_EQ(delegate.calls.count("error"), 0u);
    }
}

// A reader that waits for the server's answers to what it sent needs to know
// when a frame has been answered (its script run, answers or not, decoded or
// not) and when those answers have all been written.
TEST_F(ChatServerTest, FramesCountAsAnsweredOnceTheirScriptRanAndAnswersAsWrittenOnceWritten) {
    testserver::ChatServer server;
    // A decoded REQ_MESSAGE is answered with two copies of itself, and everything else with
    // nothing. This lets the counts of answered frames and of written answers differ.
    server.setScript([](const ks::ChatRequest& request, bool decoded, int) {
        std::vector<testserver::ChatFrame> out;
        if (decoded && request.ReqType == ks::REQ_TYPE::REQ_MESSAGE) {
            out.push_back(testserver::ChatFrame::of(request));
            out.push_back(testserver::ChatFrame::of(request));
        }
        return out;
    });
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, server.url()));
    ASSERT_TRUE(
        pumpUntil([&] { return delegate.calls.count("open") == 1 && server.openCount() == 1; }));
    EXPECT_EQ(server.answeredCount(), 0);
    EXPECT_EQ(server.unwrittenCount(), 0);

    ks::ChatRequest quiet;
    quiet.__set_ReqType(ks::REQ_TYPE::REQ_UNREGISTER);
    sendRecord(ws, message("twice"));
    sendRecord(ws, quiet);
    // Two bytes that do not decode as a record. The script still runs for them, with decoded
    // false.
    ws.send(reinterpret_cast<const unsigned char*>("\xff\xff"), 2);
    // Three frames went in: the message, the quiet request and the undecodable bytes. The last one
    // counts as answered but is missing from received(), which therefore holds 2.
    ASSERT_TRUE(testserver::ChatServer::waitFor([&] { return server.answeredCount() == 3; }));
    EXPECT_EQ(server.received().size(), 2u);
    EXPECT_EQ(server.undecodedCount(), 1);
    // One message with two answers makes two frames sent. Asking for both counts ties the empty
    // backlog to answers that were really written.
    ASSERT_TRUE(testserver::ChatServer::waitFor(
        [&] { return server.unwrittenCount() == 0 && server.sentCount() == 2; }));
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("message") == 2; }));
    EXPECT_EQ(server.answeredCount(), 3);
}

// Shows that a step hands on a fixed number of messages, so a burst cannot take up a single frame.
TEST_F(ChatServerTest, AFrameBurstIsHandedOnOverSeveralFrames) {
    testserver::ChatServer server;
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, server.url()));
    ASSERT_TRUE(
        pumpUntil([&] { return delegate.calls.count("open") == 1 && server.openCount() == 1; }));
    const int count = static_cast<int>(engine::WebSocket::kMessagesPerFrame) * 3;
    server.flood(count, [](int n) { return numbered(n, 16); });
    // All messages have to be queued before the first step, or the exact counts below would depend
    // on timing. The total has to stay within the queue's limits for this wait to end.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return ws.getQueuedMessages() == static_cast<size_t>(count); }));
    for (int frame = 1; frame <= 3; ++frame) {
        frames.step();
        // After frame 2, for instance, the count is exactly twice kMessagesPerFrame: neither more
        // nor fewer may be handed on.
        EXPECT_EQ(delegate.calls.count("message"),
                  engine::WebSocket::kMessagesPerFrame * static_cast<size_t>(frame));
    }
    EXPECT_FALSE(ws.hasPendingCallbacks());
}

TEST_F(ChatServerTest, APeerBreakingTheProtocolIsClosedWithItsCodeAtOnce) {
    using engine::WebSocket;
    struct Case {
        const char* name;
        testserver::ChatFrame frame;
        WebSocket::ErrorCode error;
        // The code of the client's closing frame; 0 where the server may
        // not read it (the rest of a long frame is still on its way).
        int closeCode;
    };
    // The bytes given here already contain their own frame header, so malformed frames can be sent
    // as they stand.
    auto raw = [](const std::string& bytes) {
        testserver::ChatFrame frame;
        frame.bytes = bytes;
        frame.raw = true;
        return frame;
    };
    testserver::ChatFrame notUtf8;
    notUtf8.bytes = "ok \xff\xfe";
    notUtf8.text = true;
    testserver::ChatFrame tooBig;
    // One byte above the limit, the smallest size that has to be refused.
    tooBig.bytes.assign(WebSocket::kMaxMessageBytes + 1, 'x');
    // The strings are built with an explicit length because some contain a zero byte, at which a
    // plain literal would end.
    const Case cases[] = {
        {"an opcode that is reserved", raw(std::string("\x83\x00", 2)),
         WebSocket::ErrorCode::Protocol, 1002},
        {"a reserved bit without an extension", raw(std::string("\xc2\x01z", 3)),
         WebSocket::ErrorCode::Protocol, 1002},
        {"a masked frame from the server", raw(std::string("\x82\x81\x01\x02\x03\x04z", 7)),
         WebSocket::ErrorCode::Protocol, 1002},
        {"a control frame in pieces", raw(std::string("\x09\x00", 2)),
         WebSocket::ErrorCode::Protocol, 1002},
        {"a continuation with nothing to continue", raw(std::string("\x80\x01z", 3)),
         WebSocket::ErrorCode::Protocol, 1002},
        {"a text frame that is not UTF-8", notUtf8, WebSocket::ErrorCode::Protocol, 1007},
        {"a frame past the cap", tooBig, WebSocket::ErrorCode::MessageTooBig, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.calls.clear();
        testserver::ChatServer server;
        WebSocket ws;
        ASSERT_TRUE(ws.init(delegate, server.url()));
        ASSERT_TRUE(pumpUntil(
            [&] { return delegate.calls.count("open") == 1 && server.openCount() == 1; }));
        server.push(c.frame);
        // The server stays silent and keeps its end open: the client does
        // not wait for it.
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return ws.getReadyState() == WebSocket::State::Closed; }));
        EXPECT_TRUE(testsupport::waitUntil([&] { return ws.isThreadEnded(); }));
        // A single step has to deliver both the error and the close, since the socket was already
        // closed before it. The open was delivered earlier.
        frames.step();
        EXPECT_EQ(delegate.calls.joined(), "open error close");
        EXPECT_EQ(delegate.calls.lastArgs("error"),
                  (std::vector<std::string>{std::to_string(static_cast<int>(c.error))}));
        if (c.closeCode != 0) {
            // The server reads the closing frame in its own time, so its list of codes may still
            // be empty at this point.
            ASSERT_TRUE(
                testserver::ChatServer::waitFor([&] { return !server.closeCodes().empty(); }));
            EXPECT_EQ(server.closeCodes(), std::vector<int>{c.closeCode});
        }
    }
}

TEST_F(ChatServerTest, APingFloodIsAnsweredAndTheConnectionStaysOpen) {
    testserver::ChatServer server;
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, server.url()));
    ASSERT_TRUE(
        pumpUntil([&] { return delegate.calls.count("open") == 1 && server.openCount() == 1; }));
    const int pings = 20000;
    // Each frame is a complete ping with a payload of 4 bytes, sent as it stands.
    server.flood(pings, [](int) {
        testserver::ChatFrame ping;
        ping.bytes = std::string("\x89\x04ping", 6);
        ping.raw = true;
        return ping;
    });
    // Waits without running frames: the pings have to pass through the client even while the main
    // thread does nothing.
    ASSERT_TRUE(testserver::ChatServer::waitFor([&] { return server.sentCount() == pings; }));
    server.push(message("after the pings"));
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("message") == 1; }));
    // None of the 20000 pings reaches the delegate; the one message is the record pushed after
    // them. It also shows that the client was still reading at the end of the flood.
    EXPECT_EQ(delegate.calls.joined(), "open message");
    EXPECT_EQ(ws.getReadyState(), engine::WebSocket::State::Open);
    EXPECT_EQ(ws.getQueuedMessages(), 0u);
}

}  // namespace

// The engine's WebSocket client against the loopback chat server: plain and
// TLS connections, frames both ways, refused handshakes, oversize frames and
// the closing handshake.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/WebSocket.h"
#include "idl/records/Thriftserialize.h"
#include "support/CallbackRecorder.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "tools/testserver/ChatServer.h"

namespace {

namespace ks = kickvale::structs;

class RecordingDelegate : public engine::WebSocket::Delegate {
public:
    void onOpen(engine::WebSocket*) override { calls("open"); }
    void onMessage(engine::WebSocket*, const engine::WebSocket::Data& data) override {
        calls("message", std::string(data.bytes, data.len), data.isBinary);
    }
    void onClose(engine::WebSocket*) override { calls("close"); }
    void onError(engine::WebSocket*, engine::WebSocket::ErrorCode code) override {
        calls("error", static_cast<int>(code));
    }
    testsupport::CallbackRecorder calls;
};

class ChatServerTest : public testsupport::EngineFixture {
protected:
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

    static ks::ChatRequest message(const std::string& text) {
        ks::ChatRequest request;
        request.__set_ReqType(ks::REQ_TYPE::REQ_MESSAGE);
        request.__set_Message(text);
        request.__set_MessageId(int64_t(1) << 40);
        return request;
    }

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
    EXPECT_EQ(ws.getReadyState(), engine::WebSocket::State::Connecting);
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("open") == 1; }));
    EXPECT_EQ(ws.getReadyState(), engine::WebSocket::State::Open);

    sendRecord(ws, message("hello"));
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
    const std::vector<std::string> first = delegate.calls.calls()[1].args;
    ASSERT_TRUE(Thriftserialize::deserializeBinary(first[0], &decoded));
    EXPECT_EQ(decoded.Message, "back");
    EXPECT_EQ(first[1], "true");
    EXPECT_EQ(delegate.calls.lastArgs("message"),
              (std::vector<std::string>{"plain words", "false"}));

    ws.close();
    EXPECT_EQ(ws.getReadyState(), engine::WebSocket::State::Closing);
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("close") == 1; }));
    EXPECT_EQ(delegate.calls.count("error"), 0u);
    EXPECT_TRUE(testserver::ChatServer::waitFor([&] { return server.closedByClientCount() == 1; }));
    EXPECT_TRUE(testserver::ChatServer::waitFor([&] { return ws.isThreadEnded(); }));
    EXPECT_FALSE(ws.send(reinterpret_cast<const unsigned char*>("x"), 1));
}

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
        engine::WebSocket untrusted;
        ASSERT_TRUE(untrusted.init(delegate, server.url()));
        ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("close") == 1; }));
        EXPECT_EQ(delegate.calls.count("open"), 0u);
        EXPECT_EQ(delegate.calls.lastArgs("error"),
                  (std::vector<std::string>{
                      std::to_string(static_cast<int>(engine::WebSocket::ErrorCode::TlsFailure))}));
        EXPECT_EQ(server.openedCount(), 0);
    }

    delegate.calls.clear();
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
    EXPECT_EQ(delegate.calls.joined(), "error close");
    EXPECT_EQ(ws.getReadyState(), engine::WebSocket::State::Closed);
}

TEST_F(ChatServerTest, AFrameAboveTheLimitFailsTheConnectionWithoutBeingDelivered) {
    testserver::ChatServer server;
    engine::WebSocket ws;
    ASSERT_TRUE(ws.init(delegate, server.url()));
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.count("open") == 1; }));
    testserver::ChatFrame big;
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
    ASSERT_TRUE(testserver::ChatServer::waitFor([&] { return server.openedCount() == 1; }));
    ASSERT_TRUE(testserver::ChatServer::waitFor(
        [&] { return ws->getReadyState() == engine::WebSocket::State::Open; }));
    ws.reset();
    frames.step(3);
    EXPECT_TRUE(delegate.calls.empty());
}

}  // namespace

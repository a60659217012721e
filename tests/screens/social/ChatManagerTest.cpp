/*
 * Runs the shared chat client against a loopback server and checks both ends: the requests the
 * server received, and the delegate calls, held lists, message indexes and connection state on the
 * client. SetUp points the client at the server and installs a recording delegate; a test then
 * scripts the server, opens the connection, pushes frames and steps the frame driver until they
 * have arrived. Scripts and handshake modes have to be set before the connection they concern is
 * made, because the client registers as soon as it opens. Pauses between attempts are tested by
 * advancing the driver's time instead of sleeping.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "idl/records/Thriftserialize.h"
#include "screens/social/ChatFixture.h"
#include "screens/social/ChatManager.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace ks = kickvale::structs;
using testserver::ChatFrame;
using testserver::ChatServer;

// Keeps a copy of the requests in arrival order. The unread counts live in the base class, so
// assigning a fresh object clears frames and counts together.
class RecordingChatDelegate : public ferv::ChatResponceDelegate {
public:
    void onChatMessage(ks::ChatRequest& request) override { frames.push_back(request); }
    std::vector<ks::ChatRequest> frames;
};

class ChatManagerTest : public testsupport::ChatFixture {
protected:
    void SetUp() override {
        // Has to come first: the base SetUp resets the client, which would clear a delegate set
        // earlier.
        ChatFixture::SetUp();
        chat()->setWSUrl(server.url());
        chat()->setDelegate(&delegate);
    }

    // Connected and registered once, with the register replies answered.
    void open() {
        // Being connected is not enough, since the register reaches the server a little later;
        // tests that read received() right after open() depend on the second condition.
        ASSERT_TRUE(
            connectUntil([&] { return chat()->isConnected() && registersReceived() >= 1; }));
    }
    bool framesReach(size_t count) {
        // Satisfied by more frames than asked for, so a test that allows no surplus checks the
        // size itself afterwards.
        return frames.waitForWithThreads([&] { return delegate.frames.size() >= count; }, 2000, 2);
    }

    // The server breaks the protocol (a reserved opcode) and then keeps its
    // end open in silence; returns after the one frame in which the client
    // must hear of it.
    void breakTheProtocol() {
        ChatFrame badOpcode;
        // The length is given because the second byte is zero and would otherwise end the string.
        badOpcode.bytes = std::string("\x83\x00", 2);
        badOpcode.raw = true;
        server.push(badOpcode);
        // Waits without the frame driver, so that the single step below is the frame in which the
        // client handles the loss. Nothing here calls connect, which leaves the pause before the
        // next attempt for the caller to test.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !chat()->isConnected(); }));
        frames.step();
    }

    // The shared client holds a pointer to this member; the fixture's TearDown clears it before
    // the member is destroyed.
    RecordingChatDelegate delegate;
};

TEST_F(ChatManagerTest, WithoutAnAddressNothingConnects) {
    chat()->setWSUrl("");
    EXPECT_FALSE(chat()->connect());
    // Gives an attempt started in spite of the false result a few frames to show up at the server.
    frames.step(5);
    EXPECT_FALSE(chat()->isConnected());
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(ChatManagerTest, ConnectWhileConnectingMakesNoSecondSocketAndWhileOpenRegistersAgain) {
    // The slow handshake keeps the attempt pending while the loop calls connect ten more times;
    // each call reports true because an attempt is under way, yet the server must see one
    // connection.
    server.setHandshake(ChatServer::Handshake::Slow, std::chrono::milliseconds(150));
    EXPECT_TRUE(chat()->connect());
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(chat()->connect());
        frames.step();
    }
    open();
    EXPECT_EQ(server.connectionCount(), 1);
    const ks::ChatRequest first = server.received().at(0);
    EXPECT_EQ(first.ReqType, ks::REQ_TYPE::REQ_REGISTER);
    // ExtParam0 and ExtParam1 carry the newest held world and guild ids; with both lists empty
    // they are "0".
    EXPECT_EQ(first.ExtParam0, "0");
    EXPECT_EQ(first.ExtParam1, "0");
    // The sender is the active login.
    EXPECT_EQ(first.ClientInfo.Token, kToken);
    EXPECT_EQ(first.ClientInfo.UserId, testserver::GameWorld::kUserId);
    EXPECT_EQ(first.ClientInfo.Version, "1.0.6");

    // On an open socket connect sends a second register over the same connection, hence two
    // registers but still one connection.
    EXPECT_TRUE(chat()->connect());
    ASSERT_TRUE(ChatServer::waitFor([&] { return registersReceived() == 2; }));
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(ChatManagerTest, CloseWhileConnectingLeavesTheAttemptToOpenAndRegister) {
    server.setHandshake(ChatServer::Handshake::Slow, std::chrono::milliseconds(100));
    ASSERT_TRUE(chat()->connect());
    // Closing does not cancel a pending handshake. The wait below never calls connect, so the
    // register it sees can only come from this first attempt.
    chat()->close();
    ASSERT_TRUE(frames.waitForWithThreads([&] { return registersReceived() == 1; }, 2000, 2));
    EXPECT_TRUE(chat()->isConnected());
}

TEST_F(ChatManagerTest, UnregisteringSendsItsTypeOnlyOnceOpen) {
    auto unregisters = [&] {
        std::vector<ks::ChatRequest> out;
        for (const ks::ChatRequest& r : server.received())
            if (r.ReqType == ks::REQ_TYPE::REQ_UNREGISTER) out.push_back(r);
        return out;
    };
    // Before a socket exists and while it is still connecting: nothing leaves.
    chat()->unregisterUser();
    server.setHandshake(ChatServer::Handshake::Slow, std::chrono::milliseconds(100));
    ASSERT_TRUE(chat()->connect());
    chat()->unregisterUser();
    open();
    chat()->unregisterUser();
    ASSERT_TRUE(ChatServer::waitFor([&] { return unregisters().size() == 1; }));
    // Three calls were made and one may arrive. The extra frames give a request queued during the
    // handshake time to turn up before the recount.
    frames.step(3);
    const std::vector<ks::ChatRequest> sent = unregisters();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].Message.empty());
    EXPECT_TRUE(sent[0].ExtParam0.empty());
    EXPECT_TRUE(sent[0].ExtParam1.empty());
    EXPECT_EQ(sent[0].MessageId, 0);
    EXPECT_EQ(sent[0].MessageType, 0);
    // The sender is named as in every frame.
    EXPECT_EQ(sent[0].ClientInfo.UserId, testserver::GameWorld::kUserId);
    EXPECT_EQ(sent[0].ClientInfo.Token, kToken);
    EXPECT_TRUE(chat()->isConnected());
}

TEST_F(ChatManagerTest, RegisterRepliesAppendNewerMessagesAndCountForeignOnes) {
    struct Case {
        const char* name;
        int32_t sender;
        int expectedCount;
        int64_t expectedIndex;
    };
    // Ids 1 to 6 are held, the index is 5 and the reply brings 5, 6 and 7. Just 7 is newer than
    // the held 6, so the list grows to seven and the count is 1, not 2, although 6 is above the
    // index. If the messages are the user's own, nothing is counted and the index stays at 5.
    const Case cases[] = {{"a foreign newest message", kOtherId, 1, 7},
                          {"only own messages", kOwnId, 0, 5}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Ends the previous row's connection, so this row registers again, and empties the lists.
        // It also removes the delegate, which is why that is set again below.
        resetChat();
        delegate = RecordingChatDelegate();
        chat()->setDelegate(&delegate);
        chat()->setGlobalMsgList(messages(1, 6, kOtherId));
        config().__set_GlobalMessageIndex(5);
        const int32_t sender = row.sender;
        answerRegisters([sender] {
            return std::vector<ChatFrame>{ChatFrame::of(
                registerReply({message(5, sender), message(6, sender), message(7, sender)}))};
        });
        const size_t before = delegate.frames.size();
        ASSERT_TRUE(connectUntil([&] { return delegate.frames.size() > before; }));
        ASSERT_EQ(chat()->getGlobalMsgList().size(), 7u);
        EXPECT_EQ(chat()->getGlobalMsgList().back().MessageId, 7);
        EXPECT_EQ(delegate.getGlobalNewCount(), row.expectedCount);
        EXPECT_EQ(config().GlobalMessageIndex, row.expectedIndex);
        EXPECT_EQ(delegate.getUnionNewCount(), 0);
        // The register went out before its reply was handled, so it names 6, the newest id held
        // then, and not 7.
        EXPECT_EQ(server.received().back().ExtParam0, "6");
    }
}

TEST_F(ChatManagerTest, LiveMessagesAlwaysMoveTheIndexButCountOnlyNewerForeignOnes) {
    open();
    struct Case {
        const char* name;
        int64_t id;
        int32_t sender;
        int channel;
        int expectedWorld;
        int expectedGuild;
        int64_t worldIndex;
        int64_t guildIndex;
    };
    // The index starts at 10 on both channels.
    const Case cases[] = {
        {"own world message", 12, kOwnId, 0, 0, 0, 12, 10},
        {"foreign lower world id", 3, kOtherId, 0, 0, 0, 3, 10},
        {"foreign newer world", 20, kOtherId, 0, 1, 0, 20, 10},
        {"foreign newer guild", 30, kOtherId, 1, 0, 1, 10, 30},
        {"friend channel", 40, kOtherId, 2, 0, 0, 10, 10},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Both indexes and counts are put back for each row, so no row depends on the one before.
        // From 10, a foreign id 3 pulls the world index down to 3 without counting, while 20 moves
        // it up and counts once; the friend channel touches neither index.
        config().__set_GlobalMessageIndex(10);
        config().__set_UnionMessageIndex(10);
        delegate.setGlobalNewCount(0);
        delegate.setUnionNewCount(0);
        const size_t before = delegate.frames.size();
        server.push(live(row.id, row.sender, row.channel));
        ASSERT_TRUE(framesReach(before + 1));
        EXPECT_EQ(delegate.getGlobalNewCount(), row.expectedWorld);
        EXPECT_EQ(delegate.getUnionNewCount(), row.expectedGuild);
        EXPECT_EQ(config().GlobalMessageIndex, row.worldIndex);
        EXPECT_EQ(config().UnionMessageIndex, row.guildIndex);
        // The manager itself holds nothing of a live message.
        EXPECT_TRUE(chat()->getGlobalMsgList().empty());
        // Another user's token is never kept.
        EXPECT_EQ(delegate.frames.back().ClientInfo.Token, "");
    }
}

TEST_F(ChatManagerTest, IdsBeyondThirtyTwoBitsAreHeldAndSentInFull) {
    // This is 1099511627781; cut to 32 bits it would become 5, so a narrowing anywhere on the way
    // would show.
    const int64_t big = (int64_t(1) << 40) + 5;
    answerRegisters([big] {
        return std::vector<ChatFrame>{ChatFrame::of(registerReply({}, {message(big, kOtherId)}))};
    });
    open();
    ASSERT_TRUE(framesReach(1));
    ASSERT_EQ(chat()->getUnionMsgList().size(), 1u);
    EXPECT_EQ(chat()->getUnionMsgList()[0].MessageId, big);
    EXPECT_EQ(config().UnionMessageIndex, big);
    // Already open, so this just sends a second register, now naming the held guild id in
    // ExtParam1. No world message is held, so ExtParam0 stays "0".
    chat()->connect();
    ASSERT_TRUE(ChatServer::waitFor([&] { return registersReceived() == 2; }));
    EXPECT_EQ(server.received().back().ExtParam1, "1099511627781");
    EXPECT_EQ(server.received().back().ExtParam0, "0");
}

TEST_F(ChatManagerTest, OtherTypesAreDelegatedAndBrokenFramesChangeNothing) {
    open();
    // These types reach the delegate as they are, and their id 99 must not move the index from 0.
    for (int type : {1, 3, 9}) {
        ks::ChatRequest frame;
        frame.__set_ReqType(type);
        frame.__set_MessageId(99);
        server.push(frame);
    }
    ASSERT_TRUE(framesReach(3));
    EXPECT_EQ(delegate.frames[2].ReqType, 9);
    EXPECT_EQ(config().GlobalMessageIndex, 0);

    // A truncated frame and garbage, sent as data and as text.
    std::string bytes = Thriftserialize::serializeBinary(registerReply(messages(1, 3, kOtherId)));
    // Half of a valid register reply: none of its three messages may end up in the held list.
    bytes.resize(bytes.size() / 2);
    ChatFrame truncated;
    truncated.bytes = bytes;
    ChatFrame garbage;
    garbage.bytes = "\x0f\x00\x32\x7f\xff\xff\xff";
    garbage.text = true;
    server.push(truncated);
    server.push(garbage);
    // A text frame holding a record is read like data.
    ChatFrame asText = ChatFrame::of(live(5, kOtherId));
    asText.text = true;
    // Sent last as a marker: frames arrive in order, so once this one is delivered the two broken
    // ones have been dealt with, and an exact size of 4 proves that neither reached the delegate.
    server.push(asText);
    ASSERT_TRUE(framesReach(4));
    EXPECT_EQ(delegate.frames.size(), 4u);
    EXPECT_EQ(delegate.frames[3].MessageId, 5);
    EXPECT_TRUE(chat()->getGlobalMsgList().empty());
}

TEST_F(ChatManagerTest, AnOversizeFrameIsDroppedAndTheNextFrameReconnects) {
    open();
    ChatFrame big;
    big.bytes.assign(2 * 1024 * 1024, 'x');
    server.push(big);
    // Waits without calling connect; connectUntil would open a new connection and could hide the
    // drop.
    ASSERT_TRUE(frames.waitForWithThreads([&] { return !chat()->isConnected(); }, 2000, 2));
    EXPECT_TRUE(delegate.frames.empty());
    ASSERT_TRUE(connectUntil([&] { return registersReceived() == 2; }));
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST_F(ChatManagerTest, TheIndexesAreWrittenAtMostEveryTwoSecondsAndOnClose) {
    open();
    // Compared with a starting value, so writes made while opening do not matter.
    const int before = configWrites();
    for (int i = 1; i <= 100; ++i) {
        server.push(live(i, kOtherId));
        // Ten steps of 0.09 make 0.9 seconds, well inside the two-second interval, so the hundred
        // index changes lead to one write.
        if (i % 10 == 0) frames.advanceClock(0.09);
    }
    ASSERT_TRUE(framesReach(100));
    EXPECT_EQ(configWrites(), before + 1);
    // Closing writes the index changes still unsaved; the second close finds nothing new and
    // writes nothing.
    chat()->close();
    EXPECT_EQ(configWrites(), before + 2);
    chat()->close();
    EXPECT_EQ(configWrites(), before + 2);
}

TEST_F(ChatManagerTest, HeldListsKeepTheLatestTwoHundred) {
    answerRegisters([] {
        return std::vector<ChatFrame>{ChatFrame::of(registerReply(messages(1, 250, kOtherId)))};
    });
    open();
    ASSERT_TRUE(framesReach(1));
    ASSERT_EQ(chat()->getGlobalMsgList().size(), ferv::ChatManager::kHeldLimit);
    // Of 250 messages the oldest 50 are dropped, leaving 51 to 250. The unread count is still 250,
    // as it includes messages that are no longer held.
    EXPECT_EQ(chat()->getGlobalMsgList().front().MessageId, 51);
    EXPECT_EQ(chat()->getGlobalMsgList().back().MessageId, 250);
    EXPECT_EQ(delegate.getGlobalNewCount(), 250);
}

TEST_F(ChatManagerTest, HeldMessagesAreCleanedOfControlsOverlongTextsAndTokens) {
    // Two control characters among 604: without them the text starts "abz" and still has 602
    // characters, enough to be cut at the limit. The name loses its control character and is cut
    // from 40 to 32.
    ks::AMessage hostile = message(1, kOtherId, std::string("a\x01\nb") + std::string(600, 'z'));
    hostile.ClientInfo.__set_UserName(std::string(40, 'n') + "\x1b");
    hostile.ClientInfo.__set_Token("secret");
    answerRegisters(
        [hostile] { return std::vector<ChatFrame>{ChatFrame::of(registerReply({hostile}))}; });
    open();
    ASSERT_TRUE(framesReach(1));
    const ks::AMessage& held = chat()->getGlobalMsgList().at(0);
    EXPECT_EQ(held.Message.substr(0, 3), "abz");
    EXPECT_EQ(held.Message.size(), ferv::ChatManager::kTextLimit);
    EXPECT_EQ(held.ClientInfo.UserName, std::string(32, 'n'));
    EXPECT_EQ(held.ClientInfo.Token, "");
}

TEST_F(ChatManagerTest, TlsRegistersWithTheTestCertificateAndSendsNothingWithoutIt) {
    ChatServer secure(true);
    chat()->setWSUrl(secure.url());
    ASSERT_TRUE(chat()->connect());
    // Waits for the attempt to end, without asking for another. With no CA file the certificate is
    // not accepted, so the register must never leave the client.
    ASSERT_TRUE(frames.waitForWithThreads([&] { return !chat()->getInConnecting(); }, 2000, 2));
    EXPECT_FALSE(chat()->isConnected());
    EXPECT_TRUE(secure.received().empty());

    testsupport::TempDir dir;
    testsupport::writeText(dir / "ca.pem", secure.certificate().certificatePem);
    engine::WebSocket::setCaFile(dir / "ca.pem");
    // The failed attempt above causes a pause; connectUntil simply keeps asking until a new
    // attempt is allowed.
    ASSERT_TRUE(connectUntil([&] { return secure.received().size() == 1; }));
    EXPECT_EQ(secure.received()[0].ReqType, ks::REQ_TYPE::REQ_REGISTER);
    // The secure server is local to this test and goes before TearDown runs, so the client has to
    // let go of it here.
    chat()->reset();
}

TEST_F(ChatManagerTest, AServerStallingTheCloseDoesNotHoldTheReconnect) {
    server.setStallAfterFirstFrame(true);
    open();
    chat()->close();
    // Measured in real time, because a connect that waited for the old socket to finish closing
    // would block the thread without moving the driver's clock.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(chat()->connect());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::milliseconds(250));
    // Lets the server handle the new connection normally, so that its register is received.
    server.setStallAfterFirstFrame(false);
    ASSERT_TRUE(connectUntil([&] { return registersReceived() == 2; }));
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST_F(ChatManagerTest, AttemptsThatNeverOpenArePacedAndAnOpenResetsThePace) {
    server.setHandshake(ChatServer::Handshake::Refuse);
    ASSERT_TRUE(chat()->connect());
    ASSERT_TRUE(frames.waitForWithThreads([&] { return !chat()->getInConnecting(); }, 2000, 2));
    // Half a second of frames asking to connect: still the one attempt.
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(chat()->connect());
        frames.step();
    }
    // Refused handshakes count as connections too, so this number shows how many attempts were
    // really made.
    EXPECT_EQ(server.connectionCount(), 1);
    // With the half second above this makes about 1.1 seconds, past the one-second pause after a
    // first failure.
    frames.advanceTime(0.6);
    EXPECT_TRUE(chat()->connect());
    ASSERT_TRUE(frames.waitForWithThreads([&] { return !chat()->getInConnecting(); }, 2000, 2));
    EXPECT_EQ(server.connectionCount(), 2);
    // The second failure waits two seconds.
    frames.advanceTime(1.5);
    EXPECT_FALSE(chat()->connect());
    server.setHandshake(ChatServer::Handshake::Accept);
    // 1.5 and 0.6 seconds make 2.1, just past the doubled pause; the handshake is accepted by
    // then, so the third attempt opens.
    frames.advanceTime(0.6);
    open();
    EXPECT_EQ(server.connectionCount(), 3);
}

TEST_F(ChatManagerTest, APeerBreakingTheProtocolIsClosedReportedAndTriedAgainAfterAPause) {
    testsupport::LogCapture log;
    open();
    breakTheProtocol();
    EXPECT_EQ(log.count("Error was fired, error code: " +
                        std::to_string(static_cast<int>(engine::WebSocket::ErrorCode::Protocol))),
              1u);
    EXPECT_FALSE(chat()->getInConnecting());
    // Not again at once: the next attempt waits a second.
    EXPECT_FALSE(chat()->connect());
    frames.advanceTime(0.5);
    EXPECT_FALSE(chat()->connect());
    EXPECT_EQ(server.connectionCount(), 1);
    // 0.5 and 0.6 seconds add up to 1.1, past the one-second pause.
    frames.advanceTime(0.6);
    ASSERT_TRUE(connectUntil([&] { return registersReceived() == 2; }));
    EXPECT_EQ(server.connectionCount(), 2);

    // Breaking it again before any frame came doubles the pause.
    breakTheProtocol();
    // No script answers the registers in this test, so no frame has come through to reset the
    // pause: 1.5 seconds are too few, 2.1 are enough.
    frames.advanceTime(1.5);
    EXPECT_FALSE(chat()->connect());
    frames.advanceTime(0.6);
    ASSERT_TRUE(connectUntil([&] { return registersReceived() == 3; }));
    EXPECT_EQ(server.connectionCount(), 3);
}

TEST_F(ChatManagerTest, AFrameThatDecodesResetsThePauseAfterABrokenConnection) {
    // An empty register reply is enough, since it decodes and reaches the delegate; that is what
    // returns the pause to one second.
    answerRegisters([] { return std::vector<ChatFrame>{ChatFrame::of(registerReply())}; });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(
            connectUntil([&] { return delegate.frames.size() == static_cast<size_t>(round); }));
        breakTheProtocol();
        // A second each time: the register reply between came through.
        frames.advanceTime(0.9);
        EXPECT_FALSE(chat()->connect());
        frames.advanceTime(0.2);
        // At 1.1 seconds this would still be refused in the second round if the pause had doubled
        // to two. In the first round it also starts the attempt that the second round waits for.
        EXPECT_TRUE(chat()->connect());
    }
}

}  // namespace

/*
 * Runs the chat screen against a local chat server over a real connection: opening and
 * registering, incoming messages, sending, quotas and the end of the connection. A test sets held
 * messages and register answers first, then opens the screen and pumps frames until the connection
 * or a message has come through. Incoming frames change three things that the tests compare: the
 * lists held by the chat manager, the rows on the screen and the unread counts behind the red
 * points. Money and guild membership sit in the shared global data, so tests set them there before
 * the step that reads them.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/TextManager.h"
#include "screens/social/ChatFixture.h"
#include "screens/social/MenuChat.h"

namespace {

namespace ks = kickvale::structs;
using testserver::ChatFrame;
using testserver::ChatServer;

// The screen the chat opens over.
class Below : public ferv::MenuCommon {
public:
    static Below* make() { return initScreen(new Below()); }

protected:
    Below() = default;
};

// Adds to the chat fixture the screen under test and readers for its rows, labels and messages.
// Most readers follow the screen pointer directly, so they may be used only after open() or after
// a test has set the pointer itself.
class MenuChatTest : public testsupport::ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // Short texts with a number slot let the tests compare whole labels: a quota of 5 reads as
        // "left 5", with no dependence on the real wording.
        texts.m_id2String[1519].m_langString = {"left %d"};
        texts.m_id2String[1520].m_langString = {"cost %d"};
        texts.m_id2String[1521].m_langString = {"none left"};
        texts.m_id2String[1522].m_langString = {"spent %d"};
        texts.m_id2String[1523].m_langString = {"T1523"};
        // The address must be in place before a screen opens, since opening the chat starts the
        // connection.
        chat()->setWSUrl(server.url());
        ferv::GlobalData::sharedGlobalData()->getUserbase().__set_HardMoney(100);
    }

    ferv::MenuChat* open() {
        screen = start(ferv::MenuChat::create());
        return screen;
    }
    // Waits until the client is connected and the server has counted enough registers. The count
    // runs over the whole test, so a reconnect is awaited with 2: the first register alone would
    // satisfy 1.
    bool registered(size_t count = 1) {
        return pumpUntil([&] { return chat()->isConnected() && registersReceived() >= count; });
    }
    bool pumpFrames(const std::function<bool()>& done) { return pumpUntil(done); }

    std::vector<int> rowIds(const char* list) {
        std::vector<int> ids;
        auto* l = screen->getControlByName<QuorvelLib::ZelkList>(list);
        for (const auto& row : l->getItemContainer()->getItemDatas()) ids.push_back(row->getGUID());
        return ids;
    }
    std::string label(const char* name) {
        return screen->getControlByName<engine::LabelTTF>(name)->getString();
    }
    std::string riseUp() {
        // No message box exists until something has been shown, and that case reads as an empty
        // string. A hidden box still gives its last text, since visibility is not looked at.
        if (screen->getMessageBox() == nullptr) return "";
        return screen->getMessageBox()->getControlByName<engine::LabelTTF>("langMsg")->getString();
    }
    std::string dialogMessage() {
        // Any other screen on top gives an empty string, so a missing dialog fails the comparison
        // instead of crashing the test.
        auto* dialog = dynamic_cast<ferv::ConfirmDialog*>(top());
        return dialog == nullptr ? ""
                                 : dialog->getControlByName<engine::LabelTTF>("msg")->getString();
    }
    void type(const std::string& text) {
        screen->getControlByName<QuorvelLib::ZelkTextEditBox>("edtMessage")->setText(text);
    }
    std::string typed() {
        return screen->getControlByName<QuorvelLib::ZelkTextEditBox>("edtMessage")->getText();
    }
    size_t messagesReceived() const {
        size_t n = 0;
        // Registers arrive at the same server, so only requests of the message type count as sent
        // chat text.
        for (const ks::ChatRequest& r : server.received())
            if (r.ReqType == ks::REQ_TYPE::REQ_MESSAGE) ++n;
        return n;
    }
    // A register reply with the quota fields.
    static ChatFrame quota(const std::string& used, const std::string& balance,
                           const std::string& limit, const std::string& cost) {
        // The four fields travel as strings: messages used, diamond balance, free limit and the
        // cost of an extra message. For example "5", "2", "5", "10" means that no free message is
        // left and the next one costs 10 with 2 in hand.
        ks::ChatRequest reply = registerReply();
        reply.__set_ExtParam0(used);
        reply.__set_ExtParam1(balance);
        reply.__set_ExtParam2(limit);
        reply.__set_ExtParam3(cost);
        return ChatFrame::of(reply);
    }
    static ChatFrame echo(int64_t id, int32_t sender, const std::string& used,
                          const std::string& balance) {
        // An echo is a live message that also carries the used count and the balance. Limit and
        // cost are left out, so the screen has to keep those of the register reply.
        ks::ChatRequest frame = live(id, sender);
        frame.__set_ExtParam0(used);
        frame.__set_ExtParam1(balance);
        return ChatFrame::of(frame);
    }

    ferv::MenuChat* screen = nullptr;
};

TEST_F(MenuChatTest, OpeningShowsTheLastTwentyHeldMessagesAndConnects) {
    chat()->setGlobalMsgList(messages(1, 35, kOtherId));
    chat()->setUnionMsgList(messages(100, 102, kOtherId));
    open();
    std::vector<int> expected;
    // Of the 35 held messages the last twenty are shown, and 35 - 20 + 1 = 16 is the first of
    // them. The guild list has only three, so it appears whole.
    for (int id = 16; id <= 35; ++id) expected.push_back(id);
    EXPECT_EQ(rowIds("lstWorld"), expected);
    EXPECT_EQ(rowIds("lstUnion"), (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(chat()->getDelegate(), screen);
    auto* box = screen->getControlByName<QuorvelLib::ZelkTextEditBox>("edtMessage");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->getTextBox(), nullptr);
    // The screen must also be the delegate of the inner text box, or its keyboard events would not
    // reach it.
    EXPECT_EQ(box->getTextBox()->getDelegate(), screen);
    EXPECT_FALSE(screen->getControlByName("btnUnion")->isVisible());
    EXPECT_FALSE(screen->getControlByName("btnFriend")->isVisible());
    EXPECT_TRUE(screen->getControlByName<QuorvelLib::ZelkCheckBox>("btnWorld")->getChecked());
    ASSERT_TRUE(registered());
    // The register names the newest held id of each channel, 35 and 102, taken from the held lists
    // and not from the first row on show.
    EXPECT_EQ(server.received()[0].ExtParam0, "35");
    EXPECT_EQ(server.received()[0].ExtParam1, "102");
}

TEST_F(MenuChatTest, RowsShowTheSenderAndOnlyPlainPictureNamesGetAPicture) {
    ks::AMessage plain = message(1, kOtherId, "first");
    plain.ClientInfo.__set_Profile("p1.png");
    ks::AMessage hostile = message(2, kOtherId, "second");
    // A profile name with directory parts must not turn into a path. The row stays with its name,
    // level and text, and only the picture fields are empty.
    hostile.ClientInfo.__set_Profile("../../secret.png");
    chat()->setGlobalMsgList({plain, hostile});
    open();
    const auto& rows = screen->getControlByName<QuorvelLib::ZelkList>("lstWorld")
                           ->getItemContainer()
                           ->getItemDatas();
    ASSERT_EQ(rows.size(), 2u);
    // Tells a missing key, "(none)", from a key that is present but empty. The picture checks
    // depend on the difference.
    auto text = [&](size_t row, const char* key) {
        auto value = rows[row]->getValue(key);
        return value == nullptr ? std::string("(none)") : std::string(value->getStringValue());
    };
    // The avatar keys carry the prefix every social row uses.
    EXPECT_NE(text(0, "avatar:avatar.Url"), "(none)");
    EXPECT_NE(text(0, "avatar:avatar.Url"), "");
    EXPECT_EQ(text(1, "avatar:avatar.Url"), "");
    EXPECT_EQ(text(1, "avatar:avatar.BoundleFilePath"), "");
    EXPECT_EQ(text(0, "avatar.Url"), "(none)");
    EXPECT_EQ(text(1, "name.String"), "user777");
    EXPECT_EQ(text(1, "level.String"), "Lv. 7");
    EXPECT_EQ(text(1, "message.String"), "second");
}

TEST_F(MenuChatTest, AGuildMemberSeesTheGuildTab) {
    // Membership is set before opening. Without it the guild tab is hidden, as the opening test
    // shows.
    ferv::GlobalData::sharedGlobalData()->setIsInGuild(true);
    open();
    EXPECT_TRUE(screen->getControlByName("btnUnion")->isVisible());
}

TEST_F(MenuChatTest, PressingATabClearsOnlyItsOwnRedPointAndUnreadCount) {
    ferv::GlobalData::sharedGlobalData()->setIsInGuild(true);
    open();
    ASSERT_TRUE(registered());
    // The last argument is the channel: 0 goes to the world list and 1 to the guild list. One
    // message for each gives both tabs something to clear.
    server.push(live(7, kOtherId, 0));
    server.push(live(8, kOtherId, 1));
    ASSERT_TRUE(pumpFrames(
        [&] { return screen->getGlobalNewCount() == 1 && screen->getUnionNewCount() == 1; }));
    frames.step();
    EXPECT_TRUE(screen->getControlByName("am0")->isVisible());
    EXPECT_TRUE(screen->getControlByName("am1")->isVisible());

    // The event is sent by name, which also checks that the tab's handler is registered under that
    // name.
    screen->callMenuEvent("onWorld", screen);
    EXPECT_EQ(screen->getGlobalNewCount(), 0);
    EXPECT_FALSE(screen->getControlByName("am0")->isVisible());
    EXPECT_EQ(screen->getUnionNewCount(), 1);
    EXPECT_TRUE(screen->getControlByName("am1")->isVisible());

    screen->callMenuEvent("onUnion", screen);
    EXPECT_EQ(screen->getUnionNewCount(), 0);
    EXPECT_FALSE(screen->getControlByName("am1")->isVisible());

    // The next foreign message counts from nothing again.
    server.push(live(9, kOtherId, 0));
    // The list reaches two rows because pressing the tab cleared only the unread count; message 7
    // is still listed beside 9.
    ASSERT_TRUE(pumpFrames([&] { return rowIds("lstWorld").size() == 2; }));
    EXPECT_EQ(screen->getGlobalNewCount(), 1);
    EXPECT_TRUE(screen->getControlByName("am0")->isVisible());
    EXPECT_FALSE(screen->getControlByName("am1")->isVisible());
}

TEST_F(MenuChatTest, TheOwnEchoUpdatesTheQuotaAndTheBalanceAndOthersDoNot) {
    // Nothing is used of 5, so 5 remain. The balance of -1 is no amount, and the 100 diamonds from
    // SetUp must survive it.
    answerRegisters([] { return std::vector<ChatFrame>{quota("0", "-1", "5", "3")}; });
    open();
    ASSERT_TRUE(pumpFrames([&] { return screen->getFreeLimit() == 5; }));
    EXPECT_EQ(label("lblWorldRemain"), "left 5");
    EXPECT_EQ(label("lblExtraCost"), "cost 3");
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserbase().HardMoney, 100);

    // With 3 used, 5 - 3 = 2 remain and the balance drops from 100 to 95. The notice says 3 and
    // not 5, so it is not worked out from the two balances.
    server.push(echo(50, kOwnId, "3", "95"));
    ASSERT_TRUE(pumpFrames([&] { return rowIds("lstWorld").size() == 1; }));
    EXPECT_EQ(label("lblWorldRemain"), "left 2");
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserbase().HardMoney, 95);
    EXPECT_EQ(riseUp(), "spent 3");

    struct Case {
        const char* name;
        int32_t sender;
        const char* used;
        const char* balance;
    };
    // Each case must add its row but leave quota and money alone. Taking the foreign one by
    // mistake would show "left 1" and a balance of 10, while the own ones carry numbers that
    // cannot be used.
    const Case unchanged[] = {{"foreign", kOtherId, "4", "10"},
                              {"negative balance", kOwnId, "-1", "-1"},
                              {"not a number", kOwnId, "-1", "x"}};
    int64_t id = 51;
    for (const Case& row : unchanged) {
        SCOPED_TRACE(row.name);
        server.push(echo(id++, row.sender, row.used, row.balance));
        // Id 50 is already listed. After the first case the id is 52, which makes 52 - 50 = 2
        // rows.
        const size_t rows = static_cast<size_t>(id - 50);
        ASSERT_TRUE(pumpFrames([&] { return rowIds("lstWorld").size() == rows; }));
        EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserbase().HardMoney, 95);
        EXPECT_EQ(label("lblWorldRemain"), "left 2");
    }
    // A balance that rises says nothing.
    screen->getMessageBox()->setVisible(false);
    // A used count of 5 meets the limit of 5, so the label changes from a number to the text for
    // none left.
    server.push(echo(id, kOwnId, "5", "120"));
    ASSERT_TRUE(pumpFrames(
        [&] { return ferv::GlobalData::sharedGlobalData()->getUserbase().HardMoney == 120; }));
    EXPECT_EQ(label("lblWorldRemain"), "none left");
    // The live rows are held too.
    EXPECT_EQ(chat()->getGlobalMsgList().back().MessageId, id);
}

TEST_F(MenuChatTest, LiveGuildMessagesGoOnlyToTheGuildListAndFriendMessagesNowhere) {
    ferv::GlobalData::sharedGlobalData()->setIsInGuild(true);
    open();
    ASSERT_TRUE(registered());
    server.push(live(7, kOtherId, 1));
    server.push(live(8, kOtherId, 2));
    ASSERT_TRUE(pumpFrames([&] { return rowIds("lstUnion").size() == 1; }));
    // The wait ends as soon as the guild row is there. These extra frames give the friend message
    // time to turn up in a wrong list.
    frames.step(3);
    EXPECT_TRUE(rowIds("lstWorld").empty());
    EXPECT_EQ(chat()->getUnionMsgList().size(), 1u);
    EXPECT_TRUE(chat()->getGlobalMsgList().empty());
    // Unread counts show on the red points.
    EXPECT_TRUE(screen->getControlByName("am1")->isVisible());
    EXPECT_FALSE(screen->getControlByName("am0")->isVisible());
}

TEST_F(MenuChatTest, SendingChecksTheConnectionTheTextAndTheFreeQuota) {
    // The slow handshake keeps the client offline long enough for the first send to meet a closed
    // connection. The assertion on isConnected below guards that timing.
    server.setHandshake(ChatServer::Handshake::Slow, std::chrono::milliseconds(300));
    open();
    // Offline: the fixed text, the text kept.
    type("hello");
    ASSERT_FALSE(chat()->isConnected());
    screen->onSend(nullptr);
    EXPECT_EQ(riseUp(), "网络不给力，正在再次尝试连接服务器。");
    EXPECT_EQ(typed(), "hello");
    ASSERT_TRUE(registered());
    // Before any register reply the quota is 0 and the extra cost 0: the
    // diamond check passes with nothing to pay.
    ferv::GlobalData::sharedGlobalData()->getUserbase().__set_HardMoney(0);
    screen->onSend(nullptr);
    ASSERT_TRUE(ChatServer::waitFor([&] { return messagesReceived() == 1; }));
    // The wait has just seen the message arrive, so the last entry is this message and not the
    // register.
    const ks::ChatRequest sent = server.received().back();
    EXPECT_EQ(sent.Message, "hello");
    EXPECT_EQ(sent.MessageType, 0);
    EXPECT_EQ(sent.ClientInfo.UserId, kOwnId);
    EXPECT_EQ(typed(), "");
    // The message shows only when it comes back.
    EXPECT_TRUE(rowIds("lstWorld").empty());

    // Empty text: the dialog, nothing sent.
    screen->onSend(nullptr);
    frames.step();
    EXPECT_EQ(dialogMessage(), "T1523");
    EXPECT_EQ(messagesReceived(), 1u);
}

TEST_F(MenuChatTest, AWorldMessageBeyondTheQuotaNeedsTheDiamonds) {
    // All 5 free messages are used and an extra one costs 10. It is the balance of 2 in this reply
    // that falls short, since the 100 set in SetUp would have been enough.
    answerRegisters([] { return std::vector<ChatFrame>{quota("5", "2", "5", "10")}; });
    open();
    ASSERT_TRUE(pumpFrames([&] { return screen->getExtraCost() == 10; }));
    EXPECT_EQ(label("lblWorldRemain"), "none left");
    type("costly");
    screen->onSend(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::ConfirmDialog>());
    // The refusal shows at once, but a message sent by mistake would need time to reach the
    // server, so a few frames run before the count is checked.
    frames.step(5);
    EXPECT_EQ(messagesReceived(), 0u);
    EXPECT_EQ(typed(), "costly");
}

// A notice from the server ends the session for good: its text is shown, and losing the connection
// afterwards must not start a new one.
TEST_F(MenuChatTest, AnErrorNoticeStopsTheReconnects) {
    open();
    ASSERT_TRUE(registered());
    ks::ChatRequest notice;
    notice.__set_ReqType(ks::REQ_TYPE::REQ_ERROR);
    notice.__set_Message("banned");
    server.push(notice);
    ASSERT_TRUE(pumpFrames([&] { return screen->getReconnectStopped(); }));
    frames.step();
    EXPECT_EQ(dialogMessage(), "banned");
    server.closeAll();
    ASSERT_TRUE(pumpFrames([&] { return !chat()->isConnected(); }));
    // The clock is moved on so that a pending reconnect would come due. The server must still have
    // seen only the first connection.
    frames.advanceTime(3.0);
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(MenuChatTest, TheBackgroundCloseAndTheScreensEndReachTheServer) {
    // A screen has to lie under the chat, because the test pops the chat and checks what is on top
    // afterwards. For that reason the chat is pushed here and not opened with open().
    start(Below::make());
    screen = push(ferv::MenuChat::create());
    ASSERT_TRUE(registered());
    // What the application's enter-background handler runs.
    chat()->close();
    EXPECT_TRUE(ChatServer::waitFor([&] { return server.closedByClientCount() == 1; }));
    // The screen reconnects on its next frames.
    ASSERT_TRUE(registered(2));
    QuorvelLib::Director::popScene();
    // The popped screen must not be touched again, so the fixture's pointer is dropped before any
    // more frames run.
    screen = nullptr;
    frames.step(3);
    ASSERT_TRUE(topIs<Below>());
    // The chat manager outlives the screen. A delegate left set would send later events to a
    // screen that has ended.
    EXPECT_EQ(chat()->getDelegate(), nullptr);
    EXPECT_TRUE(ChatServer::waitFor([&] { return server.closedByClientCount() == 2; }));
}

TEST_F(MenuChatTest, ABurstOfTwentyThousandKeepsTheNewestHeldAndShownAndComesOverManyFrames) {
    ferv::GlobalData::sharedGlobalData()->setIsInGuild(true);
    chat()->setUnionMsgList(messages(1, 5, kOtherId));
    open();
    ASSERT_TRUE(registered());
    const int burst = 20000;
    // The flood counts from 0, so the message ids run from 1 to 20000.
    server.flood(burst, [](int n) { return ChatFrame::of(live(n + 1, kOtherId, 0)); });
    const size_t limit = ferv::ChatManager::kHeldLimit;
    size_t mostRows = 0;
    int mostInAFrame = 0;
    int before = 0;
    ASSERT_TRUE(frames.waitForWithThreads(
        [&] {
            // The row count is sampled at every check while the burst comes in, because a list
            // that grew past the limit and was trimmed only at the end would pass a final check.
            mostRows = std::max(mostRows, rowIds("lstWorld").size());
            const int now = screen->getGlobalNewCount();
            // The rise since the last check shows how many messages came in together, and it is
            // held below against the socket's limit for a frame. The unread count suits this
            // because it is not cut at the held limit.
            mostInAFrame = std::max(mostInAFrame, now - before);
            before = now;
            return now == burst;
        },
        5000, 1));
    EXPECT_LE(mostRows, limit);
    EXPECT_LE(mostInAFrame, static_cast<int>(engine::WebSocket::kMessagesPerFrame));

    const ferv::ChatManager::MessageList& held = chat()->getGlobalMsgList();
    ASSERT_EQ(held.size(), limit);
    // The newest messages stay, so the first held id is the burst less the limit plus one, and the
    // oldest ones have been dropped.
    EXPECT_EQ(held.front().MessageId, burst - static_cast<int>(limit) + 1);
    EXPECT_EQ(held.back().MessageId, burst);
    std::vector<int> newest;
    for (int id = burst - static_cast<int>(limit) + 1; id <= burst; ++id) newest.push_back(id);
    EXPECT_EQ(rowIds("lstWorld"), newest);
    // The other channel keeps what it had.
    EXPECT_EQ(rowIds("lstUnion"), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(chat()->getUnionMsgList().size(), 5u);
}

}  // namespace

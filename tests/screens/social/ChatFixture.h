// The chat client and screen against the loopback chat server: the shared
// chat client emptied before and after each test, saves of the indexes
// counted, and builders for the frames the server sends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/social/ChatManager.h"
#include "support/GameWorldFixture.h"
#include "tools/testserver/ChatServer.h"

namespace testsupport {

namespace ks = kickvale::structs;

// Tests derive from this and share process-wide state: the chat manager, the global data and the
// CA file outlive a test, so whatever a test changes there is put back in SetUp or TearDown. The
// server is a plain member, so a new one with no connections exists for each test.
class ChatFixture : public GameWorldFixture {
protected:
    static constexpr int32_t kOwnId = testserver::GameWorld::kUserId;
    static constexpr int32_t kOtherId = 777;

    void SetUp() override {
        GameWorldFixture::SetUp();
        // Zeroed, and the client reset, before the saver goes in, so a test counts its writes from
        // 0 whatever the previous one left.
        configWrites() = 0;
        resetChat();
        chat()->setConfigSaver(&countConfigWrite);
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->getUserbase().__set_Id(kOwnId);
        // A fresh config puts both message indexes back to 0; an earlier test may have left them
        // at the last id it received.
        data->setConfig(ks::config());
    }

    void TearDown() override {
        // Drops the connection and the pointer to the derived test's delegate while the server and
        // that delegate still exist.
        resetChat();
        chat()->setConfigSaver(nullptr);
        chat()->setWSUrl("");
        // The CA file is static in the socket class; left set, it would name a temporary file of a
        // finished test.
        engine::WebSocket::setCaFile("");
        GameWorldFixture::TearDown();
    }

    static void resetChat() {
        ferv::ChatManager* manager = chat();
        manager->reset();
        manager->setDelegate(nullptr);
        // A register carries the newest held id of each channel, so messages left here would
        // change ExtParam0 and ExtParam1 in the next test.
        manager->setGlobalMsgList({});
        manager->setUnionMsgList({});
    }

    static ferv::ChatManager* chat() { return ferv::ChatManager::sharedChatManager(); }
    static ks::config& config() { return ferv::GlobalData::sharedGlobalData()->getConfig(); }

    // A function-local static, so the plain function given to setConfigSaver can reach the count
    // without a fixture object.
    static int& configWrites() {
        static int writes = 0;
        return writes;
    }
    static void countConfigWrite() { ++configWrites(); }

    static ks::AMessage message(int64_t id, int32_t sender, const std::string& text = "hi") {
        ks::AMessage m;
        m.ClientInfo.__set_UserId(sender);
        m.ClientInfo.__set_UserName("user" + std::to_string(sender));
        m.ClientInfo.__set_Level(7);
        m.__set_Message(text);
        m.__set_MessageId(id);
        return m;
    }
    static std::vector<ks::AMessage> messages(int64_t first, int64_t last, int32_t sender) {
        std::vector<ks::AMessage> out;
        // Both ends are included: messages(1, 6, kOtherId) gives six messages, and a first above
        // last gives none.
        for (int64_t id = first; id <= last; ++id) out.push_back(message(id, sender));
        return out;
    }

    static ks::ChatRequest registerReply(std::vector<ks::AMessage> world = {},
                                         std::vector<ks::AMessage> guild = {}) {
        ks::ChatRequest reply;
        reply.__set_ReqType(ks::REQ_TYPE::REQ_REGISTER);
        reply.Messages.__set_GlobalMessages(std::move(world));
        reply.Messages.__set_UnionMessages(std::move(guild));
        return reply;
    }
    static ks::ChatRequest live(int64_t id, int32_t sender, int channel = 0,
                                const std::string& text = "live") {
        ks::ChatRequest frame;
        frame.__set_ReqType(ks::REQ_TYPE::REQ_MESSAGE);
        frame.__set_MessageType(channel);
        frame.__set_MessageId(id);
        frame.__set_Message(text);
        frame.ClientInfo.__set_UserId(sender);
        frame.ClientInfo.__set_UserName("user" + std::to_string(sender));
        // Filled in so that a test can see the client drop it.
        frame.ClientInfo.__set_Token("their-token");
        return frame;
    }

    // The chat server answers every register with the frame the test gives.
    void answerRegisters(std::function<std::vector<testserver::ChatFrame>()> reply) {
        // The script outlives this call, so reply is copied in, and what reply itself captures
        // must live as long. It runs anew for each register; an empty result leaves other or
        // undecoded requests unanswered.
        server.setScript([reply](const ks::ChatRequest& request, bool decoded, int) {
            if (!decoded || request.ReqType != ks::REQ_TYPE::REQ_REGISTER)
                return std::vector<testserver::ChatFrame>();
            return reply();
        });
    }

    size_t registersReceived() const {
        size_t n = 0;
        for (const ks::ChatRequest& r : server.received())
            if (r.ReqType == ks::REQ_TYPE::REQ_REGISTER) ++n;
        return n;
    }

    // Calls connect every frame, as the chat screen does, until the
    // predicate holds.
    bool connectUntil(const std::function<bool()>& done) {
        return frames.waitForWithThreads(
            [&] {
                if (done()) return true;
                // Connecting on an open socket sends another register, so this is skipped once
                // connected; otherwise waiting here would inflate registersReceived.
                if (!chat()->isConnected()) chat()->connect();
                return false;
            },
            2000, 2);
    }

    testserver::ChatServer server;
};

}  // namespace testsupport

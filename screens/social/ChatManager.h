// The chat socket client, made on first use and kept for the whole run: the
// one WebSocket to the chat server, the register exchange, the world and
// guild messages held since start, and the unread counts against the saved
// message indexes. Every decoded frame goes to one delegate (the chat
// screen), which also drives the reconnects. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chatMessage_types.h"
#include "engine/WebSocket.h"

namespace ferv {

// The receiver of the chat frames: two unread counters and the frame itself.
class ChatResponceDelegate {
public:
    virtual int getGlobalNewCount() const { return GlobalNewCount; }
    virtual void setGlobalNewCount(int count) { GlobalNewCount = count; }
    virtual int getUnionNewCount() const { return UnionNewCount; }
    virtual void setUnionNewCount(int count) { UnionNewCount = count; }
    virtual void onChatMessage(kickvale::structs::ChatRequest& request) = 0;

protected:
    ~ChatResponceDelegate() = default;

    int GlobalNewCount = 0;
    int UnionNewCount = 0;
};

class ChatManager : public engine::WebSocket::Delegate {
public:
    using MessageList = std::vector<kickvale::structs::AMessage>;

    // The most messages held per channel; older ones are dropped first.
    static constexpr size_t kHeldLimit = 200;
    // The saved indexes are written at most this often while frames arrive.
    static constexpr double kConfigWriteInterval = 2.0;
    // How long connect waits for the network thread of a socket it replaces.
    static constexpr int kOldThreadWaitMillis = 200;
    // After an attempt that never opened, or an open connection that failed,
    // the next waits 1 s, doubling to 30 s.
    static constexpr double kFirstRetryDelay = 1.0;
    static constexpr double kLongestRetryDelay = 30.0;
    // What one held message may carry.
    static constexpr size_t kNameLimit = 32;
    static constexpr size_t kTextLimit = 500;

    static ChatManager* sharedChatManager();

    // ---- Virtual operations, in slot order ----------------------------------
    ~ChatManager() override;
    void onOpen(engine::WebSocket* ws) override;
    void onMessage(engine::WebSocket* ws, const engine::WebSocket::Data& data) override;
    void onClose(engine::WebSocket* ws) override;
    void onError(engine::WebSocket* ws, engine::WebSocket::ErrorCode code) override;
    // Empty while no chat server is known: the chat is then off.
    virtual const std::string& getWSUrl() const { return WSUrl; }
    virtual void setWSUrl(const std::string& url) { WSUrl = url; }
    virtual ChatResponceDelegate* getDelegate() const { return Delegate; }
    virtual void setDelegate(ChatResponceDelegate* delegate) { Delegate = delegate; }
    virtual MessageList& getGlobalMsgList() { return GlobalMsgList; }
    virtual void setGlobalMsgList(const MessageList& list) { GlobalMsgList = list; }
    virtual MessageList& getUnionMsgList() { return UnionMsgList; }
    virtual void setUnionMsgList(const MessageList& list) { UnionMsgList = list; }
    virtual bool getInConnecting() const { return InConnecting; }
    virtual void setInConnecting(bool value) { InConnecting = value; }

    // ---- Connection ----------------------------------------------------------
    // True when open (the user is registered again), or an attempt is under
    // way or started; false without an address, while a failed attempt's
    // pause runs, or when the socket cannot be made.
    bool connect();
    bool isConnected() const;
    // Closes an open socket (one still connecting is left alone) and writes
    // the saved indexes when a write is pending.
    void close();
    void registerUser();
    void unregisterUser();
    // Fills the sender and sends one data frame; dropped when not open.
    void sendRequest(kickvale::structs::ChatRequest& request);
    // One data frame when open; false otherwise.
    bool send(const unsigned char* bytes, unsigned int length);
    void setClientInfo(kickvale::structs::ChatRequest& request);

    // Writes the saved indexes when a write is pending and its interval has
    // passed; the chat screen calls it every frame.
    void flushConfigIfDue();
    // How the saved indexes are written; the client state's config save
    // unless replaced (null restores it).
    using ConfigSaver = void (*)();
    void setConfigSaver(ConfigSaver saver) { configSaver_ = saver; }
    // Drops the socket (waiting for its thread), the sockets being retired,
    // the retry pause and the pending write; the held lists stay.
    void reset();

protected:
    ChatManager() = default;

private:
    void receive(const engine::WebSocket::Data& data);
    void countRegisterReply(MessageList& held, std::vector<kickvale::structs::AMessage>& incoming,
                            int64_t& savedIndex, bool world, int32_t ownId);
    void saveConfigThrottled();
    void writeConfig();
    void attemptFailed();
    void connectionBroke();
    // Destroys the retired sockets whose thread has ended.
    void reapRetired();
    void retire(std::unique_ptr<engine::WebSocket> socket);

    std::string WSUrl;
    ChatResponceDelegate* Delegate = nullptr;
    MessageList GlobalMsgList;
    MessageList UnionMsgList;
    bool InConnecting = false;
    std::unique_ptr<engine::WebSocket> socket_;

    std::vector<std::unique_ptr<engine::WebSocket>> retired_;
    bool openedSinceAttempt_ = false;
    double retryDelay_ = 0.0;
    // The pause after an open connection failed; reset by a decoded frame.
    double brokenRetryDelay_ = 0.0;
    bool failedSinceAttempt_ = false;
    double nextAttemptAt_ = 0.0;
    bool configDirty_ = false;
    bool everWritten_ = false;
    double lastConfigWrite_ = 0.0;
    bool warnedPlain_ = false;
    ConfigSaver configSaver_ = nullptr;
};

}  // namespace ferv

/*
 * Keeps one chat connection over a WebSocket and passes what arrives to the delegate. connect
 * starts an attempt and the socket's callbacks settle it; onOpen then registers the user with the
 * newest message ids held. A frame that decodes goes through receive, which cleans its text,
 * counts new messages and moves the message indexes in the client config before the delegate sees
 * it. Failed attempts and broken connections have separate growing pauses, but both set the one
 * time that connect waits for. Config writes are spaced out, and configDirty_ marks a change still
 * to be written.
 */
#include "screens/social/ChatManager.h"

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "core/state/GlobalData.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/base/ClientObserver.h"

namespace ferv {

namespace ks = kickvale::structs;

namespace {

// The type of a received frame comes from the server and may be a value outside the enum, hence
// the fallback name.
const char* requestName(int type) {
    switch (type) {
        case ks::REQ_TYPE::REQ_REGISTER:
            return "register";
        case ks::REQ_TYPE::REQ_UNREGISTER:
            return "unregister";
        case ks::REQ_TYPE::REQ_MESSAGE:
            return "message";
        case ks::REQ_TYPE::REQ_CLOSE:
            return "close";
        case ks::REQ_TYPE::REQ_ERROR:
            return "error";
    }
    return "unknown";
}

void report(const std::string& what) { QuorvelLib::ClientObserver::current()->socketEvent(what); }

// Control characters go, and the text is cut after `limit` characters
// (UTF-8 sequences count as one and are never split).
std::string cleanText(const std::string& text, size_t limit) {
    std::string out;
    // A character takes at most four bytes, so the output never needs more than limit * 4, however
    // long the input is.
    out.reserve(text.size() < limit * 4 ? text.size() : limit * 4);
    size_t characters = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        if (lead >= 0xf0)
            length = 4;
        else if (lead >= 0xe0)
            length = 3;
        else if (lead >= 0xc0)
            length = 2;
        // A sequence cut off by the end of the text is dropped rather than copied in part.
        if (i + length > text.size()) break;
        // Control characters are skipped before the limit is checked, so they do not use it up:
        // with a limit of 2, a tab followed by "abc" gives "ab".
        if (length == 1 && (lead < 0x20 || lead == 0x7f)) {
            ++i;
            continue;
        }
        if (characters == limit) break;
        out.append(text, i, length);
        ++characters;
        i += length;
    }
    return out;
}

void cleanSender(ks::structClienInfo& sender) {
    // Another user's token is of no use here and must not be kept.
    sender.__set_Token("");
    sender.__set_UserName(cleanText(sender.UserName, ChatManager::kNameLimit));
}

void cleanMessage(ks::AMessage& message) {
    cleanSender(message.ClientInfo);
    message.__set_Message(cleanText(message.Message, ChatManager::kTextLimit));
}

// The newest messages are at the back, so the surplus is erased from the front. lastId relies on
// the same order.
void keepLast(ChatManager::MessageList& list) {
    if (list.size() > ChatManager::kHeldLimit)
        list.erase(list.begin(),
                   list.begin() + static_cast<long>(list.size() - ChatManager::kHeldLimit));
}

std::string lastId(const ChatManager::MessageList& list) {
    return list.empty() ? std::string("0") : std::to_string(list.back().MessageId);
}

void saveClientConfig() { GlobalData::sharedGlobalData()->saveConfig(); }

}  // namespace

ChatManager* ChatManager::sharedChatManager() {
    // Never destroyed: the socket may still be closing when the process ends.
    static ChatManager* shared = new ChatManager();
    return shared;
}

// close comes first because it writes a config change that is still waiting; the sockets are
// destroyed after it.
ChatManager::~ChatManager() {
    close();
    socket_.reset();
    retired_.clear();
}

// True means that the connection is open or an attempt is under way, so callers that need an open
// one must ask isConnected. False means that nothing was started: there is no address, old
// callbacks are pending, the pause is not over or init failed.
bool ChatManager::connect() {
    reapRetired();
    if (InConnecting) return true;
    if (WSUrl.empty()) return false;
    if (socket_ && socket_->getReadyState() == engine::WebSocket::State::Open) {
        // On a connection that is already open, calling connect again just repeats the
        // registration.
        registerUser();
        return true;
    }
    // A socket that has ended is replaced only once its last callbacks
    // (the error among them, which sets the pause) have been heard.
    if (socket_ && socket_->hasPendingCallbacks()) return false;
    if (engine::Clock::monotonic() < nextAttemptAt_) return false;
    if (socket_) {
        socket_->close();
        // A short wait keeps the common case simple; a socket whose closing
        // handshake hangs is destroyed later, once its thread has ended.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kOldThreadWaitMillis);
        // This blocks the calling thread, for about kOldThreadWaitMillis at most.
        while (!socket_->isThreadEnded() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A retired socket may still call back, but the handlers ignore any socket other than
        // socket_. Later calls of connect or close destroy it once its thread has ended.
        if (socket_->isThreadEnded())
            socket_.reset();
        else
            retire(std::move(socket_));
    }
    if (WSUrl.rfind("ws://", 0) == 0 && !warnedPlain_) {
        warnedPlain_ = true;
        engine::log("Chat: the chat server is reached without encryption");
    }
    auto socket = std::make_unique<engine::WebSocket>();
    // A failed init counts as a failed attempt and starts the pause. The new socket is still local
    // here, so it is destroyed on return and socket_ stays null.
    if (!socket->init(*this, WSUrl, nullptr)) {
        attemptFailed();
        return false;
    }
    socket_ = std::move(socket);
    // Both flags describe the current attempt only. onClose and onError use them to tell an
    // attempt that never opened from a connection that broke later.
    openedSinceAttempt_ = false;
    failedSinceAttempt_ = false;
    InConnecting = true;
    return true;
}

bool ChatManager::isConnected() const {
    return socket_ && socket_->getReadyState() == engine::WebSocket::State::Open;
}

void ChatManager::close() {
    reapRetired();
    if (isConnected()) socket_->close();
    // A waiting config change is written even when there is no open connection to close.
    if (configDirty_) writeConfig();
}

void ChatManager::registerUser() {
    if (!isConnected()) return;
    ks::ChatRequest request;
    request.__set_ReqType(ks::REQ_TYPE::REQ_REGISTER);
    // These are the newest ids held for the world and the union chat, "0" when a list is empty.
    request.__set_ExtParam0(lastId(GlobalMsgList));
    request.__set_ExtParam1(lastId(UnionMsgList));
    sendRequest(request);
}

void ChatManager::unregisterUser() {
    if (!isConnected()) return;
    ks::ChatRequest request;
    request.__set_ReqType(ks::REQ_TYPE::REQ_UNREGISTER);
    sendRequest(request);
}

void ChatManager::sendRequest(ks::ChatRequest& request) {
    if (!isConnected()) return;
    // The sender's data is filled in anew for each request, so a changed name, level or union goes
    // out with the next one.
    setClientInfo(request);
    int length = 0;
    std::shared_ptr<uint8_t[]> bytes = Thriftserialize::serialize(&request, &length);
    if (send(bytes.get(), static_cast<unsigned int>(length)))
        report(std::string("sent ") + requestName(request.ReqType));
}

bool ChatManager::send(const unsigned char* bytes, unsigned int length) {
    if (!isConnected()) return false;
    return socket_->send(bytes, length);
}

void ChatManager::setClientInfo(ks::ChatRequest& request) {
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& login = data->getAccountSystem().ActiveLoginInfo;
    ks::structClienInfo info;
    info.__set_Token(login.GameToken);
    info.__set_Version(data->getVersion());
    info.__set_UserId(login.UserId);
    info.__set_UserName(login.UserName);
    info.__set_Profile(login.Profile);
    info.__set_ServerId(static_cast<int32_t>(login.ServerId));
    info.__set_UnionId(data->getMyGuild().GuildBase.Id);
    info.__set_Level(data->getUserbase().Level);
    info.__set_Vip(data->getUserbase().VIP);
    request.__set_ClientInfo(info);
}

void ChatManager::onOpen(engine::WebSocket* ws) {
    // A replaced socket can still report late; without this test it would change the state of the
    // current one.
    if (ws != socket_.get()) return;
    InConnecting = false;
    openedSinceAttempt_ = true;
    // Only the pause for failed attempts ends here. brokenRetryDelay_ stays until a frame decodes,
    // so a server that accepts connections and drops them at once still meets growing pauses.
    retryDelay_ = 0.0;
    nextAttemptAt_ = 0.0;
    report("open");
    registerUser();
}

void ChatManager::onMessage(engine::WebSocket* ws, const engine::WebSocket::Data& data) {
    if (ws != socket_.get()) return;
    InConnecting = false;
    receive(data);
}

void ChatManager::onClose(engine::WebSocket* ws) {
    if (ws != socket_.get()) return;
    InConnecting = false;
    report("closed");
    // A failed attempt is counted here and not in onError, so an error followed by a close
    // lengthens the pause once. A connection that had opened and closes without an error gets no
    // pause.
    if (!openedSinceAttempt_) attemptFailed();
    if (configDirty_) writeConfig();
}

// The pause doubles with each break: kFirstRetryDelay, then twice and four times that, up to
// kLongestRetryDelay.
void ChatManager::connectionBroke() {
    brokenRetryDelay_ = brokenRetryDelay_ <= 0.0 ? kFirstRetryDelay : brokenRetryDelay_ * 2.0;
    if (brokenRetryDelay_ > kLongestRetryDelay) brokenRetryDelay_ = kLongestRetryDelay;
    nextAttemptAt_ = engine::Clock::monotonic() + brokenRetryDelay_;
}

void ChatManager::onError(engine::WebSocket* ws, engine::WebSocket::ErrorCode code) {
    if (ws != socket_.get()) return;
    engine::log("Error was fired, error code: %d", static_cast<int>(code));
    InConnecting = false;
    // An open connection that failed (the peer broke the protocol, or the
    // connection dropped) is tried again after a pause that grows while
    // connections keep failing before a frame arrives.
    if (openedSinceAttempt_ && !failedSinceAttempt_) connectionBroke();
    // Further errors on the same connection find this set and do not double the pause again.
    failedSinceAttempt_ = true;
}

void ChatManager::receive(const engine::WebSocket::Data& data) {
    ks::ChatRequest request;
    // A frame that does not decode is dropped before any state changes, and socketFrameHandled is
    // not called for it.
    if (!Thriftserialize::deserializeFresh(&request, reinterpret_cast<const uint8_t*>(data.bytes),
                                           static_cast<int>(data.len)))
        return;
    // A decoded frame shows that the connection works, so the next break starts again from the
    // shortest pause.
    brokenRetryDelay_ = 0.0;
    report(std::string("received ") + requestName(request.ReqType) + " messages " +
           std::to_string(request.Messages.GlobalMessages.size() +
                          request.Messages.UnionMessages.size() +
                          request.Messages.FriendMessages.size()));
    try {
        // Cleaning comes before all other use, so the held lists and the delegate get only
        // shortened text and no tokens of other users.
        cleanSender(request.ClientInfo);
        request.__set_Message(cleanText(request.Message, kTextLimit));
        for (auto* list : {&request.Messages.GlobalMessages, &request.Messages.UnionMessages,
                           &request.Messages.FriendMessages})
            for (ks::AMessage& message : *list) cleanMessage(message);

        GlobalData* state = GlobalData::sharedGlobalData();
        ks::config& config = state->getConfig();
        const int32_t ownId = state->getUserbase().Id;
        if (request.ReqType == ks::REQ_TYPE::REQ_REGISTER) {
            if (!request.Messages.GlobalMessages.empty())
                countRegisterReply(GlobalMsgList, request.Messages.GlobalMessages,
                                   config.GlobalMessageIndex, true, ownId);
            if (!request.Messages.UnionMessages.empty())
                countRegisterReply(UnionMsgList, request.Messages.UnionMessages,
                                   config.UnionMessageIndex, false, ownId);
        } else if (request.ReqType == ks::REQ_TYPE::REQ_MESSAGE) {
            // The user's own messages come back from the server too; they move the index but do
            // not count as new.
            const bool foreign = request.ClientInfo.UserId != ownId;
            if (request.MessageType == ks::MSG_TYPE::MT_GLOBAL) {
                if (request.MessageId > config.GlobalMessageIndex && foreign && Delegate != nullptr)
                    Delegate->setGlobalNewCount(Delegate->getGlobalNewCount() + 1);
                config.__set_GlobalMessageIndex(request.MessageId);
            } else if (request.MessageType == ks::MSG_TYPE::MT_UNION) {
                if (request.MessageId > config.UnionMessageIndex && foreign && Delegate != nullptr)
                    Delegate->setUnionNewCount(Delegate->getUnionNewCount() + 1);
                config.__set_UnionMessageIndex(request.MessageId);
            }
        }
        // The throttle keeps a busy chat from writing the config for every message.
        saveConfigThrottled();
        // The delegate is called last, so the counts and indexes it may read already include this
        // frame.
        if (Delegate != nullptr) Delegate->onChatMessage(request);
    } catch (const std::exception&) {
        // What the frame changed before the fault stays; the frame goes no further.
        engine::log("Chat: a frame could not be handled");
    }
    // This is also reached after a caught exception, so a faulty frame still counts as handled.
    QuorvelLib::ClientObserver::current()->socketFrameHandled();
}

// Example: the held list ends at id 10, savedIndex is 11 and ids 9 to 13 arrive, 12 being the
// user's own. 9 and 10 are skipped and 11 to 13 are held, but only 13 counts as new, so count is 1
// and savedIndex becomes 13. savedIndex refers to the config field itself, so the next config
// write includes it.
void ChatManager::countRegisterReply(MessageList& held, std::vector<ks::AMessage>& incoming,
                                     int64_t& savedIndex, bool world, int32_t ownId) {
    const int64_t last = held.empty() ? 0 : held.back().MessageId;
    int count = 0;
    for (ks::AMessage& message : incoming) {
        if (message.MessageId <= last) continue;
        // The message is copied, not moved, because the delegate receives the same frame
        // afterwards.
        held.push_back(message);
        if (message.MessageId > savedIndex && message.ClientInfo.UserId != ownId) {
            savedIndex = message.MessageId;
            ++count;
        }
    }
    keepLast(held);
    // Without a delegate the list and the index have still moved, so these messages are not
    // counted later.
    if (Delegate == nullptr) return;
    if (world)
        Delegate->setGlobalNewCount(Delegate->getGlobalNewCount() + count);
    else
        Delegate->setUnionNewCount(Delegate->getUnionNewCount() + count);
}

void ChatManager::saveConfigThrottled() {
    const double now = engine::Clock::monotonic();
    // The first save is written at once, as there is no earlier write to measure from.
    if (!everWritten_ || now - lastConfigWrite_ >= kConfigWriteInterval) {
        writeConfig();
        return;
    }
    // The change now waits for a later frame, flushConfigIfDue, onClose or close to write it.
    configDirty_ = true;
}

void ChatManager::flushConfigIfDue() {
    if (configDirty_ && engine::Clock::monotonic() - lastConfigWrite_ >= kConfigWriteInterval)
        writeConfig();
}

void ChatManager::writeConfig() {
    // The mark and the time are set before the saver runs, so the interval counts from the start
    // of the write.
    configDirty_ = false;
    everWritten_ = true;
    lastConfigWrite_ = engine::Clock::monotonic();
    (configSaver_ != nullptr ? configSaver_ : &saveClientConfig)();
}

// It doubles like connectionBroke but keeps its own delay, which a successful open clears.
void ChatManager::attemptFailed() {
    retryDelay_ = retryDelay_ <= 0.0 ? kFirstRetryDelay : retryDelay_ * 2.0;
    if (retryDelay_ > kLongestRetryDelay) retryDelay_ = kLongestRetryDelay;
    nextAttemptAt_ = engine::Clock::monotonic() + retryDelay_;
}

void ChatManager::retire(std::unique_ptr<engine::WebSocket> socket) {
    retired_.push_back(std::move(socket));
}

void ChatManager::reapRetired() {
    for (auto it = retired_.begin(); it != retired_.end();) {
        if ((*it)->isThreadEnded())
            it = retired_.erase(it);
        else
            ++it;
    }
}

// Returns to the state before the first connect, apart from the message lists and the delegate. A
// waiting config change is discarded, not written, so call close first if it must be kept.
void ChatManager::reset() {
    socket_.reset();
    retired_.clear();
    InConnecting = false;
    openedSinceAttempt_ = false;
    retryDelay_ = 0.0;
    brokenRetryDelay_ = 0.0;
    failedSinceAttempt_ = false;
    nextAttemptAt_ = 0.0;
    configDirty_ = false;
    everWritten_ = false;
    lastConfigWrite_ = 0.0;
}

}  // namespace ferv

/*
 * Answers each call that no script covers by looking up a handler by service id and running it
 * against the one state the handlers share. The constructor fills that state and registers the
 * built-in handlers, then installs respond as the server's responder. The handler tables and the
 * state have separate mutexes, and respond lets go of the first before a handler takes the second.
 */
#include "tools/testserver/GameWorld.h"

#include <algorithm>

namespace testserver {

GameWorld::GameWorld() : GameWorld(LoopbackServer::Limits()) {}

// The server is created first because fillDefaults reads its base URL, and the responder goes in
// last so that respond finds the handlers registered.
GameWorld::GameWorld(LoopbackServer::Limits limits)
    : server_(std::make_unique<GameServer>(limits)) {
    fillDefaults();
    addStandardServices();
    addScreenBaseServices();
    addNoticeServices();
    server_->setResponder([this](const RecordedCall& call) { return respond(call); });
}

// The responder holds a raw this, so the server is stopped while the handlers and the state are
// still alive.
GameWorld::~GameWorld() { server_->stop(); }

// The mutex is not recursive: calling edit or state from inside change would deadlock.
void GameWorld::edit(const std::function<void(WorldState&)>& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    change(state_);
}

WorldState GameWorld::state() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

bool GameWorld::answers(int32_t serviceId) const {
    std::lock_guard<std::mutex> lock(handlersMutex_);
    return handlers_.count(serviceId) != 0;
}

void GameWorld::answerCall(int32_t serviceId, CallHandler handler) {
    std::lock_guard<std::mutex> lock(handlersMutex_);
    handlers_[serviceId] = std::move(handler);
}

void GameWorld::answerWithBytes(int32_t serviceId, std::string bytes) {
    answerCall(serviceId, [bytes = std::move(bytes)](const RecordedCall&) -> std::optional<Reply> {
        return Reply::bytes(bytes);
    });
}

void GameWorld::answerInTurn(int32_t serviceId, std::vector<std::string> turns) {
    // With no replies, size() - 1 below would wrap around, so an empty list leaves the service's
    // present handler in place.
    if (turns.empty()) return;
    struct Turns {
        std::mutex mutex;
        std::vector<std::string> replies;
        size_t next = 0;
    };
    // respond copies the handler for each call, so the position sits behind a shared pointer; a
    // plain captured counter would start again in every copy.
    auto state = std::make_shared<Turns>();
    state->replies = std::move(turns);
    answerCall(serviceId, [state](const RecordedCall&) -> std::optional<Reply> {
        std::lock_guard<std::mutex> lock(state->mutex);
        // With replies A and B, next runs 0, 1, 2 and the index 0, 1, 1, which gives A, B, B.
        const size_t at = std::min(state->next, state->replies.size() - 1);
        ++state->next;
        return Reply::bytes(state->replies[at]);
    });
}

void GameWorld::holdNextAnswer(int32_t serviceId, int ms) {
    std::lock_guard<std::mutex> lock(handlersMutex_);
    holds_[serviceId] = ms;
}

std::optional<Reply> GameWorld::respond(const RecordedCall& call) {
    CallHandler handler;
    int hold = 0;
    {
        std::lock_guard<std::mutex> lock(handlersMutex_);
        auto it = handlers_.find(call.serviceId);
        if (it == handlers_.end()) return std::nullopt;
        // Copied so that the handler runs without the lock, even if another thread replaces the
        // entry meanwhile.
        handler = it->second;
        auto held = holds_.find(call.serviceId);
        if (held != holds_.end()) {
            hold = held->second;
            // A hold serves one call. It is used up here even if the handler then returns no
            // reply.
            holds_.erase(held);
        }
    }
    std::optional<Reply> reply = handler(call);
    if (reply && hold > 0) reply->delayed(hold);
    return reply;
}

void GameWorld::scriptResult(int32_t serviceId, int8_t result, const std::string& message) {
    server_->script(serviceId, Reply::bytes(envelopeBytes(result, message)));
}

std::vector<RecordedCall> GameWorld::callsTo(int32_t serviceId) const {
    std::vector<RecordedCall> out;
    for (RecordedCall& call : server_->calls()) {
        if (call.serviceId == serviceId) out.push_back(std::move(call));
    }
    return out;
}

std::string GameWorld::envelopeBytes(int8_t result, const std::string& message) {
    // Binary protocol: field 1 as a byte, field 2 as a string, then the stop.
    std::string bytes;
    bytes += '\x03';
    bytes += '\x00';
    bytes += '\x01';
    bytes += static_cast<char>(result);
    bytes += '\x0b';
    bytes += '\x00';
    bytes += '\x02';
    // The length is four bytes, highest first: 300 goes out as 00 00 01 2c. Result 1 with message
    // "no" makes 14 bytes in all: 03 00 01 01 0b 00 02 00 00 00 02 6e 6f 00.
    const uint32_t length = static_cast<uint32_t>(message.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((length >> shift) & 0xff);
    bytes += message;
    bytes += '\x00';
    return bytes;
}

// Writes the state without its lock, which holds only because the constructor calls it before the
// responder is installed.
void GameWorld::fillDefaults() {
    WorldState& s = state_;
    s.user.__set_Id(kUserId);
    s.user.__set_Name("Tester");
    s.user.__set_Level(20);
    s.user.__set_SoftMoney(5000);
    s.user.__set_HardMoney(100);
    s.user.__set_GamblingMoney(300);

    s.team.__set_TeamID(kUserId);
    s.team.__set_Name("Tester FC");
    s.team.__set_IsUserTeam(true);

    kickvale::structs::structUserBriefBase other;
    other.__set_Id(kOtherUserId);
    other.__set_Name("Rival");
    other.__set_Level(18);
    s.users[kOtherUserId] = other;
    s.friends.push_back(other);

    kickvale::transport::getServerList::ServerInfo server;
    server.__set_Id(kServerId);
    server.__set_Name("Server One");
    // The listed server is this one, so a client that picks it from the list comes back here.
    server.__set_Host(server_->baseUrl());
    s.servers[kServerId] = server;
    s.defaultServerId = kServerId;
}

}  // namespace testserver

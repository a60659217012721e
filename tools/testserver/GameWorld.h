// A small scripted game world behind the loopback game server: the user's
// base, team and bag, the global values, the guild, friends and the server
// list. The game and login hosts answer each service the world knows with
// its generated Response built from that state; tests edit the state, put a
// scripted reply or a fault in front of any service, and read every request
// decoded. Services are added with answer(); GameWorldServices.cpp holds
// the ones every world knows.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "announcement_types.h"
#include "championship_types.h"
#include "getNoticeCount_types.h"
#include "getServerList_types.h"
#include "globalVals_types.h"
#include "goods_types.h"
#include "guild_types.h"
#include "mail_types.h"
#include "reward_types.h"
#include "tools/testserver/GameServer.h"
#include "userBriefInfo_types.h"
#include "userbase_types.h"
#include "userteam_types.h"
#include "winningQuestion_types.h"

namespace testserver {

struct WorldState {
    kickvale::structs::Userbase user;
    kickvale::structs::Userteam team;
    std::map<int32_t, kickvale::structs::Goods> bag;
    kickvale::structs::structGlobalVals globalVals;
    // The user's achievement flags by star-level id (true: reward received).
    std::map<int32_t, bool> unlockedAchievements;
    // Whether the user belongs to the guild below.
    bool inGuild = false;
    kickvale::structs::structGuildDetail guild;
    std::vector<kickvale::structs::structUserBriefBase> friends;
    std::vector<kickvale::structs::structUserBriefBase> guildFriends;
    // Other users by id, for the calls that ask about someone else.
    std::map<int32_t, kickvale::structs::structUserBriefBase> users;
    std::map<int16_t, kickvale::transport::getServerList::ServerInfo> servers;
    int16_t defaultServerId = 1;

    // The notice center (NoticeServices.cpp): the mails, each mail's reward
    // (claimable once) and the notice counts.
    std::vector<kickvale::structs::AMail> mails;
    std::map<int32_t, kickvale::structs::structRewards> mailRewards;
    kickvale::transport::getNoticeCount::structNoticeCount noticeCount;

    // Announcements, cups and the survey (GameWorldScreenBase.cpp).
    // Announcements by id; a pack goes out only to a client that does not
    // hold that id at its updateTime.
    std::map<int32_t, kickvale::structs::Announcement> announcements;
    // The reward of an announcement, claimable once.
    std::map<int32_t, kickvale::structs::structRewards> announcementRewards;
    std::map<int32_t, kickvale::structs::Championship> cups;
    // The guild's cups, for the guild above.
    std::map<int32_t, kickvale::structs::Championship> guildCups;
    struct CupPhase {
        kickvale::structs::Chshp_State::type state = kickvale::structs::Chshp_State::CHSHPS_SIGNUP;
        int32_t startTime = 0;
        int32_t endTime = 0;
        int32_t serverTime = 0;
    };
    // Phases by cup instance id.
    std::map<int32_t, CupPhase> cupPhases;
    kickvale::structs::structSheet survey;
};

class GameWorld {
public:
    static constexpr int32_t kUserId = 1001;
    static constexpr int32_t kOtherUserId = 2002;
    static constexpr int16_t kServerId = 1;

    // A world with one user, one other user and one server: this one.
    GameWorld();
    explicit GameWorld(LoopbackServer::Limits limits);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    GameServer& server() { return *server_; }
    std::string baseUrl() const { return server_->baseUrl(); }
    std::string urlFor(int32_t serviceId) const { return server_->urlFor(serviceId); }

    // The servers read the state between requests, so every change goes
    // through here, under the world's lock.
    void edit(const std::function<void(WorldState&)>& change);
    WorldState state() const;

    // fill makes the service's reply from its decoded request; the reply
    // starts as constructed (Result 0). A request that does not decode is
    // answered with status 400. A later answer replaces an earlier one.
    template <class Request, class Response>
    void answer(int32_t serviceId,
                std::function<void(const Request&, Response&, WorldState&)> fill) {
        answerCall(serviceId, [this, fill](const RecordedCall& call) -> std::optional<Reply> {
            const Request* request = call.request ? call.request->as<Request>() : nullptr;
            if (request == nullptr) return Reply::withStatus(400);
            Response response;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                fill(*request, response, state_);
            }
            return Reply::record(response);
        });
    }
    // The same for a service whose request has no body (a plain GET).
    template <class Response>
    void answerWithoutBody(int32_t serviceId, std::function<void(Response&, WorldState&)> fill) {
        answerCall(serviceId, [this, fill](const RecordedCall&) -> std::optional<Reply> {
            Response response;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                fill(response, state_);
            }
            return Reply::record(response);
        });
    }
    // The same reply, as encoded, to every call of the service.
    void answerWithBytes(int32_t serviceId, std::string bytes);
    // The replies in turn, one a call; the last one answers every later call.
    void answerInTurn(int32_t serviceId, std::vector<std::string> turns);
    // Whether the world answers the service itself.
    bool answers(int32_t serviceId) const;
    // The world's next answer of the service leaves ms later, so a test can
    // see the client while the call is still out.
    void holdNextAnswer(int32_t serviceId, int ms);

    // One-shot replies in front of the world's answers, used in order.
    void script(int32_t serviceId, Reply reply) { server_->script(serviceId, std::move(reply)); }
    // A reply of the envelope alone: Result and Message, which every
    // Response begins with, so any service's reply record decodes it.
    void scriptResult(int32_t serviceId, int8_t result, const std::string& message = "");

    std::vector<RecordedCall> calls() const { return server_->calls(); }
    std::vector<RecordedCall> callsSince(size_t first) const { return server_->callsSince(first); }
    std::vector<RecordedCall> callsTo(int32_t serviceId) const;
    // The decoded requests of one service, in arrival order; a request that
    // did not decode as Request is left out.
    template <class Request>
    std::vector<Request> requests(int32_t serviceId) const {
        std::vector<Request> out;
        for (const RecordedCall& call : callsTo(serviceId)) {
            if (call.request == nullptr) continue;
            if (const Request* request = call.request->as<Request>()) out.push_back(*request);
        }
        return out;
    }
    // Nothing taken and still unanswered.
    bool idle() const { return server_->unansweredCount() == 0; }
    bool waitForCalls(size_t count, std::chrono::milliseconds timeout) const {
        return server_->waitForCalls(count, timeout);
    }

    // The bytes of a reply envelope.
    static std::string envelopeBytes(int8_t result, const std::string& message);

private:
    using CallHandler = std::function<std::optional<Reply>(const RecordedCall&)>;
    void answerCall(int32_t serviceId, CallHandler handler);
    std::optional<Reply> respond(const RecordedCall& call);
    void fillDefaults();
    void addStandardServices();
    void addScreenBaseServices();
    void addNoticeServices();

    mutable std::mutex mutex_;
    WorldState state_;
    mutable std::mutex handlersMutex_;
    std::map<int32_t, CallHandler> handlers_;
    std::map<int32_t, int> holds_;
    // Last, so it stops before the state it reads goes away.
    std::unique_ptr<GameServer> server_;
};

}  // namespace testserver

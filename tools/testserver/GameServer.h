// The loopback game server: it takes every call of the client (game, login
// and account hosts alike, by their manifest paths), decodes the real
// Request of the service by the call manifest, records it with its headers,
// and answers with the reply scripted for the service: a record, raw bytes or
// a fault. It also takes the heartbeat form post and answers with its clock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "idl/calls/CallMessage.h"
#include "tools/testserver/LoopbackServer.h"
#include "tools/testserver/Reply.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace testserver {

struct RecordedCall {
    std::string method;
    std::string path;
    // Header names as the client sent them.
    std::multimap<std::string, std::string> headers;
    std::string body;
    // The service the path belongs to; 0 when the manifest does not know it.
    int32_t serviceId = 0;
    // The request decoded by its service's type, when that worked.
    std::shared_ptr<CallMessage> request;
    std::string decodeError;
    // The pairs of a form post (the heartbeat).
    std::map<std::string, std::string> form;
    // The client's port: one per connection.
    int remotePort = 0;
    // When the server took the call, just before it answered.
    std::chrono::steady_clock::time_point receivedAt;

    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

class GameServer : public LoopbackServer {
public:
    static constexpr int32_t kHeartbeatService = 1500;

    GameServer();
    explicit GameServer(Limits limits);
    ~GameServer() override;

    // The full URL of a service on this server ("http://127.0.0.1:p/ferv/x.php").
    std::string urlFor(int32_t serviceId) const;
    // Any other path on this server.
    std::string urlForPath(const std::string& path) const { return baseUrl() + path; }

    // Replies are used in the order scripted; once a service's script is used
    // up it gets the default: its Response as constructed (Result 0).
    void script(int32_t serviceId, Reply reply);
    void scriptPath(const std::string& path, Reply reply);
    // The decimal time the heartbeat answers with.
    void setHeartbeatTime(long long seconds);
    // Asked, on the server's thread, for the reply of a call that no script
    // answers; std::nullopt leaves it to the default. Set it before the
    // first call arrives.
    using Responder = std::function<std::optional<Reply>(const RecordedCall& call)>;
    void setResponder(Responder responder);

    std::vector<RecordedCall> calls() const;
    // The calls recorded after the first `first` ones, for a reader that
    // follows the log as it grows.
    std::vector<RecordedCall> callsSince(size_t first) const;
    size_t callCount() const;
    // Waits until at least count calls have been recorded.
    bool waitForCalls(size_t count, std::chrono::milliseconds timeout) const;
    // Distinct client connections seen so far.
    size_t connectionCount() const;
    // Calls taken whose answer has not been handed to the connection yet
    // (a scripted delay, a responder still at work).
    size_t unansweredCount() const;

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    Reply nextReply(const RecordedCall& call);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_recorded;
    std::map<std::string, std::deque<Reply>> m_scripts;
    std::vector<RecordedCall> m_calls;
    size_t m_unanswered = 0;
    Responder m_responder;
    long long m_heartbeatTime = 0;
    bool m_heartbeatTimeSet = false;
};

}  // namespace testserver

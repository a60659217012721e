/*
 * Takes HTTP calls on any path, records them and picks a reply for each. handle() turns the
 * request into a RecordedCall, finds its service in the manifest by path and decodes the body,
 * then nextReply() chooses among scripted replies, the heartbeat time, the responder and a
 * default. The call is recorded after its reply is chosen but before any delay, so a caller can
 * wait for a call to arrive while its reply is still held back. One mutex guards the scripts, the
 * recorded calls and the counters.
 */
#include "tools/testserver/GameServer.h"

#include <ctime>

#include <httplib.h>
#include <strings.h>

#include "idl/calls/CallManifest.h"
#include "tools/testserver/ReplyWriter.h"

namespace testserver {

namespace {

// The service whose path this is; the first manifest row wins where two ids
// share a script.
const CallEntry* entryForPath(const std::string& path) {
    for (const CallEntry& entry : CallManifest::shared().entries()) {
        if (entry.path() == path) return &entry;
    }
    return nullptr;
}

// Splits on '&' and on the first '=' only, with no percent-decoding: "a=1&b&&c=x=y" gives a "1", b
// "" and c "x=y". A repeated key keeps its last value.
std::map<std::string, std::string> parseForm(const std::string& body) {
    std::map<std::string, std::string> form;
    size_t start = 0;
    // The last pair sets end to the body's size, so start becomes size + 1 and the loop stops; an
    // empty body makes one pass and adds nothing.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        size_t eq = pair.find('=');
        if (!pair.empty()) {
            if (eq == std::string::npos) {
                form[pair] = "";
            } else {
                form[pair.substr(0, eq)] = pair.substr(eq + 1);
            }
        }
        start = end + 1;
    }
    return form;
}

}  // namespace

// Names match in any letter case, and the first match wins. An absent header and an empty one both
// give an empty string; hasHeader() tells them apart.
std::string RecordedCall::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    }
    return std::string();
}

bool RecordedCall::hasHeader(const std::string& name) const {
    for (const auto& entry : headers) {
        if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) return true;
    }
    return false;
}

GameServer::GameServer() : GameServer(Limits()) {}

GameServer::GameServer(Limits limits) : LoopbackServer(limits) {
    keepRangesToHandlers(http());
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    http().Post(".*", handler);
    http().Get(".*", handler);
    // Started last, once both handlers are registered.
    start();
}

// Must stop before the members go, because running handlers still use the mutex, the scripts and
// the recorded calls.
GameServer::~GameServer() { stop(); }

std::string GameServer::urlFor(int32_t serviceId) const {
    const CallEntry* entry = CallManifest::shared().find(serviceId);
    return entry == nullptr ? baseUrl() + "/unknown" : baseUrl() + entry->path();
}

void GameServer::script(int32_t serviceId, Reply reply) {
    const CallEntry* entry = CallManifest::shared().find(serviceId);
    // Replies are queued by path, so two ids that share a path also share one queue. An id the
    // manifest lacks goes to "/unknown", the same path urlFor() gives it.
    scriptPath(entry == nullptr ? "/unknown" : entry->path(), std::move(reply));
}

void GameServer::scriptPath(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts[path].push_back(std::move(reply));
}

void GameServer::setHeartbeatTime(long long seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heartbeatTime = seconds;
    // A separate flag, so any value, 0 included, can be set. Once set, the time stands still.
    m_heartbeatTimeSet = true;
}

std::vector<RecordedCall> GameServer::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<RecordedCall> GameServer::callsSince(size_t first) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Pairs with callCount(): take the count, act, then ask for the calls since. With 5 calls and
    // first 3 it returns the last two.
    if (first >= m_calls.size()) return {};
    return std::vector<RecordedCall>(m_calls.begin() + static_cast<std::ptrdiff_t>(first),
                                     m_calls.end());
}

size_t GameServer::callCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls.size();
}

bool GameServer::waitForCalls(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    // count is a total since the server was made, not a number of further calls. Returns at once
    // if it is already reached and false if the timeout passes first.
    return m_recorded.wait_for(lock, timeout, [&] { return m_calls.size() >= count; });
}

size_t GameServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int> ports;
    for (const RecordedCall& call : m_calls) {
        bool seen = false;
        // Connections are told apart by the client's port: recorded calls from ports 5001, 5001
        // and 5002 count as two.
        for (int port : ports) seen = seen || port == call.remotePort;
        if (!seen) ports.push_back(call.remotePort);
    }
    return ports.size();
}

size_t GameServer::unansweredCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unanswered;
}

void GameServer::setResponder(Responder responder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responder = std::move(responder);
}

Reply GameServer::nextReply(const RecordedCall& call) {
    const int32_t serviceId = call.serviceId;
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_scripts.find(call.path);
        if (it != m_scripts.end() && !it->second.empty()) {
            // Scripted replies go out in the order they were added, each once, and come before
            // everything else, the heartbeat included.
            Reply reply = std::move(it->second.front());
            it->second.pop_front();
            return reply;
        }
        if (serviceId == kHeartbeatService) {
            long long now =
                m_heartbeatTimeSet ? m_heartbeatTime : static_cast<long long>(std::time(nullptr));
            return Reply::bytes(std::to_string(now));
        }
        // Copied so that it can run without the lock; a responder that calls calls() or script()
        // would otherwise block on m_mutex. The call being answered is not in calls() yet at that
        // point.
        responder = m_responder;
    }
    if (responder) {
        // An empty optional means the responder passes, and the default below applies.
        if (std::optional<Reply> answer = responder(call)) return std::move(*answer);
    }
    const CallEntry* entry = serviceId == 0 ? nullptr : CallManifest::shared().find(serviceId);
    if (entry == nullptr) return Reply::withStatus(404);
    // A service without a response type gets an empty body; the others get a newly made response,
    // encoded.
    if (!entry->response.present()) return Reply::bytes(std::string());
    return Reply::bytes(entry->response.make()->encode());
}

void GameServer::handle(const httplib::Request& request, httplib::Response& response) {
    touch();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_unanswered;
    }
    // Lowers the count on every way out of handle(), including the early return after a broken-off
    // pause and an exception.
    struct Answered {
        GameServer* server;
        ~Answered() {
            std::lock_guard<std::mutex> lock(server->m_mutex);
            --server->m_unanswered;
        }
    } answered{this};
    RecordedCall call;
    call.method = request.method;
    call.path = request.path;
    for (const auto& [name, value] : request.headers) call.headers.emplace(name, value);
    call.body = request.body;
    call.remotePort = request.remote_port;
    call.receivedAt = std::chrono::steady_clock::now();
    const CallEntry* entry = entryForPath(request.path);
    if (entry != nullptr) {
        call.serviceId = entry->serviceId;
        if (entry->serviceId == kHeartbeatService) {
            // The heartbeat's body is read as a form, not decoded as a request record.
            call.form = parseForm(request.body);
        } else if (entry->request.present() && request.method == "POST") {
            try {
                call.request =
                    entry->request.decode(reinterpret_cast<const uint8_t*>(request.body.data()),
                                          static_cast<int>(request.body.size()));
            } catch (const std::exception& error) {
                // A body that fails to decode is still recorded and answered; the error text is
                // kept with the call.
                call.decodeError = error.what();
            }
        }
    }
    Reply reply = nextReply(call);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The call is moved from here, so it must come after nextReply(), which reads it.
        m_calls.push_back(std::move(call));
    }
    m_recorded.notify_all();
    // pause() returning false ends the wait early, and the chosen reply is dropped for a 503.
    if (reply.delayMs > 0 && !pause(std::chrono::milliseconds(reply.delayMs))) {
        response.status = 503;
        return;
    }
    writeReply(reply, response);
}

}  // namespace testserver

/*
 * Turns the client's observer events into stamped lines, and keeps the counters and marks that the
 * play-through reads back, such as top, goalAt, chatSent and registerSentAt. An event that is
 * shown builds its text and goes through line, which adds the time behind now_ and writes to the
 * sink and, when open, the trace file. Replies and received socket frames are also reported to
 * refusals_, both when they arrive and when they have been handled. The clock, sink, goal and hook
 * are held by pointer or reference, so they must outlive the trace.
 */
#include "app/RunnerTrace.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/RefusalCheck.h"
#include "app/ScreenControls.h"
#include "idl/calls/CallManifest.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/scene/Scene.h"
#include "userVisitLog_types.h"

namespace kickvale {

namespace {

using Change = QuorvelLib::ClientObserver::Change;

constexpr int kVisitLogService = 80000;
constexpr int32_t kUndecodableStep = -2048;

// The switch has no default, so a compiler can warn when Change gains a value; "?" covers a value
// outside the listed ones.
const char* changeName(Change change) {
    switch (change) {
        case Change::Push:
            return "push";
        case Change::Replace:
            return "replace";
        case Change::Pop:
            return "pop";
    }
    return "?";
}

const char* hostName(CallHost host) {
    switch (host) {
        case CallHost::Login:
            return "login";
        case CallHost::Account:
            return "account";
        case CallHost::Game:
            return "game";
    }
    return "?";
}

// "service 3002" names service 3002; other keys (downloads, pictures) have
// no service.
int serviceOf(const std::string& nameKey) {
    static const std::string prefix = "service ";
    // The digits after the prefix are read with atoi, so "service 3002" gives 3002. 0 stands for
    // no service, which is also what atoi gives for text without digits.
    if (nameKey.compare(0, prefix.size(), prefix) != 0) return 0;
    return std::atoi(nameKey.c_str() + prefix.size());
}

// What a call is: "3002 autoLogin server=login"; a request without a
// service by its name key and the path of its URL.
std::string describe(const std::string& nameKey, const std::string& url, std::string* server) {
    const int service = serviceOf(nameKey);
    // A service number the manifest does not hold takes the download form below, just as a key
    // without a service does. Both ways set server, which callSent uses as its counting key.
    if (const CallEntry* entry = service != 0 ? CallManifest::shared().find(service) : nullptr) {
        *server = hostName(entry->host);
        return std::to_string(service) + " " + entry->pathName + " server=" + *server;
    }
    // A download by its address alone: its name key holds a local path.
    *server = "download";
    const size_t scheme = url.find("://");
    // Starting at scheme + 3 steps over the two slashes of "://", so the first slash found begins
    // the path. Without a scheme or a path the whole url is shown.
    const size_t path = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
    return "download " + (path == std::string::npos ? url : url.substr(path)) + " server=download";
}

// The result code every reply begins with: field 1, a byte.
bool replyResult(const std::vector<unsigned char>& body, int* result) {
    // A Thrift binary field opens with a type byte, 3 for a byte, and a two-byte id, high byte
    // first; the value follows. The bytes 03 00 01 fe therefore give -2, as the cast to int8_t
    // keeps the sign.
    if (body.size() < 4 || body[0] != 3 || body[1] != 0 || body[2] != 1) return false;
    *result = static_cast<int8_t>(body[3]);
    return true;
}

}  // namespace

std::string RunnerTrace::seconds(double value) {
    char text[32];
    // Width 8 keeps the texts after the stamps aligned: 12.5 becomes "  12.500".
    std::snprintf(text, sizeof text, "%8.3f", value);
    return text;
}

void RunnerTrace::line(const std::string& text) {
    const std::string stamped = seconds(*now_) + " " + text;
    sink_(stamped);
    // Flushed line by line, so the file already holds the lines up to that point if the run ends
    // abruptly.
    if (file_ != nullptr && file_->is_open()) *file_ << stamped << "\n" << std::flush;
}

void RunnerTrace::plain(const std::string& text) {
    sink_(text);
    if (file_ != nullptr && file_->is_open()) *file_ << text << "\n" << std::flush;
}

void RunnerTrace::sceneEntered(QuorvelLib::Scene* scene, Change change, size_t depth) {
    const std::string name = screenName(scene);
    line("screen " + name + " " + changeName(change) + " depth=" + std::to_string(depth));
    ++screens;
    top = name;
    topSince = *now_;
    // Set before the goal test, so a single entry can meet both when after and screen name the
    // same class.
    if (name == goal_.after) afterSeen = true;
    // Entries before the last tap do not count, and goalAt < 0 keeps the first time the goal was
    // met. A goal screen already on top when the last tap is made is caught by WorldSteps::play
    // instead.
    if (tapsDone && (afterSeen || goal_.after.empty()) && name == goal_.screen && goalAt < 0)
        goalAt = *now_;
}

void RunnerTrace::callSent(const std::string& nameKey, const std::string& url, int client,
                           long long, const std::string& body) {
    std::string server;
    std::string text = "call " + describe(nameKey, url, &server);
    text += " queue=" + std::to_string(client);
    if (serviceOf(nameKey) == kVisitLogService) {
        transport::userVisitLog::Request visit;
        // The step is added only when the body decodes; otherwise the call is still counted and
        // shown, without a step.
        if (Thriftserialize::deserializeFresh(&visit, reinterpret_cast<const uint8_t*>(body.data()),
                                              static_cast<int>(body.size()))) {
            text += " step=" + std::to_string(visit.Step);
            if (visit.Step == kUndecodableStep) undecodable = true;
        }
    }
    ++callsPerServer[server];
    // Drops the five characters of "call ".
    lastCall = text.substr(5);
    line(text);
}

void RunnerTrace::replyHandedOver(const HttpResponce& reply, long long id, bool finished) {
    std::string server;
    std::string text = "reply " + describe(reply.getNameKey(), reply.getUrl(), &server);
    const int service = serviceOf(reply.getNameKey());
    // Stays 0 for a failed call, a heartbeat or a body without a leading result byte, and that 0
    // is what refusals_ and hook_ then receive.
    int result = 0;
    if (!finished) {
        text += " failed";
        ++failures;
    } else if (service != kHeartbeatService && replyResult(reply.getBody(), &result)) {
        text += " result=" + std::to_string(result);
    } else {
        text += " ok";
    }
    line(text);
    // The refusal check hears of the reply before the hook runs. It also hears of failed calls,
    // which the hook does not.
    refusals_->replyHandedOver(id, service, finished, result);
    if (finished && hook_) hook_(service, result);
}

void RunnerTrace::replyHandled(const HttpResponce&, long long id) { refusals_->replyHandled(id); }

void RunnerTrace::socketFrameHandled() { refusals_->frameHandled(); }

void RunnerTrace::hotFixScriptRun(const std::string& path) { line("hot-fix script run " + path); }

void RunnerTrace::socketEvent(const std::string& what) {
    line("socket " + what);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (what.rfind("sent ", 0) == 0) ++chatSent;
    if (what.rfind("received ", 0) == 0) {
        ++chatReceived;
        refusals_->frameArriving();
    }
    // While this mark is set, WorldSteps::play holds its next step, up to a limit; an answer to
    // the register or a closed socket clears it.
    if (what == "sent register") {
        registerSentAt = *now_;
    } else if (what.rfind("received register", 0) == 0 || what == "closed") {
        registerSentAt = -1.0;
    }
}

}  // namespace kickvale

// The lines of a play-through, stamped with the virtual time: every screen
// entered, call sent, reply handed over, hot-fix script run and chat socket
// event, and what the runner reads back from them (the top screen, the
// goal, the calls per server).
#pragma once

#include <cstddef>
#include <fstream>
#include <map>
#include <string>

#include "app/HeadlessRunner.h"
#include "quorvel/base/ClientObserver.h"
#include "tools/world/WorldFile.h"

namespace kickvale {

class RefusalCheck;

// The heartbeat's replies carry no result worth a line, and the world need
// not script them.
constexpr int kHeartbeatService = 1500;

class RunnerTrace : public QuorvelLib::ClientObserver {
public:
    RunnerTrace(const HeadlessRunner::LineSink& sink, std::ofstream* file, const double* now,
                const world::Goal& goal, RefusalCheck* refusals,
                const HeadlessRunner::ReplyHook& hook)
        : sink_(sink), file_(file), now_(now), goal_(goal), refusals_(refusals), hook_(hook) {}

    // Seconds as the lines show them: right-aligned, three decimals.
    static std::string seconds(double value);

    void line(const std::string& text);
    // A line without time: the summary.
    void plain(const std::string& text);

    void sceneEntered(QuorvelLib::Scene* scene, Change change, size_t depth) override;
    void callSent(const std::string& nameKey, const std::string& url, int client, long long,
                  const std::string& body) override;
    void replyHandedOver(const HttpResponce& reply, long long id, bool finished) override;
    void replyHandled(const HttpResponce&, long long id) override;
    void hotFixScriptRun(const std::string& path) override;
    void socketEvent(const std::string& what) override;
    void socketFrameHandled() override;

    std::map<std::string, int> callsPerServer;
    int failures = 0;
    int screens = 0;
    std::string top = "none";
    double topSince = 0.0;
    bool afterSeen = false;
    // Set by the runner once the world's last tap is made.
    bool tapsDone = false;
    double goalAt = -1.0;
    bool undecodable = false;
    // The last call sent, without the word "call".
    std::string lastCall = "none";
    // When the chat's register went out, until its answer came; -1 without one.
    double registerSentAt = -1.0;
    // Chat frames the client sent, and frames it received and handled.
    int chatSent = 0;
    int chatReceived = 0;

private:
    const HeadlessRunner::LineSink& sink_;
    std::ofstream* file_;
    const double* now_;
    const world::Goal& goal_;
    RefusalCheck* refusals_;
    const HeadlessRunner::ReplyHook& hook_;
};

}  // namespace kickvale

// The user's steps of a world in the headless play-through: each tap,
// typing or trip to the background waits until its screen is on top, idle
// and settled, then is made through the real touch dispatcher; and the goal
// screen counts once the last step is made.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "tools/world/WorldFile.h"

namespace engine {
class Application;
class Director;
}  // namespace engine

namespace world {
class WorldServers;
}  // namespace world

namespace testserver {
class ChatServer;
}  // namespace testserver

namespace kickvale {

class RefusalCheck;
class RunnerTrace;

// Calls whose transfer still runs; finished ones only wait for a frame.
int callsInFlight();

// Waits in real time, before a frame, while a transfer runs: virtual time
// then never passes a client's time-out while its transfer is still out, on
// any machine. Each transfer gets as long as its client's own time-out (and
// a moment more for the failure to come in), measured from when the one
// before it ended.
void waitForCallsInFlight();

// Waits in real time, before a frame, while the engine's worker still runs a
// job (a download's check or install): virtual time then never runs past a
// screen waiting for it, however slow the disk.
void waitForWorkerJobs();

// Called right after those waits: the coming frame gets only the transfers
// finished by now, so one that ends while the frame runs waits for the next
// frame on any machine.
void fenceFinishedCalls();

// The chat frames still on their way: sent by the client and not yet
// answered by the world's chat server, answered and not yet written, or
// written and not yet in the client's hands. Counted from the socket's last
// close, when what was still under way can no longer arrive.
class ChatInFlight {
public:
    // chat may be null: a world without a chat owes nothing.
    ChatInFlight(testserver::ChatServer* chat, const RunnerTrace& trace);

    bool owed();
    // Waits in real time, before a frame, while a frame is owed, as
    // waitForCallsInFlight does for calls: virtual time then never runs on
    // while an answer is under way, however fast the frames are. A state
    // that was waited for in vain (kReplyWait without change) is not waited
    // for again.
    void wait();

private:
    struct Counts {
        int sent = 0;
        int answered = 0;
        int written = 0;
        int unwritten = 0;
        int received = 0;
        // The chat's socket is making its opening handshake.
        bool connecting = false;
        bool operator==(const Counts& other) const;
    };
    Counts counts() const;

    testserver::ChatServer* chat_;
    const RunnerTrace& trace_;
    Counts base_;
    Counts gaveUp_;
    bool hasGivenUp_ = false;
};

class WorldSteps {
public:
    // frame runs one frame of the client; a tap's press and release are a
    // frame apart.
    WorldSteps(const world::WorldFile& w, RunnerTrace& trace, RefusalCheck& refusals,
               world::WorldServers& servers, ChatInFlight& chat, engine::Application* app,
               engine::Director* director, std::function<void()> frame);

    // After a frame at virtual time now: notes the goal screen on top, then
    // makes the next step if its screen is ready. False when the run stops
    // (a step missed); stopped then says why.
    bool play(double now, std::string* stopped);

    // A refusal's check ends where the user's next step starts.
    void closeRefusals();

private:
    void stepDone();

    const world::WorldFile& w_;
    RunnerTrace& trace_;
    RefusalCheck& refusals_;
    world::WorldServers& servers_;
    ChatInFlight& chat_;
    engine::Application* app_;
    engine::Director* director_;
    std::function<void()> frame_;
    size_t nextTap_ = 0;
    double tapReadySince_ = -1.0;
    double chatBusySince_ = -1.0;
};

}  // namespace kickvale

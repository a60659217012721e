// One listener for what the client does: a screen entered, a call sent, a
// reply handed to its screen and handled, a hot-fix script run, a chat
// socket's frames. The library reports to whichever listener is installed;
// the default one ignores everything. The headless runner and the tests
// install their own to trace a play-through.
// Main thread only.
#pragma once

#include <cstddef>
#include <string>

class HttpResponce;

namespace QuorvelLib {

class Scene;

class ClientObserver {
public:
    // How the screen came to the top of the stack.
    enum class Change { Push, Replace, Pop };

    virtual ~ClientObserver() = default;

    // depth is the number of screens on the stack, the entered one included.
    virtual void sceneEntered(Scene* /*scene*/, Change /*change*/, size_t /*depth*/) {}
    // A request was queued under nameKey ("service 3002") on that client.
    virtual void callSent(const std::string& /*nameKey*/, const std::string& /*url*/,
                          int /*client*/, long long /*id*/, const std::string& /*body*/) {}
    // A finished or failed request was handed to the hook of its screen.
    virtual void replyHandedOver(const HttpResponce& /*reply*/, long long /*id*/,
                                 bool /*finished*/) {}
    // That hook returned (the screen may be gone by then).
    virtual void replyHandled(const HttpResponce& /*reply*/, long long /*id*/) {}
    virtual void hotFixScriptRun(const std::string& /*path*/) {}
    // A socket of the client opened, sent or received a frame, or closed:
    // "open", "sent register", "received message 2" and so on.
    virtual void socketEvent(const std::string& /*what*/) {}
    // The frame last reported received has been dealt with: what the client
    // changed in between is that frame's doing.
    virtual void socketFrameHandled() {}

    // The installed listener; never null.
    static ClientObserver* current();
    // Installs a listener (null puts the default back). The caller keeps it
    // alive until it installs another.
    static void install(ClientObserver* observer);

    // The change the scene stack made last, read when a screen enters.
    static Change s_lastChange;
};

}  // namespace QuorvelLib
